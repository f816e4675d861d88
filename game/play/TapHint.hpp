#pragma once
// The first game's hint ("Tap the balls!" in the play field): shown until the first ball tap of the run's
// first game, then gone for the rest of the run. Lives on the hint's own text object.

#include "engine/core/Behaviour.hpp"

namespace engine {
class Registry;
}

namespace game {

class TapHint : public engine::Behaviour {
public:
    /// A ball has been tapped in this run; from then on the hint stays hidden.
    static bool tapped;

    void OnStart() override;
    void OnUpdate() override;

    static void Describe(engine::Registry& registry);
};

} // namespace game
