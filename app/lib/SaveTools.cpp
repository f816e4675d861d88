/*
 * Converts between a save file and JSON text in both directions. Showing loads the file and writes
 * its members out by walking the member table; writing parses the JSON, looks each key up in the
 * same table and assigns it with a type and range check. The helpers report failure as a returned
 * reason, with an empty string meaning success, and the two Run functions turn that into a line on
 * `err` and an exit code. Saving starts only after the whole input has been accepted.
 */
#include "app/lib/SaveTools.hpp"

#include "engine/scene/JsonReader.hpp"
#include "game/state/PlayerDataCodec.hpp"
#include "game/state/PlayerDataFile.hpp"
#include "game/state/PlayerDataMember.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <istream>
#include <limits>
#include <ostream>
#include <set>
#include <vector>

namespace app {
namespace {

using game::PlayerData;
using game::PlayerDataCodec;
using game::PlayerDataFile;
using game::PlayerDataMember;

std::string QuotePath(const std::string& path) { return PlayerDataCodec::Quote(path, path.size()); }

/// A short, one-line picture of a value that was not what a key needs.
std::string Describe(const nlohmann::json& value) {
    // Strings and containers are named by type alone, since their contents could be of any length;
    // numbers, booleans and null are short enough to print as they are.
    if (value.is_string()) return "a string";
    if (value.is_array()) return "an array";
    if (value.is_object()) return "an object";
    return value.dump();
}

/// Takes `value` into `member` of `data`, or says why it does not fit.
std::string Assign(const PlayerDataMember& member, const nlohmann::json& value, PlayerData& data) {
    const std::string key = PlayerDataCodec::Quote(member.name);
    // A member points at either a boolean or a number field of PlayerData; a non-null flag pointer
    // selects the boolean, and otherwise the number pointer is used.
    if (member.flag != nullptr) {
        if (!value.is_boolean()) return key + " must be true or false, got " + Describe(value);
        data.*(member.flag) = value.get<bool>();
        return {};
    }
    // Accepts the library's signed and unsigned integers but not its floats, so 5 passes while 5.0
    // is refused.
    if (!value.is_number_integer()) return key + " must be an integer, got " + Describe(value);
    constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
    constexpr auto highest = std::numeric_limits<std::int32_t>::max();
    // The parser stores non-negative integers as unsigned 64-bit values, so they are compared as
    // such. Read as signed, 18446744073709551615 would turn into -1 and appear to fit. 2147483647
    // passes and 2147483648 does not.
    const bool fits =
        value.is_number_unsigned()
            ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(highest)
            : value.get<std::int64_t>() >= lowest && value.get<std::int64_t>() <= highest;
    if (!fits) return key + " is " + value.dump() + ", outside the 32-bit range";
    data.*(member.number) = static_cast<std::int32_t>(value.get<std::int64_t>());
    return {};
}

/// The JSON in `in` as PlayerData, or the reason it is not one.
std::string ParseJson(std::istream& in, PlayerData& data) {
    // The library keeps the last of two equal keys; a repeated key is refused instead, since
    // one of the two values would be dropped without a word.
    std::vector<std::set<std::string>> seenKeys;
    std::string repeated;
    // Called by the parser as it goes. Each open object has its own set of keys on the stack, so
    // equal names in different objects do not count as a repeat. The first repeat is remembered
    // and reported after parsing, which means a syntax error takes precedence over it.
    const auto watch = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        // A save is one flat object: deep nesting is refused before anything walks it.
        if ((event == Event::object_start || event == Event::array_start) && depth >= engine::JsonLimits{}.maxDepth) {
            throw engine::JsonLimitError("nested more than " + std::to_string(engine::JsonLimits{}.maxDepth) +
                                         " levels deep");
        }
        if (event == Event::object_start) seenKeys.emplace_back();
        if (event == Event::object_end && !seenKeys.empty()) seenKeys.pop_back();
        if (event == Event::key && !seenKeys.empty() && repeated.empty() &&
            !seenKeys.back().insert(parsed.get<std::string>()).second) {
            repeated = parsed.get<std::string>();
        }
        // Returning false would make the parser discard the value; this callback only observes.
        return true;
    };

    nlohmann::json json;
    try {
        json = nlohmann::json::parse(in, watch);
    } catch (const engine::JsonLimitError& error) {
        return "bad JSON: " + std::string(error.what());
    } catch (const nlohmann::json::exception& error) {
        std::string what = error.what();
        // The library's own error number means nothing to whoever is editing a save.
        const auto end = what.find("] ");
        // The library's messages start like "[json.exception.parse_error.101] parse error";
        // everything through the bracket and its following blank is cut.
        if (what.rfind("[json.", 0) == 0 && end != std::string::npos) {
            what.erase(0, end + 2);
        }
        return "bad JSON: " + what;
    }
    if (!repeated.empty()) return "key " + PlayerDataCodec::Quote(repeated) + " appears twice";
    if (!json.is_object()) return "expected one JSON object, got " + std::string(json.type_name());

    // Starts from defaults so that keys left out have a defined value. A failure further down
    // leaves `data` partly filled, so callers may use it only when the returned reason is empty.
    data = PlayerData{};
    for (const auto& [key, value] : json.items()) {
        const PlayerDataMember* member = game::FindPlayerDataMember(key);
        if (member == nullptr) return "unknown key " + PlayerDataCodec::Quote(key);
        if (std::string reason = Assign(*member, value, data); !reason.empty()) return reason;
    }
    return {};
}

} // namespace

int RunSaveShow(const std::string& file, std::ostream& out, std::ostream& err) {
    const PlayerDataFile::Loaded loaded = PlayerDataFile::Load(file);
    if (loaded.status != PlayerDataFile::Loaded::Status::ok) {
        const std::string reason = loaded.status == PlayerDataFile::Loaded::Status::missing
                                       ? "no such file"
                                       : loaded.reason;
        err << "save-show: cannot read " << QuotePath(file) << ": " << reason << '\n';
        return 1;
    }
    // The ordered variant keeps insertion order, so the output follows the member table rather
    // than the alphabet.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const PlayerDataMember& member : game::playerDataMembers) {
        if (member.flag != nullptr) {
            json[std::string(member.name)] = loaded.data.*(member.flag);
        } else {
            json[std::string(member.name)] = loaded.data.*(member.number);
        }
    }
    out << json.dump(2) << '\n';
    return 0;
}

int RunSaveWrite(const std::string& file, std::istream& in, std::ostream& err) {
    PlayerData data;
    // Bad input returns 2 here before the file is touched; a failing save returns 1 below, so a
    // shell script can tell the two apart.
    if (const std::string reason = ParseJson(in, data); !reason.empty()) {
        err << "save-write: " << reason << '\n';
        return 2;
    }
    if (const std::string reason = PlayerDataFile::Save(file, data); !reason.empty()) {
        err << "save-write: cannot save " << QuotePath(file) << ": " << reason << '\n';
        return 1;
    }
    return 0;
}

} // namespace app
