#pragma once
// A picture in memory: 8-bit RGBA, rows top to bottom, no padding between rows.

#include "engine/core/Vec3.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct RgbaImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  ///< width * height * 4 bytes

    bool IsEmpty() const { return width <= 0 || height <= 0; }

    /// The pixel at (x, y); the caller keeps x, y inside the image.
    Color At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                               static_cast<std::size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
};

} // namespace engine
