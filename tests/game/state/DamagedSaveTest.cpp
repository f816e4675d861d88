// Every way one save file can be damaged on its way to the game: cut short at every byte, or with
// any single bit flipped. Each damaged file is put where the game keeps its save and read by
// GameControl.Load(): it either fails as a whole (one log line, not one field changed) or loads,
// silently, values that differ from the good file in at most the one member the flip touched.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "game/state/GameControl.hpp"
#include "game/state/PlayerData.hpp"
#include "game/state/PlayerDataCodec.hpp"
#include "game/state/PlayerDataFile.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/HookRecorder.hpp"

namespace {

namespace fs = std::filesystem;
using game::GameControl;
using game::PlayerData;

/// Every member different, none zero, so a member that goes missing or moves shows.
PlayerData GoldenFields() {
    PlayerData d;
    d.starLevel = 3;
    d.ceaseCellSplitLevel = 4;
    d.destroyBallLevel = 2;
    d.multiplyerLevel = 5;
    d.highScore = 123456;
    d.soundOnOff = true;
    d.statsTapCounter = 7001;
    d.statsStarCounter = 11;
    d.statsCeaseCellSplitCounter = 13;
    d.statsMultiplyCounter = 17;
    d.statsDestroyBallCounter = 19;
    d.statsCoinCounter = 230;
    d.adCountTracker = 29;
    d.GameCountTracker = 31;
    return d;
}

/// The game's fields before a load: values no flip of the golden file can produce.
PlayerData Sentinel() {
    PlayerData d;
    d.starLevel = -101;
    d.ceaseCellSplitLevel = -102;
    d.destroyBallLevel = -103;
    d.multiplyerLevel = -104;
    d.highScore = -105;
    d.soundOnOff = false;
    d.statsTapCounter = -106;
    d.statsStarCounter = -107;
    d.statsCeaseCellSplitCounter = -108;
    d.statsMultiplyCounter = -109;
    d.statsDestroyBallCounter = -110;
    d.statsCoinCounter = -111;
    d.adCountTracker = -112;
    d.GameCountTracker = -113;
    return d;
}

void SetFields(const PlayerData& d) {
    GameControl::starLevel = d.starLevel;
    GameControl::ceaseCellSplitLevel = d.ceaseCellSplitLevel;
    GameControl::destroyBallLevel = d.destroyBallLevel;
    GameControl::multiplyerLevel = d.multiplyerLevel;
    GameControl::highScore = d.highScore;
    GameControl::soundOn = d.soundOnOff;
    GameControl::statsTapCounter = d.statsTapCounter;
    GameControl::statsStarCounter = d.statsStarCounter;
    GameControl::statsCeaseCellSplitCounter = d.statsCeaseCellSplitCounter;
    GameControl::statsMultiplyCounter = d.statsMultiplyCounter;
    GameControl::statsDestroyBallCounter = d.statsDestroyBallCounter;
    GameControl::statsCoinCounter = d.statsCoinCounter;
    GameControl::adCountTracker = d.adCountTracker;
    GameControl::GameCountTracker = d.GameCountTracker;
}

PlayerData Fields() {
    PlayerData d;
    d.starLevel = GameControl::starLevel;
    d.ceaseCellSplitLevel = GameControl::ceaseCellSplitLevel;
    d.destroyBallLevel = GameControl::destroyBallLevel;
    d.multiplyerLevel = GameControl::multiplyerLevel;
    d.highScore = GameControl::highScore;
    d.soundOnOff = GameControl::soundOn;
    d.statsTapCounter = GameControl::statsTapCounter;
    d.statsStarCounter = GameControl::statsStarCounter;
    d.statsCeaseCellSplitCounter = GameControl::statsCeaseCellSplitCounter;
    d.statsMultiplyCounter = GameControl::statsMultiplyCounter;
    d.statsDestroyBallCounter = GameControl::statsDestroyBallCounter;
    d.statsCoinCounter = GameControl::statsCoinCounter;
    d.adCountTracker = GameControl::adCountTracker;
    d.GameCountTracker = GameControl::GameCountTracker;
    return d;
}

/// The members, as numbers, in file order.
std::array<std::int64_t, 14> Members(const PlayerData& d) {
    return {d.starLevel,        d.ceaseCellSplitLevel,     d.destroyBallLevel,
            d.multiplyerLevel,  d.highScore,               d.soundOnOff ? 1 : 0,
            d.statsTapCounter,  d.statsStarCounter,        d.statsCeaseCellSplitCounter,
            d.statsMultiplyCounter, d.statsDestroyBallCounter, d.statsCoinCounter,
            d.adCountTracker,   d.GameCountTracker};
}

int MembersThatDiffer(const PlayerData& a, const PlayerData& b) {
    const auto x = Members(a), y = Members(b);
    int n = 0;
    for (std::size_t i = 0; i < x.size(); ++i) n += x[i] != y[i];
    return n;
}

class DamagedSaveTest : public ::testing::Test {
protected:
    DamagedSaveTest()
        : dir(fs::temp_directory_path() / ("juggle-damaged-" + std::to_string(::getpid()))),
          f(testing_support::TestRegistry(), Prepare(dir)) {
        f.AddScene(R"({"name": "Menu", "objects": [{"name": "GameControl", "behaviours": [{"type": "GameControl"}]}]})");
        f.Load("Menu");  // no save yet: nothing read, nothing logged
        const auto bytes = game::PlayerDataCodec::Encode(GoldenFields());
        golden.assign(bytes.begin(), bytes.end());
    }
    ~DamagedSaveTest() override { fs::remove_all(dir); }
    static std::string Prepare(const fs::path& d) {
        fs::remove_all(d);
        fs::create_directories(d);
        return d.string();
    }

