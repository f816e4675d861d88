// The developer controls: free coins, the level selector's labels (numbers in and out of range, and
// labels that are no number), the level log line, and the selector's picture at start.

#include <gtest/gtest.h>

#include "engine/core/SpriteRenderer.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/TextMesh.hpp"
#include "engine/core/World.hpp"
#include "game/devtools/DeveloperPanel.hpp"
#include "game/devtools/PowerupLevelSelect.hpp"
#include "game/state/GameControl.hpp"
#include "services/wallet/Wallet.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/HookRecorder.hpp"

namespace {

using game::GameControl;
using game::PowerupLevelSelect;
using testing_support::EngineFixture;

// Taps developer controls and checks the coins, levels, pictures and log lines that follow. Most
// tests use one inline scene with the controls at fixed heights: Label writes the selector's text,
// Tap presses a control, and Levels and Shown read the result. The four power-up levels are static
// fields of GameControl, so they are shared by whatever engine is running. The layout test instead
// adds the real panel to a scene with only a camera, and the last test calls the label parser
// directly.
constexpr const char* kPanel = R"({"name": "Panel", "objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "camera": {"size": 5},
   "behaviours": [{"type": "TouchInput", "touchInputMask": [5]}]},
  {"name": "Free", "layer": 5, "position": [0, 3, 0], "collider": {"shape": "box", "size": [1, 1], "depth": 1},
   "behaviours": [{"type": "FreeCoinsForTesting"}]},
  {"name": "Log", "layer": 5, "position": [0, 1, 0], "collider": {"shape": "box", "size": [1, 1], "depth": 1},
   "behaviours": [{"type": "TestScript"}]},
  {"name": "Select", "layer": 5, "position": [0, -1, 0], "text": {"text": "0"},
   "collider": {"shape": "box", "size": [1, 1], "depth": 1},
   "behaviours": [{"type": "PowerupLevelSelect", "zero": "l0", "one": "l1", "two": "l2", "three": "l3",
                   "four": "l4", "five": "l5"}]},
  {"name": "Current Powerup Level Sprite", "sprite": {"image": "start", "size": [1, 1]}}
]})";

class DevTools : public ::testing::Test {
protected:
    // The wallet is provided before Start loads the scene, so it is there when the free-coins
    // control needs it.
    DevTools() : f(testing_support::TestRegistry()), wallet(f.log) {
        f.engine->Provide(&wallet);
        f.AddScene(kPanel);
    }
    void Start() {
        f.Load("Panel");
        f.Frame();
    }
    // The height chooses the control in the scene above: 3 gives free coins, 1 writes the log line
    // and -1 is the selector. Two frames then let the tap take effect.
    void Tap(float y) {
        f.Tap({0, y, 0});
        f.Frames(2);
    }
    PowerupLevelSelect& Selector() { return *f.Find("Select")->GetBehaviour<PowerupLevelSelect>(); }
    std::string Shown() { return f.Find("Current Powerup Level Sprite")->GetSprite()->sprite; }
    void Label(const std::string& text) { f.Find("Select")->GetText()->text = text; }
    // The tests set all four to one value, so the order here matters only when reading a failure.
    std::array<int, 4> Levels() {
        return {GameControl::starLevel, GameControl::ceaseCellSplitLevel, GameControl::multiplyerLevel,
                GameControl::destroyBallLevel};
    }
    // Must stay ahead of the wallet, which is built from this fixture's log.
    EngineFixture f;
    services::Wallet wallet;
};

TEST_F(DevTools, ThreeFreeCoinTapsAdd1500AndLogNothing) {
    Start();
    for (int i = 0; i < 3; ++i) Tap(3);
    // Each tap is worth 500, so three make 1500.
    EXPECT_EQ(wallet.GetBalance("coins"), 1500);
    EXPECT_TRUE(f.log.GetEntries().empty());
}

TEST_F(DevTools, LabelsSetAllFourLevelsTheSpriteAndTheParsedNumber) {
    struct Case {
        const char* label;
        int parsed;
        int level;
        const char* line;
        const char* sprite;
    };
    // The parsed number and the level are separate columns because they part outside 1 to 5: "6"
    // is kept as 6 in powerupLevelInt, but the levels become 0 and the picture "l0". "0" takes the
    // same default path. The rows are not in rising order, so each must replace what the one
    // before it set.
    const Case cases[] = {{"3", 3, 3, "Case 3 occured.", "l3"},  {"1", 1, 1, "Case 1 occured.", "l1"},
                          {"5", 5, 5, "Case 5 occured.", "l5"},  {"0", 0, 0, "Default case.", "l0"},
                          {"6", 6, 0, "Default case.", "l0"},    {"-1", -1, 0, "Default case.", "l0"},
                          {"4", 4, 4, "Case 4 occured.", "l4"}};
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The text is read when the selector is tapped, so the label has to be in place first.
        Label(c.label);
        Tap(-1);
        EXPECT_EQ(f.log.GetEntries().back(), c.line);
        EXPECT_EQ(Selector().powerupLevelInt, c.parsed);
        EXPECT_EQ(Levels(), (std::array<int, 4>{c.level, c.level, c.level, c.level}));
        EXPECT_EQ(Shown(), c.sprite);
    }
    // After level 4 the log button reports 4 four times.
    Tap(1);
    // Both sentences are one log entry with a line break inside, so back() returns the whole text.
    EXPECT_EQ(f.log.GetEntries().back(),
              "Bomb level set to: 4. Cease cell division level set to: 4\nMultiplyer level set to: 4. Destroy ball "
              "level set to: 4");
}

