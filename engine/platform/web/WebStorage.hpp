#pragma once
// The data folder in a browser: an IndexedDB-backed folder of Emscripten's file system (in a browser
// without IndexedDB, the localStorage copies below alone keep it). Its files are
// read from the browser's storage once before the game starts, then written back whenever they change
// (the save file after each save, the wallet after each change of coins or levels). When the browser refuses the
// storage or it is full, the page is told (Module.onJuggleStorageError) and the game goes on in memory.
// Since a page may close before IndexedDB has finished a write, each small file is also copied
// synchronously into localStorage, and a copy newer than IndexedDB's is taken at the next start.
// One page at a time has the folder: a second page of the game waits until the first has gone
// (Module.onJuggleWaiting tells it why), as two would write over each other's progress.

#include <string>

namespace engine {

class WebStorage {
public:
    /// Mounts the folder and starts reading it from the browser's storage.
    explicit WebStorage(std::string folder);

    /// The stored files are in the folder (or reading them failed and the folder starts empty).
    bool IsReady() const;

    /// Writes the folder back when a file in it changed since the last write (and every two seconds
    /// while the storage takes nothing, until it does again): its small files' copies
    /// into localStorage before it returns, IndexedDB's write started (at most one at a time, a change
    /// made during one is written right after it). Cheap when nothing changed: call it every frame, and
    /// on going to the background or quitting.
    void SyncIfChanged();

    /// Why neither IndexedDB nor the localStorage copies keep the folder now (both refused their last
    /// write, or there is no IndexedDB and localStorage takes nothing), or "" while one of them does.
    std::string Failure() const;

    const std::string& GetFolder() const { return folder; }

private:
    std::string GetSignature() const;

    static constexpr double kRetryMilliseconds = 2000;  ///< between tries of a storage that takes nothing

    std::string folder;
    std::string written;   ///< the signature of the folder as last handed to the browser
    double lastSync = 0;   ///< when it was last handed over (emscripten_get_now)
};

} // namespace engine
