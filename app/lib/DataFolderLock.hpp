#pragma once
// One running game per data folder. Two games on one folder would each keep their own idea of the
// coins and the save file and overwrite each other's, so the second is refused at start.
//
// The lock is the file "juggle.lock" in the data folder, holding the pid of the game that holds it,
// and locked with flock() for as long as the game runs. The system drops that lock when its process
// ends however it ends, so a file left by a killed game is simply taken over. Where the file system
// cannot lock files, the pid alone decides: a file naming a process that no longer runs is taken over.

#include <stdexcept>
#include <string>

namespace app {

/// Thrown when another running game holds the folder; the text is ready for the player.
class DataFolderBusy : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DataFolderLock {
public:
    static constexpr const char* FileName = "juggle.lock";

    /// Takes the folder's lock (the folder must exist). Throws DataFolderBusy when another game holds
    /// it; a lock file that cannot be made at all is not a reason to refuse the game and is ignored.
    explicit DataFolderLock(const std::string& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    /// Whether this game holds a lock file (false when none could be made).
    bool Held() const { return fd >= 0; }

private:
    int fd = -1;
};

} // namespace app
