#pragma once
// Files written whole, then put in place. The new file is made beside its target under a name of this
// process and call, with O_EXCL: whatever already stands at a name (a file a crash left, a link
// someone planted) is never opened or written through, only passed over for the next name.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace engine {

/// A file made by MakeFileBeside, open for writing.
struct NewFile {
    int fd = -1;        ///< -1 when no file could be made
    std::string path;   ///< its name; when none could be made, the last name tried
    int error = 0;      ///< why none could be made: the errno of the open, EEXIST when every name was taken
};

/// How many names MakeFileBeside tries before it gives up.
inline constexpr int newFileAttempts = 100;

/// Makes a new empty file ".<name>.<pid>.<serial>.tmp" (mode 0644, less the umask) in the folder of
/// `target`, or in the current folder when the target names none.
NewFile MakeFileBeside(const std::filesystem::path& target);

/// Writes all of `bytes` to `fd`, again after an interrupted write: "" once all are written, else why
/// not (the error's text, or "no progress").
std::string WriteAll(int fd, std::span<const std::uint8_t> bytes);

/// Writes `bytes` to a new file beside `target`, then renames it over `target`, so no half-written
/// file is ever seen there: "" when done, else why not, and the new file is gone.
std::string ReplaceFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);

} // namespace engine
