#pragma once
// A whole engine on the headless platform, for tests: scenes given as inline JSON, frames of a fixed dt.

#include <memory>
#include <string>

#include "engine/audio/core/RecordingMixer.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/headless/HeadlessPlatform.hpp"
#include "engine/scene/Registry.hpp"
#include "engine/scene/SceneManager.hpp"

namespace testing_support {

class EngineFixture {
public:
    explicit EngineFixture(engine::Registry& registry, std::string dataPath = "/nonexistent-juggle-data",
                           std::uint64_t seed = 1)
        : registry(registry), platform(std::move(dataPath), "com.juggle.test") {
        registry.ResetStatics();
        engine = std::make_unique<engine::Engine>(platform, registry, log, mixer, seed);
    }
    ~EngineFixture() {
        engine.reset();
        registry.ResetStatics();
    }

    /// Adds a scene from JSON text (its name is taken from the text).
    void AddScene(const std::string& json) {
        engine::Json scene = engine::Json::parse(json);
        engine->GetScenes().AddScene(scene.at("name").get<std::string>(), scene);
    }
    void Load(const std::string& name) { engine->GetScenes().LoadNow(name); }

    void Frame(double dt = 1.0 / 60.0) {
        platform.Advance(dt);
        engine->RunFrame();
    }
    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }

    engine::World& World() { return engine->GetWorld(); }
    engine::SceneObject* Find(const std::string& name) { return World().FindIncludingInactive(name); }

    /// A finger down and up at a world point through the main camera (began now, ended next frame).
    void Tap(engine::Vec3 p, int finger = 1) {
        const engine::Vec3 s = engine->WorldToScreen(*engine->GetMainCamera(), p);
        platform.Queue({engine::InputEvent::Kind::FingerDown, finger, s.x, s.y, 0, {}});
        platform.Queue({engine::InputEvent::Kind::FingerUp, finger, s.x, s.y, 0, {}});
    }

    engine::Registry& registry;
    engine::HeadlessPlatform platform;
    engine::Log log;
    engine::RecordingMixer mixer;
    std::unique_ptr<engine::Engine> engine;
};

} // namespace testing_support
