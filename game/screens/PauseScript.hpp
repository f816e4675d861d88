#pragma once
// The game-over screen's button lock: when it starts it switches off the main-menu, play-again,
// rewarded-ad and rate buttons (found by their tags), and one second of real time later it switches them
// on again, in that order. Until then only the challenge button can be pressed.
//
// The first frame's order: the scene file puts the intro's movement holder ("GameOverSceneStartingMovement")
// before the object that carries this behaviour. First-frame hooks run in creation order, which is file
// order, so the intro has looked its objects up by name (a lookup that sees active objects only) before
// this behaviour switches four of them off. tests/game/screens/GameOverSceneTest.cpp pins that order.

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Registry;
}

namespace game {

class PauseScript : public engine::Behaviour {
public:
    engine::ObjectRef HomeButton;
    engine::ObjectRef PlayAgainButton;
    engine::ObjectRef RewardedAdButton;
    engine::ObjectRef RateButton;

    static constexpr float kLockSeconds = 1;

    void OnStart() override;

    static void Describe(engine::Registry& registry);

private:
    void ButtonSleeper();
};

} // namespace game
