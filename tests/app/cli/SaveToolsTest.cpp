/*
 * Checks the two save tools by calling them directly: RunSaveShow prints a binary save as JSON,
 * and RunSaveWrite turns JSON back into a save. String streams stand in for the console, and the
 * fixture's helpers empty the ones they fill before each call, so a check sees the latest output
 * alone. Expected files come from PlayerDataCodec::Encode and are compared byte for byte. The
 * return code separates the outcomes: 0 for success, 1 for a file that cannot be read or saved, 2
 * for refused JSON.
 */
#include "app/lib/SaveTools.hpp"

#include "game/state/PlayerDataCodec.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using game::PlayerData;
using game::PlayerDataCodec;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Reads in binary mode so that no byte is translated. A file that cannot be opened gives an empty
// string.
std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Encoded(const PlayerData& data) {
    const auto bytes = PlayerDataCodec::Encode(data);
    return {bytes.begin(), bytes.end()};
}

/// How many lines `text` holds, counting a last line without its newline.
std::size_t Lines(const std::string& text) {
    // A comparison adds 0 or 1, so "a" and "a\n" both give 1, "a\nb" gives 2 and empty text gives
    // 0.
    std::size_t lines = 0;
    for (const char c : text) lines += c == '\n';
    return lines + (!text.empty() && text.back() != '\n');
}

class SaveToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so it needs a writable string, and the
        // folder's real name is known only after the call.
        std::string pattern = (fs::temp_directory_path() / "juggle-tools-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        // Only a path so far. Tests that need an existing save write it themselves.
        save = folder / "player.dat";
    }
    void TearDown() override { fs::remove_all(folder); }

    int Show(const fs::path& file) {
        out.str("");
        err.str("");
        return app::RunSaveShow(file, out, err);
    }

    int Write(const fs::path& file, const std::string& json) {
        std::istringstream in(json);
        err.str("");
        return app::RunSaveWrite(file, in, err);
    }

    fs::path folder;
    fs::path save;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(SaveToolsTest, ShowPrintsEveryMemberInFileOrder) {
    PlayerData data;
    data.starLevel = 4;
    data.highScore = 2147483647;
    data.soundOnOff = true;
    // Written as a subtraction because 2147483648 does not fit in a 32-bit int, so negating that
    // literal would start from a wider type.
    data.adCountTracker = -2147483647 - 1;
    data.GameCountTracker = 12;
    std::ofstream(save, std::ios::binary) << Encoded(data);

    ASSERT_EQ(Show(save), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    // The ordered variant keeps keys as they stand in the text. The plain json type sorts them by
    // name and would hide a wrong order.
    const auto json = nlohmann::ordered_json::parse(out.str());
    std::vector<std::string> keys;
    for (const auto& item : json.items()) keys.push_back(item.key());
    EXPECT_THAT(keys, ElementsAre("starLevel", "ceaseCellSplitLevel", "destroyBallLevel",
                                  "multiplyerLevel", "highScore", "soundOnOff", "statsTapCounter",
                                  "statsStarCounter", "statsCeaseCellSplitCounter",
                                  "statsMultiplyCounter", "statsDestroyBallCounter",
                                  "statsCoinCounter", "adCountTracker", "GameCountTracker"));
    EXPECT_EQ(json["starLevel"], 4);
    EXPECT_EQ(json["highScore"], 2147483647);
    EXPECT_EQ(json["soundOnOff"], true);
    EXPECT_EQ(json["adCountTracker"], -2147483648LL);
    EXPECT_EQ(json["GameCountTracker"], 12);
    // A member never set above is still printed, with its default of 0.
    EXPECT_EQ(json["statsTapCounter"], 0);

    // What show prints, write takes back to the same bytes.
    const std::string shown = out.str();
    const fs::path copy = folder / "copy.dat";
    ASSERT_EQ(Write(copy, shown), 0) << err.str();
    EXPECT_EQ(Contents(copy), Contents(save));
}

TEST_F(SaveToolsTest, ShowFailsWithOneLineForAFileItCannotRead) {
    // The length is given because the text starts with a zero byte, at which a plain C string
    // would end and leave the file empty.
    std::ofstream(folder / "bad.dat", std::ios::binary) << std::string("\x00\x01", 2);
    const struct {
        fs::path file;
        const char* reason;
    } cases[] = {
        {save, "no such file"},
        {folder / "bad.dat", "truncated at byte 1"},
        {folder, "not a regular file"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Show(c.file), 1) << c.file;
        // Nothing may reach standard output on failure, so a caller that redirects it does not get
        // half a JSON document.
        EXPECT_EQ(out.str(), "") << c.file;
        EXPECT_THAT(err.str(), HasSubstr(c.reason)) << c.file;
        EXPECT_THAT(err.str(), HasSubstr("'" + c.file.string() + "'"));
        EXPECT_EQ(Lines(err.str()), 1u) << err.str();
    }
}

TEST_F(SaveToolsTest, WriteSavesTheGivenKeysAndZeroesTheRest) {
    // The keys are not in file order, so each value must be placed by its name. The numbers
    // include both ends of the 32-bit range.
    ASSERT_EQ(Write(save, R"({"highScore": 300, "soundOnOff": true, "statsCoinCounter": -5,
                              "adCountTracker": 2147483647, "starLevel": -2147483648})"),
              0)
        << err.str();
    EXPECT_EQ(err.str(), "");
    PlayerData expected;
    expected.highScore = 300;
    expected.soundOnOff = true;
    expected.statsCoinCounter = -5;
    expected.adCountTracker = 2147483647;
    expected.starLevel = -2147483647 - 1;
    EXPECT_EQ(Contents(save), Encoded(expected));

    // This writes over the save made above. Its values must go back to zero, so an omitted key is
    // not kept from the old file.
    ASSERT_EQ(Write(save, "{}"), 0) << err.str();
    EXPECT_EQ(Contents(save), Encoded(PlayerData{}));
}

