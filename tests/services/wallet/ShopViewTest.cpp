// The shop view: twenty buy buttons grouped by power-up, each showing what a tap would do, and taps that
// buy (debit and ownership together) or explain a refusal and take nothing.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/audio/core/RecordingMixer.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SpriteRenderer.hpp"
#include "engine/core/TextMesh.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/headless/HeadlessPlatform.hpp"
#include "engine/scene/Registry.hpp"
#include "engine/scene/SceneManager.hpp"
#include "services/wallet/ShopCatalogue.hpp"
#include "services/wallet/ShopSound.hpp"
#include "services/wallet/ShopView.hpp"
#include "services/wallet/ShopViewButton.hpp"
#include "services/wallet/Wallet.hpp"
#include "tests/services/wallet/WalletTestSupport.hpp"

namespace {

using services::ShopView;

// The registry is built once, on the first call, and then shared by the tests in this process.
// Both behaviours have to be described here because the scenes below name them as plain strings,
// "ShopView" and "ShopViewButton".
engine::Registry& ShopRegistry() {
    static engine::Registry registry = [] {
        engine::Registry r;
        ShopView::Describe(r);
        services::ShopViewButton::Describe(r);
        return r;
    }();
    return registry;
}

class ShopViewTest : public ::testing::Test {
protected:
    ShopViewTest() : platform("/nonexistent-juggle-data", "com.juggle.test"), wallet(log) {
        engine = std::make_unique<engine::Engine>(platform, ShopRegistry(), log, mixer, 1);
        engine->Provide(&wallet);
        engine->GetScenes().AddScene("Shop", engine::Json::parse(R"({"name": "Shop",
            "templates": {"Buy Button": {"name": "Buy Button", "layer": 5,
                "sprite": {"image": "button_buy", "size": [1.3, 0.7]}, "text": {"text": ""},
                "collider": {"shape": "box", "size": [1.3, 0.7]}, "behaviours": [{"type": "ShopViewButton"}]}},
            "objects": [
                {"name": "Balance", "text": {"text": "?"}},
                {"name": "Message", "text": {"text": ""}},
                {"name": "Bought Sound", "audio": {"clip": "purchase_complete"}},
                {"name": "Shop View", "position": [0, 1.6, -2], "behaviours": [{"type": "ShopView",
                    "buttonTemplate": "Buy Button", "balanceText": "Balance", "messageText": "Message",
                    "boughtSound": "Bought Sound"}]}]})"));
    }
    void Open() {
        engine->GetScenes().LoadNow("Shop");
        Frame();
    }
    void Frame() {
        platform.Advance(1.0 / 60);
        engine->RunFrame();
    }
    engine::SceneObject& Button(const std::string& item) {
        return *engine->GetWorld().Find("Buy " + item);
    }
    ShopView& View() { return *engine->GetWorld().FindObjectOfType<ShopView>(); }
    std::string Text(const char* name) { return engine->GetWorld().Find(name)->GetText()->text; }

