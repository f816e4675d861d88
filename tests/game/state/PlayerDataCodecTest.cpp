/*
 * Checks the save codec in both directions against a 428-byte file spelled out by hand, then feeds
 * the decoder variations of that file. Input comes from two places: Golden joins the fixed pieces,
 * while Stream lays out a record from a list of Member values, and one test proves that both give
 * the same bytes. Damaged files are made from these by Patched, Replaced and WithExtra, with
 * offsets worked out from the sizes of the pieces. Throughout, a decode is expected to end with
 * data and an empty error, or with no data and a one-line reason.
 */
#include "game/state/PlayerDataCodec.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

using game::PlayerData;
using game::PlayerDataCodec;
using namespace std::literals;
using ::testing::HasSubstr;
using ::testing::Not;

// The golden save, written out byte by byte from the file layout rather than by our writer, so a
// writer and reader that drift together still fail here.
constexpr auto goldenHeader =
    "\x00"                // record: stream header
    "\x01\x00\x00\x00"    // root id 1
    "\xFF\xFF\xFF\xFF"    // header id -1
    "\x01\x00\x00\x00"    // major version 1
    "\x00\x00\x00\x00"sv; // minor version 0
// The length byte 3D is 61, the size of the name after it. The literal is split there because a
// hex escape takes in every hex digit that follows.
constexpr auto goldenLibrary =
    "\x0C"                // record: library
    "\x02\x00\x00\x00"    // library id 2
    "\x3D" "Juggle, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null"sv;
// The class is laid out in columns, not member by member: all the names with their length bytes,
// then all the kinds, then all the type codes. The nth entry of each column belongs to the nth
// member, so adding or moving a member means changing all three, the count and goldenValues. The
// sv suffix keeps the zero bytes, at which a plain C string would end.
constexpr auto goldenClass =
    "\x05"                // record: class with member names and types
    "\x01\x00\x00\x00"    // object id 1
    "\x0A" "PlayerData"
    "\x0E\x00\x00\x00"    // 14 members
    "\x09" "starLevel" "\x13" "ceaseCellSplitLevel" "\x10" "destroyBallLevel"
    "\x0F" "multiplyerLevel" "\x09" "highScore" "\x0A" "soundOnOff" "\x0F" "statsTapCounter"
    "\x10" "statsStarCounter" "\x1A" "statsCeaseCellSplitCounter" "\x14" "statsMultiplyCounter"
    "\x17" "statsDestroyBallCounter" "\x10" "statsCoinCounter" "\x0E" "adCountTracker"
    "\x10" "GameCountTracker"
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00" // kinds: all primitive
    "\x08\x08\x08\x08\x08\x01\x08\x08\x08\x08\x08\x08\x08\x08" // Int32, soundOnOff Boolean
    "\x02\x00\x00\x00"sv; // library id 2
// Values follow in the order of the names with no padding or separators. Thirteen take four bytes,
// low byte first, and soundOnOff takes one, 53 bytes in all, so one wrong size would shift
// everything behind it.
constexpr auto goldenValues =
    "\x03\x00\x00\x00" "\x02\x00\x00\x00" "\x01\x00\x00\x00" "\x04\x00\x00\x00"
    "\x40\xE2\x01\x00"    // highScore 123456
    "\x01"                // soundOnOff true
    "\xE8\x03\x00\x00" "\x2A\x00\x00\x00" "\x07\x00\x00\x00" "\x09\x00\x00\x00"
    "\x0B\x00\x00\x00" "\xFA\x00\x00\x00"
    "\xFF\xFF\xFF\xFF"    // adCountTracker -1
    "\x00\x00\x01\x00"sv; // GameCountTracker 65536
constexpr auto goldenEnd = "\x0B"sv;

