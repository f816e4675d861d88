#pragma once
// A decorative ball of the store screen; unlike the start menu's it never meets its end in a trigger.

#include "game/screens/MenuBall.hpp"

namespace game {

class StoreScreenBall : public MenuBall {
public:
    static void Describe(engine::Registry& registry);
};

} // namespace game
