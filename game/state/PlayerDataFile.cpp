#include "game/state/PlayerDataFile.hpp"

#include "game/state/PlayerDataCodec.hpp"

#include "engine/core/NewFile.hpp"

#include <atomic>
#include <cerrno>
#include <exception>
#include <mutex>
#include <filesystem>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace game {
namespace {

std::string ErrorText(int error) { return std::generic_category().message(error); }

std::string QuotePath(const std::string& path) { return PlayerDataCodec::Quote(path, path.size()); }

std::string ReadFailure(const std::string& path, const std::string& reason) {
    return "PlayerData: cannot read " + QuotePath(path) + ": " + reason;
}

std::string SaveFailure(const std::string& path, const std::string& reason) {
    return "PlayerData: cannot save " + QuotePath(path) + ": " + reason;
}

/// A log that cannot take the line (out of memory) must not turn a reported failure into a throw.
void WriteLine(engine::Log& log, const std::string& line) {
    try {
        log.Warn(line);
    } catch (const std::exception&) {
    }
}

/// Removes the temporaries that saves of `name` left behind when their process was killed mid-write.
/// A temporary of a process that still runs may be a save in progress and is left alone. Best effort:
/// a leftover costs a few hundred bytes, never the save.
void RemoveStaleTemporaries(const std::filesystem::path& folder, const std::string& name) {
    const std::string prefix = "." + name + ".";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string file = entry.path().filename().string();
        if (file.size() <= prefix.size() + 4 || file.compare(0, prefix.size(), prefix) != 0 ||
            file.compare(file.size() - 4, 4, ".tmp") != 0) {
            continue;
        }
        const std::string owner = file.substr(prefix.size(), file.find('.', prefix.size()) - prefix.size());
        if (owner.empty() || owner.size() > 9 || owner.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const pid_t pid = static_cast<pid_t>(std::stol(owner));
        if (pid == ::getpid() || pid <= 0) continue;
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
        std::filesystem::remove(entry.path(), error);
    }
}

/// The whole file, or the reason it cannot be had; `missing` tells an absent file from a failure,
/// `damaged` a file whose size alone shows it is no save from one that could not be read.
std::string ReadWhole(const std::string& path, std::vector<std::uint8_t>& bytes, bool& missing, bool& damaged) {
    missing = false;
    damaged = false;
    // Non-blocking, so a FIFO put where the save should be is refused instead of hanging the game.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int error = errno;
        missing = error == ENOENT;
        return ErrorText(error);
    }
    std::string reason;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        reason = ErrorText(errno);
    } else if (!S_ISREG(info.st_mode)) {
        reason = "not a regular file";
    } else if (info.st_size > static_cast<off_t>(PlayerDataFile::maxFileSize)) {
        damaged = true;
        reason = "file is " + std::to_string(info.st_size) + " bytes, more than a save can be (" +
                 std::to_string(PlayerDataFile::maxFileSize) + ")";
    } else {
        std::uint8_t chunk[4096];
        for (;;) {
            const ssize_t got = ::read(fd, chunk, sizeof chunk);
            if (got < 0) {
                if (errno == EINTR) continue;
                reason = ErrorText(errno);
                break;
            }
            if (got == 0) break;
            if (bytes.size() + static_cast<std::size_t>(got) > PlayerDataFile::maxFileSize) {
                damaged = true;
                reason = "file grew past " + std::to_string(PlayerDataFile::maxFileSize) +
                         " bytes while being read";
                break;
            }
            bytes.insert(bytes.end(), chunk, chunk + got);
        }
    }
    ::close(fd);
    return reason;
}

