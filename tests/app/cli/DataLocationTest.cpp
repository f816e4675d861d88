// Where the game looks for its scenes and assets: beside an installed executable in either usual
// layout, the source tree only for a program in its build tree, the environment above both.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "app/lib/DataLocation.hpp"

namespace {

namespace fs = std::filesystem;

class DataLocationTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("juggle-data-" + std::to_string(::getpid()));
        fs::remove_all(root);
        for (const char* data : {"usr/share/games/juggle", "opt/share/juggle", "src"}) {
            fs::create_directories(root / data / "scenes");
            std::ofstream(root / data / "scenes" / "build.json") << "[]";
        }
    }
    void TearDown() override { fs::remove_all(root); }

    app::DataSearch Search(const std::string& executable) const {
        app::DataSearch s;
        s.executable = executable.empty() ? fs::path() : root / executable;
        s.installedRelative = {"../share/juggle", "../share/games/juggle"};
        s.buildDir = root / "src/build";
        s.sourceDir = root / "src";
        return s;
    }

    fs::path root;
};

TEST_F(DataLocationTest, TheFirstPlaceHoldingTheScenesWins) {
    const struct {
        std::string executable;
        std::string found;  // relative to root; empty: not found
    } cases[] = {
        {"usr/games/juggle", "usr/share/games/juggle"},  // Debian's games layout
        {"opt/bin/juggle", "opt/share/juggle"},          // bin/ and share/juggle under any prefix
        {"src/build/juggle", "src"},                      // a developer's build
        {"src/build/tests/app_tests", "src"},
        {"", "src"},                                      // the program's path unknown
        {"home/juggle", ""},                              // a copied binary finds nothing
        {"src/buildx/juggle", ""},                        // not inside the build tree
    };
    for (const auto& c : cases) {
        const app::DataLocation d = app::FindData(Search(c.executable));
        EXPECT_EQ(d.found, !c.found.empty()) << c.executable;
        if (c.found.empty()) {
            for (const std::string& tried : d.tried) EXPECT_NE(fs::path(tried), root / "src") << c.executable;
            EXPECT_NE(app::DataNotFoundMessage(d).find(d.tried.front()), std::string::npos);
            continue;
        }
        EXPECT_EQ(fs::path(d.scenes), root / c.found / "scenes") << c.executable;
        EXPECT_EQ(fs::path(d.assets), root / c.found / "assets") << c.executable;
    }
}

TEST_F(DataLocationTest, TheEnvironmentNamesEitherFolder) {
    app::DataSearch s = Search("home/juggle");
    s.scenesOverride = "/x/scenes";
    EXPECT_FALSE(app::FindData(s).found);  // the assets are still missing
    s.assetsOverride = "/x/assets";
    const app::DataLocation both = app::FindData(s);
    EXPECT_TRUE(both.found);
    EXPECT_EQ(both.scenes, "/x/scenes");
    EXPECT_EQ(both.assets, "/x/assets");

    app::DataSearch installed = Search("usr/games/juggle");
    installed.assetsOverride = "/x/assets";
    const app::DataLocation one = app::FindData(installed);
    EXPECT_EQ(fs::path(one.scenes), root / "usr/share/games/juggle/scenes");
    EXPECT_EQ(one.assets, "/x/assets");
}

TEST_F(DataLocationTest, ThisProgramFindsTheSourceTree) {
    const app::DataLocation d = app::GameData();
    EXPECT_TRUE(d.found) << app::DataNotFoundMessage(d);
    EXPECT_EQ(fs::weakly_canonical(d.scenes), fs::weakly_canonical(fs::path(JUGGLE_SOURCE_DIR) / "scenes"));
}

} // namespace
