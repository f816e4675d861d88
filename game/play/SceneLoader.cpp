#include "game/play/SceneLoader.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/Registry.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/play/GameSession.hpp"

namespace game {

void SceneLoader::LoadNextScene() {
    engine::SceneManager& scenes = engine().GetScenes();
    scenes.LoadScene(scenes.GetActiveBuildIndex() + 1);
}

void SceneLoader::LoadStartScene() {
    const bool hadSession = world().FindObjectOfType<GameSession>() != nullptr;
    engine().GetScenes().LoadScene(0);
    // The load happens at the end of the frame, so the session found now is still this scene's.
    if (hadSession)
        if (GameSession* session = world().FindObjectOfType<GameSession>()) session->ResetGame();
}

void SceneLoader::Describe(engine::Registry& r) {
    r.Add<SceneLoader>("SceneLoader")
        .Message("LoadNextScene", &SceneLoader::LoadNextScene)
        .Message("LoadStartScene", &SceneLoader::LoadStartScene);
}

} // namespace game
