#include "engine/render/FontconfigLookup.hpp"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__

std::filesystem::path FontconfigLookup::Find(std::string_view, bool) { return {}; }
void FontconfigLookup::Prepare() {}

#else

namespace {

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// A font can list several family names, such as translated ones, so each is tried.
bool HasFamily(FcPattern* font, std::string_view family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (SameName(reinterpret_cast<const char*>(name), family)) return true;
    return false;
}

// Fontconfig's configuration, loaded once; freed at exit, so its memory is not taken for a leak.
bool Started() {
    static const bool started = [] {
        // A failure is remembered too: later calls return false without another attempt.
        if (!FcInit()) return false;
        std::atexit([] { FcFini(); });
        return true;
    }();
    return started;
}

} // namespace

void FontconfigLookup::Prepare() { Started(); }

namespace {

std::filesystem::path Match(std::string_view family, bool bold) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return {};
    const std::string name(family);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* font = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!font) return {};

    std::filesystem::path file;
    int weight = 0;
    FcChar8* path = nullptr;
    const bool weightKnown = FcPatternGetInteger(font, FC_WEIGHT, 0, &weight) == FcResultMatch;
    const bool boldEnough = !bold || (weightKnown && weight >= FC_WEIGHT_DEMIBOLD);
    if (HasFamily(font, family) && boldEnough && FcPatternGetString(font, FC_FILE, 0, &path) == FcResultMatch)
        file = reinterpret_cast<const char*>(path);
    FcPatternDestroy(font);
    return file;
}

} // namespace

std::filesystem::path FontconfigLookup::Find(std::string_view family, bool bold) {
    if (!Started()) return {};
    static std::mutex mutex;
    static std::map<std::pair<std::string, bool>, std::filesystem::path> found;
    std::pair<std::string, bool> key{std::string(family), bold};
    {
        std::lock_guard lock(mutex);
        if (auto it = found.find(key); it != found.end()) return it->second;
    }
    std::filesystem::path file = Match(family, bold);  // two threads asking at once both match: the same answer
    std::lock_guard lock(mutex);
    return found.emplace(std::move(key), std::move(file)).first->second;
}

#endif

} // namespace engine