std::string SaveBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    const std::string name = target.filename().string();
    if (name.empty() || name == "." || name == "..") return "the path names no file";
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";

    const engine::NewFile file = engine::MakeFileBeside(target);
    if (file.fd < 0) {
        if (file.error == EEXIST) return "cannot find a free temporary name in " + QuotePath(folder.string());
        return "cannot create " + QuotePath(file.path) + ": " + ErrorText(file.error);
    }
    int fd = file.fd;
    const std::string& temp = file.path;

    const auto discard = [&](std::string reason) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return reason;
    };
    if (const std::string reason = engine::WriteAll(fd, bytes); !reason.empty()) {
        return discard("cannot write " + QuotePath(temp) + ": " + reason);
    }
    if (::fsync(fd) != 0) {
        return discard("cannot flush " + QuotePath(temp) + ": " + ErrorText(errno));
    }
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) {
        return discard("cannot close " + QuotePath(temp) + ": " + ErrorText(errno));
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        return discard("cannot replace the file: " + ErrorText(errno));
    }
    RemoveStaleTemporaries(folder, name);

    // Without this the rename itself may not survive a power cut. Some file systems cannot sync a
    // folder (EINVAL); on those the rename is as safe as it gets.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        return "written, but cannot open its folder to flush it: " + ErrorText(errno);
    }
    std::string reason;
    if (::fsync(dir) != 0 && errno != EINVAL) {
        reason = "written, but cannot flush its folder: " + ErrorText(errno);
    }
    ::close(dir);
    return reason;
}

} // namespace

PlayerDataFile::Loaded PlayerDataFile::Load(const std::string& path) {
    Loaded result;
    try {
        std::vector<std::uint8_t> bytes;
        bool missing = false;
        std::string reason = ReadWhole(path, bytes, missing, result.damaged);
        if (missing) return result;
        if (reason.empty()) {
            PlayerDataCodec::Decoded decoded = PlayerDataCodec::Decode(bytes);
            if (decoded.data) {
                result.status = Loaded::Status::ok;
                result.data = *decoded.data;
                return result;
            }
            reason = std::move(decoded.error);
            result.damaged = true;
        }
        result.status = Loaded::Status::failed;
        result.reason = std::move(reason);
    } catch (const std::exception& error) {
        result.status = Loaded::Status::failed;
        result.reason = error.what();
    }
    return result;
}

std::optional<PlayerData> PlayerDataFile::Read(const std::string& path, engine::Log& log) {
    try {
        const Loaded loaded = Load(path);
        switch (loaded.status) {
        case Loaded::Status::ok: return loaded.data;
        case Loaded::Status::missing: return std::nullopt;
        case Loaded::Status::failed: break;
        }
        log.Warn(ReadFailure(path, loaded.reason));
    } catch (const std::exception&) {
        // Only the log line itself can get here (out of memory); the load has failed either way.
    }
    return std::nullopt;
}

std::optional<PlayerData> PlayerDataFile::Parse(std::span<const std::uint8_t> bytes,
                                                const std::string& path, engine::Log& log) {
    try {
        PlayerDataCodec::Decoded decoded = PlayerDataCodec::Decode(bytes);
        if (!decoded.data) {
            log.Warn(ReadFailure(path, decoded.error));
        }
        return decoded.data;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string PlayerDataFile::Save(const std::string& path, const PlayerData& data) {
    try {
        return SaveBytes(path, PlayerDataCodec::Encode(data));
    } catch (const std::exception& error) {
        return error.what();
    }
}

bool PlayerDataFile::Write(const std::string& path, const PlayerData& data, engine::Log& log) {
    const std::string reason = Save(path, data);
    if (reason.empty()) return true;
    WriteLine(log, SaveFailure(path, reason));
    return false;
}

std::string PlayerDataFile::MoveAside(const std::string& path, std::string& reason) {
    reason.clear();
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno != ENOENT) reason = ErrorText(errno);
        return "";
    }
    for (int number = 1; number < 100000; ++number) {
        const std::string aside = path + ".damaged-" + std::to_string(number);
        // link() never replaces a file, so an earlier damaged save is never lost, even to a race.
        if (::link(path.c_str(), aside.c_str()) == 0) {
            if (::unlink(path.c_str()) != 0) {
                reason = "cannot remove it after copying it to " + QuotePath(aside) + ": " + ErrorText(errno);
                ::unlink(aside.c_str());
                return "";
            }
            return aside;
        }
        if (errno == EEXIST) continue;
        if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != ENOSYS) {
            reason = "cannot move it to " + QuotePath(aside) + ": " + ErrorText(errno);
            return "";
        }
        // A file system without hard links: a rename, after a look that the name is free.
        if (::lstat(aside.c_str(), &info) == 0) continue;
        if (::rename(path.c_str(), aside.c_str()) == 0) return aside;
        reason = "cannot move it to " + QuotePath(aside) + ": " + ErrorText(errno);
        return "";
    }
    reason = "every name for a damaged save is taken";
    return "";
}

