#pragma once
// The store's main-menu button: no slide at all, and the scene change waits fifty seconds of real time
// after the press (fifty, not half a second: the store has always kept the player that long). Every press
// logs and starts another wait; the first wait to end loads "Start Menu" and the others end with the scene.

#include "engine/core/Behaviour.hpp"

namespace engine {
class Registry;
}

namespace game {

class MainMenuFromStore : public engine::Behaviour {
public:
    float TransitionSleepTime = 50;

    void OnStart() override;
    void OnTouchDown();

    static void Describe(engine::Registry& registry);

private:
    void ButtonSleeper();
};

} // namespace game
