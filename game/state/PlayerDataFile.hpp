#pragma once
// The save file on disk. GameControl calls Read once at start and Write after every change it
// keeps; the save tools call Load and Save for the reasons behind a failure.
//
// Writing never truncates the old file: the bytes go to a temporary file beside it, which is
// flushed, renamed over the old one, and then the folder is flushed. A save that fails at any
// step leaves the old file as it was and removes its temporary file.

#include "engine/core/Log.hpp"
#include "game/state/PlayerData.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace game {

class PlayerDataFile {
public:
    /// Load's outcome. `data` is meaningful only when `status` is ok, `reason` only when failed.
    struct Loaded {
        enum class Status { ok, missing, failed };
        Status status = Status::missing;
        PlayerData data;
        std::string reason;
    };

    /// A save is a few hundred bytes; a file larger than this is refused unread.
    static constexpr std::size_t maxFileSize = 1 << 20;

    /// Reads and decodes `path`. A path that does not exist is `missing`, not a failure.
    static Loaded Load(const std::string& path);

    /// The data in `path`, or nothing. A missing file logs nothing; any other failure logs one
    /// line naming the path and the reason. Never throws.
    static std::optional<PlayerData> Read(const std::string& path, engine::Log& log);

    /// Decodes bytes that came from `path`, logging as Read does when they are not a save.
    static std::optional<PlayerData> Parse(std::span<const std::uint8_t> bytes,
                                           const std::string& path, engine::Log& log);

    /// Replaces `path` with `data`; an empty result means it is on disk, otherwise it is the
    /// reason it is not, and the old file is untouched. Never throws.
    static std::string Save(const std::string& path, const PlayerData& data);

    /// Save, with a failure written to `log` as one line. Returns whether the save succeeded.
    static bool Write(const std::string& path, const PlayerData& data, engine::Log& log);
};

} // namespace game
