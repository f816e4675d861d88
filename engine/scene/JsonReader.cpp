/*
 * Reads a whole regular file into a string, throwing if it cannot be read or exceeds the limit.
 * The file is opened first and then checked through its descriptor, so the checks and the reads
 * concern the same file even if the path is replaced meanwhile.
 */
#include "engine/scene/JsonReader.hpp"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

std::string ReadBoundedFile(const std::string& path, std::size_t maxBytes) {
    // Non-blocking, so a pipe put in a file's place is refused rather than waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throw std::runtime_error("cannot be opened (" + std::generic_category().message(errno) + ")");
    // Closes the descriptor on every way out, including the throws below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) throw std::runtime_error("cannot be read (" + std::generic_category().message(errno) + ")");
    if (!S_ISREG(info.st_mode)) throw std::runtime_error("is not a regular file");
    const auto tooLarge = [&](std::size_t size) {
        return JsonLimitError("is " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) +
                              " such a file may have");
    };
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) throw tooLarge(static_cast<std::size_t>(info.st_size));
    std::string text;
    char chunk[16384];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("cannot be read (" + std::generic_category().message(errno) + ")");
        }
        if (got == 0) break;
        // The file may grow after fstat, so the limit is tested again before each append. A file
        // of exactly maxBytes is accepted.
        if (text.size() + static_cast<std::size_t>(got) > maxBytes) throw tooLarge(text.size() + static_cast<std::size_t>(got));
        text.append(chunk, static_cast<std::size_t>(got));
    }
    return text;
}

} // namespace engine
