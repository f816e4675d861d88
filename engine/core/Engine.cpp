#include "engine/core/Engine.hpp"

#include <algorithm>

#include "engine/audio/core/AudioMixer.hpp"
#include "engine/core/Assert.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Camera.hpp"
#include "engine/core/HookGuard.hpp"
#include "engine/core/ParticleSystem.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/scene/Registry.hpp"
#include "engine/scene/SceneManager.hpp"

namespace engine {

Engine::Engine(Platform& platform, Registry& registry, Log& log, AudioMixer& mixer, std::uint64_t seed)
    : platform(platform), registry(registry), log(log), random(seed), mixer(&mixer),
      physics(std::make_unique<PhysicsWorld>()), world(std::make_unique<World>(*this)),
      scenes(std::make_unique<SceneManager>(*this)) {
    registry.SetWorld(world.get());
    // Starting from the platform's current time keeps the first frame's delta from counting
    // everything since that clock's zero.
    lastRealTime = platform.RealTime();
    time.realTime = lastRealTime;
    routines.SetNow(lastRealTime);
    time.fixedDeltaTime = physics->GetFixedStep();
    // Built once here and handed to every Simulate call, so no frame has to construct the function
    // again.
    triggerSink = [this](SceneObject& self, SceneObject& other) { DeliverTrigger(self, other); };
    inputEvents.reserve(32);
    startBatch.reserve(64);
}

Engine::~Engine() {
    // Runs while scenes, world and physics all still exist, because switching objects off calls
    // hooks that may reach them.
    if (!shutDown) Shutdown();
    // The world's objects hold physics bodies: free the objects first.
    if (registry.GetCurrentWorld() == world.get()) registry.SetWorld(nullptr);
    scenes.reset();
    world.reset();
    physics.reset();
}

void Engine::Shutdown() {
    if (shutDown) return;
    // Set before the world shuts down, so a second call, even one made from a hook during
    // shutdown, returns at once.
    shutDown = true;
    world->Shutdown();
}

void Engine::RunFrame() {
    // 1. Input (and the application's own events).
    const double now = platform.RealTime();
    const double realDelta = std::max(0.0, now - lastRealTime);
    lastRealTime = now;
    inputEvents.clear();
    appEvents.clear();
    platform.PollEvents(inputEvents, appEvents);
    const bool wasPaused = time.paused;
    HandleAppEvents();
    // The frame that ends a pause counts none of the paused time (a browser runs no frames at all
    // while its tab is hidden, so its first frame back would span the whole absence).
    const float delta =
        time.paused || wasPaused ? 0.0f : static_cast<float>(std::min<double>(realDelta, Time::kMaxDelta));
    time.deltaTime = delta;
    time.time += delta;
    time.realTime = now;
    time.fixedDeltaTime = physics->GetFixedStep();
    ++time.frameCount;
    routines.SetNow(now);
    mixer->Update(now);
    input.BeginFrame(inputEvents);

    // 2. First-frame hooks of behaviours made since the last frame.
    StartPending();
    // 3. Physics, with trigger entries after each step.
    physics->Simulate(delta, triggerSink);
    // 4. Every-frame hooks (touch dispatch among them), then effects.
    UpdateBehaviours();
    StepParticles();
    // 5. Routines whose real-time wait has passed.
    routines.Run(now, *world);
    // 6. Service steps (the ad network delivers what came due), after every hook and routine.
    for (std::size_t i = 0; i < serviceSteps.size(); ++i) serviceSteps[i](time.realTime);
    // 7. End of frame: removals, then a requested scene load.
    world->FlushRemovals();
    scenes->ApplyPendingLoad();
    // 8. Drawing is the caller's, once the frame has returned (the window, the browser, screenshots).
}

void Engine::HandleAppEvents() {
    for (AppEvent e : appEvents) {
        // Two reasons to stand still, each ended only by its own event: a window that gets its focus
        // back while the game is still in the background (a browser tab shown while the page asks
        // for the phone upright) stays paused.
        bool tell = false;
        switch (e) {
        case AppEvent::WillEnterBackground:
        case AppEvent::Terminating: inBackground = tell = true; break;
        case AppEvent::DidEnterForeground: inBackground = false, tell = true; break;
        case AppEvent::FocusLost: outOfFocus = true; break;
        case AppEvent::FocusGained: outOfFocus = false; break;
        case AppEvent::None: break;
        }
        const bool pause = inBackground || outOfFocus;
        if (pause != time.paused) {
            time.paused = pause;
            mixer->SetAllPaused(pause);
        }
        if (!tell) continue;
        const auto& all = world->GetBehaviours();
        for (std::size_t i = 0; i < all.size(); ++i) {
            Behaviour* b = all[i];
            if (!b->gameObject().IsActive()) continue;
            HookGuard::Run(*this, *b, "OnApplicationPause", [&] { b->OnApplicationPause(inBackground); });
        }
    }
}

void Engine::StartPending() {
    std::vector<Behaviour*>& pending = world->PendingStart();
    if (pending.empty()) return;
    // Taking the whole list first means that behaviours queued by an OnStart land in pending and
    // wait for the next frame. The two vectors trade storage, so their capacity is reused.
    startBatch.swap(pending);
    pending.clear();
    for (Behaviour* b : startBatch) {
        SceneObject& o = b->gameObject();
        // Dropped for good, not queued again: an object about to be removed never gets its
        // OnStart.
        if (o.IsRemovalRequested()) continue;
        if (!o.IsActive()) {
            pending.push_back(b);  // starts in the first frame it is active
            continue;
        }
        JUGGLE_ASSERT(o.IsCreated() && !b->started, "OnStart before OnCreate, or a second time");
        // Set before the hook runs, so a behaviour whose OnStart throws still counts as started:
        // it gets its updates and is not started again.
        b->started = true;
        HookGuard::Run(*this, *b, "OnStart", [&] { b->OnStart(); });
    }
    startBatch.clear();
}

void Engine::UpdateBehaviours() {
    const auto& all = world->GetBehaviours();
    const std::size_t n = all.size();  // behaviours made during this loop wait for their first frame
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = all[i];
        // Checked at each behaviour's turn, so one switched off by an earlier hook in this loop is
        // skipped in the same frame.
        if (!b->started || !b->enabledState) continue;
        HookGuard::Run(*this, *b, "OnUpdate", [&] { b->OnUpdate(); });
    }
}

