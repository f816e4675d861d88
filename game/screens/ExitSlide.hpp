#pragma once
// The exit slide of a navigation button: a press starts the delayed scene change (ButtonSleeper), looks
// up the group if this button does so on the press, and raises the press latch; from then on the group
// slides every frame. When the real-time delay has passed, the current scene's name goes into
// GameControl.previousSceneName and the target scene is loaded, wherever the objects are by then.
// A second press repeats everything and starts a second routine; the first one to end decides.
//
// Each button class declares its own fields (references, end positions, latch, delay, speed) and hands
// them to this class's constructor, so no exit can be made without them; this class only runs the
// shared steps.

#include <string_view>

#include "engine/core/Behaviour.hpp"
#include "game/screens/SlideGroup.hpp"

namespace game {

class ExitSlide : public engine::Behaviour {
public:
    /// The press ("OnTouchDown"); the hit point is ignored and nothing guards a repeat.
    void OnTouchDown();

    void OnStart() override;
    void OnUpdate() override;

protected:
    struct Setup {
        bool* latch;
        const float* delay;              ///< seconds of real time from the press to the load
        const float* speed;
        std::string_view targetScene;
        bool lookUpOnPress = true;       ///< false: the group is looked up when the behaviour starts
        bool clearsMenuBalls = false;    ///< the start menu's decorative balls stop being drawn
        std::string_view blankedContainer;  ///< blanked every frame while pressed; empty: none
    };
    explicit ExitSlide(const Setup& value) : setup(value) {}

    /// Press actions that come before the routine starts (counting a game, the score, the chime).
    virtual void BeforeRoutine() {}
    /// Run after previousSceneName is written and before the load.
    virtual void BeforeLoad() {}

    /// Starts the delayed scene change.
    void ButtonSleeper();

    SlideGroup group;

private:
    Setup setup;
};

} // namespace game
