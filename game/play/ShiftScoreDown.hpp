#pragma once
// Kept for the scenes that carry it; it does nothing.

#include "engine/core/Behaviour.hpp"

namespace engine {
class Registry;
}

namespace game {

class ShiftScoreDown : public engine::Behaviour {
public:
    void OnStart() override {}
    void OnUpdate() override {}
    static void Describe(engine::Registry& registry);
};

} // namespace game
