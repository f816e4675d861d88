#include "engine/platform/web/WebStorage.hpp"

#include <emscripten.h>

#include <cstdlib>

namespace engine {

namespace {

EM_JS(void, juggle_js_mount, (const char* path), {
    const folder = UTF8ToString(path);
    Module['juggleStorage'] = {ready: false, busy: false, again: false};
    const say = function(message) {
        if (message === Module['juggleStorage'].told) return;  // said once, not at every save (until a write works)
        Module['juggleStorage'].told = message;
        console.warn(message);
        if (typeof Module['onJuggleStorageError'] === 'function') Module['onJuggleStorageError'](message);
    };
    const tell = function(what, err) {
        say("Your progress could not be " + what + " this browser's storage (" +
            ((err && (err.message || err.name)) || err) + "). The game goes on, but closing the page may lose it.");
    };
    Module['juggleStorage'].tell = tell;
    // IndexedDB is written asynchronously, and a page closed in the same instant loses that write. So
    // each small file is also copied, synchronously, into localStorage; on the next start copies newer
    // than what IndexedDB kept take its place. Copies of removed files go. Which is newer is told by a
    // count of writes kept in both (a file of the folder, which IndexedDB takes with the others, and a
    // key written after the copies), not by the files' change times: with the clock set back, the
    // newer copy would look the older and be thrown away.
    const prefix = 'juggle-data:' + folder + '/';
    const sequenceFile = folder + '/.sequence';
    const sequenceKey = 'juggle-sequence:' + folder;
    const walk = function(dir, each) {
        let names = [];
        try { names = FS.readdir(dir); } catch (e) { return; }
        for (const name of names) {
            if (name === '.' || name === '..') continue;
            const full = dir + '/' + name;
            if (full === sequenceFile) continue;  // the stores' own bookkeeping, not the game's
            let st;
            try { st = FS.stat(full); } catch (e) { continue; }
            if (FS.isDir(st.mode)) walk(full, each);
            else each(full, st);
        }
    };
    Module['juggleStorage'].walk = walk;
    Module['juggleStorage'].sequenceFile = sequenceFile;
    // Whether the last copy into localStorage worked (undefined before the first), and why not.
    Module['juggleStorage'].mirror = function() {
        const storage = Module['juggleStorage'];
        try {
            const kept = new Set();
            walk(folder, function(path, st) {
                if (st.size > 262144) return;
                const bytes = FS.readFile(path);
                let text = '';
                for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
                const key = prefix + path.substring(folder.length + 1);
                localStorage.setItem(key, JSON.stringify({t: st.mtime.getTime(), d: btoa(text)}));
                kept.add(key);
            });
            for (let i = localStorage.length - 1; i >= 0; --i) {
                const key = localStorage.key(i);
                if (key && key.startsWith(prefix) && !kept.has(key)) localStorage.removeItem(key);
            }
            localStorage.setItem(sequenceKey, String(storage.sequence || 0));
            storage.localOk = true;
        } catch (e) {
            // No localStorage or no room in it: IndexedDB alone keeps the files, if there is one.
            storage.localOk = false;
            storage.localError = e;
        }
        return storage.localOk;
    };
    const restore = function() {
        let stored = 0;
        try { stored = Number(FS.readFile(sequenceFile, {encoding: 'utf8'})) || 0; } catch (e) {}
        Module['juggleStorage'].sequence = stored;  // counting on from it even with no localStorage to read
        try {
            const copied = Number(localStorage.getItem(sequenceKey)) || 0;
            Module['juggleStorage'].sequence = Math.max(stored, copied);
            // Files written before the count was kept are still told apart by their change times.
            const counted = stored > 0 && copied > 0;
            if (counted && copied <= stored) return;  // IndexedDB took the latest write
            for (let i = 0; i < localStorage.length; ++i) {
                const key = localStorage.key(i);
                if (!key || !key.startsWith(prefix)) continue;
                const copy = JSON.parse(localStorage.getItem(key));
                const path = folder + '/' + key.substring(prefix.length);
                let kept = -1;
                try { kept = FS.stat(path).mtime.getTime(); } catch (e) {}
                if (!counted && kept >= copy.t) continue;
                const text = atob(copy.d);
                const bytes = new Uint8Array(text.length);
                for (let j = 0; j < text.length; ++j) bytes[j] = text.charCodeAt(j);
                FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
                FS.writeFile(path, bytes);
                FS.utime(path, copy.t, copy.t);
            }
        } catch (e) {
            console.warn('The copy of your progress in localStorage could not be read: ' + e);
        }
    };
    let mounted = false;
    const mount = function() {
        if (mounted) return;
        mounted = true;
        // No IndexedDB at all (missing, null, or a getter that throws, as some private modes have),
        // where its file system would stop the program at its first sync: the copies in localStorage
        // alone keep the files.
        let idb = null;
        try { idb = indexedDB; } catch (e) {}
        if (!idb) {
            try { FS.mkdirTree(folder); } catch (e) {}
            Module['juggleStorage'].noIndexedDB = true;
            restore();
            // Said kept only once a copy has been written: some private modes give a localStorage that
            // takes nothing.
            if (Module['juggleStorage'].mirror()) {
                say("This browser offers no IndexedDB, so your progress is kept in its smaller local storage alone.");
            } else {
                tell('kept in', Module['juggleStorage'].localError || 'this browser offers neither IndexedDB nor local storage');
            }
            Module['juggleStorage'].ready = true;
            return;
        }
        try {
            FS.mkdirTree(folder);
            FS.mount(IDBFS, {}, folder);
        } catch (e) {
            tell('read from', e);
            Module['juggleStorage'].noIndexedDB = true;  // the copies in localStorage alone can keep it
            restore();
            Module['juggleStorage'].ready = true;
            return;
        }
        FS.syncfs(true, function(err) {
            if (err) tell('read from', err);
            restore();
            Module['juggleStorage'].ready = true;
        });
    };
    // Two pages of the game on one folder (a tab beside the installed app) would each write their own
    // copy of it over the other's. The first holds a lock on it for its life; another waits for it,
    // saying why, and starts once the first has gone.
    const locks = navigator.locks;
    if (!locks || typeof locks.request !== 'function') {
        mount();
        return;
    }
    const name = 'juggle-data:' + folder;
    const hold = function() {
        mount();
        return new Promise(function() {});
    };
    locks.request(name, {ifAvailable: true}, function(lock) {
        if (lock) return hold();
        if (typeof Module['onJuggleWaiting'] === 'function') {
            Module['onJuggleWaiting']('Juggle is already open in another tab or window. It starts here once that one is closed.');
        }
        locks.request(name, hold).catch(mount);
        return null;
    }).catch(mount);  // a page the browser gives no locks (an opaque origin) goes on without one
});

EM_JS(int, juggle_js_storage_ready, (), { return Module['juggleStorage'] && Module['juggleStorage'].ready ? 1 : 0; });

// Why neither IndexedDB nor the localStorage copies keep the folder now, or null while one of them does.
EM_JS(char*, juggle_js_storage_failure, (), {
    const storage = Module['juggleStorage'];
    if (!storage || !storage.ready) return 0;
    const indexedKeeps = !storage.noIndexedDB && storage.idbOk !== false;
    if (indexedKeeps || storage.localOk !== false) return 0;
    const err = storage.idbError || storage.localError;
    const text = "this browser's storage takes nothing" + (err ? ': ' + ((err && (err.message || err.name)) || err) : '');
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

// One write at a time: a change asked for while one is under way is written right after it.
EM_JS(void, juggle_js_sync, (), {
    const storage = Module['juggleStorage'];
    storage.sequence = (storage.sequence || 0) + 1;
    try { FS.writeFile(storage.sequenceFile, String(storage.sequence)); } catch (e) {}
    // Worded as at the start, so that a storage which takes nothing from the first is said once.
    if (!storage.mirror() && storage.noIndexedDB) storage.tell('kept in', storage.localError);
    else if (storage.noIndexedDB) storage.told = undefined;  // a later failure is said again
    if (storage.noIndexedDB) return;
    if (storage.busy) {
        storage.again = true;
        return;
    }
    let write;
    const done = function(err) {
        storage.idbOk = !err;
        storage.idbError = err;
        // While the localStorage copies take the files, nothing is lost by a page closed now.
        if (err && storage.localOk === false) storage.tell('written to', err);
        else storage.told = undefined;  // a later failure is said again
        storage.busy = false;
        if (storage.again) {
            storage.again = false;
            write();
        }
    };
    write = function() {
        storage.busy = true;
        const id = (storage.writes = (storage.writes || 0) + 1);
        const answer = function(err) {
            if (id !== storage.writes || !storage.busy) return;  // a late answer to a write given up on
            clearTimeout(timer);
            done(err);
        };
        // A storage that fails inside the browser may never answer: that must not stop later writes.
        const timer = setTimeout(function() { answer(new Error('the storage did not answer')); }, 10000);
        try {
            FS.syncfs(false, answer);
        } catch (e) {
            answer(e);
        }
    };
    write();
});

// Path, node, size and change time (in milliseconds) of every file: a save writes a new file and
// renames it over the old, a purchase rewrites the wallet's database; either changes this.
EM_JS(char*, juggle_js_signature, (const char* path), {
    const parts = [];
    Module['juggleStorage'].walk(UTF8ToString(path), function(full, st) {
        parts.push(full + ':' + st.ino + ':' + st.size + ':' + st.mtime.getTime());
    });
    const text = parts.join('\n');
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

} // namespace

WebStorage::WebStorage(std::string folder) : folder(std::move(folder)) {
    juggle_js_mount(this->folder.c_str());
}

bool WebStorage::IsReady() const { return juggle_js_storage_ready() != 0; }

std::string WebStorage::Failure() const {
    char* text = juggle_js_storage_failure();
    std::string out = text ? text : "";
    std::free(text);
    return out;
}

std::string WebStorage::GetSignature() const {
    char* text = juggle_js_signature(folder.c_str());
    std::string out = text ? text : "";
    std::free(text);
    return out;
}

void WebStorage::SyncIfChanged() {
    if (!IsReady()) return;
    std::string now = GetSignature();
    // While the browser's storage takes nothing it is tried again now and then with nothing new: a
    // purchase is refused meanwhile and changes no file, so a storage with room again would otherwise
    // wait for the next coin.
    const double time = emscripten_get_now();
    if (now == written && (time - lastSync < kRetryMilliseconds || Failure().empty())) return;
    written = std::move(now);
    lastSync = time;
    juggle_js_sync();
}

} // namespace engine
