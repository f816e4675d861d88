#include "engine/core/Behaviour.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"

namespace engine {

Engine& Behaviour::engine() const { return object->GetEngine(); }
World& Behaviour::world() const { return object->GetWorld(); }
Log& Behaviour::log() const { return engine().log; }
Random& Behaviour::random() const { return engine().random; }
const Time& Behaviour::time() const { return engine().time; }
SceneObject* Behaviour::Find(std::string_view name) const { return world().Find(name); }
SceneObject* Behaviour::FindWithTag(std::string_view tag) const { return world().FindWithTag(tag); }

std::vector<SceneObject*> Behaviour::FindAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    world().FindAllWithTag(tag, out);
    return out;
}

void Behaviour::Destroy(SceneObject& target) const { world().RequestRemoval(target); }

void Behaviour::StartRoutine(float seconds, std::function<void()> then) {
    engine().routines.Start(object->Handle(), seconds, std::move(then));
}

} // namespace engine
