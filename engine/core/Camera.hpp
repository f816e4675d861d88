#pragma once
// An orthographic camera on its object: the view is centred on the object's x, y and shows
// 2 * size world units of height, at a fixed 9:16 aspect (letterboxed by the window).

#include "engine/core/Vec3.hpp"

namespace engine {

struct Camera {
    static constexpr float kAspect = 9.0f / 16.0f;   ///< width / height
    float size = 5;                 ///< half the visible height in world units
    Color background{12, 16, 40, 255};
};

} // namespace engine
