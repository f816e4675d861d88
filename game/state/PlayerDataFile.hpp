#pragma once
// The save file on disk. GameControl calls Read once at start and Write after every change it
// keeps; the save tools call Load and Save for the reasons behind a failure.
//
// Writing never truncates the old file: the bytes go to a temporary file beside it, which is
// flushed, renamed over the old one, and then the folder is flushed. A save that fails at any
// step leaves the old file as it was and removes its temporary file.

#include "engine/core/BackgroundQueue.hpp"
#include "engine/core/Log.hpp"
#include "game/state/PlayerData.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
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
        /// When failed: true if the bytes are not a save (damage), false if the file itself could not
        /// be had (permissions, an I/O error, not a regular file), which says nothing about its bytes.
        bool damaged = false;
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

    /// Renames `path` to the first free "`path`.damaged-N" (N from 1), so no earlier one is lost.
    /// Returns the new path, or "" with `reason` set. A missing file gives "" and no reason.
    static std::string MoveAside(const std::string& path, std::string& reason);
};

/// The save file of one run, as GameControl uses it: it remembers how the last load went, so that
/// the first save after a failed load never writes over the file that could not be read.
///   - damaged (its bytes are not a save): the file is first moved aside (MoveAside) and the line
///     says where it went; then the new save is written;
///   - unreadable for another reason (permissions, I/O): every save fails with a line saying why,
///     and the file stays as it is.
/// Saves run on a worker thread in the order they are asked for (SaveInBackground) or wait for
/// their turn and their outcome (Save); failures of background saves are logged by Poll, on the
/// caller's thread. Main thread only, apart from the worker's own file work.
class PlayerDataSlot {
public:
    PlayerDataSlot();
    ~PlayerDataSlot();

    /// Reads `path`; a failure is logged (one line) and remembered. The data, or nothing.
    std::optional<PlayerData> Load(const std::string& path, engine::Log& log);
    /// Writes `data` and waits until it is on disk or has failed (logged). Returns whether it is kept.
    bool Save(const std::string& path, const PlayerData& data, engine::Log& log);
    /// Writes `data` without waiting; the outcome is logged by a later Poll or Save.
    void SaveInBackground(const std::string& path, const PlayerData& data, engine::Log& log);
    /// Logs the failures of background saves that have finished since the last call.
    void Poll(engine::Log& log);
    /// Whether the last save that finished, or the way to it, failed, or the next one is sure to (the
    /// file there could not be read and is not written over).
    bool Failing() const;

private:
    bool ClearTheWay(const std::string& path, engine::Log& log);
    struct Shared;
    std::shared_ptr<Shared> shared;
    enum class Last { read, damaged, unreadable } last = Last::read;
    std::string unreadableReason;
    bool refused = false;
    engine::BackgroundQueue queue;  // last: stopped, after its last task, before the rest goes
};

} // namespace game
