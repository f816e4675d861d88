#pragma once
// Slides its own object to a fixed end position at a fixed speed, from its first frame on.

#include "engine/core/Behaviour.hpp"
#include "engine/core/Vec3.hpp"

namespace engine {
class Registry;
}

namespace game {

class FireSlideIn : public engine::Behaviour {
public:
    engine::Vec3 endPosition{9, 1, 0};
    float movementSpeed = 7.5f;   ///< scene units per second

    void OnUpdate() override;
    static void Describe(engine::Registry& registry);
};

/// Moves `object` towards `target` by at most `maxStep`, landing on it when closer; nothing once there.
void SlideTowards(engine::SceneObject& object, engine::Vec3 target, float maxStep);

} // namespace game
