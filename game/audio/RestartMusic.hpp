#pragma once
// On a scene's start: music that is stopped or paused plays again, if sound is on.

#include "engine/core/Behaviour.hpp"

namespace engine {
class Registry;
}

namespace game {

class RestartMusic : public engine::Behaviour {
public:
    void OnStart() override;
    static void Describe(engine::Registry& registry);
};

} // namespace game
