#include "app/lib/Autoplay.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/scene/SceneManager.hpp"

namespace app {

namespace {

// The part of the play field a finger can reach: what the screen shows, less a margin.
bool InReach(engine::Vec3 p) { return p.x > 0.5f && p.x < 18.5f && p.y > 1.0f && p.y < 33.0f; }

bool IsPickup(const engine::SceneObject& o) { return o.GetLayer() == 9 || o.GetLayer() == 10; }

} // namespace

void Autoplay::Tap(engine::Engine& engine, std::vector<engine::InputEvent>& taps, engine::Vec3 at) {
    engine::SceneObject* camera = engine.GetMainCamera();
    if (!camera) return;
    const engine::Vec3 s = engine.WorldToScreen(*camera, at);
    const int finger = nextFinger++;
    if (nextFinger < 1000000) nextFinger = 1000000;
    taps.push_back({engine::InputEvent::Kind::FingerDown, finger, s.x, s.y, 0, {}});
    taps.push_back({engine::InputEvent::Kind::FingerUp, finger, s.x, s.y, 0, {}});
}

void Autoplay::Menu(engine::Engine& engine, const char* button, double now) {
    if (aiming || now - sceneSince < menuDelay || now < nextTapTime) return;
    if (engine::SceneObject* b = engine.GetWorld().Find(button)) {
        aiming = true;
        target = b->GetHandle();
        tapAt = now;
        aimOffset = {};
        nextTapTime = now + menuDelay;   // pressed again later if the scene did not change
    }
}

void Autoplay::PlayField(engine::Engine& engine, double now) {
    if (aiming) return;
    engine::World& world = engine.GetWorld();
    const engine::SceneObject* best = nullptr;
    float bestY = ballWatchHeight;
    std::vector<engine::SceneObject*> balls;
    world.FindAllWithTag("Ball", balls);
    for (const engine::SceneObject* ball : balls) {
        const engine::RigidBody* body = ball->GetBody();
        const engine::Vec3 p = ball->GetPosition();
        if (!body || body->GetVelocity().y > 0 || !InReach(p)) continue;
        // Just tapped: its new push shows only once the frame has run.
        if (ball->GetHandle() == lastTapped && now - lastTapTime < 0.3) continue;
        // Lowest in a moment: where the ball will be by the time the finger gets there.
        const float soon = p.y + body->GetVelocity().y * lookAhead;
        if (soon < bestY) {
            bestY = soon;
            best = ball;
        }
    }
    // A pickup is worth a tap when no ball is about to fall out.
    if (!best || bestY > ballWatchHeight * 0.6f) {
        for (const engine::SceneObject* o : world.GetObjects()) {
            if (!o->IsActive() || o->IsRemovalRequested() || !IsPickup(*o) || !InReach(o->GetPosition())) continue;
            best = o;
            break;
        }
    }
    if (!best) return;
    aiming = true;
    target = best->GetHandle();
    // Seeing, deciding and moving the finger take a reaction time; the finger is not faster than its rate.
    tapAt = std::max(now + random.Range(reactionMin, reactionMax), nextTapTime);
    const float angle = random.Range(0.0f, 6.2831853f);
    const float distance = random.Range(0.0f, aimError);
    aimOffset = {std::cos(angle) * distance, std::sin(angle) * distance, 0};
}

void Autoplay::BeforeFrame(engine::Engine& engine, std::vector<engine::InputEvent>& taps) {
    const double now = engine.GetTime().time;
    const std::string& active = engine.GetScenes().GetActiveSceneName();
    if (active != scene) {
        scene = active;
        sceneSince = now;
        aiming = false;
        nextTapTime = now;
    }
    if (aiming && now >= tapAt) {
        aiming = false;
        engine::SceneObject* o = engine.GetWorld().Get(target);
        // A finger only reaches what is on screen: a pickup parked meanwhile is out of reach.
        const bool onField = scene != "Level 1" || (o && InReach(o->GetPosition()));
        if (o && !o->IsRemovalRequested() && onField) {
            Tap(engine, taps, o->GetPosition() + aimOffset);
            lastTapped = target;
            lastTapTime = now;
            nextTapTime = std::max(nextTapTime, now + 1.0 / tapsPerSecond);
        }
    }
    if (scene == "Level 1")
        PlayField(engine, now);
    else if (scene == "Start Menu")
        Menu(engine, "Play Button", now);
    else if (scene == "Game Over")
        Menu(engine, "Play Again Button", now);
    else
        Menu(engine, "Main Menu Button", now);
}

} // namespace app
