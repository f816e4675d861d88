#pragma once
// A circle or box on an object, with a depth along z. Two colliders meet only when their layers may
// collide and their z ranges overlap. A trigger (sensor) reports entries instead of colliding.

#include <algorithm>
#include <cmath>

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

/// A collider's shape as the physics takes it, its object's scale applied: what a scene file is
/// checked against and what the body is given. A circle stays round, the larger scale setting its radius.
struct ScaledShape {
    float radius;                 ///< circle
    float halfWidth, halfHeight;  ///< box
    float offsetX, offsetY;

    static ScaledShape Of(const ColliderSettings& settings, Vec3 scale) {
        const float sx = std::fabs(scale.x), sy = std::fabs(scale.y);
        return {settings.radius * std::max(sx, sy), settings.width * 0.5f * sx, settings.height * 0.5f * sy,
                settings.offsetX * scale.x, settings.offsetY * scale.y};
    }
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
    // What the pair filter reads, which Box2D asks about every pair of boxes that come to overlap: kept
    // here, beside the fixture, rather than read from the object, whose memory a crowded step would
    // otherwise have to fetch for every new pair.
    int GetLayer() const { return layer; }
    float ZMin() const { return zMin; }
    float ZMax() const { return zMax; }
    /// Takes the object's layer and z again, and asks the physics world to decide again which colliders
    /// this one meets (the object calls it after a layer or z change).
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
    int layer = 0;
    float zMin = 0, zMax = 0;

    void TakeLayerAndDepth();
};

} // namespace engine
