/*
 * Saves player data to real files in a temporary folder made new for each test, then checks the
 * result, the bytes, the folder listing and the log together. A good Write leaves just the
 * finished save; a failed one returns false, logs one line and leaves no temporary. Read gives
 * nothing for a missing save and for a damaged one alike, but logs a line only for the damaged
 * one. The last test saves in a forked child, whose exit status is its report to the parent.
 */
#include "game/state/PlayerDataFile.hpp"

#include "engine/core/Log.hpp"
#include "game/state/PlayerDataCodec.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using game::PlayerData;
using game::PlayerDataCodec;
using game::PlayerDataFile;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// Samples differ only in the high score, so Sample(1) and Sample(2) can stand for an old and a new
// save. The other fields are set too, one of them negative, so the encoding has to carry them.
PlayerData Sample(std::int32_t highScore) {
    PlayerData data;
    data.highScore = highScore;
    data.starLevel = 2;
    data.soundOnOff = true;
    data.statsCoinCounter = -7;
    data.GameCountTracker = 31;
    return data;
}

// Gives the raw bytes without newline translation. A file that cannot be opened reads as an empty
// string.
std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Sorted because directory_iterator promises no order. Names that start with a dot are listed too,
// so a leftover such as .player.dat.999999999.3.tmp shows up.
std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

class PlayerDataFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "juggle-save-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        save = folder / "player.dat";
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
    fs::path save;
    engine::Log log;
};

TEST_F(PlayerDataFileTest, WritesThenReadsTheSameDataWithNothingLeftBehind) {
    ASSERT_TRUE(PlayerDataFile::Write(save, Sample(10), log));
    ASSERT_TRUE(PlayerDataFile::Write(save, Sample(99), log)); // replaces an existing save
    const auto read = PlayerDataFile::Read(save, log);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, Sample(99));
    const auto encoded = PlayerDataCodec::Encode(Sample(99));
    EXPECT_EQ(Contents(save), std::string(encoded.begin(), encoded.end()));
    EXPECT_THAT(Entries(folder), ElementsAre("player.dat"));
    EXPECT_THAT(log.GetEntries(), IsEmpty());
}

TEST_F(PlayerDataFileTest, ASaveClearsTemporariesLeftByKilledSavesButNotThoseOfLiveOnes) {
    // A pid above any pid_max belongs to no process; the parent of this test is alive.
    const std::string dead = ".player.dat.999999999.3.tmp";
    const std::string live = ".player.dat." + std::to_string(::getppid()) + ".0.tmp";
    // The third name carries the dead pid as well but belongs to another save, so saving
    // player.dat must leave it alone: of the three, only `dead` goes.
    for (const std::string& name : {dead, live, std::string(".other.dat.999999999.1.tmp")}) {
        std::ofstream(folder / name) << "torn";
    }
    ASSERT_TRUE(PlayerDataFile::Write(save, Sample(3), log));
    EXPECT_THAT(Entries(folder), UnorderedElementsAre("player.dat", live, ".other.dat.999999999.1.tmp"));
}

TEST_F(PlayerDataFileTest, TwoSavesOfTheSameDataAreIdentical) {
    ASSERT_TRUE(PlayerDataFile::Write(save, Sample(5), log));
    const std::string first = Contents(save);
    ASSERT_TRUE(PlayerDataFile::Write(save, Sample(5), log));
    EXPECT_EQ(Contents(save), first);
}

TEST_F(PlayerDataFileTest, AMissingSaveIsNothingAndLogsNothing) {
    EXPECT_FALSE(PlayerDataFile::Read(save, log));
    EXPECT_FALSE(PlayerDataFile::Read(folder / "no-such-folder" / "player.dat", log));
    EXPECT_THAT(log.GetEntries(), IsEmpty());
    EXPECT_EQ(PlayerDataFile::Load(save).status, PlayerDataFile::Loaded::Status::missing);
}

