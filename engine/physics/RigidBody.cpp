#include "engine/physics/RigidBody.hpp"

#include <box2d/box2d.h>

#include <cmath>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace engine {

RigidBody::RigidBody(PhysicsWorld& world, SceneObject& object, const BodySettings& settings)
    : world(&world), object(&object), settings(settings) {
    b2BodyDef def;
    def.type = settings.type == BodyType::Dynamic     ? b2_dynamicBody
               : settings.type == BodyType::Kinematic ? b2_kinematicBody
                                                      : b2_staticBody;
    const Vec3 p = object.GetPosition();
    if (Takes("position", p.x, p.y, "its body is made at (0, 0)")) def.position.Set(p.x, p.y);
    if (Takes("rotation", object.GetRotation(), 0, "its body is made unturned"))
        def.angle = object.GetRotation() * b2_pi / 180.0f;
    def.gravityScale = settings.gravityScale;
    def.linearDamping = settings.linearDamping;
    def.angularDamping = settings.angularDamping;
    def.fixedRotation = settings.fixedRotation;
    def.bullet = settings.bullet;
    def.enabled = object.IsActive();
    def.userData.pointer = reinterpret_cast<uintptr_t>(&object);
    body = world.Box2D().CreateBody(&def);
}

RigidBody::~RigidBody() {
    if (body) world->Box2D().DestroyBody(body);
}

bool RigidBody::Takes(const char* what, float x, float y, const char* instead) {
    if (std::isfinite(x) && std::isfinite(y)) return true;
    // Box2D asserts on such a value, or passes it on to the positions of the step after.
    if (!warned) {
        warned = true;
        object->GetWorld().GetEngine().GetLog().Warn("Physics: '" + object->GetName() + "' was given a " + what +
                                                     " that is not finite; " + instead);
    }
    return false;
}

void RigidBody::SetVelocity(Vec3 v) {
    if (!Takes("velocity", v.x, v.y, "its body keeps the one it has")) return;
    body->SetLinearVelocity(b2Vec2(v.x, v.y));
    body->SetAwake(true);
}

Vec3 RigidBody::GetVelocity() const {
    const b2Vec2 v = body->GetLinearVelocity();
    return {v.x, v.y, 0};
}

void RigidBody::AddForce(Vec3 force) {
    if (Takes("force", force.x, force.y, "the force is not applied"))
        body->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
}

float RigidBody::GetMass() const { return body->GetMass(); }

void RigidBody::SetAwake(bool awake) { body->SetAwake(awake); }
bool RigidBody::IsAwake() const { return body->IsAwake(); }

bool RigidBody::Touches(bool staticOnly) const {
    for (const b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next) {
        const b2Contact* contact = edge->contact;
        if ((staticOnly && edge->other->GetType() != b2_staticBody) || !contact->IsTouching()) continue;
        if (!contact->GetFixtureA()->IsSensor() && !contact->GetFixtureB()->IsSensor()) return true;
    }
    return false;
}

void RigidBody::Teleport(Vec3 position) {
    if (!Takes("position", position.x, position.y, "its body stays where it was")) return;
    body->SetTransform(b2Vec2(position.x, position.y), body->GetAngle());
    body->SetAwake(true);  // a moved body that sleeps would hang in the air
}

void RigidBody::SetAngle(float degrees) {
    if (Takes("rotation", degrees, 0, "its body keeps the one it has"))
        body->SetTransform(body->GetPosition(), degrees * b2_pi / 180.0f);
}

void RigidBody::SetEnabled(bool enabled) {
    if (body->IsEnabled() != enabled) body->SetEnabled(enabled);
}

void RigidBody::ApplyMass() {
    // A mass that is zero, negative or NaN leaves the one Box2D derived from the fixtures.
    if (settings.type != BodyType::Dynamic || !(settings.mass > 0)) return;
    b2MassData md;
    body->GetMassData(&md);
    // Inertia scales with mass to keep the shape's distribution: fixture mass 2 and inertia 0.5
    // with a configured mass of 6 give inertia 1.5. The centre of mass is unchanged.
    if (md.mass > 0) md.I *= settings.mass / md.mass;
    md.mass = settings.mass;
    body->SetMassData(&md);
}

} // namespace engine
