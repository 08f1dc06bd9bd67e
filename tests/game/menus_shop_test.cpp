// The upgrade shop of the menu scene: purchases at and above the price, the limit of four steps, the
// save after every press and the pips and points that follow within a fixed step.

#include "game/common/GameState.h"
#include "game/menus/UpgradePanel.h"
#include "menus_fixture.h"

namespace menutest {
namespace {

class Shop : public MenuFixture {
protected:
    void openShop(int points, int scoreIndex = 0, int energyIndex = 0, int shootIndex = 0) {
        writeFile(file("score.xml"), scoreXml(points, scoreIndex, energyIndex, shootIndex));
        startGame();
        frames(2);
        press("ShopButton");
        frames(3);
    }
    // "" when the shop is not on screen.
    std::string pointsLabel() {
        engine::GameObject* shop = find("ShopPanel");
        return shop ? shop->findChild("Points")->getComponent<engine::UiText>()->text : "";
    }
    // The buttons drawn lit, by object name.
    std::vector<std::string> litButtons() {
        std::vector<std::string> lit;
        for (const engine::UiDrawItem& item : runtime.ui().drawItems())
            if (item.kind == engine::UiDrawItem::Kind::Button && item.highlighted)
                lit.push_back(item.object->name());
        return lit;
    }
    // How many of a button's pips are lit (white).
    int litPips(const std::string& button) {
        int lit = 0;
        for (int m = 1; m <= 4; ++m)
            lit += find(button)
                       ->findChild("Level" + std::to_string(m))
                       ->getComponent<engine::UiImage>()
                       ->color == engine::Color::white();
        return lit;
    }
};

TEST_F(Shop, PurchaseNeedsMoreThanThePriceAndEveryPressIsSaved) {
    struct Case {
        int points;
        bool bought;
    };
    for (const Case c : {Case{5000, false}, Case{5001, true}}) {
        SCOPED_TRACE(c.points);
        resetGameState();
        openShop(c.points);
        EXPECT_EQ(pointsLabel(), std::to_string(c.points));
        std::filesystem::remove(file("score.xml"));

        press("ScoreButton");
        frames(2);
        const int left = c.bought ? c.points - 5000 : c.points;
        EXPECT_EQ(state().score.Points, left);
        EXPECT_EQ(state().score.ScoreMultiplerIndex, c.bought ? 1 : 0);
        // Rewritten whether the purchase went through or not.
        EXPECT_EQ(readFile(file("score.xml")), scoreXml(left, c.bought ? 1 : 0, 0, 0));
        EXPECT_EQ(pointsLabel(), std::to_string(left));
        EXPECT_EQ(litPips("ScoreButton"), c.bought ? 2 : 1);
    }
}

TEST_F(Shop, ARefusedPurchaseSaysHowManyPointsAreMissingForAFewSeconds) {
    openShop(4200, 0, 3);
    auto priceLine = [&] {
        return find("ShopPanel")->findChild("Price")->getComponent<engine::UiText>()->text;
    };
    const std::string price = priceLine();
    press("ScoreButton");
    EXPECT_EQ(priceLine(), "NOT ENOUGH POINTS: 801 MORE POINTS NEEDED");
    press("EnergyButton");  // bought all its steps already
    EXPECT_EQ(priceLine(), "THIS UPGRADE IS AT ITS TOP STEP");
    seconds(game::UpgradePanel::kRefusalSeconds + 0.1);
    EXPECT_EQ(priceLine(), price);
    EXPECT_EQ(game::UpgradePanel::RefusalText(0, 5000), "NOT ENOUGH POINTS: 1 MORE POINT NEEDED");
}

TEST_F(Shop, EachButtonBuysItsOwnUpgrade) {
    struct Case {
        const char* button;
        int* index;
    };
    const Case cases[] = {{"ScoreButton", &state().score.ScoreMultiplerIndex},
                          {"EnergyButton", &state().score.EnergyMultiplerIndex},
                          {"AmmoButton", &state().score.ShootSpeedIndex}};
    openShop(20000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const int before = *c.index;
        press(c.button);
        frames(2);
        EXPECT_EQ(*c.index, before + 1);
        EXPECT_EQ(litPips(c.button), 2);
    }
    // The energy button buys the multiplier step, never the energy refill.
    EXPECT_EQ(state().score.EnergyIndex, 0);
    EXPECT_EQ(state().score.Points, 5000);
    EXPECT_EQ(readFile(file("score.xml")), scoreXml(5000, 1, 1, 1));
}

TEST_F(Shop, FourthPurchaseIsRefusedWithAllPipsLit) {
    openShop(5001 * 4);
    for (int i = 0; i < 3; ++i)
        press("AmmoButton");
    frames(2);
    EXPECT_EQ(state().score.ShootSpeedIndex, 3);
    EXPECT_EQ(litPips("AmmoButton"), 4);
    const int points = state().score.Points;
    ASSERT_GT(points, 5000);

    press("AmmoButton");
    frames(2);
    EXPECT_EQ(state().score.ShootSpeedIndex, 3);
    EXPECT_EQ(state().score.Points, points);
    EXPECT_EQ(litPips("AmmoButton"), 4);
    EXPECT_EQ(readFile(file("score.xml")), scoreXml(points, 0, 0, 3));
}

TEST_F(Shop, PipsShowTheLoadedLevelsAndThePanelWorksByRemote) {
    openShop(9000, 2, 0, 1);
    EXPECT_EQ(litPips("ScoreButton"), 3);
    EXPECT_EQ(litPips("EnergyButton"), 1);
    EXPECT_EQ(litPips("AmmoButton"), 2);

    // Score, energy, fire rate, back: one row the remote steps through.
    EXPECT_EQ(highlighted("ShopPanel"), "ScoreButton");
    push(1, 0);
    EXPECT_EQ(highlighted("ShopPanel"), "EnergyButton");
    submit();
    frames(2);
    EXPECT_EQ(state().score.EnergyMultiplerIndex, 1);
    EXPECT_EQ(litPips("EnergyButton"), 2);
    push(-1, 0);
    push(-1, 0);
    EXPECT_EQ(highlighted("ShopPanel"), "BackButton");
    submit();
    frame();
    EXPECT_TRUE(find("MainPanel"));
    EXPECT_FALSE(find("ShopPanel"));
}

TEST_F(Shop, ThePointersHoverIsAMarkOfItsOwnAndSubmitBuysTheSelection) {
    writeFile(file("score.xml"), scoreXml(20000, 0, 0, 0));
    startGame();
    frames(2);
    // UPGRADES clicked with the mouse; the shop opens under the resting pointer.
    const engine::Vec2 upgrades = middleOf("ShopButton");
    clickAt(upgrades);
    frames(3);
    ASSERT_TRUE(find("ShopPanel"));
    std::string under;
    for (const char* name : {"ScoreButton", "EnergyButton", "AmmoButton", "BackButton"}) {
        engine::GameObject& o = *find(name);
        if (runtime.ui().screenRect(o, o.getComponent<engine::UiButton>()->size).contains(upgrades))
            under = name;
    }
    ASSERT_FALSE(under.empty()) << "the shop has no button where UPGRADES was";
    ASSERT_NE(under, "ScoreButton") << "the case needs the pointer off the first button";
    // The selection starts at the first button; the pointer's hover is drawn apart from it.
    EXPECT_EQ(drawnButtons(true), std::vector<std::string>{"ScoreButton"});
    EXPECT_EQ(drawnButtons(false), std::vector<std::string>{under});

    // The remote moves the selection only; the pointer left where it was keeps its hover.
    push(1, 0);
    frames(2);
    EXPECT_EQ(drawnButtons(true), std::vector<std::string>{"EnergyButton"});
    push(-1, 0);
    frames(2);
    // "Submit" buys what is selected, never what the pointer rests on.
    submit();
    frames(2);
    EXPECT_EQ(state().score.ScoreMultiplerIndex, 1);
    EXPECT_EQ(state().score.EnergyMultiplerIndex, 0);
    EXPECT_EQ(state().score.ShootSpeedIndex, 0);
    EXPECT_TRUE(find("ShopPanel"));
}

// Each button says what its next step gives and what it costs, from the numbers the game plays by,
// and says so again after every purchase; a bought-out upgrade says it is at its top.
TEST_F(Shop, EachButtonSaysWhatItsNextStepGivesAndCosts) {
    openShop(12000, 0, 2, 3);
    const auto says = [&](const std::string& button) {
        const auto line = [&](const char* child) {
            return find(button)->findChild(child)->getComponent<engine::UiText>()->text;
        };
        return line("Next") + " / " + line("Cost");
    };
    EXPECT_EQ(says("ScoreButton"), "NEXT: POINTS x2 / COSTS 5000 POINTS");
    EXPECT_EQ(says("EnergyButton"), "NEXT: ENERGY x4 / COSTS 5000 POINTS");
    EXPECT_EQ(says("AmmoButton"), "TOP: NO WAIT BETWEEN SHOTS / ALL STEPS BOUGHT");
    press("ScoreButton");
    frames(2);
    EXPECT_EQ(says("ScoreButton"), "NEXT: POINTS x3 / COSTS 5000 POINTS");
    press("EnergyButton");
    frames(2);
    EXPECT_EQ(says("EnergyButton"), "TOP STEP: ENERGY x4 / ALL STEPS BOUGHT");
    EXPECT_EQ(game::UpgradePanel::NextStepText(game::UpgradePanel::Upgrade::Shooting, 0),
              "NEXT: A SHOT EVERY 0.3 S");
}

}  // namespace
}  // namespace menutest
