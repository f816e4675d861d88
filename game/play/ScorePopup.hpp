#pragma once
// A small text that rises, fades and then removes its own object (the "+N" of a multiplied tap).

#include "engine/core/Behaviour.hpp"

namespace engine {
class Registry;
}

namespace game {

class ScorePopup : public engine::Behaviour {
public:
    float riseSpeed = 2.5f;   ///< scene units per second
    float lifetime = 0.7f;    ///< seconds until it has faded and goes

    void OnStart() override;
    void OnUpdate() override;
    static void Describe(engine::Registry& registry);

private:
    float age = 0;
    unsigned char startAlpha = 255;
};

} // namespace game
