/*
 * Turns a component type into the matching getter call on a scene object, chosen at compile time
 * by overload resolution. The lookup runs anew on each Get(), so no component pointer is cached
 * here.
 */
#pragma once
// How ComponentRef<C> finds C on an object; one overload per component kind.

#include "engine/audio/core/AudioSource.hpp"
#include "engine/core/Camera.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SpriteRenderer.hpp"
#include "engine/core/TextMesh.hpp"
#include "engine/physics/RigidBody.hpp"

namespace engine {

namespace detail {
inline SpriteRenderer* ComponentOf(SceneObject& o, SpriteRenderer*) { return o.GetSprite(); }
inline TextMesh* ComponentOf(SceneObject& o, TextMesh*) { return o.GetText(); }
inline AudioSource* ComponentOf(SceneObject& o, AudioSource*) { return o.GetAudio(); }
inline RigidBody* ComponentOf(SceneObject& o, RigidBody*) { return o.GetBody(); }
inline Camera* ComponentOf(SceneObject& o, Camera*) { return o.GetCamera(); }
} // namespace detail

template <class C> C* ComponentRef<C>::Get() const {
    SceneObject* o = ref.Get();
    // The null pointer only selects the overload by its type and is never read.
    return o ? detail::ComponentOf(*o, static_cast<C*>(nullptr)) : nullptr;
}

} // namespace engine
