#pragma once
// The desktop window's size, decided before it opens and remembered when it closes: no SDL here, so
// the rules are tested on their own. The remembered state is a small JSON file in the data folder,
// written beside itself and renamed over the old one, so a crash mid-write leaves the old one whole.

#include <optional>
#include <string>

namespace engine {

struct WindowSize {
    int width = 0, height = 0;
    bool operator==(const WindowSize&) const = default;
};

struct WindowState {
    WindowSize windowed;      ///< the size out of full screen, in screen coordinates
    bool fullscreen = false;
    bool operator==(const WindowState&) const = default;
};

class WindowPlacement {
public:
    static constexpr WindowSize minimum{90, 160};

    /// The largest 9:16 window that fits `usable` (the display less its panels) with a margin of a
    /// twentieth of each side all round; never below `minimum`.
    static WindowSize FitPortrait(WindowSize usable);

    /// The window's first size: `asked` (--window) as given; else a remembered size while it fits
    /// `usable`; else FitPortrait. A usable area of 0 x 0 (unknown) keeps a remembered size, or
    /// falls back to 540 x 960.
    static WindowSize First(WindowSize usable, std::optional<WindowSize> asked, std::optional<WindowSize> remembered);

    /// The state kept in `path`; nothing when the file is missing or not a state this game wrote.
    static std::optional<WindowState> Load(const std::string& path);

    /// Writes the state to `path` through a temporary file; returns why it failed, empty on success.
    static std::string Save(const std::string& path, const WindowState& state);
};

} // namespace engine