TEST_F(PlayerDataFileTest, AnUnreadableSaveLogsOneLineWithPathAndReason) {
    const auto good = PlayerDataCodec::Encode(Sample(1));
    const fs::path fifo = folder / "fifo.dat";
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here, so a
    // Read that opened it like a plain file would hang instead of failing.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(folder / "folder.dat");
    Put(folder / "short.dat", std::string(good.begin(), good.end() - 1));
    Put(folder / "empty.dat", "");
    Put(folder / "huge.dat", std::string(PlayerDataFile::maxFileSize + 1, '\0'));
    // A plain file used as a folder is an error to log, unlike the missing folder in the test
    // above, which logs nothing.
    Put(folder / "under-a-file", "x");

    const struct {
        fs::path path;
        const char* reason;
    } cases[] = {
        {folder / "short.dat", "truncated at byte 427"},
        {folder / "empty.dat", "truncated at byte 0"},
        {folder / "folder.dat", "not a regular file"},
        {fifo, "not a regular file"},
        {folder / "huge.dat", "more than a save can be"},
        {folder / "under-a-file" / "player.dat", "Not a directory"},
    };
    for (const auto& c : cases) {
        log.Clear();
        EXPECT_FALSE(PlayerDataFile::Read(c.path, log)) << c.path;
        ASSERT_EQ(log.GetEntries().size(), 1u) << c.path;
        const std::string& line = log.GetEntries()[0];
        EXPECT_THAT(line, HasSubstr("cannot read '" + c.path.string() + "'"));
        EXPECT_THAT(line, HasSubstr(c.reason));
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }

    log.Clear();
    // Parse works on bytes in memory, and the name passed in stands where the path would be. All
    // 104 bytes are used up when the member list begins, so 0 are left of the 42 it needs, 3 for
    // each of the 14 members.
    EXPECT_FALSE(PlayerDataFile::Parse(std::vector<std::uint8_t>(good.begin(), good.begin() + 104), "memory", log));
    EXPECT_THAT(log.GetEntries(), ElementsAre("PlayerData: cannot read 'memory': truncated at byte 104: "
                                           "the list of 14 members needs 42 bytes, 0 left"));
}

TEST_F(PlayerDataFileTest, AFailedSaveKeepsTheOldFileAndLeavesNoTemporary) {
    ASSERT_TRUE(PlayerDataFile::Write(save, Sample(1), log));
    const std::string old = Contents(save);
    Put(folder / "plain-file", "x");
    fs::create_directories(folder / "taken" / "inside");

    const struct {
        fs::path path;
        const char* reason;
    } cases[] = {
        {folder / "missing-folder" / "player.dat", "No such file or directory"},
        {folder / "plain-file" / "player.dat", "Not a directory"},
        {folder / "taken", "cannot replace the file"}, // a folder cannot be renamed over
        {folder / "", "names no file"},
    };
    for (const auto& c : cases) {
        log.Clear();
        EXPECT_FALSE(PlayerDataFile::Write(c.path, Sample(2), log)) << c.path;
        ASSERT_EQ(log.GetEntries().size(), 1u) << c.path;
        EXPECT_THAT(log.GetEntries()[0], HasSubstr("cannot save '" + c.path.string() + "'"));
        EXPECT_THAT(log.GetEntries()[0], HasSubstr(c.reason));
    }
    // The four failing paths all differ from `save`, which lies beside them and must come through
    // untouched. The next test makes a write to `save` itself fail.
    EXPECT_EQ(Contents(save), old);
    EXPECT_THAT(Entries(folder), ElementsAre("plain-file", "player.dat", "taken"));
    EXPECT_THAT(Entries(folder / "taken"), ElementsAre("inside"));
}

// A full disk, made by a file-size limit in a child process so the limit and its signal stay there.
TEST_F(PlayerDataFileTest, ASaveThatRunsOutOfSpaceKeepsTheOldFile) {
    ASSERT_TRUE(PlayerDataFile::Write(save, Sample(1), log));
    const std::string old = Contents(save);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must leave by _exit: returning would run the rest of the test program a second
    // time, and TearDown would delete the folder the parent still has to check.
    if (child == 0) {
        // By default SIGXFSZ kills the process. Ignored, it lets the write past the limit fail
        // with EFBIG, the "File too large" that the log line must carry. The limit of 100 bytes is
        // far below the size of a save.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{100, 100};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
        engine::Log childLog;
        const bool saved = PlayerDataFile::Write(save, Sample(2), childLog);
        const bool logged = childLog.GetEntries().size() == 1 &&
                            childLog.GetEntries()[0].find("File too large") != std::string::npos;
        ::_exit(saved ? 1 : logged ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the save claimed success; 2: no log line; 3: no limit";
    EXPECT_EQ(Contents(save), old);
    EXPECT_THAT(Entries(folder), ElementsAre("player.dat"));
}

} // namespace
