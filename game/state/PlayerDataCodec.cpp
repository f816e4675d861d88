/*
 * Converts PlayerData to and from the byte layout of a save. Encoding appends each record to a
 * vector through the Put helpers, with the member table deciding the order of names, types and
 * values alike. Decoding walks the input once with a Cursor, which checks bounds and keeps the
 * first error; each stage is validated before the next relies on it, and a failure at any stage
 * returns that error without data. Names read on the way are views into the input, so the input
 * must stay alive and unchanged until decoding returns.
 */
#include "game/state/PlayerDataCodec.hpp"

#include "game/state/PlayerDataMember.hpp"

#include <algorithm>

namespace game {
namespace {

// The record types a save holds, in the order it holds them; any other record is refused.
constexpr std::uint8_t recordStreamHeader = 0;
constexpr std::uint8_t recordClassWithMembersAndTypes = 5;
constexpr std::uint8_t recordMessageEnd = 11;
constexpr std::uint8_t recordBinaryLibrary = 12;

constexpr std::uint8_t kindPrimitive = 0;

constexpr std::uint8_t typeBoolean = 1;
constexpr std::uint8_t typeChar = 3;
constexpr std::uint8_t typeDecimal = 5;
constexpr std::uint8_t typeInt32 = 8;

// The ids our writer gives its one object and its library; the reader takes whatever the file
// declares.
constexpr std::int32_t ourObjectId = 1;
constexpr std::int32_t ourLibraryId = 2;
constexpr std::int32_t noHeaders = -1;

/// The size of a value of a fixed-size primitive type; 0 for char, decimal and unknown codes.
constexpr std::size_t FixedSize(std::uint8_t code) {
    switch (code) {
    case 1: case 2: case 10: return 1;          // Boolean, Byte, SByte
    case 7: case 14: return 2;                  // Int16, UInt16
    case 8: case 11: case 15: return 4;         // Int32, Single, UInt32
    case 6: case 9: case 12: case 13: case 16:  // Double, Int64, TimeSpan, DateTime, UInt64
        return 8;
    default: return 0;
    }
}

// An extra member can be skipped only if its length can be worked out. Codes such as 0, 4 or 17
// give no size here and are refused before any value is read.
constexpr bool IsSupportedType(std::uint8_t code) {
    return FixedSize(code) != 0 || code == typeChar || code == typeDecimal;
}

/// How many bytes the UTF-8 character led by `lead` takes; 0 when no character starts so.
constexpr std::size_t Utf8Length(std::uint8_t lead) {
    // Bytes 0x80 to 0xBF continue a character and cannot start one; 0xC0 and 0xC1 could start only
    // overlong forms, and 0xF5 upwards would pass U+10FFFF.
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

/// Whether `bytes` (as long as its lead byte asks) is one well-formed character: no overlong form,
/// no surrogate, nothing past U+10FFFF.
bool IsUtf8Character(std::span<const std::uint8_t> bytes) {
    const std::size_t length = bytes.empty() ? 0 : Utf8Length(bytes[0]);
    if (length == 0 || length > bytes.size()) return false;
    if (length == 1) return true;
    // Four lead bytes narrow the range of the second byte. E0 9F BF would spell U+07FF, which fits
    // in two bytes; ED A0 80 would be the surrogate U+D800; F4 90 80 80 would be U+110000. Later
    // bytes have the full 80 to BF range.
    std::uint8_t low = 0x80, high = 0xBF;
    switch (bytes[0]) {
    case 0xE0: low = 0xA0; break;
    case 0xED: high = 0x9F; break;
    case 0xF0: low = 0x90; break;
    case 0xF4: high = 0x8F; break;
    default: break;
    }
    if (bytes[1] < low || bytes[1] > high) return false;
    for (std::size_t i = 2; i < length; ++i) {
        if (bytes[i] < 0x80 || bytes[i] > 0xBF) return false;
    }
    return true;
}

bool IsUtf8(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        if (!IsUtf8Character(bytes)) return false;
        // The check above has ruled out a length of 0, so each round moves forward and the loop
        // ends. Empty text counts as valid.
        bytes = bytes.subspan(Utf8Length(bytes[0]));
    }
    return true;
}

std::string Bytes(std::uint64_t count) {
    return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

/// Reads the stream front to back. The first failure is kept and every later read fails, so a
/// caller may chain reads and look at the error once.
class Cursor {
public:
    explicit Cursor(std::span<const std::uint8_t> input) : bytes(input) {}

    std::size_t Offset() const { return offset; }
    // Cannot wrap below zero: the offset moves only after the bytes it passes have been checked to
    // be there.
    std::size_t Left() const { return bytes.size() - offset; }
    const std::string& Error() const { return error; }

    // Returns false in every case, so a reader can report and leave with one `return Fail(...)`.
    bool Fail(std::string reason) {
        if (error.empty()) error = std::move(reason);
        return false;
    }

    /// Checks that `count` more bytes are there, without taking them.
    bool Need(std::uint64_t count, const std::string& what) {
        if (!error.empty()) return false;
        // Compares with what is left instead of adding `count` to the offset, so a huge count
        // cannot overflow the sum and slip through.
        if (count <= Left()) return true;
        return Fail("truncated at byte " + std::to_string(offset) + ": " + what + " needs " +
                    Bytes(count) + ", " + std::to_string(Left()) + " left");
    }

    std::span<const std::uint8_t> Take(std::size_t count, const std::string& what) {
        // An empty result means failure or a request for zero bytes. A caller that may ask for
        // zero has to look at the error instead, as Text does.
        if (!Need(count, what)) return {};
        const auto taken = bytes.subspan(offset, count);
        offset += count;
        return taken;
    }

    bool Byte(std::uint8_t& out, const std::string& what) {
        if (!Need(1, what)) return false;
        out = bytes[offset++];
        return true;
    }

    bool Int32(std::int32_t& out, const std::string& what) {
        const auto taken = Take(4, what);
        if (taken.empty()) return false;
        // Lowest byte first, whatever the machine's own order: 2A 01 00 00 gives 0x12A, or 298.
        // Widening to unsigned first keeps the top byte's shift out of the sign bit.
        const std::uint32_t value = std::uint32_t{taken[0]} | std::uint32_t{taken[1]} << 8 |
                                    std::uint32_t{taken[2]} << 16 | std::uint32_t{taken[3]} << 24;
        out = static_cast<std::int32_t>(value);
        return true;
    }

    /// A length-prefixed UTF-8 text. The prefix is 7 bits a byte, lowest group first, at most five
    /// bytes and at most 2^31 - 1, as .NET writes it.
    bool Text(std::string_view& out, const std::string& what) {
        const std::size_t start = offset;
        std::uint32_t length = 0;
        for (int i = 0;; ++i) {
            std::uint8_t part = 0;
            if (!Byte(part, "length of " + what)) return false;
            // The fifth byte supplies bits 28 to 30, so 0x07 is its largest value. A set
            // continuation bit also exceeds 0x07, which is why the loop never reaches a sixth
            // byte.
            if (i == 4 && part > 0x07) {
                return Fail("length of " + what + " at byte " + std::to_string(start) +
                            ((part & 0x80) ? " takes more than 5 bytes" : " is over 2147483647"));
            }
            // The bytes AC 02 give 0x2C + (2 << 7) = 44 + 256 = 300.
            length |= std::uint32_t{part & 0x7Fu} << (7 * i);
            if ((part & 0x80) == 0) break;
        }
        const auto taken = Take(length, what);
        if (!error.empty()) return false;
        if (!IsUtf8(taken)) {
            return Fail(what + " at byte " + std::to_string(start) + " is not valid UTF-8");
        }
        // No copy is made: the view points into the input and is valid only as long as those bytes
        // are.
        out = std::string_view(reinterpret_cast<const char*>(taken.data()), taken.size());
        return true;
    }

    bool Record(std::uint8_t expected, const std::string& what) {
        const std::size_t start = offset;
        std::uint8_t type = 0;
        if (!Byte(type, what)) return false;
        if (type == expected) return true;
        return Fail("record type at byte " + std::to_string(start) + " is " + std::to_string(type) +
                    ", expected " + std::to_string(expected) + " (" + what + ")");
    }

    /// One UTF-8 character, the form .NET gives a char value.
    bool Character(const std::string& what) {
        const std::size_t start = offset;
        std::uint8_t lead = 0;
        if (!Byte(lead, what)) return false;
        const std::size_t length = Utf8Length(lead);
        // The lead byte is already taken, so just the rest is asked for. This must come before the
        // subspan below, which would otherwise reach past the end of the input.
        if (length > 1 && !Need(length - 1, what)) return false;
        if (length == 0 || !IsUtf8Character(bytes.subspan(start, length))) {
            return Fail(what + " at byte " + std::to_string(start) + " is not a UTF-8 character");
        }
        // Only the lead was consumed so far; this steps over the whole character.
        offset = start + length;
        return true;
    }

private:
    std::span<const std::uint8_t> bytes;
    std::size_t offset = 0;
    std::string error;
};

/// Reads one member's value: into `data` when PlayerData has the member, otherwise past it.
bool ReadValue(Cursor& in, std::string_view name, std::uint8_t type, const PlayerDataMember* member,
               PlayerData& data) {
    const std::string what = "value of " + PlayerDataCodec::Quote(name);
    if (type == typeInt32) {
        std::int32_t value = 0;
        if (!in.Int32(value, what)) return false;
        // Decode has already matched the type code of a known member against the table, so an
        // Int32 here belongs to a member with no flag pointer, and a Boolean below to one that has
        // it.
        if (member != nullptr) data.*(member->number) = value;
        return true;
    }
    if (type == typeBoolean) {
        const std::size_t start = in.Offset();
        std::uint8_t value = 0;
        if (!in.Byte(value, what)) return false;
        if (value > 1) {
            return in.Fail(what + " at byte " + std::to_string(start) + " is " +
                           std::to_string(value) + ", expected 0 or 1 (Boolean)");
        }
        if (member != nullptr) data.*(member->flag) = value == 1;
        return true;
    }
    if (type == typeChar) return in.Character(what);
    if (type == typeDecimal) {
        // A decimal is stored as length-prefixed text. It can only be an extra member, so the text
        // is checked as UTF-8 and dropped without parsing the number.
        std::string_view text;
        return in.Text(text, what);
    }
    // The type codes were vetted earlier, so the size is at least 1 and an empty span can only
    // mean that the input ran out.
    return !in.Take(FixedSize(type), what).empty();
}

PlayerDataCodec::Decoded Failed(const Cursor& in) { return {std::nullopt, in.Error()}; }

void PutByte(std::vector<std::uint8_t>& out, std::uint8_t value) { out.push_back(value); }

void PutInt32(std::vector<std::uint8_t>& out, std::int32_t value) {
    // Going through unsigned gives the two's complement bytes: -1 is written as FF FF FF FF.
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(bits >> shift));
    }
}

void PutText(std::vector<std::uint8_t>& out, std::string_view text) {
    std::size_t length = text.size();
    // The body runs at least once, so an empty text still gets its length byte 0. A length of 300
    // leaves as AC 02: the low seven bits with the continuation bit, then the 2 that remains.
    do {
        const auto group = static_cast<std::uint8_t>(length & 0x7F);
        length >>= 7;
        out.push_back(length != 0 ? static_cast<std::uint8_t>(group | 0x80) : group);
    } while (length != 0);
    out.insert(out.end(), text.begin(), text.end());
}

} // namespace

