#pragma once
// What the falling pickups (power-ups and coins) share: where and how they wait off the field between drops,
// the push down each gets when its scene starts, and the scheduler's countdown step.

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
    pickup.SetPosition(parking);
    if (engine::RigidBody* body = pickup.GetBody()) body->SetAwake(false);
}

/// The force of the push down along the pickup's own up axis (over one fixed step).
inline constexpr float kPowerupFallForce = 350;
inline constexpr float kCoinFallForce = 400;

/// The pickup's starting push down; an object without a body is not pushed.
inline void PushDown(engine::SceneObject& pickup, float force) {
    if (engine::RigidBody* body = pickup.GetBody()) body->AddForce(pickup.GetUp() * -force);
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
