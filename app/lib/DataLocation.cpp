/*
 * Works out which folders the scenes and assets are read from. ThisProgramSearch gathers the
 * inputs from the system, the build and the environment; FindData tries the candidates in order
 * until one holds the build list, and an override then replaces just its own half of the result.
 * GameData keeps the answer for the process, so later changes to the environment have no effect on
 * it.
 */
#include "app/lib/DataLocation.hpp"

#include <algorithm>
#include <cstdlib>
#include <system_error>

// Set by the build: the data folder relative to the installed executable's folder, and the trees.
#ifndef JUGGLE_DATA_FROM_BIN
#define JUGGLE_DATA_FROM_BIN "../share/juggle"
#endif
#ifndef JUGGLE_SOURCE_DIR
#define JUGGLE_SOURCE_DIR "."
#endif
#ifndef JUGGLE_BUILD_DIR
// Empty means no build tree: Inside then answers false, and the source tree is tried only when the
// program's own path is unknown.
#define JUGGLE_BUILD_DIR ""
#endif

namespace app {

namespace fs = std::filesystem;

namespace {

bool HoldsScenes(const fs::path& dir) {
    std::error_code ec;
    return fs::is_regular_file(dir / "scenes" / "build.json", ec);
}

// Compares whole path components after resolving links, not text: /a/build holds /a/build/juggle
// but not /a/build2/juggle. A path that cannot be resolved counts as outside.
bool Inside(const fs::path& file, const fs::path& dir) {
    if (dir.empty()) return false;
    std::error_code ec;
    const fs::path a = fs::weakly_canonical(file, ec);
    if (ec) return false;
    const fs::path b = fs::weakly_canonical(dir, ec);
    if (ec) return false;
    auto [end, rest] = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
    return end == b.end() || (std::next(end) == b.end() && end->empty());  // a trailing slash
}

std::optional<std::string> Env(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v) return std::nullopt;
    return std::string(v);
}

} // namespace

DataLocation FindData(const DataSearch& s) {
    DataLocation out;
    std::vector<fs::path> candidates;
    if (!s.executable.empty()) {
        const fs::path bin = s.executable.parent_path();
        for (const std::string& relative : s.installedRelative) candidates.push_back((bin / relative).lexically_normal());
    }
    if (s.executable.empty() || Inside(s.executable, s.buildDir)) candidates.push_back(s.sourceDir);

    fs::path chosen;
    for (const fs::path& c : candidates) {
        // The configured layout may equal one of the usual ones: from /usr/bin, "../share/juggle"
        // listed twice gives /usr/share/juggle twice. It is checked and reported once.
        if (std::find(out.tried.begin(), out.tried.end(), c.string()) != out.tried.end()) continue;
        out.tried.push_back(c.string());
        if (HoldsScenes(c)) {
            chosen = c;
            break;
        }
    }
    // One override alone is not enough, since the other half would still have to come from a
    // candidate.
    out.found = !chosen.empty() || (s.scenesOverride && s.assetsOverride);
    if (chosen.empty() && !candidates.empty()) chosen = candidates.front();
    out.scenes = s.scenesOverride.value_or((chosen / "scenes").string());
    out.assets = s.assetsOverride.value_or((chosen / "assets").string());
    return out;
}

DataSearch ThisProgramSearch() {
    DataSearch s;
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    std::error_code ec;
    s.executable = fs::read_symlink("/proc/self/exe", ec);
    if (ec) s.executable.clear();
#endif
    // The configured layout first; the two usual ones after, so a tree moved between them still plays.
    for (const char* relative : {JUGGLE_DATA_FROM_BIN, "../share/juggle", "../share/games/juggle"})
        s.installedRelative.emplace_back(relative);
    s.buildDir = JUGGLE_BUILD_DIR;
    s.sourceDir = JUGGLE_SOURCE_DIR;
    s.scenesOverride = Env("JUGGLE_SCENES");
    s.assetsOverride = Env("JUGGLE_ASSETS");
    return s;
}

const DataLocation& GameData() {
    static const DataLocation location = FindData(ThisProgramSearch());
    return location;
}

std::string DataNotFoundMessage(const DataLocation& location) {
    std::string places;
    for (const std::string& t : location.tried) places += (places.empty() ? "" : ", ") + t;
    if (places.empty()) places = "nowhere (the program's own path is unknown)";
    return "cannot find the game's data (scenes/build.json) in " + places +
           "; install it with the game, or set JUGGLE_SCENES and JUGGLE_ASSETS";
}

} // namespace app
