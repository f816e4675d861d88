#pragma once
// What the falling pickups (power-ups and coins) share: where and how they wait off the field between drops,
// the push down each gets when its scene starts, and the scheduler's countdown step.

#include "engine/core/Behaviour.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Vec3.hpp"
#include "engine/physics/RigidBody.hpp"

namespace game {

/// Where a tapped or missed pickup waits, above the field, until the scheduler drops it again.
inline constexpr engine::Vec3 kPowerupParking{-5, 35, 0};
inline constexpr engine::Vec3 kStarParking{-8, 35, 0};
inline constexpr engine::Vec3 kCoinParking{-5, 35, -15};

/// Moves a tapped pickup to where it waits, and holds it there at rest: a pickup parked where another
/// already waits does not push it about, nor keep the simulation busy with a pile, and the scheduler's
/// next drop starts it falling from rest. Moving it again wakes it.
inline void Park(engine::SceneObject& pickup, engine::Vec3 parking) {
    engine::RigidBody* body = pickup.GetBody();
    // One tapped while it touches something (another pickup falling beside it) is switched off for the
    // move, so that those contacts end now: the simulation wakes both sides of a touching contact that
    // ends, and ending in the next step they would wake it on its parking spot, against whatever waits
    // there. One that touches nothing, as most do, is just moved.
    const bool touching = body && body->IsTouchingAny();
    if (touching) body->SetEnabled(false);
    pickup.SetPosition(parking);
    if (!body) return;
    if (touching) body->SetEnabled(true);
    body->SetAwake(false);
}

/// The force of the push down along the pickup's own up axis (over one fixed step).
inline constexpr float kPowerupFallForce = 350;
inline constexpr float kCoinFallForce = 400;

/// How often, and for how long, a pickup is looked at after its starting push, to hold it at rest
/// once it lies on its shelf: every fixed step for a second. Every awake pickup on its shelf costs the
/// simulation work in each step, so the sooner the better.
inline constexpr float kShelfLookEvery = 0.02f;
inline constexpr int kShelfLooks = 50;

/// Puts `self`'s pickup to sleep once it lies on something that does not move (its parking shelf), looking
/// first after `wait` seconds, then every kShelfLookEvery, for `looksLeft` looks in all; a pickup that is
/// dropped or already asleep is left as it is.
inline void RestOnShelfSoon(engine::Behaviour& self, int looksLeft, float wait = kShelfLookEvery) {
    // A routine of the pickup's object: it ends with it.
    self.engine().GetRoutines().Start(self.gameObject().GetHandle(), wait, [&self, looksLeft] {
        engine::RigidBody* body = self.gameObject().GetBody();
        if (!body || !body->IsAwake()) return;
        if (body->IsTouchingStatic()) body->SetAwake(false);
        else if (looksLeft > 1) RestOnShelfSoon(self, looksLeft - 1);
    });
}

/// The pickup's starting push down; an object without a body is not pushed. Every pickup starts its
/// scene on its parking shelf, off the screen, where the push only presses it onto the shelf (or, on a
/// shelf it bounces off, makes it bounce for a second or more) and Box2D would keep it awake for half a
/// second more: so it is held there at rest, as a parked pickup is (Park), as soon as it lies on the
/// shelf. The first look is at the end of this frame, after its physics; a frame with no fixed step
/// (at a high frame rate) has not applied the push yet, and the pickup, not yet on its shelf, is looked
/// at again a step later (one that already lay on it is held there at rest either way).
inline void PushDown(engine::Behaviour& self, float force) {
    engine::RigidBody* body = self.gameObject().GetBody();
    if (!body) return;
    body->AddForce(self.gameObject().GetUp() * -force);
    RestOnShelfSoon(self, kShelfLooks, 0);
}

/// One frame of a scheduler timer: it counts down, or, when the frame starts with it at or below 0, it
/// becomes 0 and the timer is due (true).
inline bool CountDownOrDue(float& timer, float deltaTime) {
    if (timer > 0) {
        timer -= deltaTime;
        return false;
    }
    timer = 0;
    return true;
}

} // namespace game
