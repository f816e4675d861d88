#include "app/lib/DataFolderLock.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace app {

namespace {

/// The pid written in the lock file, or 0.
pid_t HolderOf(int fd) {
    char text[32] = {};
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    if (got <= 0) return 0;
    char* end = nullptr;
    const long pid = std::strtol(text, &end, 10);
    return pid > 0 && pid <= 0x7fffffff ? static_cast<pid_t>(pid) : 0;
}

bool Running(pid_t pid) { return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM); }

std::string BusyMessage(const std::string& folder, pid_t holder) {
    return "another Juggle game" + (holder > 0 ? " (process " + std::to_string(holder) + ")" : std::string()) +
           " is already running with the data folder " + folder +
           "; only one game may use a data folder at a time, so this one does not start";
}

} // namespace

DataFolderLock::DataFolderLock(const std::string& folder) {
    const std::string path = folder + "/" + FileName;
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return;  // a read-only folder: the wallet and the save say what they cannot do
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        const pid_t holder = HolderOf(fd);
        if (error == EWOULDBLOCK || error == EINTR) {
            ::close(fd);
            fd = -1;
            throw DataFolderBusy(BusyMessage(folder, holder));
        }
        // No locks on this file system: a holder that still runs keeps the folder.
        if (holder != ::getpid() && Running(holder)) {
            ::close(fd);
            fd = -1;
            throw DataFolderBusy(BusyMessage(folder, holder));
        }
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t wrote = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
}

DataFolderLock::~DataFolderLock() {
    if (fd < 0) return;
    // The file stays (removing it could race a game starting now); emptied, it names no holder.
    [[maybe_unused]] const int truncated = ::ftruncate(fd, 0);
    ::close(fd);
}

} // namespace app
