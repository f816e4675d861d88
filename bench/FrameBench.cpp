// One headless frame with N moving balls (input, physics step, every behaviour, touch dispatch) beside a
// raw Box2D step of the same bodies. The ratio is the engine's overhead.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <string>

#include "app/lib/GameApp.hpp"
#include "engine/audio/core/RecordingMixer.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/headless/HeadlessPlatform.hpp"
#include "engine/scene/SceneManager.hpp"

namespace {

constexpr float kStep = 1.0f / 50.0f;
constexpr float kWidth = 19, kHeight = 34;

/// Balls bouncing in a closed box, laid out on a grid.
std::string BoxScene(int balls) {
    std::string objects = R"({"name": "Camera", "position": [9.5, 17, -30], "camera": {"size": 17},
        "behaviours": [{"type": "TouchInput", "touchInputMask": [8]}]},
      {"name": "Floor", "position": [9.5, -0.5], "collider": {"shape": "box", "size": [40, 1], "bounciness": 1}},
      {"name": "Roof", "position": [9.5, 34.5], "collider": {"shape": "box", "size": [40, 1], "bounciness": 1}},
      {"name": "Left", "position": [-0.5, 17], "collider": {"shape": "box", "size": [1, 40], "bounciness": 1}},
      {"name": "Right", "position": [19.5, 17], "collider": {"shape": "box", "size": [1, 40], "bounciness": 1}})";
    for (int i = 0; i < balls; ++i) {
        const float x = 1 + static_cast<float>(i % 16) * 1.1f;
        const float y = 1 + static_cast<float>(i / 16) * 1.1f;
        objects += ",{\"name\": \"Ball\", \"tag\": \"Ball\", \"layer\": 8, \"position\": [" + std::to_string(x) + ", " +
                   std::to_string(std::fmod(y, 32.0f)) + "], \"body\": {\"mass\": 1, \"fixedRotation\": true}, " +
                   "\"collider\": {\"radius\": 0.5, \"bounciness\": 1, \"friction\": 0}}";
    }
    return R"({"name": "Box", "physics": {"gravity": [0, -20], "fixedStep": 0.02}, "objects": [)" + objects + "]}";
}

void EngineFrame(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    engine::HeadlessPlatform platform("/nonexistent", "bench");
    engine::RecordingMixer mixer;
    engine::Log log;
    engine::Registry& registry = app::GameRegistry();
    engine::Engine e(platform, registry, log, mixer, 1);
    e.Scenes().AddScene("Box", engine::Json::parse(BoxScene(balls)));
    e.Scenes().LoadNow("Box");
    for (int i = 0; i < 100; ++i) {  // warm up: first frames, caches, settled contacts
        platform.Advance(kStep);
        e.RunFrame();
    }
    for (auto _ : state) {
        platform.Advance(kStep);
        e.RunFrame();
    }
    state.SetItemsProcessed(state.iterations());
}

void RawBox2dStep(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    b2World world(b2Vec2(0, -20));
    auto wall = [&](float x, float y, float w, float h) {
        b2BodyDef def;
        def.position.Set(x, y);
        b2Body* b = world.CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(w / 2, h / 2);
        b2FixtureDef f;
        f.shape = &box;
        f.restitution = 1;
        b->CreateFixture(&f);
    };
    wall(9.5f, -0.5f, 40, 1);
    wall(9.5f, kHeight + 0.5f, 40, 1);
    wall(-0.5f, 17, 1, 40);
    wall(kWidth + 0.5f, 17, 1, 40);
    for (int i = 0; i < balls; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.fixedRotation = true;
        def.position.Set(1 + static_cast<float>(i % 16) * 1.1f, std::fmod(1 + static_cast<float>(i / 16) * 1.1f, 32.0f));
        b2Body* b = world.CreateBody(&def);
        b2CircleShape c;
        c.m_radius = 0.5f;
        b2FixtureDef f;
        f.shape = &c;
        f.restitution = 1;
        f.friction = 0;
        f.density = 1;
        b->CreateFixture(&f);
    }
    for (int i = 0; i < 100; ++i) world.Step(kStep, 8, 3);
    for (auto _ : state) world.Step(kStep, 8, 3);
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(EngineFrame)->Arg(28)->Arg(200)->Arg(1000)->Arg(2000);
BENCHMARK(RawBox2dStep)->Arg(28)->Arg(200)->Arg(1000)->Arg(2000);

} // namespace

BENCHMARK_MAIN();