// Offsets into Golden() for the patches below. The header is 17 bytes and the library record 67,
// so the class record starts at 84, the position that the expected error texts name.
const std::size_t classAt = goldenHeader.size() + goldenLibrary.size();
// Counts back from the end of the class record: 4 bytes of library id, 14 type codes, 14 kinds.
// That gives 342 for the kinds and 356 for the types.
const std::size_t kindsAt = classAt + goldenClass.size() - 4 - 14 - 14;
const std::size_t typesAt = kindsAt + 14;
const std::size_t valuesAt = classAt + goldenClass.size();
// Five four-byte values come before soundOnOff: 374 + 20 = 394.
const std::size_t soundAt = valuesAt + 5 * 4;

// The same values as goldenValues, written as numbers. The two must be changed together.
PlayerData GoldenData() {
    PlayerData data;
    data.starLevel = 3;
    data.ceaseCellSplitLevel = 2;
    data.destroyBallLevel = 1;
    data.multiplyerLevel = 4;
    data.highScore = 123456;
    data.soundOnOff = true;
    data.statsTapCounter = 1000;
    data.statsStarCounter = 42;
    data.statsCeaseCellSplitCounter = 7;
    data.statsMultiplyCounter = 9;
    data.statsDestroyBallCounter = 11;
    data.statsCoinCounter = 250;
    data.adCountTracker = -1;
    data.GameCountTracker = 65536;
    return data;
}

std::string Golden() {
    return std::string(goldenHeader) + std::string(goldenLibrary) + std::string(goldenClass) +
           std::string(goldenValues) + std::string(goldenEnd);
}

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

PlayerDataCodec::Decoded Decode(std::string_view text) { return PlayerDataCodec::Decode(Bytes(text)); }

// Writes the low byte first: 1000 becomes E8 03 00 00. The cast to unsigned makes the shifts well
// defined for negative numbers too, and -1 gives four FF bytes.
std::string Int32(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    std::string out;
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((bits >> shift) & 0xFF);
    return out;
}

// A class record as another writer might lay it out: any members, any order. Names stay under 128
// bytes, so a length is one byte.
struct Member {
    std::string name;
    std::uint8_t type;
    // The value as it stands in the file, already encoded. Stream copies it unchecked, so a test
    // can pair a type code with bytes that do not fit it.
    std::string value;
    std::uint8_t kind = 0;
};

// Goes over the list once for each column, in the order of goldenClass, then appends the values.
// Root id, class name and library id stay fixed, so the members are all that varies. The count is
// taken from the list and is right even for an empty one.
std::string Stream(const std::vector<Member>& members) {
    std::string out = std::string(goldenHeader) + std::string(goldenLibrary);
    out += "\x05"s + Int32(1) + "\x0A" "PlayerData" + Int32(static_cast<std::int32_t>(members.size()));
    for (const Member& member : members) out += static_cast<char>(member.name.size()) + member.name;
    for (const Member& member : members) out += static_cast<char>(member.kind);
    for (const Member& member : members) out += static_cast<char>(member.type);
    out += Int32(2);
    for (const Member& member : members) out += member.value;
    return out + "\x0B";
}

// In the order of the golden file, which the tests rely on when they pick a member by position:
// soundOnOff is at index 5 and GameCountTracker is last.
std::vector<Member> GoldenMembers() {
    const PlayerData data = GoldenData();
    return {
        {"starLevel", 8, Int32(data.starLevel)},
        {"ceaseCellSplitLevel", 8, Int32(data.ceaseCellSplitLevel)},
        {"destroyBallLevel", 8, Int32(data.destroyBallLevel)},
        {"multiplyerLevel", 8, Int32(data.multiplyerLevel)},
        {"highScore", 8, Int32(data.highScore)},
        {"soundOnOff", 1, "\x01"},
        {"statsTapCounter", 8, Int32(data.statsTapCounter)},
        {"statsStarCounter", 8, Int32(data.statsStarCounter)},
        {"statsCeaseCellSplitCounter", 8, Int32(data.statsCeaseCellSplitCounter)},
        {"statsMultiplyCounter", 8, Int32(data.statsMultiplyCounter)},
        {"statsDestroyBallCounter", 8, Int32(data.statsDestroyBallCounter)},
        {"statsCoinCounter", 8, Int32(data.statsCoinCounter)},
        {"adCountTracker", 8, Int32(data.adCountTracker)},
        {"GameCountTracker", 8, Int32(data.GameCountTracker)},
    };
}

