#pragma once
// QR codes as pictures, for the invite screen's share link. Register the result with
// Renderer::RegisterImage(name, image, ImageFilter::Sharp) so the modules stay crisp when scaled.

#include "engine/render/RgbaImage.hpp"

#include <cstddef>
#include <string_view>

namespace engine {

/// The most bytes one code holds: version 40 at level M in 8-bit mode.
constexpr std::size_t kQrMaxBytes = 2331;

/// Encodes `text` (8-bit, error correction level M) as black modules on white, each module
/// `modulePixels` square, inside a white quiet zone `quietModules` wide on every side.
/// Throws std::invalid_argument for empty text, text holding a NUL byte, text too long for any QR
/// version, or a module size outside 1..64 or quiet zone outside 0..16.
RgbaImage MakeQrImage(std::string_view text, int modulePixels = 8, int quietModules = 4);

} // namespace engine