struct PlayerDataSlot::Shared {
    std::mutex mutex;
    std::vector<std::string> failures;  // lines for the log, oldest first
    // Written under the mutex; read without it, so that a frame with nothing new takes no lock.
    std::atomic<bool> anyFailures{false};  // failures is not empty
    std::atomic<bool> failing{false};
};

PlayerDataSlot::PlayerDataSlot() : shared(std::make_shared<Shared>()) {}
PlayerDataSlot::~PlayerDataSlot() = default;

std::optional<PlayerData> PlayerDataSlot::Load(const std::string& path, engine::Log& log) {
    queue.Wait();  // a save still on its way is what a load must find
    Poll(log);
    const PlayerDataFile::Loaded loaded = PlayerDataFile::Load(path);
    // A load starts the file's story afresh: what failed before it no longer counts.
    refused = false;
    {
        std::lock_guard lock(shared->mutex);
        shared->failing = false;
    }
    switch (loaded.status) {
    case PlayerDataFile::Loaded::Status::ok: last = Last::read; return loaded.data;
    case PlayerDataFile::Loaded::Status::missing: last = Last::read; return std::nullopt;
    case PlayerDataFile::Loaded::Status::failed: break;
    }
    last = loaded.damaged ? Last::damaged : Last::unreadable;
    unreadableReason = loaded.reason;
    WriteLine(log, ReadFailure(path, loaded.reason));
    return std::nullopt;
}

bool PlayerDataSlot::ClearTheWay(const std::string& path, engine::Log& log) {
    switch (last) {
    case Last::read: return true;
    case Last::unreadable:
        refused = true;
        WriteLine(log, SaveFailure(path, "the file there could not be read (" + unreadableReason +
                                             ") and is left as it is, not replaced"));
        return false;
    case Last::damaged: break;
    }
    std::string reason;
    const std::string aside = PlayerDataFile::MoveAside(path, reason);
    if (!reason.empty()) {
        refused = true;
        WriteLine(log, SaveFailure(path, "the damaged file there could not be kept aside (" + reason +
                                             "), so it is left as it is, not replaced"));
        return false;
    }
    if (!aside.empty()) {
        WriteLine(log, "PlayerData: the damaged save " + QuotePath(path) + " is kept as " + QuotePath(aside) +
                           "; a new save takes its place");
    }
    last = Last::read;
    return true;
}

void PlayerDataSlot::SaveInBackground(const std::string& path, const PlayerData& data, engine::Log& log) {
    Poll(log);
    if (!ClearTheWay(path, log)) return;
    refused = false;
    std::shared_ptr<Shared> outcome = shared;
    queue.Post([outcome, path, data] {
        std::string line;
        const std::string reason = PlayerDataFile::Save(path, data);
        if (!reason.empty()) {
            try {
                line = SaveFailure(path, reason);
            } catch (const std::exception&) {
            }
        }
        std::lock_guard lock(outcome->mutex);
        outcome->failing = !reason.empty();
        if (!line.empty()) {
            try {
                outcome->failures.push_back(std::move(line));
                outcome->anyFailures = true;
            } catch (const std::exception&) {
            }
        }
    });
}

bool PlayerDataSlot::Save(const std::string& path, const PlayerData& data, engine::Log& log) {
    SaveInBackground(path, data, log);
    queue.Wait();
    Poll(log);
    return !Failing();
}

void PlayerDataSlot::Poll(engine::Log& log) {
    if (!shared->anyFailures.load(std::memory_order_acquire)) return;
    std::vector<std::string> lines;
    {
        std::lock_guard lock(shared->mutex);
        lines.swap(shared->failures);
        shared->anyFailures = false;
    }
    for (const std::string& line : lines) WriteLine(log, line);
}

bool PlayerDataSlot::Failing() const {
    // A file that could not be read will not be written over: nothing can be saved from the start.
    if (refused || last == Last::unreadable) return true;
    return shared->failing.load(std::memory_order_acquire);
}

} // namespace game
