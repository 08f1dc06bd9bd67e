/*
 * Sells upgrades through Score and keeps the shop's labels in step with the score held in
 * GameState. Start finds the buttons and labels and remembers the price line's scene text and
 * colour. A press notes the level, asks Score to buy, lets bought() report the result and saves.
 * FixedUpdate redraws points, pips and button texts from the score, so a purchase shows there at
 * the next fixed step. refusedUntil_ ties the two together: bought() sets it on a refusal,
 * FixedUpdate ends the message when it is reached, and -1 means no refusal is showing.
 */
#include "game/menus/UpgradePanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"
#include "game/common/GameState.h"
#include "game/progress/Progress.h"
#include "game/progress/Score.h"

namespace game {

namespace {
// A missing child is logged and gives an empty reference, which lightPips and describe skip, so
// the other buttons go on working.
engine::Ref<engine::GameObject> childRef(engine::GameObject& parent, const char* name) {
    engine::GameObject* child = parent.findChild(name);
    if (!child) {
        engine::Log::error(std::string("shop panel has no child ") + name);
        return nullptr;
    }
    return child->ref();
}
}  // namespace

void UpgradePanel::Start() {
    buttonScore = childRef(gameObject(), "ScoreButton");
    buttonAmmo = childRef(gameObject(), "AmmoButton");
    buttonEnergy = childRef(gameObject(), "EnergyButton");
    if (engine::GameObject* points = gameObject().findChild("Points"))
        if (auto* text = points->getComponent<engine::UiText>())
            totalPoints = points->componentRef(*text);
    // Without this label priceLine stays empty, and refusals are simply not shown.
    if (engine::GameObject* price = gameObject().findChild("Price"))
        if (auto* text = price->getComponent<engine::UiText>()) {
            priceLine = price->componentRef(*text);
            priceText_ = text->text;
            priceColor_ = text->color;
        }
}

// At or past the end of the price table there is no step left to buy, so the refusal is not put
// down to points. A negative level is priced as level 0.
std::string UpgradePanel::RefusalText(int level, int points) {
    if (level >= int(Score::MultiplerPrice.size()))
        return "THIS UPGRADE IS AT ITS TOP STEP";
    // A step is bought with more points than its price.
    const long missing = long(Score::MultiplerPrice[size_t(std::max(level, 0))]) + 1 - points;
    // With a price of 100 and 100 points in hand, missing is 100 + 1 - 100 = 1 and takes the
    // singular; with 40 points it is 61.
    return "NOT ENOUGH POINTS: " + std::to_string(missing) +
           (missing == 1 ? " MORE POINT NEEDED" : " MORE POINTS NEEDED");
}

// `level` is the level before the press, which is also the index of the price asked. A success
// puts the scene's text back at once, even while an earlier refusal is still showing.
void UpgradePanel::bought(bool ok, int level) {
    if (!priceLine)
        return;
    if (ok) {
        refusedUntil_ = -1;
        priceLine->text = priceText_;
        priceLine->color = priceColor_;
        return;
    }
    priceLine->text = RefusalText(level, GameState::of(*this).score.Points);
    priceLine->color = kRefusalColor;
    // Uses the same unscaled clock that FixedUpdate compares with. Another refusal starts the time
    // again: one at 10 s and one at 12 s leave the message up until 15 s.
    refusedUntil_ = time().unscaledTime() + kRefusalSeconds;
}

// The success flag is not looked at: the record is saved after every press.
void UpgradePanel::ScoreUpgrade() {
    // Read before the purchase, so a refusal is worded for the step the player asked for.
    const int level = GameState::of(*this).score.ScoreMultiplerIndex;
    bought(GameState::of(*this).score.UpgradeScoreMultipler(), level);
    saveScore();
}

void UpgradePanel::EnergyUpgrade() {
    const int level = GameState::of(*this).score.EnergyMultiplerIndex;
    bought(GameState::of(*this).score.UpgradeEnergyMultipler(), level);
    saveScore();
}

void UpgradePanel::AmmoUpgrade() {
    const int level = GameState::of(*this).score.ShootSpeedIndex;
    bought(GameState::of(*this).score.UpgradeShootSpeed(), level);
    saveScore();
}

void UpgradePanel::saveScore() {
    // The game:: prefix is needed: inside the class the bare name finds this member, which takes
    // no arguments.
    game::saveScore(GameState::of(*this).score, platform());
}

void UpgradePanel::FixedUpdate() {
    if (totalPoints)
        totalPoints->text = std::to_string(GameState::of(*this).score.Points);
    // The test for >= 0 keeps the idle value -1 from counting as a time already past, which would
    // rewrite the price line at every fixed step.
    if (priceLine && refusedUntil_ >= 0 && time().unscaledTime() >= refusedUntil_) {
        refusedUntil_ = -1;
        priceLine->text = priceText_;
        priceLine->color = priceColor_;
    }
    const Score& score = GameState::of(*this).score;
    lightPips(buttonScore, score.ScoreMultiplerIndex);
    lightPips(buttonEnergy, score.EnergyMultiplerIndex);
    lightPips(buttonAmmo, score.ShootSpeedIndex);
    describe(buttonScore, Upgrade::Score, score.ScoreMultiplerIndex);
    describe(buttonEnergy, Upgrade::Energy, score.EnergyMultiplerIndex);
    describe(buttonAmmo, Upgrade::Shooting, score.ShootSpeedIndex);
}

namespace {

// "0.3 S" and the like: tenths are all the shot intervals have.
std::string seconds(float s) {
    // Rounded before it is split: 1.2 becomes 12 tenths and reads "1.2 S", even if the float lies
    // a hair below 1.2.
    const int tenths = int(std::lround(s * 10));
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " S";
}

}  // namespace

// The level is clamped to the multiplier table, and the entry shown is the one after it, or the
// last one at the top. With five entries, level 1 shows entry 2 as "NEXT", while level 4 shows
// entry 4 as "TOP STEP".
std::string UpgradePanel::NextStepText(Upgrade upgrade, int level) {
    const int top = int(Score::Multipler.size()) - 1;
    const int step = std::clamp(level, 0, top);
    const bool last = step >= top;
    const size_t shown = size_t(last ? top : step + 1);
    switch (upgrade) {
        case Upgrade::Score:
            return std::string(last ? "TOP STEP: " : "NEXT: ") + "POINTS x" +
                   std::to_string(Score::Multipler[shown]);
        case Upgrade::Energy:
            return std::string(last ? "TOP STEP: " : "NEXT: ") + "ENERGY x" +
                   std::to_string(Score::Multipler[shown]);
        case Upgrade::Shooting: {
            // The step comes from the multiplier table's size, so shooting is taken to have as
            // many steps as the multipliers.
            const float interval = Score::ShootSpeedAt(int(shown));
            const std::string what =
                interval <= 0 ? "NO WAIT BETWEEN SHOTS" : "A SHOT EVERY " + seconds(interval);
            return std::string(last ? "TOP: " : "NEXT: ") + what;
        }
    }
    return {};
}

// The price at index `level` is that of leaving this level, so level 0 reads the first entry.
std::string UpgradePanel::CostText(int level) {
    if (level < 0 || size_t(level) >= Score::MultiplerPrice.size())
        return "ALL STEPS BOUGHT";
    return "COSTS " + std::to_string(Score::MultiplerPrice[size_t(level)]) + " POINTS";
}

void UpgradePanel::describe(const engine::Ref<engine::GameObject>& button, Upgrade upgrade, int index) {
    if (!button)
        return;
    // Called at every fixed step, so a label is assigned only when its text differs. A missing
    // child or label is passed over.
    const auto write = [&](const char* child, const std::string& text) {
        if (engine::GameObject* o = button->findChild(child))
            if (auto* label = o->getComponent<engine::UiText>(); label && label->text != text)
                label->text = text;
    };
    write("Next", NextStepText(upgrade, index));
    write("Cost", CostText(index));
}

void UpgradePanel::lightPips(const engine::Ref<engine::GameObject>& button, int index) {
    if (!button)
        return;
    // Pips above the level are left alone: a pip once lit stays lit while the panel lives.
    const int lit = std::min(index + 1, 4);
    // The pips are named from 1 but levels count from 0: level 0 lights Level1, level 2 lights
    // Level1 to Level3, and from level 3 on the four are lit.
    for (int m = 1; m <= lit; ++m) {
        engine::GameObject* pip = button->findChild("Level" + std::to_string(m));
        if (!pip)
            continue;
        if (auto* sprite = pip->getComponent<engine::UiImage>())
            sprite->color = engine::Color::white();
    }
}

}  // namespace game
