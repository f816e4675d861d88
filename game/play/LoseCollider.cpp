#include "game/play/LoseCollider.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/Registry.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/play/BallBehavior3D.hpp"
#include "game/play/PowerupHandler.hpp"
#include "game/state/GameControl.hpp"

namespace game {

void LoseCollider::OnTriggerEnter(engine::SceneObject&) {
    // The switches a power-up may have left off are re-armed for the next game.
    PowerupHandler::PowerupWillSpawn = true;
    BallBehavior3D::spawnBalls = true;
    log().Write("Lose Collider triggered");
    // A finished game is kept at once, not only when the application ends.
    if (GameControl* control = GameControl::control.Get()) control->SaveWhenGameEnds();
    GameControl::previousSceneName = engine().GetScenes().GetActiveSceneName();
    engine().GetScenes().LoadScene("Game Over");
}

void LoseCollider::Describe(engine::Registry& r) { r.Add<LoseCollider>("LoseCollider"); }

} // namespace game
