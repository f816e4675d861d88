#pragma once
// Internal to the renderer: a font family's file as fontconfig finds it, so the fonts of the system,
// of the user (~/.local/share/fonts) and of a Flatpak runtime all count. Not in the browser build,
// which has no fontconfig: there the result is always empty.

#include <filesystem>
#include <string_view>

namespace engine {

class FontconfigLookup {
public:
    /// The file of `family` in its bold or regular face; empty when fontconfig has no face of that
    /// family (it would offer another family instead) or, for bold, no face of bold weight. Each
    /// answer is kept for the process (the configuration is read once), so a worker may ask ahead for
    /// the fonts a frame will draw with. Any thread may call it.
    static std::filesystem::path Find(std::string_view family, bool bold);
    /// Reads fontconfig's configuration and cache now, once per process, which Find otherwise does at
    /// its first call. Any thread may call it; a Find meanwhile waits for it.
    static void Prepare();
};

} // namespace engine