    struct Outcome {
        bool failed = false;
        PlayerData fields;
    };

    /// Puts `file` where the game keeps its save and lets GameControl load it over the sentinels.
    Outcome LoadFile(const std::string& file, const std::string& what) {
        {
            std::ofstream out(dir / "playerInfo.dat", std::ios::binary | std::ios::trunc);
            out.write(file.data(), static_cast<std::streamsize>(file.size()));
        }
        SetFields(Sentinel());
        const std::size_t logged = f.log.GetEntries().size();
        GameControl::control->Load();
        Outcome outcome{f.log.GetEntries().size() != logged, Fields()};
        if (outcome.failed) {
            EXPECT_EQ(f.log.GetEntries().size(), logged + 1) << what;
            const std::string& line = f.log.GetEntries().back();
            EXPECT_EQ(line.rfind("PlayerData: cannot read ", 0), 0u) << what << ": " << line;
            EXPECT_EQ(line.find('\n'), std::string::npos) << what << ": " << line;
            EXPECT_EQ(outcome.fields, Sentinel()) << what << ": a failed load changed a field";
        } else {
            const auto bytes = std::vector<std::uint8_t>(file.begin(), file.end());
            const auto decoded = game::PlayerDataCodec::Decode(bytes);
            EXPECT_TRUE(decoded.data.has_value()) << what << ": loaded a file the reader refuses";
            if (decoded.data) {
                EXPECT_EQ(outcome.fields, *decoded.data) << what << ": a half-done load";
            }
        }
        // The damaged file is the player's to keep until the next save replaces it.
        EXPECT_EQ(fs::file_size(dir / "playerInfo.dat"), file.size()) << what;
        return outcome;
    }

