#include "engine/core/World.hpp"

#include <algorithm>

#include "engine/core/Assert.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/HookGuard.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/RigidBody.hpp"

namespace engine {

World::World(Engine& engine) : engine(&engine) {}

World::~World() {
    // Objects hold physics bodies and behaviours; free them before anything they point into.
    for (SceneObject* o : objects)
        for (auto& b : o->behaviours) b->dead = true;
    // The raw-pointer lists are emptied first; clearing slots is what destroys the objects.
    objects.clear();
    behaviours.clear();
    pendingStart.clear();
    slots.clear();
}

SceneObject& World::Create(std::string name) {
    std::uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
    }
    Slot& slot = slots[index];
    slot.object = std::make_unique<SceneObject>(*this, ObjectHandle{index, slot.generation}, nextId++, std::move(name));
    objects.push_back(slot.object.get());
    Changed();
    return *slot.object;
}

// The object owns the behaviour; behaviours and pendingStart hold plain pointers to it, which
// Compact drops once it is dead. No hook runs here.
Behaviour& World::AddBehaviour(SceneObject& object, std::unique_ptr<Behaviour> behaviour, const TypeInfo* type) {
    Behaviour& b = *behaviour;
    b.object = &object;
    b.type = type;
    object.behaviours.push_back(std::move(behaviour));
    behaviours.push_back(&b);
    pendingStart.push_back(&b);
    return b;
}

void World::FinishCreation(SceneObject& object) {
    JUGGLE_ASSERT(!object.created, "FinishCreation called twice: OnCreate would run again");
    object.created = true;
    // By index, because OnCreate may add behaviours; those are then reached by this same loop.
    // OnCreate runs even on an inactive object, whose OnEnable waits for SetActive(true).
    for (std::size_t i = 0; i < object.behaviours.size(); ++i) {
        Behaviour& b = *object.behaviours[i];
        HookGuard::Run(*engine, b, "OnCreate", [&] { b.OnCreate(); });
    }
    if (object.active && !object.removalRequested) EnableBehaviours(object);
}

// A handle resolves only while its generation matches the slot's. An object whose removal was
// requested is still returned until it is freed.
SceneObject* World::Get(ObjectHandle handle) const {
    if (handle.index >= slots.size()) return nullptr;
    const Slot& slot = slots[handle.index];
    if (slot.generation != handle.generation || !slot.object) return nullptr;
    return slot.object.get();
}

SceneObject* World::GetById(std::uint64_t id) const {
    // Binary search works because ids rise in creation order and Compact preserves the order of
    // the survivors.
    auto it = std::lower_bound(objects.begin(), objects.end(), id,
                               [](const SceneObject* o, std::uint64_t v) { return o->GetId() < v; });
    return it != objects.end() && (*it)->GetId() == id ? *it : nullptr;
}

SceneObject* World::Find(std::string_view name) const {
    for (SceneObject* o : objects)
        if (o->active && !o->removalRequested && o->name == name) return o;
    return nullptr;
}

SceneObject* World::FindIncludingInactive(std::string_view name) const {
    for (SceneObject* o : objects)
        if (!o->removalRequested && o->name == name) return o;
    return nullptr;
}

SceneObject* World::FindWithTag(std::string_view tag) const {
    for (SceneObject* o : objects)
        if (o->active && !o->removalRequested && o->tag == tag) return o;
    return nullptr;
}

void World::FindAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const {
    if (lastFoundAt != changes || lastTag != tag) {
        lastFound.clear();
        for (SceneObject* o : objects)
            if (o->active && !o->removalRequested && o->tag == tag) lastFound.push_back(o);
        lastTag.assign(tag);
        lastFoundAt = changes;
    }
    out.assign(lastFound.begin(), lastFound.end());
}

std::vector<SceneObject*> World::BorrowList() {
    if (spareLists.empty()) return {};
    // Moving the list out and clearing it keeps its capacity, so refilling it need not allocate
    // until it outgrows that.
    std::vector<SceneObject*> list = std::move(spareLists.back());
    spareLists.pop_back();
    list.clear();
    return list;
}

void World::ReturnList(std::vector<SceneObject*> list) {
    list.clear();
    spareLists.push_back(std::move(list));
}

void World::RequestRemoval(SceneObject& object) {
    if (object.removalRequested) return;
    object.removalRequested = true;
    Changed();
    removals.push_back(object.handle);
}

void World::KeepAcrossLoads(SceneObject& object) { object.keptAcrossLoads = true; }

