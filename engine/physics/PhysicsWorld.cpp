#include "engine/physics/PhysicsWorld.hpp"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"

#if !defined(__EMSCRIPTEN__)
// Box2D times each step and each island for its b2Profile, reading the system clock several times a
// step; the game reads none of it, and where the clock is slow to read that was a fifth of a frame.
// These definitions take the place of the shared library's own: its calls go through the procedure
// linkage table, so they bind to the program's. (A browser build compiles Box2D itself, where the
// timer already does nothing.) bench/ measures the gain; PhysicsTest checks the binding.
b2Timer::b2Timer() {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.0f; }
#endif

namespace engine {

namespace {
Collider* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }
} // namespace

class PhysicsWorld::Listener : public b2ContactFilter, public b2ContactListener {
public:
    explicit Listener(PhysicsWorld& owner) : owner(owner) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        Collider* ca = ColliderOf(a);
        Collider* cb = ColliderOf(b);
        return ca && cb && owner.ShouldCollide(*ca, *cb);
    }
    void BeginContact(b2Contact* contact) override {
        b2Fixture* a = contact->GetFixtureA();
        b2Fixture* b = contact->GetFixtureB();
        if (!a->IsSensor() && !b->IsSensor()) return;
        Collider* ca = ColliderOf(a);
        Collider* cb = ColliderOf(b);
        if (ca && cb) owner.RecordTriggerEntry(*ca, *cb);
    }

private:
    PhysicsWorld& owner;
};

PhysicsWorld::PhysicsWorld() : world(std::make_unique<b2World>(b2Vec2(0, -9.81f))), listener(std::make_unique<Listener>(*this)) {
    world->SetContactFilter(listener.get());
    world->SetContactListener(listener.get());
    ResetLayers();
    entries.reserve(16);
    delivering.reserve(16);
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetGravity(float x, float y) { world->SetGravity(b2Vec2(x, y)); }

Vec3 PhysicsWorld::GetGravity() const {
    const b2Vec2 g = world->GetGravity();
    return {g.x, g.y, 0};
}

void PhysicsWorld::ResetLayers() { matrix.fill(0xFFFFFFFFu); }

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    if (collide) {
        matrix[static_cast<std::size_t>(a)] |= 1u << b;
        matrix[static_cast<std::size_t>(b)] |= 1u << a;
    } else {
        matrix[static_cast<std::size_t>(a)] &= ~(1u << b);
        matrix[static_cast<std::size_t>(b)] &= ~(1u << a);
    }
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (matrix[static_cast<std::size_t>(a)] >> b) & 1u;
}

bool PhysicsWorld::ShouldCollide(const Collider& a, const Collider& b) const {
    if (!LayersCollide(a.GetLayer(), b.GetLayer())) return false;
    return a.ZMin() <= b.ZMax() && b.ZMin() <= a.ZMax();
}

void PhysicsWorld::RecordTriggerEntry(const Collider& a, const Collider& b) {
    entries.push_back({a.GetObject().GetHandle(), b.GetObject().GetHandle(), &a.GetObject().GetWorld()});
}

void PhysicsWorld::Simulate(float gameDelta, const std::function<void(SceneObject&, SceneObject&)>& onTrigger) {
    if (!(gameDelta > 0)) return;
    accumulator += static_cast<double>(gameDelta);
    // A tiny slack keeps 50 steps in one second of 1/60 frames despite rounding.
    constexpr double kSlack = 1e-9;
    while (accumulator + kSlack >= static_cast<double>(fixedStep)) {
        accumulator -= static_cast<double>(fixedStep);
        StepOnce(onTrigger);
    }
    if (accumulator < 0) accumulator = 0;
}

void PhysicsWorld::StepOnce(const std::function<void(SceneObject&, SceneObject&)>& onTrigger) {
    world->Step(fixedStep, 8, 3);
    SyncTransforms();
    DeliverTriggers(onTrigger);
}

void PhysicsWorld::SyncTransforms() {
    // One pass over the objects a step: the pose an object still holds is the one the step started from
    // (a move between steps sets both), kept for drawing to blend from before the new one is copied in.
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
        if (b->GetType() == b2_staticBody) continue;
        auto* o = reinterpret_cast<SceneObject*>(b->GetUserData().pointer);
        if (!o) continue;
        o->KeepPoseBeforeStep();
        if (!b->IsAwake() || !b->IsEnabled()) continue;
        const b2Vec2 p = b->GetPosition();
        o->SyncFromPhysics(p.x, p.y, b->GetAngle() * 180.0f / b2_pi);
    }
}

void PhysicsWorld::DeliverTriggers(const std::function<void(SceneObject&, SceneObject&)>& onTrigger) {
    if (entries.empty()) return;
    delivering.swap(entries);
    entries.clear();
    for (const Entry& e : delivering) {
        // Each side is looked up again: an earlier handler in this list may have switched one off.
        SceneObject* a = e.world->Get(e.a);
        SceneObject* b = e.world->Get(e.b);
        if (!a || !b) continue;
        onTrigger(*a, *b);
        a = e.world->Get(e.a);
        b = e.world->Get(e.b);
        if (a && b) onTrigger(*b, *a);
    }
    delivering.clear();
}

std::optional<RaycastHit> PhysicsWorld::Raycast(float x, float y, LayerMask mask) const {
    if (mask.bits == 0) return std::nullopt;
    struct Query : b2QueryCallback {
        float x, y;
        LayerMask mask;
        std::optional<RaycastHit> best;
        bool ReportFixture(b2Fixture* f) override {
            Collider* c = ColliderOf(f);
            if (!c) return true;
            SceneObject& o = c->GetObject();
            if (!o.IsActive() || o.IsRemovalRequested() || !mask.Contains(o.GetLayer())) return true;
            if (!f->TestPoint(b2Vec2(x, y))) return true;
            const float z = o.GetPosition().z;
            if (!best || z < best->point.z || (z == best->point.z && o.GetId() < best->object->GetId()))
                best = RaycastHit{&o, c, {x, y, z}};
            return true;
        }
    } query;
    query.x = x;
    query.y = y;
    query.mask = mask;
    b2AABB box;
    box.lowerBound = b2Vec2(x - 0.001f, y - 0.001f);
    box.upperBound = b2Vec2(x + 0.001f, y + 0.001f);
    world->QueryAABB(&query, box);
    return query.best;
}

} // namespace engine
