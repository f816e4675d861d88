#pragma once
// Every live scene object, in creation order, and every behaviour, in creation order.
// Objects are made and hooked here; removals are queued and carried out once, at the end of the frame.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ObjectHandle.hpp"
#include "engine/core/SceneObject.hpp"

namespace engine {

class Behaviour;
class Engine;
class TypeInfo;

class World {
public:
    explicit World(Engine& engine);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Engine& GetEngine() const { return *engine; }

    /// A new object with no hooks run yet; give it components and behaviours, then FinishCreation.
    SceneObject& Create(std::string name);
    /// Attaches a behaviour (not yet hooked). `type` is its registry entry (may be null in tests).
    Behaviour& AddBehaviour(SceneObject& object, std::unique_ptr<Behaviour> behaviour, const TypeInfo* type);
    /// Runs the created hook of each behaviour, then (active and not being removed) the enabled hook.
    void FinishCreation(SceneObject& object);

    /// The object, or null for an empty handle or a removed object.
    SceneObject* Get(ObjectHandle handle) const;
    SceneObject* GetById(std::uint64_t id) const;

    // Lookups see active objects only, in creation order.
    SceneObject* Find(std::string_view name) const;
    SceneObject* FindWithTag(std::string_view tag) const;
    void FindAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const;
    template <class T> T* FindObjectOfType() const {
        for (SceneObject* o : objects) {
            if (!o->IsActive() || o->IsRemovalRequested()) continue;
            if (T* t = o->GetBehaviour<T>()) return t;
        }
        return nullptr;
    }
    /// Any object by name, active or not: what a scene file's references resolve against.
    SceneObject* FindIncludingInactive(std::string_view name) const;

    /// Queues the object for removal at the end of the frame; asking twice is harmless.
    void RequestRemoval(SceneObject& object);
    /// The object stays when the next scene is loaded.
    void KeepAcrossLoads(SceneObject& object);

    /// A scene change: every object not kept across loads is disabled and removed now.
    void RemoveSceneObjects();
    /// Application end: every active object is switched off (its disabled hooks run), then all go.
    void Shutdown();

    /// Live objects in creation order (including those queued for removal this frame).
    const std::vector<SceneObject*>& GetObjects() const { return objects; }
    /// Live behaviours in creation order; entries of removed objects are dropped at the end of the frame.
    const std::vector<Behaviour*>& GetBehaviours() const { return behaviours; }

private:
    // The frame loop's side of the world; game code never calls these. Engine runs the frame, SceneObject
    // switches objects on and off, Behaviour and TagList lend the lookup lists.
    friend class Engine;
    friend class SceneObject;
    friend class Behaviour;
    friend class TagList;

    /// End of frame: disabled hooks, then the objects go.
    void FlushRemovals();

    /// An empty list that has room from earlier lookups (TagList lends it and gives it back).
    std::vector<SceneObject*> BorrowList();
    void ReturnList(std::vector<SceneObject*> list);

    /// Behaviours whose first frame has not come yet, in creation order.
    std::vector<Behaviour*>& PendingStart() { return pendingStart; }

    // Called by SceneObject::SetActive.
    void EnableBehaviours(SceneObject& object);
    void DisableBehaviours(SceneObject& object);
    /// Something a lookup sees has changed: an object made, switched on or off, retagged or going.
    void Changed() { ++changes; }

    struct Slot {
        std::unique_ptr<SceneObject> object;
        std::uint32_t generation = 1;
    };

    void Free(SceneObject& object);
    void Compact();
    /// Removal, first half: the object is switched off (its disabled hooks run), its behaviours are
    /// marked dead, and it joins `doomed`.
    void Retire(SceneObject& object, std::vector<SceneObject*>& doomed);
    /// Removal, second half: the queue is emptied, the lists are compacted, then `doomed` is freed.
    void FreeRetired(const std::vector<SceneObject*>& doomed);

    Engine* engine;
    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeSlots;
    std::vector<SceneObject*> objects;
    std::vector<Behaviour*> behaviours;
    std::vector<Behaviour*> pendingStart;
    std::vector<ObjectHandle> removals;
    std::vector<std::vector<SceneObject*>> spareLists;   ///< lent out by BorrowList, kept for their room
    std::uint64_t nextId = 1;
    std::uint64_t changes = 0;
    // The last FindAllWithTag's objects, good while nothing has changed (a game counts its balls at
    // every tap, and the rest of its scene is scanned again for nothing).
    mutable std::string lastTag;
    mutable std::vector<SceneObject*> lastFound;
    mutable std::uint64_t lastFoundAt = ~std::uint64_t{0};
    std::size_t withParticles = 0;  ///< objects that have a particle system: the frame skips the scan at none
    bool needsCompact = false;
};

} // namespace engine