    fs::path dir;
    testing_support::EngineFixture f;
    std::string golden;
};

TEST_F(DamagedSaveTest, TheGoodFileLoadsWhole) {
    const Outcome outcome = LoadFile(golden, "the golden file");
    EXPECT_FALSE(outcome.failed);
    EXPECT_EQ(outcome.fields, GoldenFields());
}

TEST_F(DamagedSaveTest, EveryPrefixFailsAndChangesNothing) {
    for (std::size_t size = 0; size < golden.size(); ++size) {
        const Outcome outcome = LoadFile(golden.substr(0, size), "the first " + std::to_string(size) + " bytes");
        EXPECT_TRUE(outcome.failed) << "the first " << size << " bytes loaded";
    }
    // And the other way: anything after the end record is not a save either.
    EXPECT_TRUE(LoadFile(golden + '\x0B', "one byte too many").failed);
}

TEST_F(DamagedSaveTest, EverySingleBitFlipFailsWholeOrChangesOneMember) {
    int loaded = 0, failed = 0;
    for (std::size_t at = 0; at < golden.size(); ++at) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string file = golden;
            file[at] = static_cast<char>(file[at] ^ (1 << bit));
            const std::string what = "bit " + std::to_string(bit) + " of byte " + std::to_string(at);
            const Outcome outcome = LoadFile(file, what);
            if (outcome.failed) {
                ++failed;
                continue;
            }
            ++loaded;
            // A flip in a value changes that value; in a member's name it loses that member (0).
            // Never two members, never a shifted layout.
            EXPECT_LE(MembersThatDiffer(outcome.fields, GoldenFields()), 1) << what;
        }
    }
    // Both kinds happen: flips in the values load, flips in the structure do not.
    EXPECT_GT(loaded, 0);
    EXPECT_GT(failed, 0);
}

TEST_F(DamagedSaveTest, TheFirstSaveAfterADamagedLoadKeepsTheFileAsideAndEveryEarlierOne) {
    const struct {
        const char* what;
        std::string file;
    } damaged[] = {
        {"empty", ""},
        {"all fourteen values but the end byte", golden.substr(0, golden.size() - 1)},
        {"a flipped record type", std::string(1, '\x01') + golden.substr(1)},
        {"another library", "\x00" + golden.substr(1, 21) + "Other" + golden.substr(27)},
        {"not a save at all", std::string(5000, 'x')},
        {"larger than a save can be", std::string(game::PlayerDataFile::maxFileSize + 1, '\0')},
    };
    int number = 0;
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.what);
        ASSERT_TRUE(LoadFile(d.file, d.what).failed);
        GameControl::highScore = 1000 + number;
        GameControl::control->Save();
        ++number;
        const fs::path aside = dir / ("playerInfo.dat.damaged-" + std::to_string(number));
        ASSERT_TRUE(fs::exists(aside));
        EXPECT_EQ(fs::file_size(aside), d.file.size());
        EXPECT_TRUE(f.log.Contains("PlayerData: the damaged save '" + (dir / "playerInfo.dat").string() +
                                   "' is kept as '" + aside.string() + "'; a new save takes its place"));
        // The new save is whole, and the next save simply replaces it.
        SetFields(Sentinel());
        GameControl::control->Load();
        EXPECT_EQ(GameControl::highScore, 1000 + number - 1);
        GameControl::control->Save();
        EXPECT_FALSE(fs::exists(dir / ("playerInfo.dat.damaged-" + std::to_string(number + 1))));
    }
    // Every damaged file is still there, each under its own number.
    for (int n = 1; n <= number; ++n) EXPECT_TRUE(fs::exists(dir / ("playerInfo.dat.damaged-" + std::to_string(n))));
}

TEST_F(DamagedSaveTest, AFileThatCannotBeReadIsNeverWrittenOver) {
    const fs::path save = dir / "playerInfo.dat";
    struct Case {
        const char* what;
        void (*make)(const fs::path&);
    };
    const Case cases[] = {
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(save);
        c.make(save);
        const std::size_t logged = f.log.GetEntries().size();
        GameControl::control->Load();
        ASSERT_EQ(f.log.GetEntries().size(), logged + 1);
        const fs::file_type type = fs::symlink_status(save).type();
        GameControl::control->Save();
        EXPECT_EQ(fs::symlink_status(save).type(), type);
        EXPECT_FALSE(fs::exists(dir / "playerInfo.dat.damaged-1"));
        ASSERT_EQ(f.log.GetEntries().size(), logged + 2);
        EXPECT_EQ(f.log.GetEntries().back().rfind("PlayerData: cannot save '" + save.string() +
                                                   "': the file there could not be read (",
                                               0),
                  0u)
            << f.log.GetEntries().back();
        EXPECT_NE(f.log.GetEntries().back().find("and is left as it is, not replaced"), std::string::npos);
    }
    fs::remove_all(save);
}

} // namespace
