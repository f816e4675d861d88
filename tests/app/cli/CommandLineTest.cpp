// The juggle command line as people and CI use it: bad input stops with exit code 2 and one line that
// names it; the same seed and script replay byte for byte.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ReadFile.hpp"

// POSIX leaves the declaration of this variable to the program. Start hands it to the child, so
// the game runs with the same environment as the tests.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;

// Holds what one finished run left behind. The exit code stays -1 when the program could not be
// started, which matches no code the tests expect.
struct Outcome {
    int exit = -1;
    std::string out;
    std::string err;
};

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name together keep tests that run at the same time in
        // separate folders. Ids are reused, so a folder left by an earlier run is cleared first.
        dir_ = fs::temp_directory_path() /
               ("juggle-cli-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path path = dir_ / name;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before a child can read it. Binary mode keeps bytes such as 0xFF as given.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Starts the real binary without a shell, its output going to files of the test folder.
    pid_t Start(const std::vector<std::string>& args, const std::string& outPath, const std::string& errPath) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<std::string> all{JUGGLE_BINARY};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        // A test run started in the background has SIGINT ignored, which the game would inherit and
        // keep (it leaves an ignored stop signal alone): the game starts with the default, as from a
        // terminal.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t stops;
        sigemptyset(&stops);
        sigaddset(&stops, SIGINT);
        sigaddset(&stops, SIGTERM);
        posix_spawnattr_setsigdefault(&attributes, &stops);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
        pid_t pid = 0;
        if (posix_spawn(&pid, JUGGLE_BINARY, &actions, &attributes, argv.data(), environ) != 0) pid = -1;
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    // Runs the real binary to its end.
    Outcome Juggle(const std::vector<std::string>& args) {
        const std::string outPath = (dir_ / "stdout").string();
        const std::string errPath = (dir_ / "stderr").string();
        Outcome run;
        if (const pid_t pid = Start(args, outPath, errPath); pid > 0) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            // A death by signal is mapped as a shell does it: SIGSEGV, 11, gives 139. A crash can
            // therefore not pass for the codes 0, 1 or 2.
            run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        // Read only after the wait, when the child has written all it will write.
        run.out = ReadFile(outPath);
        run.err = ReadFile(errPath);
        return run;
    }

    fs::path dir_;
};

// Counts newline characters only, so a message without its final newline counts as 0 lines and
// fails a check for 1.
int LineCount(const std::string& text) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

TEST_F(CommandLineTest, ABadOptionStopsWithOneLineNamingIt) {
    struct Case {
        std::vector<std::string> args;
        std::string named;
    };
    const std::vector<Case> cases = {
        {{"--headless", "--bogus"}, "--bogus"},
        {{"--headless", "--frames", "abc"}, "abc"},
        {{"--headless", "--frames", "99999999999999"}, "--frames"},
        {{"--headless", "--dt", "-1"}, "--dt"},
        {{"--headless", "--seconds", "nan"}, "--seconds"},
        {{"--headless", "--seed"}, "--seed"},
        // What only a headless run does is refused in a window, before any window opens.
        {{"--script", "x.script"}, "--script"},
        {{"--screenshot-dir", "shots"}, "--screenshot-dir"},
    };
    for (const auto& c : cases) {
        const Outcome run = Juggle(c.args);
        EXPECT_EQ(run.exit, 2) << c.named;
        EXPECT_EQ(LineCount(run.err), 1) << run.err;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << c.named;
    }
}

TEST_F(CommandLineTest, AHeadlessPictureHasTheWindowsSizeWhenOneIsGiven) {
    const struct {
        std::vector<std::string> size;
        std::uint32_t width, height;
    } cases[] = {{{}, 720, 1280}, {{"--window", "390x844"}, 390, 844}};
    for (const auto& c : cases) {
        const fs::path shot = dir_ / "shot.png";
        std::vector<std::string> args{"--headless", "--frames", "2", "--data-dir", (dir_ / "data").string(),
                                      "--screenshot", shot.string()};
        args.insert(args.end(), c.size.begin(), c.size.end());
        const Outcome run = Juggle(args);
        ASSERT_EQ(run.exit, 0) << run.err;
        // A PNG's size is in its header chunk, big-endian, from byte 16.
        const std::string png = ReadFile(shot);
        ASSERT_GE(png.size(), 24u);
        const auto word = [&](std::size_t at) {
            std::uint32_t v = 0;
            for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(png[at + i]);
            return v;
        };
        EXPECT_EQ(word(16), c.width);
        EXPECT_EQ(word(20), c.height);
    }
}

