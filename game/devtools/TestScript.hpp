#pragma once
// A developer button: a tap writes the four recorded power-up levels to the log, in one two-line entry.

#include <string>

#include "engine/core/Behaviour.hpp"

namespace engine {
class Registry;
}

namespace game {

class TestScript : public engine::Behaviour {
public:
    void OnTouchDown();
    /// The entry for the levels as GameControl holds them now.
    static std::string LevelLine();
    static void Describe(engine::Registry& registry);
};

} // namespace game
