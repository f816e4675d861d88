#pragma once
// The save file's bytes: one PlayerData object in the .NET binary serialization format (MS-NRBF),
// laid out as a .NET binary formatter writes a 14-field class, so either side can read the other's.
//
// Encode writes exactly one layout: stream header, library record, class record with member names
// and types, the values, end record. Decode accepts that layout in any member order, with members
// missing (they stay 0 / false) or extra primitive members (skipped), and nothing else. It never
// looks a type up by name: the class name and library id are compared as data. Every length and
// count is checked against the bytes left before anything is allocated, and it does not recurse,
// so any input is safe to hand it.

#include "game/state/PlayerData.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class PlayerDataCodec {
public:
    /// Decode's outcome: the data, or a one-line reason ("truncated at byte 57: ...") and no data.
    struct Decoded {
        std::optional<PlayerData> data;
        std::string error;
    };

    /// The library our files name as the class's home. A file naming any other library holds some
    /// other program's class of that name and is refused as a whole.
    static constexpr std::string_view libraryName =
        "Juggle, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
    static constexpr std::string_view className = "PlayerData";

    /// The same data always gives the same bytes.
    static std::vector<std::uint8_t> Encode(const PlayerData& data);

    static Decoded Decode(std::span<const std::uint8_t> bytes);

    /// A text from a file or a path made safe for a one-line message: in single quotes, bytes
    /// outside printable ASCII (and the quote and backslash) as \xNN, anything past `limit`
    /// bytes cut to "...". Names from a file are cut short; paths are given in full.
    static std::string Quote(std::string_view text, std::size_t limit = 64);
};

} // namespace game
