#pragma once
// The menu tap sound: a tap on its object plays that object's audio source; Run (for scene events) plays
// the source of the object tagged "MenuTap". Both only with sound on.

#include "engine/core/Behaviour.hpp"

namespace engine {
class Registry;
}

namespace game {

class MenuTap : public engine::Behaviour {
public:
    void OnTouchDown();
    void Run();
    static void Describe(engine::Registry& registry);
};

} // namespace game
