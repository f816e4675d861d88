#pragma once
// The lose trigger along the bottom of the play field: the first body to enter it ends the game.

#include "engine/core/Behaviour.hpp"

namespace engine {
class Registry;
}

namespace game {

class LoseCollider : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::SceneObject& other) override;
    static void Describe(engine::Registry& registry);
};

} // namespace game
