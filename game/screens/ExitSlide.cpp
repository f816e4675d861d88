/*
 * Plays a slide-out after a button press and then changes scene. The press starts a delayed
 * routine and raises the latch; while the latch is up, OnUpdate moves the group, and when the
 * delay ends the routine loads the target scene.
 */
#include "game/screens/ExitSlide.hpp"

#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/SpriteRenderer.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/screens/MenuActions.hpp"
#include "game/state/GameControl.hpp"

namespace game {

void ExitSlide::OnStart() {
    // With lookUpOnPress set, the latch is not cleared here and the group is looked up at the
    // press instead.
    if (setup.lookUpOnPress) return;
    *setup.latch = false;
    group.LookUp(world());
}

void ExitSlide::OnTouchDown() {
    BeforeRoutine();
    ButtonSleeper();
    if (setup.lookUpOnPress) group.LookUp(world());
    if (setup.clearsMenuBalls)
        for (const char* ball : {"BlueBall", "PurpleBall", "YellowBall"}) ClearSprite(Find(ball));
    *setup.latch = true;
}

void ExitSlide::OnUpdate() {
    if (!*setup.latch) return;
    if (!setup.blankedContainer.empty()) ClearSprite(Find(setup.blankedContainer));
    group.Step(*setup.speed, time().deltaTime);
}

void ExitSlide::ButtonSleeper() {
    // The wait starts now, at the press, and runs on the real-time clock.
    StartRoutine(*setup.delay, [this] {
        // Recorded while this scene is still the active one, before the load is requested.
        GameControl::previousSceneName = engine().GetScenes().GetActiveSceneName();
        BeforeLoad();
        engine().GetScenes().LoadScene(setup.targetScene);
    });
}

} // namespace game