void World::EnableBehaviours(SceneObject& object) {
    JUGGLE_ASSERT(object.created, "OnEnable before OnCreate: FinishCreation comes first");
    // The body is switched on before the hooks, so OnEnable finds it enabled; DisableBehaviours
    // does the reverse and switches it off last.
    if (object.body) object.body->SetEnabled(true);
    for (std::size_t i = 0; i < object.behaviours.size(); ++i) {
        Behaviour& b = *object.behaviours[i];
        if (b.enabledState || b.dead) continue;
        // Set before the hook runs, so a nested call that reaches this behaviour again does not
        // repeat OnEnable.
        b.enabledState = true;
        HookGuard::Run(*engine, b, "OnEnable", [&] { b.OnEnable(); });
    }
}

void World::DisableBehaviours(SceneObject& object) {
    for (std::size_t i = 0; i < object.behaviours.size(); ++i) {
        Behaviour& b = *object.behaviours[i];
        // Skips behaviours that were never enabled or are already disabled, so retiring an
        // inactive object does not run OnDisable twice.
        if (!b.enabledState) continue;
        b.enabledState = false;
        HookGuard::Run(*engine, b, "OnDisable", [&] { b.OnDisable(); });
    }
    if (object.body) object.body->SetEnabled(false);
}

void World::FlushRemovals() {
    if (removals.empty()) return;
    std::vector<SceneObject*> doomed;
    // A disabled hook may ask for more removals; they are carried out in this same flush.
    for (std::size_t i = 0; i < removals.size(); ++i) {
        // Handles are resolved afresh, so an entry whose object no longer exists is skipped.
        SceneObject* o = Get(removals[i]);
        if (o) Retire(*o, doomed);
    }
    FreeRetired(doomed);
}

void World::RemoveSceneObjects() {
    std::vector<SceneObject*> doomed;
    // By index, not over a copy: an object that a disabled hook makes on the way out goes too.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        SceneObject* o = objects[i];
        if (o->keptAcrossLoads && !o->removalRequested) continue;
        if (Get(o->handle) != o) continue;
        o->removalRequested = true;
        Changed();
        Retire(*o, doomed);
    }
    // A disabled hook may also remove a kept object that the loop has passed: it goes now, with the
    // rest, rather than being dropped from the lists and left alive.
    for (std::size_t i = 0; i < removals.size(); ++i) {
        SceneObject* o = Get(removals[i]);
        if (o && std::find(doomed.begin(), doomed.end(), o) == doomed.end()) Retire(*o, doomed);
    }
    FreeRetired(doomed);
}

void World::Retire(SceneObject& object, std::vector<SceneObject*>& doomed) {
    // The hooks run while the object and its behaviours are intact. Marking them dead afterwards
    // stops EnableBehaviours from enabling them again and lets Compact find them.
    DisableBehaviours(object);
    for (auto& b : object.behaviours) b->dead = true;
    doomed.push_back(&object);
}

void World::FreeRetired(const std::vector<SceneObject*>& doomed) {
    Changed();
    removals.clear();
    Compact();
    for (SceneObject* o : doomed) Free(*o);
}

void World::Shutdown() {
    const std::vector<SceneObject*> snapshot = objects;
    for (SceneObject* o : snapshot)
        if (Get(o->handle) == o && o->active) DisableBehaviours(*o);
    Changed();
    for (SceneObject* o : objects) {
        o->removalRequested = true;
        for (auto& b : o->behaviours) b->dead = true;
    }
    removals.clear();
    std::vector<SceneObject*> doomed = objects;
    Compact();
    for (SceneObject* o : doomed) Free(*o);
}

void World::Compact() {
    auto deadBehaviour = [](const Behaviour* b) { return b->dead; };
    behaviours.erase(std::remove_if(behaviours.begin(), behaviours.end(), deadBehaviour), behaviours.end());
    pendingStart.erase(std::remove_if(pendingStart.begin(), pendingStart.end(), deadBehaviour), pendingStart.end());
    objects.erase(std::remove_if(objects.begin(), objects.end(),
                                 [](const SceneObject* o) { return o->removalRequested; }),
                  objects.end());
}

void World::Free(SceneObject& object) {
    // Copied because the reset below destroys the object this reference names. The particle count
    // must likewise be adjusted while the component still exists.
    const ObjectHandle h = object.handle;
    Slot& slot = slots[h.index];
    if (object.GetParticles()) --withParticles;
    slot.object.reset();
    // Makes old handles stale: if the slot was at generation 5, a handle holding 5 no longer
    // matches 6, even after the slot is reused.
    ++slot.generation;
    freeSlots.push_back(h.index);
}

} // namespace engine