std::vector<std::uint8_t> PlayerDataCodec::Encode(const PlayerData& data) {
    std::vector<std::uint8_t> out;
    out.reserve(512);

    PutByte(out, recordStreamHeader);
    // The root id must equal the object id of the class record below, since Decode refuses a file
    // where they differ. The two numbers after the header id are version 1.0.
    PutInt32(out, ourObjectId);
    PutInt32(out, noHeaders);
    PutInt32(out, 1);
    PutInt32(out, 0);

    PutByte(out, recordBinaryLibrary);
    PutInt32(out, ourLibraryId);
    PutText(out, libraryName);

    PutByte(out, recordClassWithMembersAndTypes);
    PutInt32(out, ourObjectId);
    PutText(out, className);
    PutInt32(out, static_cast<std::int32_t>(playerDataMembers.size()));
    // Names, kinds, type codes and values are four parallel lists. The values carry no names or
    // tags of their own, so all the loops must go through the table in the same order.
    for (const PlayerDataMember& member : playerDataMembers) PutText(out, member.name);
    for (std::size_t i = 0; i < playerDataMembers.size(); ++i) PutByte(out, kindPrimitive);
    for (const PlayerDataMember& member : playerDataMembers) {
        PutByte(out, member.flag != nullptr ? typeBoolean : typeInt32);
    }
    PutInt32(out, ourLibraryId);

    for (const PlayerDataMember& member : playerDataMembers) {
        if (member.flag != nullptr) {
            PutByte(out, data.*(member.flag) ? 1 : 0);
        } else {
            PutInt32(out, data.*(member.number));
        }
    }

    PutByte(out, recordMessageEnd);
    return out;
}

