#pragma once
// A behaviour the game-over screen's rate button has always carried; it has no fields and does nothing.

#include "engine/core/Behaviour.hpp"

namespace engine {
class Registry;
}

namespace game {

class RateApp : public engine::Behaviour {
public:
    static void Describe(engine::Registry& registry);
};

} // namespace game
