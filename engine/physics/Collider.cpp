#include "engine/physics/Collider.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/RigidBody.hpp"

namespace engine {

Collider::Collider(PhysicsWorld& world, SceneObject& object, const ColliderSettings& settings)
    : world(&world), object(&object), settings(settings) {
    TakeLayerAndDepth();
    if (!object.GetBody()) {
        // A collider without a rigid body is a fixed part of the scene.
        BodySettings fixed;
        fixed.type = BodyType::Static;
        object.SetBody(std::make_unique<RigidBody>(world, object, fixed));
        ownsBody = true;
    }
    b2FixtureDef def;
    b2CircleShape circle;
    b2PolygonShape box;
    const ScaledShape scaled = ScaledShape::Of(settings, object.GetScale());
    if (settings.shape == ColliderShape::Circle) {
        circle.m_radius = scaled.radius;
        circle.m_p.Set(scaled.offsetX, scaled.offsetY);
        def.shape = &circle;
    } else {
        box.SetAsBox(scaled.halfWidth, scaled.halfHeight, b2Vec2(scaled.offsetX, scaled.offsetY), 0);
        def.shape = &box;
    }
    def.isSensor = settings.trigger;
    def.friction = settings.friction;
    def.restitution = settings.bounciness;
    def.restitutionThreshold = settings.minBounceSpeed;
    def.density = 1;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    fixture = object.GetBody()->Box2D()->CreateFixture(&def);
    object.GetBody()->ApplyMass();
}

Collider::~Collider() {
    // The fixture goes before an owned body, because destroying a body also frees its fixtures.
    if (fixture && object->GetBody()) object->GetBody()->Box2D()->DestroyFixture(fixture);
    if (ownsBody) object->SetBody(nullptr);
}

void Collider::TakeLayerAndDepth() {
    layer = object->GetLayer();
    zMin = object->GetPosition().z - settings.depth * 0.5f;
    zMax = object->GetPosition().z + settings.depth * 0.5f;
}

void Collider::Refilter() {
    TakeLayerAndDepth();
    if (fixture) fixture->Refilter();
}

bool Collider::Contains(float x, float y) const { return fixture && fixture->TestPoint(b2Vec2(x, y)); }

} // namespace engine
