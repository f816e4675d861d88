#pragma once
// References from behaviours (and class-level fields) to objects, their components and behaviours.
// They hold a handle, so a removed object reads as empty instead of dangling.

#include <string>

#include "engine/core/Assert.hpp"
#include "engine/core/ObjectHandle.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"

namespace engine {

class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(SceneObject* object) { Set(object); }  // NOLINT: a pointer is the natural way in

    void Set(SceneObject* object) {
        world = object ? &object->GetWorld() : nullptr;
        handle = object ? object->GetHandle() : ObjectHandle{};
    }
    void Reset() { Set(nullptr); }
    /// The object, or null when empty or removed.
    SceneObject* Get() const { return world ? world->Get(handle) : nullptr; }
    /// The object; it must be there (Debug builds check: empty, or used after its object is gone).
    SceneObject* operator->() const {
        SceneObject* o = Get();
        JUGGLE_ASSERT(o, "ObjectRef used while empty or after its object was removed; test it or use Get()");
        return o;
    }
    explicit operator bool() const { return Get() != nullptr; }
    ObjectHandle GetHandle() const { return handle; }
    friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.Get() == b.Get(); }

private:
    World* world = nullptr;
    ObjectHandle handle;
};

/// A component of another object (an audio source, a text, a rigid body, a sprite renderer).
template <class C> class ComponentRef {
public:
    ComponentRef() = default;
    ComponentRef(SceneObject* object) : ref(object) {}  // NOLINT
    void Set(SceneObject* object) { ref.Set(object); }
    C* Get() const;
    /// The component; it must be there (Debug builds check).
    C* operator->() const {
        C* c = Get();
        JUGGLE_ASSERT(c, "ComponentRef used while empty or after its object was removed; test it or use Get()");
        return c;
    }
    explicit operator bool() const { return Get() != nullptr; }
    SceneObject* GetObject() const { return ref.Get(); }

private:
    ObjectRef ref;
};

/// The first behaviour of type B on an object.
template <class B> class BehaviourRef {
public:
    BehaviourRef() = default;
    BehaviourRef(B* behaviour) { Set(behaviour); }  // NOLINT
    void Set(B* behaviour) { ref.Set(behaviour ? &behaviour->gameObject() : nullptr); }
    void Reset() { ref.Reset(); }
    B* Get() const {
        SceneObject* o = ref.Get();
        return o ? o->GetBehaviour<B>() : nullptr;
    }
    /// The behaviour; it must be there (Debug builds check).
    B* operator->() const {
        B* b = Get();
        JUGGLE_ASSERT(b, "BehaviourRef used while empty or after its object was removed; test it or use Get()");
        return b;
    }
    explicit operator bool() const { return Get() != nullptr; }
    SceneObject* GetObject() const { return ref.Get(); }

private:
    ObjectRef ref;
};

/// A template object of the scene file ("templates"), copied by SceneManager::Instantiate.
struct PrefabRef {
    std::string name;
    bool IsNone() const { return name.empty(); }
};

} // namespace engine

#include "engine/core/ComponentAccess.hpp"
