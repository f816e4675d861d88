// The invite screen and the settings behind its links: the copied link and the QR picture both come from
// the share link setting; a settings file that is absent or broken leaves the defaults.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/SpriteRenderer.hpp"
#include "game/state/GameControl.hpp"
#include "tests/game/screens/ScreenFixture.hpp"

namespace {

using game::GameControl;
using screens_test::ScreenFixture;

// Drives the link scene and the settings loader and checks what they leave behind: clipboard text,
// sprite names, the active scene, counters and log entries. Each scene test builds its own
// ScreenFixture, loads a scene and runs a frame, then pairs a tap with a further frame, because a
// press only arrives in the next one. The SettingsFile tests need no engine: they write text into
// a temporary folder, pass its path to GameSettings::Load and check the returned values together
// with the log.
TEST(InviteScene, CopyLinkPutsTheShareLinkOnTheClipboardAndStaysPressed) {
    ScreenFixture s;
    s.settings.shareLink = "https://example.org/juggle?from=friend";
    s.Load("LinkScene");
    s.f.platform.SetClipboardText("something else");
    s.Frame();
    // Works from the first frame: there is no lock on this screen.
    s.Tap("Copy Link");
    s.Frame();
    EXPECT_EQ(s.f.platform.GetClipboardText(), "https://example.org/juggle?from=friend");
    EXPECT_EQ(s.Object("Copy Link").GetSprite()->sprite, "button_copy_link_pressed");
    s.Wait(0.5);
    s.Tap("Copy Link");
    s.Frame();
    EXPECT_EQ(s.f.platform.GetClipboardText(), "https://example.org/juggle?from=friend");
    EXPECT_EQ(s.Object("Copy Link").GetSprite()->sprite, "button_copy_link_pressed");
    EXPECT_EQ(GameControl::GameCountTracker, 0);
}

TEST(InviteScene, TheQrPictureIsTheOneMadeFromTheShareLink) {
    // "qr_code" is the picture the drawing side makes from GameSettings::shareLink (app/lib/Screenshot),
    // the same setting Copy Link copies.
    ScreenFixture s;
    s.Load("LinkScene");
    EXPECT_EQ(s.Object("QR").GetSprite()->sprite, "qr_code");
}

TEST(InviteScene, BothExitsLeaveScoreAndCounterAloneAndLoadHalfASecondLater) {
    struct Case {
        const char* button;
        const char* target;
        bool blanksContainer;
    } cases[] = {{"Main Menu Button", "Start Menu", true}, {"Back to Game Over", "Game Over", false}};
    for (const Case& c : cases) {
        ScreenFixture s;
        s.Load("Start Menu");  // GameControl comes from the first scene
        s.Frame();
        s.Load("LinkScene");
        // Both values are nonzero and differ from each other, so a reset to 0 or a mix-up on the
        // way out would show in the checks after the scene change.
        GameControl::control->score = 4;
        GameControl::GameCountTracker = 6;
        s.Frame();
        s.Tap(c.button);
        s.Frame();
        EXPECT_EQ(s.Object("Background Faded Container").GetSprite()->sprite.empty(), c.blanksContainer) << c.button;
        // Together with the frame that delivered the press, 29 more frames would be 30, but the
        // delay counts from the press: 29/60 s is about 0.483 s, still short of the half second.
        s.Frames(29);
        EXPECT_EQ(s.Scene(), "LinkScene") << c.button;
        s.Frame();  // 30 frames: 0.5 s after the press
        EXPECT_EQ(s.Scene(), c.target) << c.button;
        EXPECT_EQ(GameControl::previousSceneName, "LinkScene");
        EXPECT_EQ(GameControl::control->score, 4) << c.button;
        EXPECT_EQ(GameControl::GameCountTracker, 6) << c.button;
    }
}

class SettingsFile : public ::testing::Test {
protected:
    SettingsFile() {
        // The process id in the name keeps test processes that run at the same time out of each
        // other's folder.
        dir = std::filesystem::temp_directory_path() / ("juggle-screens-settings-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    ~SettingsFile() override { std::filesystem::remove_all(dir); }
    game::GameSettings Read(const std::string& text) {
        const auto path = dir / "settings.json";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before Load opens it.
        std::ofstream(path) << text;
        return game::GameSettings::Load(path.string(), log);
    }
    std::filesystem::path dir;
    engine::Log log;
};

TEST_F(SettingsFile, HoldsTheShareLinkAndTheApplicationIdentifier) {
    const game::GameSettings s = Read(R"({"shareLink": "https://example.org/j", "applicationId": "org.example.j"})");
    EXPECT_EQ(s.shareLink, "https://example.org/j");
    EXPECT_EQ(s.applicationId, "org.example.j");
    EXPECT_TRUE(log.GetEntries().empty());
}

TEST_F(SettingsFile, AbsentOrBrokenGivesTheDefaultsAndABrokenOneSaysSo) {
    const game::GameSettings defaults;
    // Nothing creates none.json, and an absent file has to stay silent, unlike the broken ones
    // below.
    const game::GameSettings missing = game::GameSettings::Load((dir / "none.json").string(), log);
    EXPECT_EQ(missing.shareLink, defaults.shareLink);
    EXPECT_TRUE(log.GetEntries().empty());
    // Three ways to be broken: text that ends too early, a number where a string belongs, and
    // valid JSON whose top level is an array.
    for (const char* broken : {R"({"shareLink": )", R"({"shareLink": 7})", R"([1, 2])"}) {
        log.Clear();
        const game::GameSettings s = Read(broken);
        EXPECT_EQ(s.shareLink, defaults.shareLink) << broken;
        EXPECT_EQ(s.applicationId, defaults.applicationId) << broken;
        // This has to stop the test on a mismatch, since the next line reads entry 0.
        ASSERT_EQ(log.GetEntries().size(), 1u) << broken;
        EXPECT_NE(log.GetEntries()[0].find("using the defaults"), std::string::npos) << log.GetEntries()[0];
    }
}

} // namespace
