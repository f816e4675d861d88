#pragma once
// A circle or box on an object, with a depth along z. Two colliders meet only when their layers may
// collide and their z ranges overlap. A trigger (sensor) reports entries instead of colliding.

#include "engine/core/SceneObject.hpp"
#include "engine/core/Vec3.hpp"

class b2Fixture;

namespace engine {

class PhysicsWorld;
class SceneObject;

enum class ColliderShape { Circle, Box };

struct ColliderSettings {
    ColliderShape shape = ColliderShape::Circle;
    float radius = 0.5f;             ///< circle
    float width = 1, height = 1;     ///< box
    float offsetX = 0, offsetY = 0;
    float depth = 1;                 ///< extent along z, centred on the object's z
    bool trigger = false;
    float friction = 0.3f;
    float bounciness = 0;            ///< restitution, 0..1
    /// Hits slower than this (scene units per second, along the contact) do not bounce; of the two
    /// colliders that meet, the lower value counts, so a dead surface needs it raised on both sides.
    float minBounceSpeed = 1;
};

class Collider {
public:
    Collider(PhysicsWorld& world, SceneObject& object, const ColliderSettings& settings);
    ~Collider();
    Collider(const Collider&) = delete;
    Collider& operator=(const Collider&) = delete;

    const ColliderSettings& GetSettings() const { return settings; }
    bool IsTrigger() const { return settings.trigger; }
    SceneObject& GetObject() const { return *object; }
    // Inline: Box2D asks the pair filter for every pair of overlapping boxes, every step.
    float ZMin() const { return object->GetPosition().z - settings.depth * 0.5f; }
    float ZMax() const { return object->GetPosition().z + settings.depth * 0.5f; }
    /// Asks the physics world to decide again which colliders this one meets (after a layer or z change).
    void Refilter();
    /// True when the world point lies inside the shape.
    bool Contains(float x, float y) const;
    b2Fixture* Box2D() const { return fixture; }

private:
    PhysicsWorld* world;
    SceneObject* object;
    ColliderSettings settings;
    b2Fixture* fixture = nullptr;
    bool ownsBody = false;   ///< made a fixed body for an object that had none
};

} // namespace engine