PlayerDataCodec::Decoded PlayerDataCodec::Decode(std::span<const std::uint8_t> bytes) {
    Cursor in(bytes);

    std::int32_t rootId = 0, headerId = 0, majorVersion = 0, minorVersion = 0;
    // The chain stops at the first read that fails, and the Cursor already holds the reason, so
    // there is nothing to add before returning.
    if (!in.Record(recordStreamHeader, "stream header") || !in.Int32(rootId, "root id") ||
        !in.Int32(headerId, "header id") || !in.Int32(majorVersion, "major version") ||
        !in.Int32(minorVersion, "minor version")) {
        return Failed(in);
    }
    if (majorVersion != 1 || minorVersion != 0) {
        in.Fail("version is " + std::to_string(majorVersion) + "." + std::to_string(minorVersion) +
                ", expected 1.0");
        return Failed(in);
    }
    // A header id names a record of call headers, which a save never has.
    if (headerId != noHeaders) {
        in.Fail("header id is " + std::to_string(headerId) + ", expected -1");
        return Failed(in);
    }

    std::int32_t libraryId = 0;
    std::string_view library;
    if (!in.Record(recordBinaryLibrary, "library") || !in.Int32(libraryId, "library id") ||
        !in.Text(library, "library name")) {
        return Failed(in);
    }
    // The class is resolved within the library the file names; only ours holds our PlayerData.
    if (library != libraryName) {
        // The name from the file is cut at 64 bytes, while the expected one is given its own size
        // as the limit and so appears whole.
        in.Fail("library is " + Quote(library) + ", expected " + Quote(libraryName, libraryName.size()));
        return Failed(in);
    }

    std::int32_t objectId = 0;
    std::string_view name;
    if (!in.Record(recordClassWithMembersAndTypes, "class with member names and types") ||
        !in.Int32(objectId, "object id") || !in.Text(name, "class name")) {
        return Failed(in);
    }
    if (name != className) {
        in.Fail("class is " + Quote(name) + ", expected " + Quote(className));
        return Failed(in);
    }
    if (objectId != rootId) {
        in.Fail("class record is object " + std::to_string(objectId) + ", but the root is object " +
                std::to_string(rootId));
        return Failed(in);
    }

    std::int32_t count = 0;
    if (!in.Int32(count, "member count")) return Failed(in);
    if (count < 0) {
        in.Fail("member count " + std::to_string(count) + " is negative");
        return Failed(in);
    }
    // Each member takes at least a one-byte name length, its kind and its type code.
    const auto members = static_cast<std::size_t>(count);
    // The product is taken in 64 bits: a claimed count of 2000000000 asks for 6000000000 bytes and
    // is refused here, before the vectors below are sized by it.
    if (!in.Need(std::uint64_t{3} * members, "the list of " + std::to_string(count) + " members")) {
        return Failed(in);
    }

    std::vector<std::string_view> names(members);
    for (std::size_t i = 0; i < members; ++i) {
        if (!in.Text(names[i], "name of member " + std::to_string(i + 1))) return Failed(in);
    }
    // Sorting a copy brings duplicates side by side. `names` itself must stay in file order,
    // because the kinds, types and values that follow are matched to it by position.
    std::vector<std::string_view> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    if (const auto twice = std::adjacent_find(sorted.begin(), sorted.end());
        twice != sorted.end()) {
        in.Fail("member " + Quote(*twice) + " appears twice");
        return Failed(in);
    }

    // With the whole list known to be present, the single-byte reads in the loop cannot fail, so
    // their results are not looked at. The type codes below work the same way.
    if (!in.Need(members, "member kinds")) return Failed(in);
    for (std::size_t i = 0; i < members; ++i) {
        std::uint8_t kind = 0;
        in.Byte(kind, "member kinds");
        if (kind != kindPrimitive) {
            in.Fail("member " + Quote(names[i]) + " has kind " + std::to_string(kind) +
                    ", expected 0 (primitive)");
            return Failed(in);
        }
    }

    std::vector<std::uint8_t> types(members);
    std::vector<const PlayerDataMember*> known(members);
    if (!in.Need(members, "member type codes")) return Failed(in);
    for (std::size_t i = 0; i < members; ++i) {
        in.Byte(types[i], "member type codes");
        // Null marks a member PlayerData does not have; ReadValue then reads its value and stores
        // nothing.
        known[i] = FindPlayerDataMember(names[i]);
        const std::uint8_t type = types[i];
        if (known[i] != nullptr) {
            const std::uint8_t expected = known[i]->flag != nullptr ? typeBoolean : typeInt32;
            if (type != expected) {
                in.Fail("member " + Quote(names[i]) + " has type code " + std::to_string(type) +
                        ", expected " + std::to_string(expected));
                return Failed(in);
            }
        } else if (!IsSupportedType(type)) {
            in.Fail("member " + Quote(names[i]) + " has type code " + std::to_string(type) +
                    ", which is not a primitive this reader knows");
            return Failed(in);
        }
    }

    std::int32_t classLibraryId = 0;
    if (!in.Int32(classLibraryId, "library id of the class")) return Failed(in);
    // The id is compared with the one this file declared, not with our own 2, so another writer's
    // numbering is accepted as long as it agrees with itself.
    if (classLibraryId != libraryId) {
        in.Fail("class names library " + std::to_string(classLibraryId) +
                ", but the file declares library " + std::to_string(libraryId));
        return Failed(in);
    }

    PlayerData data;
    for (std::size_t i = 0; i < members; ++i) {
        // An extra value must be read with its exact length, or every value after it would be
        // taken from the wrong place.
        if (!ReadValue(in, names[i], types[i], known[i], data)) return Failed(in);
    }

    if (!in.Record(recordMessageEnd, "end")) return Failed(in);
    if (in.Left() != 0) {
        // The end record is a single byte and was just read, so it sits one before the current
        // offset.
        in.Fail(Bytes(in.Left()) + " after the end record at byte " +
                std::to_string(in.Offset() - 1));
        return Failed(in);
    }
    return {data, {}};
}

std::string PlayerDataCodec::Quote(std::string_view text, std::size_t limit) {
    constexpr char hex[] = "0123456789ABCDEF";
    std::string out = "'";
    for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
        // Plain char may be signed; without the cast a byte such as 0xC3 could turn negative and
        // index outside the hex digits.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F && c != '\\' && c != '\'') {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    // The limit counts bytes of the source text, and an escaped byte takes four characters, so the
    // result can be longer than the limit.
    if (text.size() > limit) out += "...";
    out += "'";
    return out;
}

} // namespace game
