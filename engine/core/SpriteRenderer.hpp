#pragma once
// The picture an object shows. The sprite is an image name from assets/sprites (or a generated image);
// an empty name shows nothing.

#include <string>

#include "engine/core/Vec3.hpp"

namespace engine {

using Sprite = std::string;

struct SpriteRenderer {
    Sprite sprite;              ///< empty: no picture
    float width = 1, height = 1;///< world size before the object's scale
    Color color;
    bool flipX = false, flipY = false;
    /// Drawing order among objects at the same z: higher draws later (nearer).
    int order = 0;
};

} // namespace engine
