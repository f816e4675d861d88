#pragma once
// Tap feedback, for looks only: the tapped object's picture squashes briefly and springs back.

#include "engine/core/Behaviour.hpp"

namespace engine {
class Registry;
}

namespace game {

class TapSquash : public engine::Behaviour {
public:
    float duration = 0.14f;   ///< seconds of one squash
    float amount = 0.22f;     ///< widest stretch, as a share of the picture's size

    void OnStart() override;
    void OnUpdate() override;
    void OnTouchDown();
    static void Describe(engine::Registry& registry);

private:
    float baseWidth = 0, baseHeight = 0;
    float left = 0;   ///< seconds of the running squash still to go
};

} // namespace game
