#pragma once
// A disk that fails one call on purpose, for the wallet's tests: SQLite's unix layer lets its system
// calls be replaced, so while a FlakyDisk lives the chosen call on a file named wallet.db fails once
// with an I/O error. A failed open for writing is what SQLite then answers by opening the file for
// reading alone, as it does on a real disk; a failed read is what a bad moment of a phone's flash gives.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <string>

namespace walletTest {

class FlakyDisk {
public:
    FlakyDisk() : unix(sqlite3_vfs_find("unix")) {
        EXPECT_NE(unix, nullptr);
        EXPECT_EQ(armed, nullptr) << "one FlakyDisk at a time";
        armed = this;
        realOpen = reinterpret_cast<OpenFn>(unix->xGetSystemCall(unix, "open"));
        realPread = reinterpret_cast<PreadFn>(unix->xGetSystemCall(unix, "pread"));
        realPread64 = reinterpret_cast<PreadFn>(unix->xGetSystemCall(unix, "pread64"));
        realRead = reinterpret_cast<ReadFn>(unix->xGetSystemCall(unix, "read"));
        Replace("open", reinterpret_cast<sqlite3_syscall_ptr>(&Open));
        if (realPread) Replace("pread", reinterpret_cast<sqlite3_syscall_ptr>(&Pread));
        if (realPread64) Replace("pread64", reinterpret_cast<sqlite3_syscall_ptr>(&Pread64));
        Replace("read", reinterpret_cast<sqlite3_syscall_ptr>(&Read));
    }
    ~FlakyDisk() {
        unix->xSetSystemCall(unix, nullptr, nullptr);  // every call back to its default
        armed = nullptr;
    }
    FlakyDisk(const FlakyDisk&) = delete;
    FlakyDisk& operator=(const FlakyDisk&) = delete;

    /// The `n`th read of wallet.db from now on (1: the next) fails, once.
    void FailRead(int n) { readsToFail = n; }
    /// The next opening of wallet.db for writing fails, once.
    void FailOpenForWriting() { failOpenForWriting = true; }
    /// Every opening of wallet.db for writing fails, until Disarm.
    void FailOpensForWriting() { failOpensForWriting = true; }
    /// No call fails from now on.
    void Disarm() {
        readsToFail = 0;
        failOpenForWriting = false;
        failOpensForWriting = false;
    }
    /// Whether the chosen call has failed yet.
    bool Failed() const { return failed; }

private:
    using OpenFn = int (*)(const char*, int, ...);
    using PreadFn = ssize_t (*)(int, void*, size_t, off_t);
    using ReadFn = ssize_t (*)(int, void*, size_t);

    void Replace(const char* name, sqlite3_syscall_ptr with) {
        EXPECT_EQ(unix->xSetSystemCall(unix, name, with), SQLITE_OK) << name;
    }
    static bool IsWallet(const std::string& path) {
        return path.size() >= 10 && path.compare(path.size() - 10, 10, "/wallet.db") == 0;
    }
    static bool IsWallet(int fd) {
        char link[4096];
        const ssize_t got = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), link, sizeof link - 1);
        return got > 0 && IsWallet(std::string(link, static_cast<std::size_t>(got)));
    }
    static bool FailThisRead(int fd) {
        FlakyDisk* disk = armed;
        if (!disk || disk->readsToFail <= 0 || !IsWallet(fd)) return false;
        if (--disk->readsToFail > 0) return false;
        disk->failed = true;
        errno = EIO;
        return true;
    }
    static int Open(const char* path, int flags, ...) {
        va_list args;
        va_start(args, flags);
        const auto mode = static_cast<mode_t>(va_arg(args, int));
        va_end(args);
        FlakyDisk* disk = armed;
        if (disk && (flags & O_ACCMODE) == O_RDWR && IsWallet(path) &&
            (disk->failOpensForWriting || disk->failOpenForWriting.exchange(false))) {
            disk->failed = true;
            errno = EIO;
            return -1;
        }
        return disk->realOpen(path, flags, mode);
    }
    static ssize_t Pread(int fd, void* buffer, size_t size, off_t offset) {
        return FailThisRead(fd) ? -1 : armed.load()->realPread(fd, buffer, size, offset);
    }
    static ssize_t Pread64(int fd, void* buffer, size_t size, off_t offset) {
        return FailThisRead(fd) ? -1 : armed.load()->realPread64(fd, buffer, size, offset);
    }
    static ssize_t Read(int fd, void* buffer, size_t size) {
        return FailThisRead(fd) ? -1 : armed.load()->realRead(fd, buffer, size);
    }

    static inline std::atomic<FlakyDisk*> armed{nullptr};
    sqlite3_vfs* unix;
    OpenFn realOpen = nullptr;
    PreadFn realPread = nullptr;
    PreadFn realPread64 = nullptr;
    ReadFn realRead = nullptr;
    std::atomic<int> readsToFail{0};
    std::atomic<bool> failOpenForWriting{false};
    std::atomic<bool> failOpensForWriting{false};
    std::atomic<bool> failed{false};
};

} // namespace walletTest
