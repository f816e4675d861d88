#pragma once
// A decorative ball of the start menu; it goes away when it enters any trigger.

#include "game/screens/MenuBall.hpp"

namespace game {

class HomeScreenBall : public MenuBall {
public:
    void OnTriggerEnter(engine::SceneObject& other) override;
    static void Describe(engine::Registry& registry);
};

} // namespace game
