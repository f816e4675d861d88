// A child process saves the player's data in a loop, each save a new generation whose every member
// is a different function of the generation number, and is killed with SIGKILL at a random moment,
// again and again on the same file. After every kill the file must hold one whole save: the last
// generation the child saw written, or the one it was writing, never a mix and never a torn file.
// Each new child goes on from the generation it finds on disk.
//
// JUGGLE_KILL_ROUNDS sets the number of kills (default 30; the long run uses 1000).
// JUGGLE_KILL_SEED sets the seed of the kill moments (default 1).

#include <gtest/gtest.h>

#include "tests/support/EnvironmentNumber.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <thread>

#include "game/state/PlayerData.hpp"
#include "game/state/PlayerDataFile.hpp"

namespace {

namespace fs = std::filesystem;
using game::PlayerData;
using game::PlayerDataFile;

using testing_support::NumberFromEnvironment;

/// Generation g of the data: starLevel is g itself, every other member a different mix of it, so a
/// file put together from two generations cannot pass for either.
PlayerData Generation(std::int32_t g) {
    const auto mix = [g](std::uint32_t k) {
        return static_cast<std::int32_t>((static_cast<std::uint32_t>(g) * 2654435761u) ^ (k * 40503u));
    };
    PlayerData d;
    d.starLevel = g;
    d.ceaseCellSplitLevel = mix(1);
    d.destroyBallLevel = mix(2);
    d.multiplyerLevel = mix(3);
    d.highScore = mix(4);
    d.soundOnOff = g % 2 == 1;
    d.statsTapCounter = mix(5);
    d.statsStarCounter = mix(6);
    d.statsCeaseCellSplitCounter = mix(7);
    d.statsMultiplyCounter = mix(8);
    d.statsDestroyBallCounter = mix(9);
    d.statsCoinCounter = mix(10);
    d.adCountTracker = mix(11);
    d.GameCountTracker = -g;
    return d;
}

void WriteAll(int fd, const std::string& text) {
    if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(4);
}

/// The child: saves generation after generation until it is killed. Before each save it appends
/// "S g", after it returns "D g", to the progress file.
[[noreturn]] void RunChild(const fs::path& save, const fs::path& progressFile, std::int32_t from, int readyFd) {
    const int progress = open(progressFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
    if (progress < 0) _exit(5);
    const char ready = 'r';
    if (write(readyFd, &ready, 1) != 1) _exit(4);
    close(readyFd);
    for (std::int32_t g = from;; ++g) {
        WriteAll(progress, "S " + std::to_string(g) + "\n");
        const std::string reason = PlayerDataFile::Save(save.string(), Generation(g));
        if (!reason.empty()) {
            WriteAll(progress, "X " + reason + "\n");
            _exit(3);
        }
        WriteAll(progress, "D " + std::to_string(g) + "\n");
    }
}

struct Progress {
    std::int32_t lastStarted = 0;
    std::int32_t lastDone = 0;
    std::string failure;
};

Progress ReadProgress(const fs::path& file) {
    Progress p;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (line.size() < 3) continue;  // the last line may be cut off by the kill
        if (line[0] == 'X') p.failure = line.substr(2);
        const long g = std::strtol(line.c_str() + 2, nullptr, 10);
        if (line[0] == 'S') p.lastStarted = static_cast<std::int32_t>(g);
        if (line[0] == 'D') p.lastDone = static_cast<std::int32_t>(g);
    }
    return p;
}

class KillWhileSavingTest : public ::testing::Test {
protected:
    KillWhileSavingTest() : dir(fs::temp_directory_path() / ("juggle-kill-save-" + std::to_string(::getpid()))) {
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    ~KillWhileSavingTest() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(KillWhileSavingTest, TheFileIsAlwaysTheWholeOldSaveOrTheWholeNewOne) {
    const long rounds = NumberFromEnvironment("JUGGLE_KILL_ROUNDS", 30, 1, 1000000);
    const auto seed = static_cast<std::uint32_t>(NumberFromEnvironment("JUGGLE_KILL_SEED", 1, 0, UINT32_MAX));
    const fs::path save = dir / "data" / "playerInfo.dat";
    const fs::path progressFile = dir / "progress.txt";
    std::mt19937 random(seed);
    // Kill moments spread over a few saves' time: some land in the write, some in the flush,
    // some between the rename and the folder's flush, some between saves.
    std::uniform_int_distribution<int> delayMicros(0, 20000);

    std::int32_t onDisk = 0;  // the generation in the file; 0 before the first save
    long newer = 0, older = 0;
    for (long round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round) + " of JUGGLE_KILL_SEED=" + std::to_string(seed));
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            RunChild(save, progressFile, onDisk + 1, ready[1]);
        }
        close(ready[1]);
        char byte = 0;
        const bool started = read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(started) << "the child died before it began";
        const Progress progress = ReadProgress(progressFile);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << progress.failure;

        const PlayerDataFile::Loaded loaded = PlayerDataFile::Load(save.string());
        // What may be on disk: the last save the child saw finished (or, if none, what was there
        // before it began), or the one it was in the middle of.
        const std::int32_t done = progress.lastDone != 0 ? progress.lastDone : onDisk;
        const std::int32_t inFlight = progress.lastStarted > done ? progress.lastStarted : done;
        if (done == 0 && loaded.status == PlayerDataFile::Loaded::Status::missing) continue;
        ASSERT_EQ(loaded.status, PlayerDataFile::Loaded::Status::ok) << loaded.reason;
        const std::int32_t found = loaded.data.starLevel;
        ASSERT_TRUE(found == done || found == inFlight)
            << "generation " << found << " on disk; the child had finished " << done << " and was writing "
            << inFlight;
        ASSERT_EQ(loaded.data, Generation(found)) << "generation " << found << " is not whole";
        (found == done ? older : newer)++;
        onDisk = found;
    }
    // The rest of the folder: the save, and at most one temporary per kill that landed mid-save.
    long temporaries = 0;
    for (const auto& entry : fs::directory_iterator(dir / "data"))
        if (entry.path() != save) ++temporaries;
    EXPECT_LE(temporaries, rounds);
    std::cout << "[ kills    ] " << rounds << " kills: " << older << " left the last finished save, " << newer
              << " the one being written; " << onDisk << " saves in all, " << temporaries
              << " temporary files left by kills\n";
}

} // namespace
