#pragma once
// Slides its own object slowly towards a fixed end position; arriving from the invite-friends screen,
// it first takes the picture off the object named "Fire".

#include "engine/core/Behaviour.hpp"
#include "engine/core/Vec3.hpp"

namespace engine {
class Registry;
}

namespace game {

class FireSlideOut : public engine::Behaviour {
public:
    engine::Vec3 endPosition{0, -6, -1};
    float movementSpeed = 0.5f;   ///< scene units per second

    void OnStart() override;
    void OnUpdate() override;
    static void Describe(engine::Registry& registry);
};

} // namespace game
