#pragma once
// A text drawn in the world, centred (or aligned) on its object's position.

#include <string>

#include "engine/core/Vec3.hpp"

namespace engine {

enum class TextAlign { Left, Center, Right };

struct TextMesh {
    std::string text;
    std::string font = "DejaVu Sans";
    int fontSize = 25;              ///< in points; the world height is fontSize * characterSize
    float characterSize = 0.02f;    ///< world units per point
    Color color;
    bool bold = false;
    /// A dark rim around the letters, so a text reads over any background in any colour.
    bool outline = false;
    TextAlign align = TextAlign::Center;
    /// Where the text is drawn relative to its object, in world units: a counter can keep the place its
    /// object slides to and still sit beside its icon.
    float offsetX = 0;
    float offsetY = 0;
    int order = 0;
};

} // namespace engine