TEST_F(CommandLineTest, ABadScriptLineStopsWithItsFileAndLineNumber) {
    struct Case {
        std::string script;
        std::string where;
    };
    const std::vector<Case> cases = {
        {"wait 0.1\njump 3\n", ":2:"},
        {"frames -1\n", ":1:"},
        {"# a comment\n\ntap\n", ":3:"},
        {"touch 1 sideways 10 10\n", ":1:"},
        {"wait 0.1\nset GameControl.soundOn maybe\n", ":2:"},
    };
    for (const auto& c : cases) {
        const fs::path script = Write("bad.script", c.script);
        // The data folder is the test's own, so a run cannot touch the saves of the person running
        // the tests.
        const Outcome run = Juggle({"--headless", "--script", script.string(), "--data-dir", dir_.string()});
        EXPECT_EQ(run.exit, 2) << c.script;
        EXPECT_EQ(LineCount(run.err), 1) << run.err;
        // Path and number are searched as one string, so a line number elsewhere in the message
        // does not satisfy the check.
        EXPECT_NE(run.err.find(script.string() + c.where), std::string::npos) << run.err;
    }
}

TEST_F(CommandLineTest, WhatCanBeToldWrongBeforeTheRunStopsItBeforeAnythingIsPlayed) {
    const fs::path aFile = Write("a-file", "not a folder\n");
    fs::create_directories(dir_ / "a-folder");
    const struct {
        std::vector<std::string> args;
        int exit;
        std::string says;
    } cases[] = {
        // A misspelt scene or field late in a script: not half a minute of play saved first.
        {{"--script", Write("scene.script", "grant coins 100\nwait 30\nload Nowhere\n").string()}, 2,
         "scene.script:3: no scene named 'Nowhere'"},
        {{"--script", Write("field.script", "grant coins 100\nwait 30\nset GameControl.highscore 5\n").string()}, 2,
         "field.script:3: no class-level field 'GameControl.highscore'"},
        // A folder opens as an empty stream: it would have run as an empty script.
        {{"--script", (dir_ / "a-folder").string()}, 2, "cannot read script"},
        {{"--frames", "3", "--screenshot-dir", aFile.string()}, 1, "cannot make the screenshot folder"},
    };
    for (const auto& c : cases) {
        const fs::path data = dir_ / "data";
        fs::remove_all(data);
        std::vector<std::string> args{"--headless", "--data-dir", data.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome run = Juggle(args);
        EXPECT_EQ(run.exit, c.exit) << c.says;
        EXPECT_EQ(LineCount(run.err), 1) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(data / "playerInfo.dat")) << c.says;
    }
}

TEST_F(CommandLineTest, AHeadlessRunSaysOnStandardErrorWhatWentWrongAsTheWindowDoes) {
    const fs::path aFile = Write("a-file", "not a folder\n");
    const fs::path script = Write("grant.script", "grant coins 5\n");
    const struct {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"--data-dir", aFile.string()}, "Wallet: cannot save to " + aFile.string()},
        {{"--data-dir", (dir_ / "data").string(), "--settings", (dir_ / "missing.json").string()},
         "Settings " + (dir_ / "missing.json").string() + " not found; using the defaults"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"--headless", "--script", script.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome run = Juggle(args);
        EXPECT_EQ(run.exit, 0) << run.err;
        EXPECT_NE(run.err.find("juggle: " + c.says), std::string::npos) << run.err;
    }
}

