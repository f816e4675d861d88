/*
 * Forwards a behaviour's requests to the engine and world reached through its scene object. That
 * pointer starts out null, so none of these calls may be made from a behaviour's constructor.
 */
#include "engine/core/Behaviour.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"

namespace engine {

Engine& Behaviour::engine() const { return object->GetEngine(); }
World& Behaviour::world() const { return object->GetWorld(); }
Log& Behaviour::log() const { return engine().GetLog(); }
Random& Behaviour::random() const { return engine().GetRandom(); }
const Time& Behaviour::time() const { return engine().GetTime(); }
SceneObject* Behaviour::Find(std::string_view name) const { return world().Find(name); }
SceneObject* Behaviour::FindWithTag(std::string_view tag) const { return world().FindWithTag(tag); }

TagList Behaviour::FindAllWithTag(std::string_view tag) const {
    TagList found(world(), world().BorrowList());
    world().FindAllWithTag(tag, found.Fill());
    return found;
}

void Behaviour::Destroy(SceneObject& target) const { world().RequestRemoval(target); }

void Behaviour::StartRoutine(float seconds, std::function<void()> then) {
    // Passes the object's handle, not a pointer: a handle to a removed object resolves to nothing,
    // so the wait may safely outlast the object.
    engine().GetRoutines().Start(object->GetHandle(), seconds, std::move(then));
}

} // namespace engine
