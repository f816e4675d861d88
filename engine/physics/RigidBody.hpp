#pragma once
// A body moved by the physics world. Play is planar: Box2D moves x and y, z stays on the transform.

#include "engine/core/Vec3.hpp"

class b2Body;

namespace engine {

class PhysicsWorld;
class SceneObject;

enum class BodyType { Static, Kinematic, Dynamic };

struct BodySettings {
    BodyType type = BodyType::Dynamic;
    float mass = 1;              ///< kilograms; the collider's density is chosen to match
    float gravityScale = 1;
    float linearDamping = 0;     ///< "drag"
    float angularDamping = 0.05f;
    bool fixedRotation = false;
    bool bullet = false;         ///< continuous collision for fast bodies
};

class RigidBody {
public:
    RigidBody(PhysicsWorld& world, SceneObject& object, const BodySettings& settings);
    ~RigidBody();
    RigidBody(const RigidBody&) = delete;
    RigidBody& operator=(const RigidBody&) = delete;

    /// Velocity in world units per second (z is ignored).
    void SetVelocity(Vec3 v);
    Vec3 GetVelocity() const;
    /// A force, not an impulse: applied over the next fixed step (dv = F * dt / m).
    void AddForce(Vec3 force);
    float GetMass() const;
    /// A body put to sleep stops where it is, velocity and forces cleared, and costs the simulation
    /// nothing until it is moved, pushed or hit by a moving body.
    void SetAwake(bool awake);
    bool IsAwake() const;
    /// Whether the body touches a static body's solid collider (not a trigger) now: it lies on, or
    /// leans against, something that does not move.
    bool IsTouchingStatic() const { return Touches(true); }
    /// Whether the body touches any other body's solid collider now.
    bool IsTouchingAny() const { return Touches(false); }
    BodyType GetType() const { return settings.type; }
    const BodySettings& GetSettings() const { return settings; }

    // For the engine: the object moved, turned, or was switched on or off.
    void Teleport(Vec3 position);
    void SetAngle(float degrees);
    void SetEnabled(bool enabled);
    b2Body* Box2D() const { return body; }
    /// After the collider is attached: fixes the density so the body has the mass it was given.
    void ApplyMass();

private:
    bool Touches(bool staticOnly) const;
    /// Whether x and y are finite. A value that is not is refused: the first for this body is
    /// logged with the object's name, what it was and `instead`, what happens in its place.
    bool Takes(const char* what, float x, float y, const char* instead);

    PhysicsWorld* world;
    SceneObject* object;
    BodySettings settings;
    b2Body* body = nullptr;
    bool warned = false;   ///< a value that is not finite was logged
};

} // namespace engine