TEST_F(CommandLineTest, TheSameSeedAndInputGiveTheSameLogAndDump) {
    const fs::path script = Write("play.script",
                                  "load Level 1\n"
                                  "frames 2\n"
                                  "tap-at 9 10\n"
                                  "wait 0.5\n"
                                  "tap-at 9 12\n"
                                  "wait 3\n");
    const std::vector<std::vector<std::string>> inputs = {
        {"--script", script.string()},
        {"--autoplay", "--seconds", "30"},
    };
    for (const auto& input : inputs) {
        std::string logs[2];
        std::string dumps[2];
        for (int i = 0; i < 2; ++i) {
            const fs::path data = dir_ / ("data" + std::to_string(i));
            // Both inputs use the same folder names. Without this removal the autoplay runs would
            // start from the script's saved progress, and the check for a save below could be met
            // by the old file.
            fs::remove_all(data);
            const fs::path log = dir_ / ("log" + std::to_string(i));
            const fs::path dump = dir_ / ("dump" + std::to_string(i));
            std::vector<std::string> args{"--headless", "--seed", "7", "--data-dir", data.string(),
                                          "--log", log.string(), "--dump", dump.string()};
            args.insert(args.end(), input.begin(), input.end());
            const Outcome run = Juggle(args);
            ASSERT_EQ(run.exit, 0) << run.err;
            logs[i] = ReadFile(log);
            dumps[i] = ReadFile(dump);
            // Running out of script or time ends the run as quitting does, so the progress is saved.
            EXPECT_TRUE(fs::exists(data / "playerInfo.dat")) << input[0];
        }
        // Two empty dumps would compare equal, so the comparison proves something only once the
        // first is known to hold text.
        EXPECT_FALSE(dumps[0].empty()) << input[0];
        EXPECT_EQ(logs[0], logs[1]) << input[0];
        EXPECT_EQ(dumps[0], dumps[1]) << input[0];
    }
}