TEST(PlayerDataCodec, EncodesTheGoldenBytes) {
    const std::string golden = Golden();
    // 366 + 1 + 61 = 428, where the 1 is the library name's length byte. Stopping here on a
    // mistyped table keeps the offsets below from pointing at the wrong bytes.
    ASSERT_EQ(golden.size(), 366u + 1u + 61u); // the layout's fixed part plus the library name
    EXPECT_EQ(PlayerDataCodec::Encode(GoldenData()), Bytes(golden));

    PlayerData soundOff = GoldenData();
    soundOff.soundOnOff = false;
    std::string expected = golden;
    // Turning the sound off may change this one byte and nothing else in the file.
    expected[soundAt] = '\x00';
    EXPECT_EQ(PlayerDataCodec::Encode(soundOff), Bytes(expected));
}

TEST(PlayerDataCodec, DecodesTheGoldenBytes) {
    const auto decoded = Decode(Golden());
    ASSERT_TRUE(decoded.data) << decoded.error;
    EXPECT_EQ(*decoded.data, GoldenData());
    EXPECT_EQ(decoded.error, "");
    // Ties Stream to the handwritten bytes. The tests that build their input with Stream count on
    // this equality.
    EXPECT_EQ(Stream(GoldenMembers()), Golden()) << "the test's own builder disagrees with the table";
}

TEST(PlayerDataCodec, RoundTripsExtremeValues) {
    for (const std::int32_t value : {0, -1, 1, std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max()}) {
        PlayerData data;
        data.starLevel = value;
        data.highScore = -value / 2;
        data.GameCountTracker = value;
        // Compares with 0 rather than 1 because the remainder takes the sign of the value: -1 % 2
        // is -1, and that must count as odd.
        data.soundOnOff = value % 2 != 0;
        const auto decoded = PlayerDataCodec::Decode(PlayerDataCodec::Encode(data));
        ASSERT_TRUE(decoded.data) << value << ": " << decoded.error;
        EXPECT_EQ(*decoded.data, data) << value;
    }
}

TEST(PlayerDataCodec, MatchesMembersByNameInAnyOrderAndLeavesMissingOnesZero) {
    std::vector<Member> members = GoldenMembers();
    PlayerData expected = GoldenData();

    // Reversed, the one-byte soundOnOff value moves from sixth to ninth place, so a decoder that
    // read the values at fixed positions would get the numbers wrong.
    std::vector<Member> reversed(members.rbegin(), members.rend());
    auto decoded = Decode(Stream(reversed));
    ASSERT_TRUE(decoded.data) << decoded.error;
    EXPECT_EQ(*decoded.data, expected);

    members.pop_back(); // no GameCountTracker, as an older build of the class would write
    expected.GameCountTracker = 0;
    decoded = Decode(Stream(members));
    ASSERT_TRUE(decoded.data) << decoded.error;
    EXPECT_EQ(*decoded.data, expected);

    members.erase(members.begin() + 5); // no soundOnOff either
    expected.soundOnOff = false;
    decoded = Decode(Stream(members));
    ASSERT_TRUE(decoded.data) << decoded.error;
    EXPECT_EQ(*decoded.data, expected);

    // A class with no members at all is still a valid file and gives the same data as a fresh
    // PlayerData.
    decoded = Decode(Stream({}));
    ASSERT_TRUE(decoded.data) << decoded.error;
    EXPECT_EQ(*decoded.data, PlayerData{});
}