TEST_F(DevTools, ALabelThatIsNoNumberChangesNothing) {
    Start();
    // Starting from 2 makes a rejected label visible: falling back to the default would turn the
    // levels to 0. For a label like "2.5", cut short to 2, the levels would look right, and only
    // the entry count would give it away.
    Label("2");
    Tap(-1);
    const std::size_t entries = f.log.GetEntries().size();
    // Besides text and fractions the list has spaces on either side, a plus sign, trailing
    // letters, and two numbers outside 32 bits, the last one just below the minimum.
    for (const char* label : {"", "two", "2.5", " 2", "2 ", "+2", "3x", "99999999999", "-2147483649"}) {
        SCOPED_TRACE(label);
        Label(label);
        Tap(-1);
        EXPECT_EQ(f.log.GetEntries().size(), entries);
        EXPECT_EQ(Selector().powerupLevelInt, 2);
        EXPECT_EQ(Levels(), (std::array<int, 4>{2, 2, 2, 2}));
        EXPECT_EQ(Shown(), "l2");
    }
}

TEST_F(DevTools, TheSelectorShowsTheRecordedStarLevelAtStartAndZeroForAnUnknownOne) {
    for (const auto& [star, sprite] : {std::pair{3, "l3"}, std::pair{7, "l0"}, std::pair{-2, "l0"}}) {
        EngineFixture g(testing_support::TestRegistry());
        g.AddScene(kPanel);
        // Set before the load, because the selector picks its picture from the star level when it
        // starts.
        GameControl::starLevel = star;
        g.Load("Panel");
        g.Frame();
        EXPECT_EQ(g.Find("Current Powerup Level Sprite")->GetSprite()->sprite, sprite) << star;
    }
}

TEST(DeveloperPanelLayout, ThePanelKeepsItsSizeAndPlaceOnScreenWhateverTheCamera) {
    // The menus' camera sees 5 units above its centre, the play field's 17.25: the panel grows with it,
    // and so do the buttons' touch areas.
    for (const float size : {5.0f, 17.25f}) {
        // A separate engine and wallet for each camera size, so the 500 coins expected below come
        // from one tap.
        EngineFixture f(testing_support::TestRegistry());
        services::Wallet wallet(f.log);
        f.engine->Provide(&wallet);
        f.AddScene(R"({"name": "Field", "objects": [{"name": "Main Camera", "position": [9.5, 17, -30],
            "camera": {"size": )" + std::to_string(size) + R"(}, "behaviours": [{"type": "TouchInput", "touchInputMask": [5]}]}]})");
        f.Load("Field");
        // Added after the load, because the panel is placed and scaled by the camera of the
        // running scene.
        game::DeveloperPanel::Add(*f.engine);
        f.Frames(2);
        // The panel's measures hold for a camera size of 5. For 17.25 the factor is 3.45, which
        // puts the coin button at x = 9.5 - 7.935 = 1.565 and y = 17 + 15.525 = 32.525.
        const float k = size / 5.0f;
        const engine::SceneObject* coins = f.World().Find("Free Coins");
        EXPECT_NEAR(coins->GetPosition().x, 9.5f - 2.3f * k, 1e-3) << size;
        EXPECT_NEAR(coins->GetPosition().y, 17 + 4.5f * k, 1e-3) << size;
        EXPECT_FLOAT_EQ(coins->GetScale().x, k) << size;
        // Near the corner of the drawn button: inside only when the touch area grew with it.
        f.Tap({coins->GetPosition().x + 0.4f * k, coins->GetPosition().y + 0.25f * k, 0});
        f.Frames(2);
        EXPECT_EQ(wallet.GetBalance("coins"), 500) << size;
    }
}

// The whole label must be a number: a lone minus or a hexadecimal prefix gives nullopt, and
// leading zeros stay decimal, so "007" is 7. Both ends of the range are accepted, and one above
// the maximum is not.
TEST(PowerupLevelSelectParse, TakesWholeDecimal32BitIntegersOnly) {
    EXPECT_EQ(PowerupLevelSelect::ParseLabel("2147483647"), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so the minimum cannot be
    // written as one negated int literal.
    EXPECT_EQ(PowerupLevelSelect::ParseLabel("-2147483648"), -2147483647 - 1);
    EXPECT_EQ(PowerupLevelSelect::ParseLabel("007"), 7);
    EXPECT_EQ(PowerupLevelSelect::ParseLabel("2147483648"), std::nullopt);
    EXPECT_EQ(PowerupLevelSelect::ParseLabel("-"), std::nullopt);
    EXPECT_EQ(PowerupLevelSelect::ParseLabel("0x10"), std::nullopt);
}

} // namespace
