// The link the invite screen shares when the game is given one (the browser gives its page's address):
// the settings file's own link comes first, and a link a QR code cannot hold is said in the log, naming
// the one shared instead.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/lib/GameApp.hpp"
#include "engine/audio/core/RecordingMixer.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/headless/HeadlessPlatform.hpp"
#include "tests/support/TempFolder.hpp"

namespace {

TEST(ShareLink, AGivenLinkIsSharedUnlessTheSettingsNameOneOrNoQrCodeHoldsIt) {
    const std::string tooLong = "https://juggle.example/" + std::string(3000, 'a');
    const std::string fileLink = R"({"shareLink": "https://from.file.example/"})";
    const struct {
        const char* what;
        std::string given, settings, shared, warning;
    } cases[] = {
        {"the page's address", "https://host.example/juggle/", "", "https://host.example/juggle/", ""},
        {"the settings name a link", "https://host.example/juggle/", fileLink, "https://from.file.example/", ""},
        {"too long for a QR code", tooLong, "", "https://juggle.example/invite",
         "The share link given is 3023 bytes, more than a QR code holds (2331); the invite screen shares "
         "https://juggle.example/invite"},
        {"too long, and the settings name a link", tooLong, fileLink, "https://from.file.example/",
         "The share link given is 3023 bytes, more than a QR code holds (2331); the invite screen shares "
         "https://from.file.example/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const testing_support::TempFolder data("juggle-share-link");
        if (!c.settings.empty()) std::ofstream(data.Path() / "settings.json") << c.settings;
        engine::HeadlessPlatform platform(data.Path().string(), "com.juggle.game");
        engine::RecordingMixer mixer;
        engine::Log log;
        app::GameAppConfig config;
        config.scenesDir = app::DefaultScenesDir();
        config.shareLink = c.given;
        app::GameApp game(platform, mixer, log, config);
        EXPECT_EQ(game.Settings().shareLink, c.shared);
        int warnings = 0;
        for (const std::string& entry : log.GetEntries()) warnings += entry.rfind("The share link given", 0) == 0;
        EXPECT_EQ(warnings, c.warning.empty() ? 0 : 1);
        if (!c.warning.empty()) {
            EXPECT_TRUE(log.Contains(c.warning));
        }
    }
}

} // namespace
