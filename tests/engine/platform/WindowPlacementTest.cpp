// The window's first size and the file that remembers it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/platform/sdl/WindowPlacement.hpp"
#include "tests/support/NewFileNames.hpp"

namespace {

namespace fs = std::filesystem;
using engine::WindowPlacement;
using engine::WindowSize;
using engine::WindowState;

TEST(WindowPlacement, TheFirstSizeFitsTheScreenUnlessAskedOrRemembered) {
    const struct {
        WindowSize usable;
        // An asked size wins over a remembered one, even where it does not fit. A remembered size
        // counts only if it fits the usable area, and is raised to the minimum if smaller.
        std::optional<WindowSize> asked, remembered;
        WindowSize first;
    } cases[] = {
        {{1280, 720}, {}, {}, {364, 648}},          // a laptop: the height decides
        {{1366, 768}, {}, {}, {389, 692}},
        {{1920, 1040}, {}, {}, {526, 936}},         // less a panel
        {{1080, 1920}, {}, {}, {972, 1728}},        // a portrait screen: the width decides
        {{1366, 768}, {}, WindowSize{300, 500}, {300, 500}},   // remembered and still fits
        {{1280, 720}, {}, WindowSize{540, 960}, {364, 648}},   // remembered on a larger screen
        {{1280, 720}, WindowSize{540, 960}, WindowSize{300, 500}, {540, 960}},  // asked: as given
        {{0, 0}, {}, {}, {540, 960}},               // the display unknown
        {{0, 0}, {}, WindowSize{300, 500}, {300, 500}},
        {{100, 100}, {}, {}, WindowPlacement::minimum},
        {{1366, 768}, {}, WindowSize{10, 10}, WindowPlacement::minimum},
    };
    for (const auto& c : cases) {
        const WindowSize got = WindowPlacement::First(c.usable, c.asked, c.remembered);
        EXPECT_EQ(got, c.first) << c.usable.width << "x" << c.usable.height << " -> " << got.width << "x" << got.height;
    }
}

class WindowFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folder.
        // Leftovers under the same id are removed first, because the tests count the folder's
        // entries.
        dir = fs::temp_directory_path() / ("juggle-window-file-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(WindowFileTest, WhatIsSavedIsLoadedAndAnythingElseIsNothing) {
    const std::string path = (dir / "window.json").string();
    EXPECT_EQ(WindowPlacement::Load(path), std::nullopt);
    const WindowState state{{412, 733}, true};
    ASSERT_EQ(WindowPlacement::Save(path, state), "");
    EXPECT_EQ(WindowPlacement::Load(path), state);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "a temporary file was left";

    for (const char* text : {"", "{", "[]", R"({"width": 400})", R"({"width": "400", "height": 700})",
                             R"({"width": -5, "height": 700})", R"({"width": 1e12, "height": 700})",
                             R"({"width": 400, "height": 700, "fullscreen": 1})",
                             R"({"width": 400, "height": 700, "fullscreen": null})"}) {
        std::ofstream(path, std::ios::trunc) << text;
        EXPECT_EQ(WindowPlacement::Load(path), std::nullopt) << text;
    }
    // A pipe in the file's place is passed over, not waited on.
    fs::remove(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    EXPECT_EQ(WindowPlacement::Load(path), std::nullopt);
}

TEST_F(WindowFileTest, AFailedSaveSaysWhyAndLeavesTheOldFile) {
    const std::string path = (dir / "window.json").string();
    ASSERT_EQ(WindowPlacement::Save(path, {{300, 500}, false}), "");
    fs::create_directories(dir / "window.json.blocked");
    EXPECT_NE(WindowPlacement::Save((dir / "missing" / "window.json").string(), {{300, 500}, false}), "");
    // A folder where the file should go: the rename fails, the temporary file goes.
    const std::string blocked = (dir / "window.json.blocked").string();
    EXPECT_NE(WindowPlacement::Save(blocked, {{400, 700}, true}), "");
    EXPECT_EQ(WindowPlacement::Load(path), (WindowState{{300, 500}, false}));
    // The two entries are the saved file and the folder standing in the way; a third would be a
    // temporary file left by the failed save.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

TEST_F(WindowFileTest, LinksPlantedInTheDataFolderAreNotWrittenThrough) {
    const std::string path = (dir / "window.json").string();
    const fs::path victim = dir / "victim";
    std::ofstream(victim) << "precious";
    for (const fs::path& name : testing_support::NextNewFileNames(path)) fs::create_symlink(victim, name);
    const std::string reason = WindowPlacement::Save(path, {{300, 500}, false});
    EXPECT_NE(reason.find("cannot find a free temporary name"), std::string::npos) << reason;
    std::string kept;
    std::getline(std::ifstream(victim), kept);
    EXPECT_EQ(kept, "precious");
    EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
}

} // namespace