    engine::HeadlessPlatform platform;
    engine::Log log;
    engine::RecordingMixer mixer;
    services::Wallet wallet;
    std::unique_ptr<engine::Engine> engine;
};

TEST_F(ShopViewTest, TwentyButtonsInFourColumnsByPowerUpWithLevelsDownwards) {
    Open();
    // Starts far left of the view so that the first column passes. From then on the check relies
    // on the catalogue listing the level 1 items in the same order as the columns run from left to
    // right.
    float lastX = -100;
    for (const services::ShopItem& item : services::ShopCatalogue::Items()) {
        engine::SceneObject& b = Button(std::string(item.key));
        const engine::Vec3 p = b.GetPosition();
        if (item.level == 1) {
            EXPECT_GT(p.x, lastX) << item.key;
            lastX = p.x;
            EXPECT_TRUE(engine->GetWorld().Find(std::string(services::ShopCatalogue::DisplayName(item.powerUp))));
        } else {
            // LowerLevel is asked for levels above 1 alone, where there is an item below to
            // compare with. Level 3 is thus checked against level 2 and level 2 against level 1,
            // which chains the whole column.
            const engine::Vec3 above = Button(std::string(services::ShopCatalogue::LowerLevel(item)->key)).GetPosition();
            // The exact float comparison holds as long as a column's buttons get the same x, not
            // one computed to nearly the same value.
            EXPECT_EQ(p.x, above.x) << item.key;
            EXPECT_LT(p.y, above.y) << item.key;
        }
        // Inside the 5.625-unit-wide view.
        EXPECT_LT(std::abs(p.x) + 0.65f, 2.8125f) << item.key;
    }
}

TEST_F(ShopViewTest, EachButtonShowsWhatATapWouldDo) {
    wallet.IncreaseBalance("coins", 50);
    wallet.SetOwnedCount("trash_01", 1);
    Open();
    struct Case {
        const char* item;
        const char* sprite;
        const char* label;
        const char* state;
    } cases[] = {
        {"split_01", "button_buy", "Level 1\n15 coins", "buyable"},
        {"trash_01", "button_buy_owned", "Level 1\nOwned", "owned"},
        {"trash_02", "button_buy", "Level 2\n40 coins", "buyable"},
        {"trash_03", "button_buy_locked", "Level 3\n80 coins\nafter level 2", "locked"},
        {"star_01", "button_buy", "Level 1\n15 coins", "buyable"},
    };
    for (const Case& c : cases) {
        engine::SceneObject& b = Button(c.item);
        EXPECT_EQ(b.GetSprite()->sprite, c.sprite) << c.item;
        EXPECT_EQ(b.GetText()->text, c.label) << c.item;
        EXPECT_EQ(b.GetBehaviour<services::ShopViewButton>()->state, c.state) << c.item;
    }
    EXPECT_EQ(Text("Balance"), "50");
    // Spend down to 10: what the balance cannot pay shows so, with how much is missing.
    wallet.IncreaseBalance("coins", -40);
    Frame();
    EXPECT_EQ(Button("split_01").GetSprite()->sprite, "button_buy_locked");
    EXPECT_EQ(Button("split_01").GetText()->text, "Level 1\n15 coins\nneed 5");
    EXPECT_EQ(Button("split_01").GetBehaviour<services::ShopViewButton>()->state, "cannot pay");
    EXPECT_EQ(Text("Balance"), "10");
}

TEST_F(ShopViewTest, ATapBuysOrExplainsAndTakesNothing) {
    wallet.IncreaseBalance("coins", 20);
    Open();
    struct Case {
        const char* item;
        bool bought;
        int balanceAfter;
        const char* message;
    } cases[] = {
        {"multiply_02", false, 20, "Buy Multiplier level 1 first."},
        {"multiply_01", true, 5, "Bought Multiplier level 1 for 15 coins."},
        {"multiply_01", false, 5, "You already own Multiplier level 1."},
        {"multiply_02", false, 5, "Not enough coins: 40 needed, 5 held."},
    };
    for (const Case& c : cases) {
        Frame();  // a tap a frame
        Button(c.item).SendMessage("OnTouchDown");
        EXPECT_EQ(wallet.GetBalance("coins"), c.balanceAfter) << c.item;
        EXPECT_EQ(Text("Message"), c.message) << c.item;
        EXPECT_EQ(Text("Balance"), std::to_string(c.balanceAfter)) << c.item;
        EXPECT_TRUE(log.Contains(std::string("Shop: ") + c.message));
    }
    EXPECT_EQ(wallet.GetOwnedCount("multiply_01"), 1);
    EXPECT_EQ(wallet.GetOwnedCount("multiply_02"), 0);
    EXPECT_EQ(Button("multiply_01").GetBehaviour<services::ShopViewButton>()->state, "owned");
}

TEST_F(ShopViewTest, TwoFingersOnOneButtonBuyOnceAndLeaveThePurchasesMessage) {
    wallet.IncreaseBalance("coins", 20);
    Open();
    Button("split_01").SendMessage("OnTouchDown");
    Button("split_01").SendMessage("OnTouchDown");  // the second finger, in the same frame
    EXPECT_EQ(wallet.GetBalance("coins"), 5);
    EXPECT_EQ(Text("Message"), "Bought Cease Split level 1 for 15 coins.");
    Frame();
    Button("split_01").SendMessage("OnTouchDown");  // a tap of its own, later
    EXPECT_EQ(Text("Message"), "You already own Cease Split level 1.");
}

TEST_F(ShopViewTest, APurchasePlaysTheBoughtSoundWhileThePlayersSoundIsOn) {
    struct Switch : services::ShopSound {
        bool on = true;
        bool IsSoundOn() const override { return on; }
    } sound;
    engine->Provide<services::ShopSound>(&sound);
    wallet.IncreaseBalance("coins", 100);
    Open();
    const auto plays = [&] { return engine->GetWorld().Find("Bought Sound")->GetAudio()->GetPlays(); };
    Button("split_02").SendMessage("OnTouchDown");  // refused: level 1 comes first
    EXPECT_EQ(plays(), 0);
    Button("split_01").SendMessage("OnTouchDown");
    EXPECT_EQ(plays(), 1);
    sound.on = false;
    Button("split_02").SendMessage("OnTouchDown");
    EXPECT_EQ(wallet.GetOwnedCount("split_02"), 1);
    EXPECT_EQ(plays(), 1);  // bought in silence
}

TEST_F(ShopViewTest, ARefusalForALockedFileIsTakenBackOnceTheWalletWritesAgain) {
    walletTest::TempFolder folder;
    services::Wallet stored(log, folder.Path(), std::chrono::milliseconds(20));
    stored.IncreaseBalance("coins", 50);
    ASSERT_TRUE(stored.Flush());
    engine->Provide(&stored);
    Open();
    auto other = walletTest::OpenRaw(folder.File());
    walletTest::ExecRaw(other.get(), "BEGIN IMMEDIATE");
    Button("split_01").SendMessage("OnTouchDown");
    EXPECT_EQ(Text("Message").rfind("Not bought: the wallet cannot be saved right", 0), 0u) << Text("Message");
    Frame();
    EXPECT_EQ(Text("Message").rfind("Not bought", 0), 0u);  // still true while the file is held
    walletTest::ExecRaw(other.get(), "ROLLBACK");
    for (int i = 0; i < 300 && !stored.IsKeeping(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        stored.Poll();
    }
    ASSERT_TRUE(stored.IsKeeping());
    Frame();
    EXPECT_EQ(Text("Message"), "Saving works again: tap a level to buy it.");
    EXPECT_EQ(stored.GetOwnedCount("split_01"), 0);
    engine->Provide(&wallet);
}

TEST(ShopViewMessageTest, ALongMessageIsBrokenIntoEvenLinesAtSpaces) {
    struct Case {
        const char* message;
        std::size_t lineLength;
        const char* lines;
    } cases[] = {
        {"Not enough coins: 40 needed, 5 held.", 52, "Not enough coins: 40 needed, 5 held."},
        // The refusal of a file that cannot be written, with the database's reason: two even lines.
        {"Not bought: the wallet cannot be saved right now (database or disk is full). Nothing was taken.", 52,
         "Not bought: the wallet cannot be saved right now\n(database or disk is full). Nothing was taken."},
        {"one two three four five six", 10, "one two\nthree four\nfive six"},
        // A word longer than a line stays whole; the break comes after it.
        {"abcdefghijklmnop qr", 8, "abcdefghijklmnop\nqr"},
        {"abcdefghijklmnop", 8, "abcdefghijklmnop"},
    };
    for (const Case& c : cases) EXPECT_EQ(ShopView::InLines(c.message, c.lineLength), c.lines) << c.message;
}

TEST_F(ShopViewTest, WithoutItsTemplateTheViewSellsNothingAndSaysWhy) {
    // This scene has no templates, and its view names neither a balance text nor a message text,
    // so the view must also cope with those being left out.
    engine->GetScenes().AddScene("Bare", engine::Json::parse(R"({"name": "Bare", "objects": [
        {"name": "Shop View", "behaviours": [{"type": "ShopView", "buttonTemplate": "Missing"}]}]})"));
    engine->GetScenes().LoadNow("Bare");
    Frame();
    EXPECT_TRUE(log.Contains("No template named 'Missing' in scene 'Bare'"));
    EXPECT_EQ(engine->GetWorld().Find("Buy split_01"), nullptr);
}

} // namespace