TEST(PlayerDataCodec, SkipsUnknownPrimitiveMembersWithTheirValues) {
    // One sample for each type code that can be skipped, with several for code 3, whose size
    // depends on its first byte. Code 5 carries a length byte before its text. Code 4 is left out
    // here because the decoder must refuse it, as a later test checks.
    const struct {
        std::uint8_t type;
        std::string value;
    } extras[] = {
        {1, "\x01"},              // Boolean
        {2, "\xFF"},              // Byte
        {3, "z"},                 // Char, one byte
        {3, "\xC3\xA9"},          // Char, two bytes
        {3, "\xE2\x82\xAC"},      // Char, three bytes
        {3, "\xF0\x9F\x8E\xB1"},  // Char, four bytes
        {5, "\x04" "12.5"},       // Decimal, as text
        {6, std::string(8, '\x7F')},
        {7, "\x01\x02"},
        {8, "\x01\x02\x03\x04"},
        {9, std::string(8, '\x01')},
        {10, "\x80"},
        {11, "\x00\x00\x80\x3F"s},
        {12, std::string(8, '\x02')},
        {13, std::string(8, '\x03')},
        {14, "\xFF\xFF"},
        {15, "\xFF\xFF\xFF\xFF"},
        {16, std::string(8, '\xFF')},
    };
    for (const auto& extra : extras) {
        std::vector<Member> members = GoldenMembers();
        // In the middle, so a wrong size shifts every value after it.
        members.insert(members.begin() + 3, Member{"futureField", extra.type, extra.value});
        const auto decoded = Decode(Stream(members));
        ASSERT_TRUE(decoded.data) << "type " << int{extra.type} << ": " << decoded.error;
        EXPECT_EQ(*decoded.data, GoldenData()) << "type " << int{extra.type};
    }
}

// Overwrites bytes of the golden file in place, so its size and all the offsets stay as they were.
// The zero bytes in a patch need the sv suffix: without it the view would end at the first one and
// the patch would be shorter or empty.
std::string Patched(std::size_t at, std::string_view bytes) {
    std::string out = Golden();
    out.replace(at, bytes.size(), bytes);
    return out;
}

// Changes the first place where the text occurs, and the text must occur, since replace throws
// when find has returned npos. The length byte is not adjusted: a case either keeps the length, as
// "PlayerDatb" does, or names the prefix in both arguments, as "\x03" "Foo" does.
std::string Replaced(std::string_view from, std::string_view to) {
    std::string out = Golden();
    out.replace(out.find(from), from.size(), to);
    return out;
}

// Puts the extra member last, so its value sits right before the end record. With the name "x" it
// adds two bytes of name, a kind and a type code, which moves the value from byte 427 to 431, the
// position the cases expect.
std::string WithExtra(const Member& extra) {
    std::vector<Member> members = GoldenMembers();
    members.push_back(extra);
    return Stream(members);
}

