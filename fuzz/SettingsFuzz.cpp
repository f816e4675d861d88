// Any bytes in the settings file give either the settings they name or the defaults with one
// clear log line; never a crash, a leak or undefined behaviour, and never half the file.

#include "engine/core/Log.hpp"
#include "game/state/GameSettings.hpp"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
bool Same(const game::GameSettings& a, const game::GameSettings& b) {
    return a.shareLink == b.shareLink && a.applicationId == b.applicationId &&
           a.developerTools == b.developerTools && a.ads.adUnitId == b.ads.adUnitId &&
           a.ads.loadDelay == b.ads.loadDelay && a.ads.videoLength == b.ads.videoLength &&
           a.ads.rewardType == b.ads.rewardType && a.ads.rewardAmount == b.ads.rewardAmount &&
           a.ads.failLoads == b.ads.failLoads && a.ads.failShows == b.ads.failShows;
}

bool InRange(double seconds) { return seconds >= 0 && seconds <= 3600; }

const std::string& Path() {
    // The reader takes a file, so each input is written to one file of this process.
    static const std::string path = [] {
        const char* dir = std::getenv("TMPDIR");
        return std::string(dir && *dir ? dir : "/tmp") + "/juggle_fuzz_settings_" + std::to_string(getpid()) +
               ".json";
    }();
    return path;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(Path().c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);

    engine::Log log;
    const game::GameSettings read = game::GameSettings::Load(Path(), log);
    const game::GameSettings defaults;
    bool failed = false;
    for (const std::string& entry : log.GetEntries()) {
        if (entry.empty()) std::abort();
        if (entry.rfind("Settings " + Path() + " could not be read (", 0) == 0) {
            if (failed) std::abort();  // one reason, once
            failed = true;
        }
    }
    // A broken file gives the defaults exactly; a good one only times the game can wait for.
    if (failed && !Same(read, defaults)) std::abort();
    if (!InRange(read.ads.loadDelay) || !InRange(read.ads.videoLength)) std::abort();
    return 0;
}