TEST_F(SaveToolsTest, WriteRefusesBadInputAndTouchesNothing) {
    PlayerData old;
    old.highScore = 77;
    std::ofstream(save, std::ios::binary) << Encoded(old);

    // Keys are case-sensitive, and 3.0 is refused although its value is whole. The newline inside
    // a key must appear as \x0A, or the message would break into two lines. 2147483648 and
    // -2147483649 lie one step outside the range, while 18446744073709551615 is the largest
    // unsigned 64-bit value and would turn into -1 if forced into a signed type.
    const struct {
        const char* json;
        const char* reason;
    } cases[] = {
        {"", "bad JSON"},
        {R"({"highScore": 1)", "bad JSON"},
        {R"({"highScore": 1} {})", "bad JSON"},
        {"[1, 2]", "expected one JSON object, got array"},
        {"7", "expected one JSON object, got number"},
        {R"({"highscore": 1})", "unknown key 'highscore'"},
        {R"({"highScore": 1, "extra\n": 2})", "unknown key 'extra\\x0A'"},
        {R"({"highScore": 1, "highScore": 2})", "key 'highScore' appears twice"},
        {R"({"highScore": "12"})", "'highScore' must be an integer, got a string"},
        {R"({"highScore": 1.5})", "'highScore' must be an integer, got 1.5"},
        {R"({"highScore": 3.0})", "'highScore' must be an integer"},
        {R"({"highScore": true})", "'highScore' must be an integer, got true"},
        {R"({"highScore": null})", "'highScore' must be an integer, got null"},
        {R"({"highScore": [1]})", "'highScore' must be an integer, got an array"},
        {R"({"soundOnOff": 1})", "'soundOnOff' must be true or false, got 1"},
        {R"({"soundOnOff": "true"})", "'soundOnOff' must be true or false, got a string"},
        {R"({"highScore": 2147483648})", "'highScore' is 2147483648, outside the 32-bit range"},
        {R"({"highScore": -2147483649})", "'highScore' is -2147483649, outside the 32-bit range"},
        {R"({"highScore": 18446744073709551615})", "outside the 32-bit range"},
        {R"({"highScore": 1e10})", "must be an integer"},
    };
    for (const auto& c : cases) {
        // Each input is tried on an existing save and then on a new path, since a refusal must
        // neither change the one nor create the other.
        EXPECT_EQ(Write(save, c.json), 2) << c.json;
        EXPECT_THAT(err.str(), HasSubstr(c.reason)) << c.json;
        EXPECT_EQ(Lines(err.str()), 1u) << err.str();
        EXPECT_FALSE(fs::exists(folder / "fresh.dat"));
        EXPECT_EQ(Write(folder / "fresh.dat", c.json), 2) << c.json;
        EXPECT_FALSE(fs::exists(folder / "fresh.dat")) << c.json;
    }
    EXPECT_EQ(Contents(save), Encoded(old));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    // The old save must be the only entry, which also rules out temporary files left behind by a
    // refused write.
    EXPECT_THAT(names, ElementsAre("player.dat"));
}

TEST_F(SaveToolsTest, WriteReportsASaveThatFails) {
    // The parent folder does not exist and must not be created. The JSON is valid, so the result
    // is 1 for a failed save and not 2.
    const fs::path file = folder / "missing-folder" / "player.dat";
    EXPECT_EQ(Write(file, R"({"highScore": 1})"), 1);
    EXPECT_THAT(err.str(), HasSubstr("cannot save '" + file.string() + "'"));
    EXPECT_EQ(Lines(err.str()), 1u) << err.str();
    EXPECT_FALSE(fs::exists(folder / "missing-folder"));
}

} // namespace
