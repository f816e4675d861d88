/*
 * A press travels from the registered touch message to a delayed routine, which notes in
 * GameControl which scene is being left and then asks for the next one. Nothing here remembers an
 * earlier press, so the waits run independently.
 */
#include "game/screens/MainMenuFromStore.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/Registry.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/state/GameControl.hpp"

namespace game {

void MainMenuFromStore::OnStart() { log().Write("Star called from store main menu"); }

void MainMenuFromStore::OnTouchDown() {
    log().Write("TouchDown Called");
    ButtonSleeper();
}

void MainMenuFromStore::ButtonSleeper() {
    StartRoutine(TransitionSleepTime, [this] {
        // The active scene's name is read before the load is requested; after it, the name might
        // no longer be the store's.
        GameControl::previousSceneName = engine().GetScenes().GetActiveSceneName();
        engine().GetScenes().LoadScene("Start Menu");
    });
}

void MainMenuFromStore::Describe(engine::Registry& r) {
    r.Add<MainMenuFromStore>("MainMenuFromStore")
        .ReadOnly("TransitionSleepTime", &MainMenuFromStore::TransitionSleepTime)
        .Message("OnTouchDown", &MainMenuFromStore::OnTouchDown);
}

} // namespace game
