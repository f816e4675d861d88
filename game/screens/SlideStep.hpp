#pragma once
// The movement rule every menu slide uses: straight towards a fixed end position at a constant speed,
// landing exactly on it. Computed in 32-bit floats, as the menus always have.

#include "engine/core/Vec3.hpp"

namespace engine {
class SceneObject;
}

namespace game {

/// 1e-5 squared in 32-bit floats (9.99999944e-11, one float below the float nearest to 1e-10): a squared
/// distance below this counts as arrived.
inline constexpr float kArrivedSquaredDistance = 9.99999944e-11f;

/// True when `position` is within the arrival distance of `end`. A NaN distance is never arrived.
bool IsAtEndPosition(engine::Vec3 position, engine::Vec3 end);

/// One frame of the slide: leaves an arrived object untouched (its position is not even rewritten),
/// otherwise moves it `speed * deltaTime` towards `end`, or onto `end` when that is no farther.
void SlideStep(engine::SceneObject& object, engine::Vec3 end, float speed, float deltaTime);

} // namespace game
