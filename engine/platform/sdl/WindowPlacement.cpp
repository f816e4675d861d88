/*
 * Chooses the desktop window's first size and keeps its last state on disk. Sizes from First and
 * Load have each side between the minimum and 16384, whatever was asked for or stored. Save
 * replaces the file Load reads and returns its failures as text.
 */
#include "engine/platform/sdl/WindowPlacement.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

constexpr WindowSize kUnknownDisplayWindow{540, 960};
constexpr int kLargestSide = 16384;

bool Fits(WindowSize size, WindowSize usable) { return size.width <= usable.width && size.height <= usable.height; }

WindowSize AtLeastMinimum(WindowSize s) {
    return {std::clamp(s.width, WindowPlacement::minimum.width, kLargestSide),
            std::clamp(s.height, WindowPlacement::minimum.height, kLargestSide)};
}

} // namespace

// For a usable 1920 x 1080 the margins leave 1728 x 972; the height limits, so h is 972 and w is
// 546, rounded down from 546.75. The long long arithmetic keeps the multiplication by 16 from
// overflowing.
WindowSize WindowPlacement::FitPortrait(WindowSize usable) {
    if (usable.width <= 0 || usable.height <= 0) return kUnknownDisplayWindow;
    const long long roomW = usable.width - 2LL * (usable.width / 20);
    const long long roomH = usable.height - 2LL * (usable.height / 20);
    // The largest whole height h with h * 9 / 16 <= roomW and h <= roomH.
    const long long h = std::min(roomH, roomW * 16 / 9);
    const long long w = h * 9 / 16;
    return AtLeastMinimum({static_cast<int>(w), static_cast<int>(h)});
}

WindowSize WindowPlacement::First(WindowSize usable, std::optional<WindowSize> asked,
                                  std::optional<WindowSize> remembered) {
    // An asked size is not compared with the display, so it may be larger.
    if (asked) return AtLeastMinimum(*asked);
    const bool known = usable.width > 0 && usable.height > 0;
    if (remembered) {
        // Raised to the minimum before the fit test, so the size tested is the size returned.
        const WindowSize r = AtLeastMinimum(*remembered);
        if (!known || Fits(r, usable)) return r;
    }
    return FitPortrait(usable);
}

std::optional<WindowState> WindowPlacement::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // With exceptions off, bad JSON gives a discarded value, which is not an object.
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    const auto side = [&](const char* key) -> std::optional<int> {
        const auto it = j.find(key);
        if (it == j.end() || !it->is_number_integer()) return std::nullopt;
        const long long v = it->get<long long>();
        // Checked before narrowing to int, so 5000000000 is refused rather than wrapped.
        if (v < 1 || v > kLargestSide) return std::nullopt;
        return static_cast<int>(v);
    };
    const std::optional<int> w = side("width"), h = side("height");
    if (!w || !h) return std::nullopt;
    WindowState state;
    // A stored width of 50 is accepted and raised to 90, while 0 was refused above.
    state.windowed = AtLeastMinimum({*w, *h});
    state.fullscreen = j.value("fullscreen", false);
    return state;
}

std::string WindowPlacement::Save(const std::string& path, const WindowState& state) {
    const nlohmann::json j = {{"width", state.windowed.width},
                              {"height", state.windowed.height},
                              {"fullscreen", state.fullscreen}};
    // The process id keeps two running games from writing the same temporary file.
    const std::string temporary = path + "." + std::to_string(::getpid()) + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << j.dump(2) << '\n';
        // Flushed so that a full disk shows up in the check below, before the old file is
        // replaced.
        out.flush();
        if (!out) {
            const std::string why = std::strerror(errno);
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return "cannot write " + temporary + ": " + why;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return "cannot replace " + path + ": " + error.message();
    }
    return {};
}

} // namespace engine
