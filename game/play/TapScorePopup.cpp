/*
 * On a tap, reads the current points per ball from the game session and, if they exceed 1,
 * instantiates the popup template at the tap point and writes the amount into its text.
 */
#include "game/play/TapScorePopup.hpp"

#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/TextMesh.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/Registry.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/play/GameSession.hpp"

namespace game {

void TapScorePopup::OnTouchDown(engine::Vec3 point) {
    const engine::SceneObject* kept = session.GetObject();
    // The remembered session is used only while its object exists, is active and is not about to
    // be removed; otherwise the world is searched again.
    if (!kept || !kept->IsActive() || kept->IsRemovalRequested()) session.Set(world().FindObjectOfType<GameSession>());
    const GameSession* current = session.Get();
    if (!current || current->pointsPerBallTapped <= 1 || popupTemplate.IsNone()) return;
    // Keeps the tap's x and y but puts the popup at its own fixed depth.
    point.z = popupZ;
    if (engine::SceneObject* popup = engine().GetScenes().Instantiate(popupTemplate, point, 0))
        if (engine::TextMesh* text = popup->GetText()) text->text = "+" + std::to_string(current->pointsPerBallTapped);
}

void TapScorePopup::Describe(engine::Registry& r) {
    r.Add<TapScorePopup>("TapScorePopup")
        .Field("popupTemplate", &TapScorePopup::popupTemplate)
        .Field("popupZ", &TapScorePopup::popupZ)
        .Message("OnTouchDown", &TapScorePopup::OnTouchDown);
}

} // namespace game
