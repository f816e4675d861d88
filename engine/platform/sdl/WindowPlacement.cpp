#include "engine/platform/sdl/WindowPlacement.hpp"

#include <algorithm>
#include <cstdint>
#include <span>

#include <nlohmann/json.hpp>

#include "engine/core/NewFile.hpp"
#include "engine/scene/JsonReader.hpp"

namespace engine {

namespace {

constexpr WindowSize kUnknownDisplayWindow{540, 960};
constexpr int kLargestSide = 16384;
constexpr std::size_t kLargestFile = 4096;  // what Save writes is under a hundred bytes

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
    // The file is only a remembered size: anything unreadable or unexpected in it (a pipe in its
    // place, a value of the wrong type) means the first window is sized as if there were none.
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(ReadBoundedFile(path, kLargestFile), nullptr, false);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!j.is_object()) return std::nullopt;
    const auto side = [&](const char* key) -> std::optional<int> {
        const auto it = j.find(key);
        if (it == j.end() || !it->is_number_integer()) return std::nullopt;
        const long long v = it->get<long long>();
        if (v < 1 || v > kLargestSide) return std::nullopt;
        return static_cast<int>(v);
    };
    const std::optional<int> w = side("width"), h = side("height");
    if (!w || !h) return std::nullopt;
    WindowState state;
    state.windowed = AtLeastMinimum({*w, *h});
    const auto fullscreen = j.find("fullscreen");
    if (fullscreen != j.end() && !fullscreen->is_boolean()) return std::nullopt;
    state.fullscreen = fullscreen != j.end() && fullscreen->get<bool>();
    return state;
}

std::string WindowPlacement::Save(const std::string& path, const WindowState& state) {
    const nlohmann::json j = {{"width", state.windowed.width},
                              {"height", state.windowed.height},
                              {"fullscreen", state.fullscreen}};
    const std::string text = j.dump(2) + '\n';
    return ReplaceFile(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

} // namespace engine
