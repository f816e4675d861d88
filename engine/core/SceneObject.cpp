#include "engine/core/SceneObject.hpp"

#include <cmath>

#include "engine/audio/core/AudioSource.hpp"
#include "engine/core/Assert.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Camera.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/HookGuard.hpp"
#include "engine/core/ParticleSystem.hpp"
#include "engine/core/SpriteRenderer.hpp"
#include "engine/core/TextMesh.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/scene/Registry.hpp"
#include "engine/scene/TypeInfo.hpp"

namespace engine {

SceneObject::SceneObject(World& world, ObjectHandle handle, std::uint64_t id, std::string name)
    : world(&world), handle(handle), id(id), name(std::move(name)) {}

// Behaviours go first: they may still look at the components while they are destroyed.
SceneObject::~SceneObject() {
    behaviours.clear();
    // The collider goes before the body; the explicit resets hold that order even if the members
    // are rearranged.
    collider.reset();
    body.reset();
}

Engine& SceneObject::GetEngine() const { return world->GetEngine(); }

void SceneObject::SetLayer(int value) {
    layer = value;
    if (collider) collider->Refilter();
}

void SceneObject::SetTag(std::string value) {
    tag = std::move(value);
    world->Changed();
}

void SceneObject::SetActive(bool value) {
    if (active == value) return;
    active = value;
    world->Changed();
    if (!created) return;
    if (active) {
        if (!removalRequested) world->EnableBehaviours(*this);
    } else {
        world->DisableBehaviours(*this);
    }
}

void SceneObject::SetPosition(Vec3 value) {
    // Compared before position is overwritten. Only a change of z refilters the collider, so plain
    // x/y moves skip that work.
    const bool depthChanged = value.z != position.z;
    position = value;
    stepStart = value;  // a move is a jump, not a motion to draw in between
    if (body) body->Teleport(value);
    if (depthChanged && collider) collider->Refilter();
}

void SceneObject::SetRotation(float degrees) {
    rotation = degrees;
    stepStartRotation = degrees;
    if (body) body->SetAngle(degrees);
}

// From x = 2 to x = 4 with alpha 0.25 this draws at 2.5. z is not blended, because physics writes
// back only x, y and the angle.
Vec3 SceneObject::DrawnPosition(float alpha) const {
    if (!body || body->GetType() == BodyType::Static) return position;
    return {stepStart.x + (position.x - stepStart.x) * alpha, stepStart.y + (position.y - stepStart.y) * alpha,
            position.z};
}

float SceneObject::DrawnRotation(float alpha) const {
    if (!body || body->GetType() == BodyType::Static) return rotation;
    return stepStartRotation + (rotation - stepStartRotation) * alpha;
}

Vec3 SceneObject::GetUp() const { return TransformDirection({0, 1, 0}); }

// The position is not added and the result is not normalised: with scale.x = 2 and a rotation of
// 90 degrees, (1, 0, 0) becomes about (0, 2, 0).
Vec3 SceneObject::TransformDirection(Vec3 local) const {
    // Scale first, then rotate about z.
    const float x = local.x * scale.x, y = local.y * scale.y;
    const float r = rotation * 3.14159265358979f / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    return {x * c - y * s, x * s + y * c, local.z * scale.z};
}

// Like the other Add methods, returns the existing component with its settings when there is one,
// so repeated calls are harmless.
SpriteRenderer& SceneObject::AddSprite() {
    if (!sprite) sprite = std::make_unique<SpriteRenderer>();
    return *sprite;
}
TextMesh& SceneObject::AddText() {
    if (!text) text = std::make_unique<TextMesh>();
    return *text;
}
Camera& SceneObject::AddCamera() {
    if (!camera) camera = std::make_unique<Camera>();
    return *camera;
}
AudioSource& SceneObject::AddAudio() {
    if (!audio) audio = std::make_unique<AudioSource>(GetEngine().GetMixer());
    return *audio;
}
ParticleSystem& SceneObject::AddParticles() {
    if (!particles) {
        particles = std::make_unique<ParticleSystem>();
        // Counted only on first creation, to match the single decrement in World::Free.
        ++GetWorld().withParticles;
    }
    return *particles;
}
void SceneObject::SetBody(std::unique_ptr<RigidBody> value) { body = std::move(value); }
void SceneObject::SetCollider(std::unique_ptr<Collider> value) { collider = std::move(value); }

void SceneObject::SendMessage(std::string_view message, Vec3 point) {
    JUGGLE_ASSERT(GetEngine().GetRegistry().Declares(message),
                  "SendMessage with a name no registered type receives or sends (misspelt?)");
    // By index: a receiver may add behaviours; removals only happen at the end of the frame.
    for (std::size_t i = 0; i < behaviours.size(); ++i) {
        // The reference is to the behaviour, not to the vector's element, so it stays valid if a
        // handler's additions make the vector grow.
        Behaviour& b = *behaviours[i];
        const TypeInfo* type = b.GetType();
        // Behaviours added without type information have no message table to search.
        if (!type) continue;
        if (const MessageHandler* handler = type->FindMessage(message))
            HookGuard::Run(GetEngine(), b, handler->name.c_str(), [&] { handler->call(b, point); });
    }
}

} // namespace engine