TEST_F(CommandLineTest, AnOutputThatCannotBeWrittenFailsTheRunButNotTheSave) {
    const std::string script = Write("short.script", "frames 3\n").string();
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--script", script, "--log", "/dev/full"}, "cannot write log /dev/full"},
        {{"--script", script, "--screenshot", "/dev/full"}, "cannot write the screenshot /dev/full"},
        {{"--script", script, "--dump", "/dev/full"}, "cannot write /dev/full"},
        // The same from a script's own lines: an output that failed, not a bad line.
        {{"--script", Write("dump.script", "frames 3\ndump /dev/full\n").string()}, "cannot write /dev/full"},
        {{"--script", Write("shot.script", "frames 3\nscreenshot /dev/full\n").string()},
         "cannot write the screenshot /dev/full"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const fs::path data = dir_ / ("data" + std::to_string(n++));
        std::vector<std::string> args{"--headless", "--data-dir", data.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome run = Juggle(args);
        EXPECT_EQ(run.exit, 1) << c.error << ": " << run.err;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
        EXPECT_TRUE(fs::exists(data / "playerInfo.dat")) << c.error;
    }
}

TEST_F(CommandLineTest, ADumpOfTextThatIsNotUtf8ReplacesTheBadBytesAndTheRunStillSaves) {
    // The bytes 0xFF and 0xFE occur nowhere in valid UTF-8. The space after them also ends the hex
    // escape, which would otherwise take in a following digit.
    const fs::path script = Write("grant.script", "grant \xFF\xFE 5\ngrant coins 3\n");
    const fs::path data = dir_ / "data";
    const fs::path dump = dir_ / "dump.json";
    const Outcome run = Juggle({"--headless", "--script", script.string(), "--data-dir", data.string(), "--dump",
                                dump.string()});
    ASSERT_EQ(run.exit, 0) << run.err;
    const std::string text = ReadFile(dump);
    // EF BF BD is the UTF-8 form of U+FFFD, the replacement character. Two bad bytes must give two
    // of them, not one for the pair.
    EXPECT_NE(text.find("\"\xEF\xBF\xBD\xEF\xBF\xBD\": 5"), std::string::npos) << text.substr(0, 400);
    EXPECT_NE(text.find("\"coins\": 3"), std::string::npos);
    EXPECT_TRUE(fs::exists(data / "playerInfo.dat"));
}

TEST_F(CommandLineTest, OneGamePerDataFolderAndALockLeftByAKilledGameIsTakenOver) {
    const fs::path data = dir_ / "data";
    // The first game plays long enough to be met by the second; it is killed, as by a crash.
    const pid_t first = Start({"--headless", "--autoplay", "--seconds", "100000", "--data-dir", data.string()},
                              (dir_ / "first.out").string(), (dir_ / "first.err").string());
    ASSERT_GT(first, 0);
    const std::string lock = (data / "juggle.lock").string();
    // Waits at most 500 times 10 ms, about 5 seconds, for the first game to write its id.
    // Comparing the newline too means a half-written number is not accepted.
    for (int i = 0; i < 500 && ReadFile(lock) != std::to_string(first) + "\n"; ++i) ::usleep(10000);
    // The loop also ends when time runs out, so the content is checked once more before the second
    // game relies on it.
    ASSERT_EQ(ReadFile(lock), std::to_string(first) + "\n");

    const fs::path script = Write("short.script", "frames 3\n");
    const Outcome second = Juggle({"--headless", "--script", script.string(), "--data-dir", data.string()});
    EXPECT_EQ(second.exit, 2);
    EXPECT_EQ(LineCount(second.err), 1) << second.err;
    EXPECT_NE(second.err.find("another Juggle game (process " + std::to_string(first) +
                              ") is already running with the data folder " + data.string()),
              std::string::npos)
        << second.err;

    ::kill(first, SIGKILL);
    // A killed child keeps its process id until its parent waits for it. Waiting here makes sure
    // the id in the lock belongs to no process when the third game starts.
    int status = 0;
    ::waitpid(first, &status, 0);
    const Outcome third = Juggle({"--headless", "--script", script.string(), "--data-dir", data.string()});
    EXPECT_EQ(third.exit, 0) << third.err;
}

// A coin is on disk soon after it is granted, with no purchase or exit to take it there: a game killed
// a moment later (a crash, the system ending it) keeps it.
TEST_F(CommandLineTest, ACoinIsKeptByAGameKilledAMomentLater) {
    const fs::path data = dir_ / "data";
    const fs::path script = Write("coin.script", "grant coins 5\nframes 2\nwait 1000000\n");
    const pid_t game = Start({"--headless", "--script", script.string(), "--data-dir", data.string()},
                             (dir_ / "game.out").string(), (dir_ / "game.err").string());
    ASSERT_GT(game, 0);
    ::sleep(1);
    ::kill(game, SIGKILL);
    int status = 0;
    ::waitpid(game, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended before it was killed: " << ReadFile(dir_ / "game.err");

    const fs::path dump = dir_ / "after.json";
    const Outcome after = Juggle({"--headless", "--frames", "1", "--data-dir", data.string(), "--dump", dump.string()});
    ASSERT_EQ(after.exit, 0) << after.err;
    EXPECT_NE(ReadFile(dump).find("\"coins\": 5"), std::string::npos) << ReadFile(dump).substr(0, 300);
}

// Ctrl-C, or a CI job's time running out: the run ends as a quit does, saving, and says it was cut short.
TEST_F(CommandLineTest, AStopSignalEndsTheRunAsAQuitDoesAndSaysSo) {
    for (const int signal : {SIGTERM, SIGINT}) {
        const fs::path data = dir_ / ("data" + std::to_string(signal));
        const std::string errPath = (dir_ / "game.err").string();
        const pid_t game = Start({"--headless", "--autoplay", "--seconds", "100000", "--data-dir", data.string()},
                                 (dir_ / "game.out").string(), errPath);
        ASSERT_GT(game, 0);
        const std::string lock = (data / "juggle.lock").string();
        for (int i = 0; i < 500 && ReadFile(lock) != std::to_string(game) + "\n"; ++i) ::usleep(10000);
        ::kill(game, signal);
        int status = 0;
        ::waitpid(game, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_NE(ReadFile(errPath).find("stopped by signal " + std::to_string(signal)), std::string::npos)
            << ReadFile(errPath);
        EXPECT_TRUE(fs::exists(data / "playerInfo.dat"));
    }
}

TEST_F(CommandLineTest, HelpAndVersionAnswerOnStandardOutput) {
    const Outcome help = Juggle({"--help"});
    EXPECT_EQ(help.exit, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
    EXPECT_NE(help.out.find("tap-at"), std::string::npos);
    const Outcome version = Juggle({"--version"});
    EXPECT_EQ(version.exit, 0);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(version.out.rfind("juggle ", 0), 0u);
}

} // namespace
