#pragma once
// The frame loop and everything a frame touches. One Engine per run; behaviours reach it through
// Behaviour::engine(). The order of a frame is fixed (see RunFrame) and pinned by a test.

#include <cstdint>
#include <functional>
#include <map>
#include <typeinfo>
#include <utility>
#include <memory>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Routines.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Vec3.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Platform.hpp"

namespace engine {

class AudioMixer;
class PhysicsWorld;
class Registry;
class SceneManager;
class SceneObject;
class World;

class Engine {
public:
    /// Platform, registry, log and mixer are the caller's and must outlive the engine.
    Engine(Platform& platform, Registry& registry, Log& log, AudioMixer& mixer, std::uint64_t seed);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Platform& GetPlatform() { return platform; }
    Registry& GetRegistry() { return registry; }
    Log& GetLog() { return log; }
    Time& GetTime() { return time; }
    const Time& GetTime() const { return time; }
    Random& GetRandom() { return random; }
    Input& GetInput() { return input; }
    const Input& GetInput() const { return input; }
    Routines& GetRoutines() { return routines; }

    PhysicsWorld& GetPhysics() { return *physics; }
    World& GetWorld() { return *world; }
    SceneManager& GetScenes() { return *scenes; }
    const SceneManager& GetScenes() const { return *scenes; }
    AudioMixer& GetMixer() { return *mixer; }

    /// One frame: input, first-frame hooks, physics, every-frame hooks, routines, service steps, end of
    /// frame.
    void RunFrame();
    /// The time from the last frame to now is not the game's (the window was being made and nothing
    /// moved on screen meanwhile): the next frame's step counts from now.
    void RestartFrameClock() { lastRealTime = platform.RealTime(); }
    /// The application ends: every object is switched off (so the state is saved), then all are freed.
    void Shutdown();
    bool IsQuitRequested() const { return platform.IsQuitRequested(); }

    /// Screen pixels of the game view -> world point, through the camera on `cameraObject`.
    Vec3 ScreenToWorld(const SceneObject& cameraObject, float px, float py) const;
    Vec3 WorldToScreen(const SceneObject& cameraObject, Vec3 world) const;
    /// The first active object with a camera (the scene's main camera), or null.
    SceneObject* GetMainCamera() const;

    /// Services the game brings (its wallet, ad network, settings): handed in by the application, looked
    /// up by behaviours. The engine does not own them.
    template <class T> void Provide(T* service) {
        const std::size_t i = FindService(typeid(T));
        if (i < services.size()) services[i].second = service;
        else services.emplace_back(&typeid(T), service);
    }
    template <class T> T* Service() const {
        const std::size_t i = FindService(typeid(T));
        return i < services.size() ? static_cast<T*>(services[i].second) : nullptr;
    }

    /// A service's turn in every frame (step 6: after the routines, before the end of the frame), given
    /// the real time; steps run in the order they were added (the ad network delivers its events here).
    void AddServiceStep(std::function<void(double realTime)> step) { serviceSteps.push_back(std::move(step)); }

private:
    void HandleAppEvents();
    void StartPending();
    void UpdateBehaviours();
    void StepParticles();
    void DeliverTrigger(SceneObject& self, SceneObject& other);

    Platform& platform;
    Registry& registry;
    Log& log;
    Time time;
    Random random;
    Input input;
    Routines routines;
    AudioMixer* mixer;
    std::unique_ptr<PhysicsWorld> physics;
    std::unique_ptr<World> world;
    std::unique_ptr<SceneManager> scenes;
    std::vector<InputEvent> inputEvents;
    std::vector<AppEvent> appEvents;
    std::vector<class Behaviour*> startBatch;
    std::function<void(SceneObject&, SceneObject&)> triggerSink;
    /// A handful of services, looked up every frame: a short list beats a map keyed by type names.
    std::vector<std::pair<const std::type_info*, void*>> services;
    std::size_t FindService(const std::type_info& type) const {
        std::size_t i = 0;
        while (i < services.size() && services[i].first != &type && *services[i].first != type) ++i;
        return i;
    }
    std::vector<std::function<void(double)>> serviceSteps;
    double lastRealTime = 0;
    bool shutDown = false;
    bool inBackground = false;  ///< since WillEnterBackground (or Terminating), until DidEnterForeground
    bool outOfFocus = false;    ///< since FocusLost, until FocusGained
};

} // namespace engine
