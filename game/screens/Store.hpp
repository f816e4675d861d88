#pragma once
// The start menu's store button: slides the menu apart the other way and loads "Store" 0.35 s after
// the press; it neither counts a game nor plays a sound.

#include "game/screens/StartMenuExit.hpp"

namespace game {

class Store : public StartMenuExit {
public:
    bool StoreButtonPressed = false;

    Store();

    static void Describe(engine::Registry& registry);
};

} // namespace game
