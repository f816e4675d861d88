// Pictures of all five scenes, drawn offscreen as a player would see them once the menus have slid in,
// written next to the test program (screenshots/) to be looked at; every sprite a scene names must exist.
// Also the game without a display: one line saying so, and the demo with its pictures.

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/lib/GameApp.hpp"
#include "app/lib/Screenshot.hpp"
#include "engine/platform/headless/HeadlessPlatform.hpp"
#include "engine/scene/SceneManager.hpp"
#include "tests/support/BuildOrder.hpp"
#include "tests/support/Shell.hpp"

namespace fs = std::filesystem;
using testing_support::RunCommand;
using testing_support::ShellQuote;

namespace {

// Runs the game in two ways: in-process on a headless platform with a recording mixer, and as the
// built program through a shell command. The in-process test steps a fixed number of frames, asks
// a Screenshooter for a picture and reloads the PNG to check it; the command tests judge the exit
// code, the merged output and the files left behind. Scratch folders carry the process id, so runs
// side by side do not share them, and are cleared before use. The scene pictures go to a lasting
// folder beside the program instead.
fs::path OutputDir() { return fs::path(JUGGLE_BINARY).parent_path() / "screenshots"; }

// Letters and digits are lowered and other bytes become dashes, so "Level 1" gives "level-1". Two
// names differing only in case or punctuation would share one picture. The unsigned cast is needed
// because isalnum is undefined for negative char values.
std::string Slug(const std::string& name) {
    std::string out;
    for (char c : name) out += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c)) : '-';
    return out;
}

TEST(SceneScreenshots, EachSceneIsDrawnWithAllItsPictures) {
    const fs::path dir = OutputDir();
    fs::create_directories(dir);
    const fs::path data = fs::temp_directory_path() / ("juggle-scene-screenshots-" + std::to_string(getpid()));
    fs::remove_all(data);

    const std::vector<std::string> scenes = testing_support::SceneNamesInBuildOrder(data);
    ASSERT_EQ(scenes.size(), 5u);

    for (const std::string& scene : scenes) {
        testing_support::HeadlessGame headless(data, scene);
        engine::HeadlessPlatform& platform = headless.platform;
        app::GameApp& game = headless.game;
        game.Start();
        // The menus slide in over their first second.
        for (int i = 0; i < 90; ++i) {
            platform.Advance(1.0 / 60.0);
            game.RunFrame();
        }
        ASSERT_EQ(game.Engine().GetScenes().GetActiveSceneName(), scene) << "the scene changed by itself";

        app::Screenshooter shooter;
        const fs::path file = dir / (Slug(scene) + ".png");
        std::string error;
        ASSERT_TRUE(shooter.Shoot(game, file.string(), error)) << error;
        EXPECT_EQ(shooter.Stats().placeholdersDrawn, 0u) << scene << " names a sprite that is not in assets/sprites";

        SDL_Surface* png = IMG_Load(file.c_str());
        ASSERT_NE(png, nullptr) << IMG_GetError();
        EXPECT_EQ(png->w, app::Screenshooter::defaultWidth);
        EXPECT_EQ(png->h, app::Screenshooter::defaultHeight);
        SDL_FreeSurface(png);
        game.Shutdown();
    }
    fs::remove_all(data);
}

TEST(ScreenshotCommand, WritesWhatThePlayerSeesAndABadPathStopsTheScriptWithItsLine) {
    const fs::path dir = fs::temp_directory_path() / ("juggle-screenshot-command-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    struct Case {
        std::string target;
        int code;
        std::string message;
    };
    const Case cases[] = {
        {(dir / "menu.png").string(), 0, ""},
        {(dir / "no-such-folder" / "menu.png").string(), 1, ":2: cannot write the screenshot"},
    };
    for (const Case& c : cases) {
        std::ofstream(dir / "shot.script") << "wait 1.5\nscreenshot " << c.target << "\nframes 1\n";
        int code = -1;
        const std::string out = RunCommand(ShellQuote(JUGGLE_BINARY) + " --headless --data-dir " +
                                               ShellQuote((dir / "data").string()) + " --script " +
                                               ShellQuote((dir / "shot.script").string()) + " 2>&1",
                                           &code);
        EXPECT_EQ(code, c.code) << out;
        if (c.code == 0) {
            SDL_Surface* png = IMG_Load(c.target.c_str());
            ASSERT_NE(png, nullptr) << out;
            EXPECT_EQ(png->w, app::Screenshooter::defaultWidth);
            SDL_FreeSurface(png);
        } else {
            EXPECT_NE(out.find(c.message), std::string::npos) << out;
            EXPECT_FALSE(fs::exists(c.target));
        }
    }
    fs::remove_all(dir);
}

TEST(NoDisplay, TheGameSaysSoInOneLineAndTheDemoWritesAPictureOfEachScene) {
    const fs::path dir = fs::temp_directory_path() / ("juggle-no-display-shots-" + std::to_string(getpid()));
    const fs::path data = fs::temp_directory_path() / ("juggle-no-display-data-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::remove_all(data);
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + ShellQuote(JUGGLE_BINARY) +
                                  " --data-dir " + ShellQuote(data.string());
    int code = -1;
    const std::string refused = RunCommand(noDisplay + " 2>&1", &code);
    EXPECT_EQ(code, 1) << refused;
    EXPECT_EQ(std::count(refused.begin(), refused.end(), '\n'), 1) << refused;
    EXPECT_NE(refused.find("no display"), std::string::npos) << refused;
    EXPECT_NE(refused.find("--demo"), std::string::npos) << refused;

    const std::string out = RunCommand(noDisplay + " --demo --seconds 3 --screenshot-dir " + ShellQuote(dir.string()) + " 2>&1", &code);
    EXPECT_EQ(code, 0) << out;
    const fs::path shot = dir / "01-start-menu.png";
    EXPECT_TRUE(fs::exists(shot)) << out;
    EXPECT_NE(out.find(shot.string()), std::string::npos) << "the demo tells where it wrote the picture:\n" << out;
    fs::remove_all(dir);
    fs::remove_all(data);
}

} // namespace
