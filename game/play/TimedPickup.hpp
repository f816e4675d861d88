#pragma once
// A power-up whose effect lasts a while after its tap (cease split, multiplier). Its countdown has three
// states: running (`timer` counts down while `canCount`), ending (the first frame `timer` is at or below
// 0: it becomes 0, counting stops and `doOnce` is raised, so the effect ends once), and idle.

#include "engine/core/Behaviour.hpp"

namespace game {

class TimedPickup : public engine::Behaviour {
public:
    float mainTimer;
    float timer = 0;
    bool canCount = true;
    bool doOnce = false;

protected:
    explicit TimedPickup(float mainTimerStart) : mainTimer(mainTimerStart) {}

    /// The effect starts (again): the countdown runs from `seconds`.
    void StartCountdown(float seconds) {
        timer = seconds;
        canCount = true;
        doOnce = false;
    }

    /// One frame of the countdown; true in the one frame the effect ends.
    bool CountdownEnds(float deltaTime) {
        if (timer > 0 && canCount) {
            timer -= deltaTime;
        } else if (timer <= 0 && !doOnce) {
            timer = 0;
            canCount = false;
            doOnce = true;
            return true;
        }
        return false;
    }
};

} // namespace game