void Engine::StepParticles() {
    if (world->withParticles == 0) return;
    for (SceneObject* o : world->GetObjects()) {
        ParticleSystem* p = o->GetParticles();
        if (!p || !o->IsActive() || o->IsRemovalRequested()) continue;
        // The seed depends only on the object's id, cut to 32 bits, so the same id gives the same
        // seed.
        if (!p->Emitted()) p->Emit(o->GetPosition(), static_cast<std::uint32_t>(o->GetId() * 2654435761u));
        // A finished effect takes its object with it, but not on a frame with zero delta, such as
        // a paused one. The request is carried out by FlushRemovals later in the frame.
        if (!p->Step(time.deltaTime) && time.deltaTime > 0) world->RequestRemoval(*o);
    }
}

void Engine::DeliverTrigger(SceneObject& self, SceneObject& other) {
    const auto& behaviours = self.GetBehaviours();
    for (std::size_t i = 0; i < behaviours.size(); ++i) {
        Behaviour* b = behaviours[i].get();
        // Read again for each behaviour, since an earlier one's hook may have disabled the next.
        if (!b->enabledState) continue;
        HookGuard::Run(*this, *b, "OnTriggerEnter", [&] { b->OnTriggerEnter(other); });
    }
}

SceneObject* Engine::GetMainCamera() const {
    for (SceneObject* o : world->GetObjects())
        if (o->GetCamera() && o->IsActive() && !o->IsRemovalRequested()) return o;
    return nullptr;
}

// Screen y grows downwards and world y upwards, hence 0.5 - v. With size 5 the view is 10 units
// high and 5.625 wide, so the top left pixel (u = 0, v = 0) maps to the camera's position plus
// (-2.8125, 5).
Vec3 Engine::ScreenToWorld(const SceneObject& cameraObject, float px, float py) const {
    const Viewport vp = platform.GetGameViewport();
    const Camera* cam = cameraObject.GetCamera();
    const float h = 2.0f * (cam ? cam->size : 5.0f);
    const float w = h * Camera::kAspect;
    // A viewport with no width or height yields the centre of the view instead of a division by
    // zero.
    const float u = vp.width > 0 ? (px - vp.x) / vp.width : 0.5f;
    const float v = vp.height > 0 ? (py - vp.y) / vp.height : 0.5f;
    const Vec3 c = cameraObject.GetPosition();
    return {c.x + (u - 0.5f) * w, c.y + (0.5f - v) * h, 0};
}

// With the camera at the origin, size 5 and a 90 by 160 viewport at (0, 0), the point (2.8125, 5)
// gives u = 1 and v = 0, which is pixel (90, 0). The point's z is ignored.
Vec3 Engine::WorldToScreen(const SceneObject& cameraObject, Vec3 p) const {
    const Viewport vp = platform.GetGameViewport();
    const Camera* cam = cameraObject.GetCamera();
    const float h = 2.0f * (cam ? cam->size : 5.0f);
    const float w = h * Camera::kAspect;
    const Vec3 c = cameraObject.GetPosition();
    const float u = (p.x - c.x) / w + 0.5f;
    const float v = 0.5f - (p.y - c.y) / h;
    return {vp.x + u * vp.width, vp.y + v * vp.height, 0};
}

} // namespace engine
