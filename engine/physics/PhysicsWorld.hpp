#pragma once
// The Box2D world behind the scene: fixed steps, layer and depth filtering, trigger entries, and the
// touch ray. Box2D's callbacks only record; the engine acts on what they recorded after each step.

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/LayerMask.hpp"
#include "engine/core/ObjectHandle.hpp"
#include "engine/core/Vec3.hpp"

class b2World;

namespace engine {

class Collider;
class SceneObject;
class World;

struct RaycastHit {
    SceneObject* object = nullptr;   ///< the object with the rigid body, else the collider's own
    Collider* collider = nullptr;
    Vec3 point;
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void SetGravity(float x, float y);
    Vec3 GetGravity() const;
    void SetFixedStep(float seconds) { fixedStep = seconds; }
    float GetFixedStep() const { return fixedStep; }
    /// Which layers meet; every pair meets unless told otherwise.
    void SetLayersCollide(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;
    void ResetLayers();

    /// Adds the frame's game time and steps the world as often as it holds a fixed step. After each step
    /// the bodies' positions go back to their objects and `onTrigger(a, b)` is called once per entry,
    /// for each side.
    void Simulate(float gameDelta, const std::function<void(SceneObject&, SceneObject&)>& onTrigger);
    /// How far the game time not yet stepped is towards the next step, 0..1: where drawing blends
    /// each body between its last two poses.
    float GetStepFraction() const {
        return fixedStep > 0 ? static_cast<float>(std::min(1.0, accumulator / static_cast<double>(fixedStep))) : 0.0f;
    }
    /// Steps once, whatever the accumulator holds (benchmarks).
    void StepOnce(const std::function<void(SceneObject&, SceneObject&)>& onTrigger);

    /// The collider under a world point on a layer of `mask`, nearest the camera (smallest z).
    /// Triggers count. Inactive objects do not.
    std::optional<RaycastHit> Raycast(float x, float y, LayerMask mask) const;

    b2World& Box2D() { return *world; }
    bool ShouldCollide(const Collider& a, const Collider& b) const;
    void RecordTriggerEntry(const Collider& a, const Collider& b);

private:
    void DeliverTriggers(const std::function<void(SceneObject&, SceneObject&)>& onTrigger);
    void SyncTransforms();

    class Listener;
    std::unique_ptr<b2World> world;
    std::unique_ptr<Listener> listener;
    float fixedStep = 1.0f / 50.0f;
    double accumulator = 0;
    std::array<std::uint32_t, 32> matrix{};
    struct Entry {
        ObjectHandle a, b;
        World* world;
    };
    std::vector<Entry> entries;
    std::vector<Entry> delivering;
};

} // namespace engine
