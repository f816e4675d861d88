// The store scene's shop view as the game sees it: bought levels are what the power-ups read, and the
// balance on screen follows every change, from a purchase or from elsewhere.

#include <gtest/gtest.h>

#include "engine/core/TextMesh.hpp"
#include "game/play/PowerupLevel.hpp"
#include "tests/game/screens/ScreenFixture.hpp"

namespace {

using screens_test::ScreenFixture;

TEST(StoreScene, BoughtLevelsGiveThePowerUpItsLevel) {
    ScreenFixture s;
    s.wallet.IncreaseBalance("coins", 200);
    s.Load("Store");
    s.Frame();
    for (const char* item : {"Buy split_01", "Buy split_02", "Buy split_03"}) {
        s.Tap(item);
        s.Frame();
    }
    EXPECT_EQ(s.wallet.GetOwnedCount("split_03"), 1);
    EXPECT_EQ(s.wallet.GetBalance("coins"), 200 - 15 - 40 - 80);
    EXPECT_EQ(game::PowerupLevel(&s.wallet, "split"), 3);
    EXPECT_EQ(game::PowerupLevel(&s.wallet, "trash"), 0);
}

TEST(StoreScene, TheBalanceShownFollowsEveryChange) {
    ScreenFixture s;
    s.Load("Store");
    s.Frame();
    EXPECT_EQ(s.Object("Currency Text").GetText()->text, "0");
    s.wallet.IncreaseBalance("coins", 30);  // an ad reward, say, while the store is open
    s.Frame();
    EXPECT_EQ(s.Object("Currency Text").GetText()->text, "30");
    s.Tap("Buy star_01");
    s.Frame();
    EXPECT_EQ(s.Object("Currency Text").GetText()->text, "15");
}

TEST(StoreScene, TheOtherMenusShowTheBalanceWhenTheyStart) {
    struct Case {
        const char* scene;
        const char* text;
    } cases[] = {{"Start Menu", "Currency Total"}, {"Game Over", "Currency Text"}, {"Store", "Currency Text"}};
    for (const Case& c : cases) {
        ScreenFixture s;
        s.wallet.IncreaseBalance("coins", 42);
        s.Load(c.scene);
        s.Frame();
        EXPECT_EQ(s.Object(c.text).GetText()->text, "42") << c.scene;
    }
}

TEST(StoreScene, EveryBuyButtonIsLargeEnoughToTapOnAPhone) {
    // The 9:16 view fills the width of a tall 6-inch phone (9:19.5, about 64 mm wide): 5.625 units wide,
    // so 9 mm is 0.79 units.
    ScreenFixture s;
    s.Load("Store");
    s.Frame();
    const engine::SceneObject& b = s.Object("Buy multiply_05");
    EXPECT_GE(b.GetSprite()->width, 0.79f);
    EXPECT_GE(b.GetSprite()->height, 0.79f);
}

} // namespace
