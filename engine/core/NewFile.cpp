#include "engine/core/NewFile.hpp"

#include <atomic>
#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace engine {

namespace {
std::string ErrorText(int error) { return std::generic_category().message(error); }
} // namespace

NewFile MakeFileBeside(const std::filesystem::path& target) {
    const std::string name = target.filename().string();
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    // Unique within the process by the serial and across processes by the pid; O_EXCL settles the
    // rest, such as a file left by a crash of an earlier process of the same pid.
    static std::atomic<unsigned> serial{0};
    NewFile file;
    for (int attempt = 0; attempt < newFileAttempts; ++attempt) {
        file.path = (folder / ("." + name + "." + std::to_string(::getpid()) + "." + std::to_string(serial++) + ".tmp"))
                        .string();
        file.fd = ::open(file.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (file.fd >= 0) return file;
        file.error = errno;
        if (file.error != EEXIST) return file;
    }
    return file;
}

std::string WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0) {
            if (errno == EINTR) continue;
            return ErrorText(errno);
        }
        if (wrote == 0) return "no progress";
        done += static_cast<std::size_t>(wrote);
    }
    return "";
}

std::string ReplaceFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes) {
    const std::string name = target.filename().string();
    if (name.empty() || name == "." || name == "..") return "the path names no file";
    const NewFile file = MakeFileBeside(target);
    if (file.fd < 0) {
        if (file.error == EEXIST) return "cannot find a free temporary name beside " + target.string();
        return "cannot create " + file.path + ": " + ErrorText(file.error);
    }
    std::string reason = WriteAll(file.fd, bytes);
    if (!reason.empty()) reason = "cannot write " + file.path + ": " + reason;
    if (::close(file.fd) != 0 && reason.empty()) reason = "cannot close " + file.path + ": " + ErrorText(errno);
    if (reason.empty() && ::rename(file.path.c_str(), target.c_str()) != 0) {
        reason = "cannot replace " + target.string() + ": " + ErrorText(errno);
    }
    if (!reason.empty()) ::unlink(file.path.c_str());
    return reason;
}

} // namespace engine
