/*
 * Fills the references of a screen's slide entries and moves their objects, leaving the movement
 * rule itself to SlideStep.
 */
#include "game/screens/SlideGroup.hpp"

#include "engine/core/World.hpp"
#include "game/screens/SlideStep.hpp"

namespace game {

void SlideGroup::LookUp(engine::World& world) const {
    // An unnamed entry is passed over, so the reference set by the scene is not overwritten.
    for (const Entry& e : entries)
        if (!e.objectName.empty()) e.reference->Set(world.Find(e.objectName));
}

void SlideGroup::Step(float speed, float deltaTime) const {
    for (const Entry& e : entries) {
        engine::SceneObject* object = e.reference->Get();
        if (!object) continue;  // missing from the scene: nothing to slide
        // Without the mark an inactive object keeps sliding, unseen.
        if (e.onlyWhileActive && !object->IsActive()) continue;
        SlideStep(*object, *e.endPosition, speed, deltaTime);
    }
}

} // namespace game