// The positions in the reasons follow from the layout. For the length beyond the file, the class
// name's prefix starts at byte 89 and grows from one byte to five, so the name starts at 94. The
// file is then 428 - 11 + 5 = 422 bytes, which leaves 328. For the huge member count, each member
// takes at least three bytes, a length, a kind and a type code, so 268435456 members need
// 805306368.
TEST(PlayerDataCodec, RefusesEachWayAFileCanBeWrong) {
    const struct {
        const char* name;
        std::string file;
        // A part of the message is enough. Where the start is left out, an earlier case has
        // already checked the same wording.
        const char* reason;
    } cases[] = {
        {"header record type", Patched(0, "\x01"), "record type at byte 0 is 1, expected 0"},
        {"major version", Patched(9, "\x02"), "version is 2.0, expected 1.0"},
        {"minor version", Patched(13, "\x01"), "version is 1.1, expected 1.0"},
        {"header id", Patched(5, "\x00\x00\x00\x00"sv), "header id is 0, expected -1"},
        {"library record type", Patched(17, "\x0D"), "record type at byte 17 is 13, expected 12"},
        {"system class record", Patched(classAt, "\x04"), "record type at byte 84 is 4, expected 5"},
        {"class name", Replaced("PlayerData", "PlayerDatb"), "class is 'PlayerDatb', expected 'PlayerData'"},
        {"short class name", Replaced("\x0APlayerData", "\x03" "Foo"), "class is 'Foo', expected 'PlayerData'"},
        {"class name with a line break", Replaced("PlayerData", "Playe\nData"),
         "class is 'Playe\\x0AData'"},
        {"object is not the root", Patched(classAt + 1, "\x07"), "class record is object 7, but the root is object 1"},
        {"class names another library", Patched(typesAt + 14, "\x03"),
         "class names library 3, but the file declares library 2"},
        {"library declared with another id", Patched(18, "\x09"),
         "class names library 2, but the file declares library 9"},
        {"member kind String", Patched(kindsAt + 4, "\x01"), "member 'highScore' has kind 1, expected 0 (primitive)"},
        {"member kind Class", Patched(kindsAt + 13, "\x04"), "member 'GameCountTracker' has kind 4"},
        {"highScore as Boolean", Patched(typesAt + 4, "\x01"), "member 'highScore' has type code 1, expected 8"},
        {"soundOnOff as Int32", Patched(typesAt + 5, "\x08"), "member 'soundOnOff' has type code 8, expected 1"},
        {"starLevel as Int64", Patched(typesAt + 0, "\x09"), "member 'starLevel' has type code 9, expected 8"},
        {"starLevel as String", Patched(typesAt + 0, "\x12"), "member 'starLevel' has type code 18, expected 8"},
        {"Boolean byte 2", Patched(soundAt, "\x02"), "value of 'soundOnOff' at byte 394 is 2, expected 0 or 1"},
        {"Boolean byte FF", Patched(soundAt, "\xFF"), "is 255, expected 0 or 1"},
        {"duplicate member", Replaced("\x09highScore", "\x09starLevel"), "member 'starLevel' appears twice"},
        {"byte after the end", Golden() + "\x00"s, "1 byte after the end record at byte 427"},
        {"record after the end", Golden() + "\x0B\x0B", "2 bytes after the end record at byte 427"},
        {"end record type", Patched(427, "\x0A"), "record type at byte 427 is 10, expected 11"},
        {"invalid byte in a member name", Replaced("starLevel", "st\xFFrLevel"),
         "name of member 1 at byte 104 is not valid UTF-8"},
        {"overlong form in a member name", Replaced("soundOnOff", "sound\xC0\xAFnOf"),
         "name of member 6 at byte 177 is not valid UTF-8"},
        {"another library", Replaced("Juggle,", "Other, "),
         "library is 'Other,  Version=1.0.0.0, Culture=neutral, PublicKeyToken=null', expected 'Juggle,"},
        {"surrogate in the library name", Replaced("Juggle", "Jugg\xED\xA0"),
         "library name at byte 22 is not valid UTF-8"},
        {"cut character in the class name", Replaced("PlayerData", "PlayerDat\xE2"),
         "class name at byte 89 is not valid UTF-8"},
        {"length prefix of six bytes", Replaced("\x0APlayerData", "\x8A\x80\x80\x80\x80\x00"sv),
         "length of class name at byte 89 takes more than 5 bytes"},
        {"length prefix over 2^31 - 1", Replaced("\x0APlayerData", "\xFF\xFF\xFF\xFF\x08"),
         "length of class name at byte 89 is over 2147483647"},
        {"length beyond the file", Replaced("\x0APlayerData", "\xFF\xFF\xFF\xFF\x07"),
         "truncated at byte 94: class name needs 2147483647 bytes, 328 left"},
        {"negative member count", Patched(classAt + 16, "\xFF\xFF\xFF\xFF"), "member count -1 is negative"},
        {"member count beyond the file", Patched(classAt + 16, "\x00\x00\x00\x10"sv),
         "truncated at byte 104: the list of 268435456 members needs 805306368 bytes"},
        {"unknown member of code 0", WithExtra({"x", 0, ""}), "member 'x' has type code 0, which is not a primitive"},
        {"unknown member of code 4", WithExtra({"x", 4, ""}), "member 'x' has type code 4"},
        {"unknown member of String", WithExtra({"x", 18, ""}), "member 'x' has type code 18"},
        {"unknown member of code 200", WithExtra({"x", 200, ""}), "member 'x' has type code 200"},
        {"unknown member of kind String", WithExtra({"x", 8, "", 1}), "member 'x' has kind 1"},
        {"unknown Boolean of 2", WithExtra({"x", 1, "\x02"}), "value of 'x' at byte 431 is 2"},
        {"unknown Char not UTF-8", WithExtra({"x", 3, "\xFF"}), "value of 'x' at byte 431 is not a UTF-8 character"},
        {"unknown Char surrogate", WithExtra({"x", 3, "\xED\xB0\x80"}), "is not a UTF-8 character"},
        {"unknown Char cut short", WithExtra({"x", 3, "\xE2\x82"}), "value of 'x' at byte 431 is not a UTF-8 character"},
        {"unknown Decimal not UTF-8", WithExtra({"x", 5, "\x01\x80"}), "value of 'x' at byte 431 is not valid UTF-8"},
    };
    for (const auto& c : cases) {
        const auto decoded = Decode(c.file);
        EXPECT_FALSE(decoded.data) << c.name;
        EXPECT_THAT(decoded.error, HasSubstr(c.reason)) << c.name;
        // The reason must stay on one line even when the file supplies the text, as in the case
        // with a line break in the class name.
        EXPECT_THAT(decoded.error, Not(HasSubstr("\n"))) << c.name;
    }
}

