/*
 * Keeps the score text, its tint and its rectangles up to date through tweens, and draws whatever
 * they hold at the moment. FixedUpdate runs the start delay and then launches the slide, which
 * moves the rectangles through MoveLabelScore. A score change, delivered by the subscription made
 * in Start, launches two tweens that write the text and the tint. OnGUI reads these fields and
 * shrinks the fonts where the text is too long.
 */
#include "game/hud/GuiScore.h"

#include <algorithm>
#include <memory>

#include <charconv>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "game/common/GameState.h"
#include "game/progress/Score.h"

namespace game {

void GuiScore::Start() {
    resolutions = {kReferenceWidth, kReferenceHeight};
    // The number and its text are set together, because UpdateScoreDisplay leaves the text alone
    // when the number matches scoreShown_.
    scoreShown_ = GameState::of(*this).score.Points;
    scoreDisplay = std::to_string(scoreShown_);
    GameState::of(*this).score.subscribeOnScoreChanged(
        this, [this](int total, int different) { Score_OnScoreChanged(total, different); });
    positionScore1 = {-1000, 20, 128, 128};
    positionScore2 = {90, 20, 128, 128};
    timeleft = 1;
    levelName = runtime().activeSceneName();
}

void GuiScore::FixedUpdate() {
    if (GameState::of(*this).guiScore.IsShowing)
        timerOneSec();
}

void GuiScore::timerOneSec() {
    if (!StartDelayElapsed(timeleft, run, time().deltaTime()))
        return;
    StartSlide(*this, positionScore1, positionScore2, [this](const engine::Rect& r) { MoveLabelScore(r); });
}

// One rectangle places all five, so the group moves as a whole. At the end of the slide, x 90 and
// y 20 put the level name at 340, 20, its shifted layer at 338, 10 and the icon at 5, 10.
void GuiScore::MoveLabelScore(const engine::Rect& newCoordinates) {
    const engine::Rect& r = newCoordinates;
    positionScore = r;
    positionScoreShift = LayerShift(r);
    positionScoreLevel = {r.x + 250, r.y, r.width, r.height};
    positionScoreLevelShift = {r.x - 2 + 250, r.y - 10, r.width, r.height};
    positionPointsTexture = {r.x - 85, r.y - 10, 64, 64};
}

void GuiScore::Score_OnScoreChanged(int total, int different) {
    // A new change takes over from whatever was moving, the slide-in included: the count starts
    // again from the value before this change, so the label never shows a stale intermediate.
    tweens().stopAll(*this);
    // With a total of 150 and a difference of 20, the label counts from 130 to 150 in half a
    // second.
    tweens().value(*this, float(total - different), float(total), 0.5f, engine::Ease::Linear,
                   [this](float v) { UpdateScoreDisplay(engine::roundToInt(v)); });
    // Runs beside the count for the same half second, taking the tint from full green back to
    // white.
    tweens().value(*this, 0.0f, 100.0f, 0.5f, engine::Ease::Linear,
                   [this](float v) { UpdateScoreDisplayColorG(engine::roundToInt(v)); });
}

void GuiScore::UpdateScoreDisplay(int newScore) {
    // Every frame of the count, which shows the same number for several frames: the text is made
    // again only for another number.
    if (newScore == scoreShown_)
        return;
    scoreShown_ = newScore;
    // A 32-bit int needs at most 11 characters, sign included, so the conversion fits. It writes
    // no terminator, hence the length taken from the returned pointer.
    char digits[16];
    const auto written = std::to_chars(digits, digits + sizeof digits, newScore);
    scoreDisplay.assign(digits, size_t(written.ptr - digits));
}

void GuiScore::UpdateScoreDisplayColorG(int value) {
    g = float(value) / 100.0f;
}

namespace {
// The largest whole size at which the text fits the gap, never above the style's own. Six digits
// in 230 units give 230 / 4.2, so 54; a style already at 40 stays at 40. Empty text returns early,
// which avoids dividing by zero.
int fittedFontSize(int styleSize, size_t characters, float gap, float characterWidth) {
    if (characters == 0)
        return styleSize;
    return std::min(styleSize, int(gap / (characterWidth * float(characters))));
}
}  // namespace

int GuiScore::ScoreFontSize(int styleSize, size_t characters) {
    return fittedFontSize(styleSize, characters, kScoreGap, kDigitWidth);
}

int GuiScore::NameFontSize(int styleSize, size_t characters) {
    return fittedFontSize(styleSize, characters, kNameGap, kNameCharacterWidth);
}

void GuiScore::OnGUI() {
    if (!GameState::of(*this).guiScore.IsShowing)
        return;
    // The tint goes into the scene's style before any fitting, so a resized copy made below
    // carries it too.
    if (ScoreStyleZ1)
        ScoreStyleZ1->normal.textColor = {g, 1, g, 1};
    engine::Gui& ui = gui();
    if (ui.inertPass())
        return;
    KeepProportions(runtime(), anchor::kTopLeft);
    if (Points)
        ui.DrawTexture(positionPointsTexture, Points);
    // Returns the style itself when its size already fits, otherwise a resized copy, leaving the
    // scene's style untouched. Score and name share the styles but need different sizes, so each
    // layer of each has its own copy. The references returned are to members, so they outlive the
    // lambda.
    const auto fitted = [&](const engine::GuiStyleRef& style, engine::GuiStyleRef& copy,
                            int (*fit)(int, size_t), size_t characters) -> const engine::GuiStyleRef& {
        if (!style)
            return style;
        const int size = fit(style->fontSize, characters);
        if (size == style->fontSize)
            return style;
        // Allocated once and then overwritten on each use, so later changes to the style still
        // come through.
        if (!copy)
            copy = std::make_shared<engine::GuiStyle>();
        *copy = *style;
        copy->fontSize = size;
        return copy;
    };
    // Only a pass that keeps its commands reads the styles.
    const bool keeps = ui.keepsCommands();
    LayeredLabel(ui, positionScore, positionScoreShift, scoreDisplay,
                 keeps ? fitted(ScoreStyleZ0, fittedZ0_, ScoreFontSize, scoreDisplay.size()) : ScoreStyleZ0,
                 keeps ? fitted(ScoreStyleZ1, fittedZ1_, ScoreFontSize, scoreDisplay.size()) : ScoreStyleZ1);
    LayeredLabel(ui, positionScoreLevel, positionScoreLevelShift, levelName,
                 keeps ? fitted(ScoreStyleZ0, fittedNameZ0_, NameFontSize, levelName.size()) : ScoreStyleZ0,
                 keeps ? fitted(ScoreStyleZ1, fittedNameZ1_, NameFontSize, levelName.size()) : ScoreStyleZ1);
}

void GuiScore::OnDestroy() {
    // The subscribed handler captures this object, so it must be removed before the object goes
    // away.
    GameState::of(*this).score.unsubscribeOnScoreChanged(this);
}

}  // namespace game
