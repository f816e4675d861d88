#pragma once

#include <cstdint>

namespace engine {

/// How a registered picture is scaled when drawn: Smooth filters, Sharp keeps hard pixel edges
/// (QR codes, pixel art).
enum class ImageFilter : std::uint8_t { Smooth, Sharp };

} // namespace engine