// Runs from the empty file to 427 bytes, where just the end record is missing. Wherever the cut
// falls, the reason must be truncation, so no prefix may pass as a complete save or be reported as
// some other damage.
TEST(PlayerDataCodec, RefusesEveryPrefixOfTheGoldenFile) {
    const std::string golden = Golden();
    for (std::size_t size = 0; size < golden.size(); ++size) {
        const auto decoded = Decode(std::string_view(golden).substr(0, size));
        EXPECT_FALSE(decoded.data) << size;
        EXPECT_THAT(decoded.error, HasSubstr("truncated at byte ")) << size;
    }
}

// Tries all 428 * 8 = 3424 files that differ from the golden one in a single bit. No particular
// outcome is expected of any one flip, since some give another valid save: bit 0 of soundOnOff
// turns 1 into 0, while bit 1 makes it 3, which is refused.
TEST(PlayerDataCodec, SurvivesEverySingleBitFlip) {
    const std::string golden = Golden();
    int decodedCount = 0;
    for (std::size_t at = 0; at < golden.size(); ++at) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string file = golden;
            // The xor is done in int, and the cast brings the result back to one byte, also for
            // bit 7.
            file[at] = static_cast<char>(file[at] ^ (1 << bit));
            const auto decoded = Decode(file);
            if (decoded.data) {
                ++decodedCount;
                EXPECT_EQ(decoded.error, "") << at << ":" << bit;
            } else {
                // A refusal must give its reason, just as a success above must leave the error
                // empty.
                EXPECT_NE(decoded.error, "") << at << ":" << bit;
                EXPECT_THAT(decoded.error, Not(HasSubstr("\n"))) << at << ":" << bit;
            }
        }
    }
    // Flips in the values leave a readable file; flips in the structure and the library name do not.
    EXPECT_GT(decodedCount, 0);
    // Together with the check above, this shows that both outcomes occurred. A decoder that
    // refused everything or accepted everything would pass the loop but fail one of these two.
    EXPECT_LT(decodedCount, static_cast<int>(golden.size() * 8));
}

// Plain ASCII passes through. A line break, a quote, a backslash and each byte outside ASCII
// become \x and two hex digits, so the closing quote and the escapes stay unambiguous. Longer text
// is cut to 64 characters, with the dots inside the quotes. The second argument moves that limit,
// and text of exactly that length, 100 here, is kept whole.
TEST(PlayerDataCodec, QuoteKeepsTextOnOneShortLine) {
    EXPECT_EQ(PlayerDataCodec::Quote("PlayerData"), "'PlayerData'");
    EXPECT_EQ(PlayerDataCodec::Quote("a\nb'\\\xC3\xA9"), "'a\\x0Ab\\x27\\x5C\\xC3\\xA9'");
    EXPECT_EQ(PlayerDataCodec::Quote(std::string(100, 'x')), "'" + std::string(64, 'x') + "...'");
    EXPECT_EQ(PlayerDataCodec::Quote(std::string(100, 'x'), 100), "'" + std::string(100, 'x') + "'");
}

} // namespace
