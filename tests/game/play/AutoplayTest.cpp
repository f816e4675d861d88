// The autoplay player over ten seeds: from the start menu it presses play, plays until it loses, plays
// again from the game-over screen, and its games last a minute of game time or more on average.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

int CountLines(const fs::path& file, const std::string& line) {
    std::ifstream in(file);
    int n = 0;
    for (std::string l; std::getline(in, l);) n += l == line;
    return n;
}

TEST(Autoplay, GamesLastAMinuteOnAverageOverTenSeeds) {
    constexpr int kSeconds = 300;   // game time per seed (virtual: the run is fast)
    const fs::path work = fs::temp_directory_path() / ("juggle-autoplay-" + std::to_string(::getpid()));
    fs::remove_all(work);
    int games = 0, losses = 0, replayed = 0;
    for (int seed = 1; seed <= 10; ++seed) {
        const fs::path dir = work / std::to_string(seed);
        fs::create_directories(dir / "data");
        const std::string cmd = std::string("'") + JUGGLE_BINARY + "' --headless --autoplay --seed " + std::to_string(seed) +
                                " --seconds " + std::to_string(kSeconds) + " --data-dir '" + (dir / "data").string() +
                                "' --log '" + (dir / "log.txt").string() + "' > /dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << "seed " << seed;
        const int lost = CountLines(dir / "log.txt", "Lose Collider triggered");
        losses += lost;
        games += lost + 1;   // the game still going at the end counts as one more
        replayed += lost >= 2;   // lost, played again from the game-over screen, and lost again
    }
    fs::remove_all(work);
    // The menus take a few seconds of every game, so this average is a little generous to the player.
    const double average = 10.0 * kSeconds / games;
    EXPECT_GE(average, 60.0) << games << " games in " << 10 * kSeconds << " s";
    EXPECT_GT(losses, 0) << "a fair player loses now and then";
    EXPECT_GE(replayed, 1) << "after a loss it plays again from the game-over screen";
}

} // namespace
