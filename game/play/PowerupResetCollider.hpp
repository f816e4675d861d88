#pragma once
// The trigger below the field: whatever falls into it re-arms the power-up scheduler.

#include "engine/core/Behaviour.hpp"

namespace engine {
class Registry;
}

namespace game {

class PowerupResetCollider : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::SceneObject& other) override;
    static void Describe(engine::Registry& registry);
};

} // namespace game
