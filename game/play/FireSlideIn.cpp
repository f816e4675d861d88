/*
 * Moves an object in a straight line, one frame's step at a time, through a helper that
 * FireSlideOut also uses.
 */
#include "game/play/FireSlideIn.hpp"

#include <cmath>

#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/Registry.hpp"

namespace game {

void SlideTowards(engine::SceneObject& object, engine::Vec3 target, float maxStep) {
    const engine::Vec3 from = object.GetPosition();
    const engine::Vec3 gap = target - from;
    const float sqr = gap.SqrMagnitude();
    // Positions this close count as equal, so a finished slide does nothing at all.
    if (sqr < 9.99999944e-11f) return;
    const float distance = std::sqrt(sqr);
    // Landing exactly on the target prevents overshooting and swinging back and forth around it.
    if (distance <= maxStep || distance == 0.0f) {
        object.SetPosition(target);
        return;
    }
    // Scales the gap to the step's length: with a gap of 10 and a step of 0.5, the object moves a
    // twentieth of the way.
    object.SetPosition(from + gap * (maxStep / distance));
}

// Multiplying by the frame time keeps the speed independent of frame rate: a 0.02 s frame moves
// 0.15 units at the default speed.
void FireSlideIn::OnUpdate() { SlideTowards(gameObject(), endPosition, movementSpeed * time().deltaTime); }

void FireSlideIn::Describe(engine::Registry& r) {
    r.Add<FireSlideIn>("FireSlideIn")
        .ReadOnly("endPosition", &FireSlideIn::endPosition)
        .Field("movementSpeed", &FireSlideIn::movementSpeed);
}

} // namespace game
