#pragma once
// The worlds the benchmarks measure, shared by the bench programs (each *Bench.cpp is its own program):
//  - a play run: the game's own "Level 1" with N balls copied from its "Ball" template (a plain ball
//    while the scene has none), kept in play by a floor in place of the lose trigger, so that frames with
//    no taps stay steady instead of ending the game;
//  - a box run: N balls drifting without gravity in a closed box whose size grows with N, so the crowd
//    is as dense at 2,000 balls as at 200 and every ball meets as much as any other. With gravity the
//    balls would pile up, and Box2D's time-of-impact pass (which scans every contact for each impact on
//    the floor) would grow with the square of the count: the figure would show the pile, not the engine;
//  - a raw copy: the same Box2D bodies, shapes and filtering in a b2World of their own, with no engine.

#include <box2d/box2d.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/lib/GameApp.hpp"
#include "engine/audio/core/RecordingMixer.hpp"
#include "engine/core/Camera.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/platform/headless/HeadlessPlatform.hpp"
#include "engine/scene/SceneBuilder.hpp"
#include "engine/scene/SceneManager.hpp"

namespace bench {

/// One frame per fixed step: every engine frame steps the world exactly once, like the raw side.
inline constexpr double kFrame = 0.02;
/// Frames run before anything is measured: first-frame hooks, settled contacts, grown buffers.
inline constexpr int kWarmUp = 100;

/// A scratch data folder for the wallet and the save file, removed with the run.
class ScratchDir {
public:
    ScratchDir() {
        char pattern[] = "/tmp/juggle-bench-XXXXXX";
        const char* made = mkdtemp(pattern);
        path = made ? made : "/tmp/juggle-bench";
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    std::string path;
};

/// Everything one run of the engine needs, owned together.
struct Run {
    explicit Run(const std::string& dataPath) : platform(dataPath, "com.juggle.bench") { log.SetKeepEntries(false); }
    virtual ~Run() = default;
    virtual engine::Engine& Engine() = 0;
    void Frame() {
        platform.Advance(kFrame);
        Engine().RunFrame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    engine::HeadlessPlatform platform;
    engine::RecordingMixer mixer;
    engine::Log log;
};

/// Balls in a closed box with no gravity; the box is sized for the crowd (about 4 square units a ball).
inline std::string BoxSceneJson(int balls) {
    const int columns = std::max(4, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(balls)))));
    const int rows = (balls + columns - 1) / columns;
    const float width = 2.0f * static_cast<float>(columns);
    const float height = 2.0f * static_cast<float>(std::max(rows, 4));
    const float cx = width / 2, cy = height / 2;
    auto wall = [](const char* name, float x, float y, float w, float h) {
        return std::string(",{\"name\": \"") + name + "\", \"position\": [" + std::to_string(x) + ", " + std::to_string(y) +
               "], \"collider\": {\"shape\": \"box\", \"size\": [" + std::to_string(w) + ", " + std::to_string(h) +
               "], \"bounciness\": 1}}";
    };
    std::string objects = "{\"name\": \"Camera\", \"position\": [" + std::to_string(cx) + ", " + std::to_string(cy) +
                          ", -30], \"camera\": {\"size\": " + std::to_string(cy) +
                          "}, \"behaviours\": [{\"type\": \"TouchInput\", \"touchInputMask\": [8]}]}";
    objects += wall("Floor", cx, -0.5f, width + 2, 1);
    objects += wall("Roof", cx, height + 0.5f, width + 2, 1);
    objects += wall("Left", -0.5f, cy, 1, height + 2);
    objects += wall("Right", width + 0.5f, cy, 1, height + 2);
    for (int i = 0; i < balls; ++i) {
        const float x = 1 + 2.0f * static_cast<float>(i % columns) + 0.3f * static_cast<float>((i / columns) % 2);
        const float y = 1 + 2.0f * static_cast<float>(i / columns);
        objects += ",{\"name\": \"Ball\", \"tag\": \"Ball\", \"layer\": 8, \"position\": [" + std::to_string(x) + ", " +
                   std::to_string(y) + "], \"body\": {\"mass\": 1, \"fixedRotation\": true}, " +
                   "\"collider\": {\"radius\": 0.5, \"bounciness\": 1, \"friction\": 0}}";
    }
    return R"({"name": "Box", "physics": {"gravity": [0, 0], "fixedStep": 0.02}, "objects": [)" + objects + "]}";
}

/// The box scene on a bare engine with the game's behaviour registry.
struct BoxRun : Run {
    explicit BoxRun(int balls) : Run("/nonexistent-juggle-bench"),
          engine(platform, app::GameRegistry(), log, mixer, 1) {
        engine.GetScenes().AddScene("Box", engine::Json::parse(BoxSceneJson(balls)));
        engine.GetScenes().LoadNow("Box");
        // Each ball on its way at 4 units a second, the directions spread by the golden angle.
        int i = 0;
        for (engine::SceneObject* o : engine.GetWorld().GetObjects()) {
            if (o->GetTag() != "Ball" || !o->GetBody()) continue;
            const float a = 2.39996323f * static_cast<float>(i++);
            o->GetBody()->SetVelocity({4 * std::cos(a), 4 * std::sin(a), 0});
        }
    }
    engine::Engine& Engine() override { return engine; }
    engine::Engine engine;
};

/// Holds the scratch folder as a base, so it is made before the run that uses it and removed after.
struct HasScratchDir {
    ScratchDir scratch;
};

/// The game's play scene with `balls` balls, as the game makes them, on the real scene files.
struct PlayRun : HasScratchDir, Run {
    explicit PlayRun(int balls) : Run(scratch.path) {
        app::GameAppConfig config;
        config.scenesDir = app::DefaultScenesDir();
        game = std::make_unique<app::GameApp>(platform, mixer, log, config);
        // As a player gets there: the first scene makes the objects that live across loads, then play.
        game->Start();
        Frames(2);
        Engine().GetScenes().LoadScene("Level 1");
        Frames(2);
        KeepBallsInPlay();
        // The scene brings its own first ball; the rest are copies of the template.
        std::vector<engine::SceneObject*> present;
        Engine().GetWorld().FindAllWithTag("Ball", present);
        AddBalls(balls - static_cast<int>(present.size()));
    }
    ~PlayRun() override {
        game->Shutdown();
        game.reset();
    }
    engine::Engine& Engine() override { return game->Engine(); }

    /// The camera's view, where the balls are laid out and the walls go when the scene has none.
    struct View {
        float left, right, bottom, top;
    };
    View FieldView() {
        engine::Engine& e = Engine();
        const engine::SceneObject* cam = e.GetMainCamera();
        const engine::Vec3 c = cam ? cam->GetPosition() : engine::Vec3{9.5f, 17, -30};
        const float h = cam && cam->GetCamera() ? cam->GetCamera()->size : 17.25f;
        const float w = h * engine::Camera::kAspect;
        return {c.x - w, c.x + w, c.y - h, c.y + h};
    }

    /// The lose trigger would end the game within seconds of no taps: it is switched off, and a bouncy
    /// floor on its layer (which meets balls only) takes its place. Walls and a ceiling are added only
    /// where the scene has none yet.
    void KeepBallsInPlay() {
        engine::Engine& e = Engine();
        bool walls = false, ceiling = false;
        for (engine::SceneObject* o : e.GetWorld().GetObjects()) {
            if (o->GetLayer() == kWallLayer) walls = true;
            if (o->GetLayer() == kCeilingLayer) ceiling = true;
            if (o->GetLayer() == kLoseLayer && o->GetCollider() && o->GetCollider()->IsTrigger()) o->SetActive(false);
        }
        const View v = FieldView();
        const float cx = (v.left + v.right) / 2, cy = (v.bottom + v.top) / 2, w = v.right - v.left, h = v.top - v.bottom;
        Solid("Bench Floor", kLoseLayer, cx, v.bottom - 0.5f, w + 4, 1);
        if (!walls) {
            Solid("Bench Left", kWallLayer, v.left - 0.5f, cy, 1, h + 4);
            Solid("Bench Right", kWallLayer, v.right + 0.5f, cy, 1, h + 4);
        }
        if (!ceiling) Solid("Bench Ceiling", kCeilingLayer, cx, v.top + 0.5f, w + 4, 1);
    }

    void AddBalls(int balls) {
        engine::Engine& e = Engine();
        const View v = FieldView();
        const float w = v.right - v.left - 2, h = v.top - v.bottom - 4;
        const int columns = std::max(1, static_cast<int>(w / 1.5f));
        const bool haveTemplate = HasBallTemplate();
        for (int i = 0; i < balls; ++i) {
            // A grid from the bottom up, folded back into the field when it is full.
            const float x = v.left + 1 + 1.5f * static_cast<float>(i % columns) + 0.2f * static_cast<float>((i / columns) % 2);
            const float y = v.bottom + 2 + std::fmod(1.5f * static_cast<float>(i / columns), h);
            if (haveTemplate) {
                e.GetScenes().Instantiate(engine::PrefabRef{"Ball"}, {x, y, 0}, 0);
            } else {
                engine::Json def = engine::Json::parse(R"({"name": "Ball", "tag": "Ball", "layer": 8,
                    "body": {"mass": 1, "fixedRotation": true}, "collider": {"radius": 1, "bounciness": 0.4, "friction": 0.2}})");
                def["position"] = engine::Json::array({x, y, 0});
                engine::SceneBuilder(e).BuildOne(def, "bench ball");
            }
        }
    }

    bool HasBallTemplate() {
        const std::string path = app::DefaultScenesDir() + "/level_1.json";
        std::ifstream in(path);
        if (!in) return false;
        const engine::Json scene = engine::Json::parse(in, nullptr, false, true);
        return scene.is_object() && scene.contains("templates") && scene.at("templates").contains("Ball");
    }

    void Solid(const char* name, int layer, float x, float y, float w, float h) {
        engine::Json def = {{"name", name}, {"layer", layer}, {"position", {x, y, 0}},
                            {"collider", {{"shape", "box"}, {"size", {w, h}}, {"depth", 100}, {"bounciness", 1}, {"friction", 0}}}};
        engine::SceneBuilder(Engine()).BuildOne(def, "bench");
    }

    static constexpr int kWallLayer = 11, kCeilingLayer = 12, kLoseLayer = 13;
    std::unique_ptr<app::GameApp> game;
};

/// The same bodies as an engine's world, in a b2World of their own: positions, velocities, shapes,
/// masses and the same decisions on which pairs meet (layers and depth), with nothing else around them.
class RawWorld {
public:
    explicit RawWorld(engine::PhysicsWorld& source) : world(source.Box2D().GetGravity()), filter(*this) {
        for (int a = 0; a < 32; ++a)
            for (int b = 0; b < 32; ++b) matrix[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] = source.LayersCollide(a, b);
        world.SetContactFilter(&filter);
        // Box2D lists bodies newest first: copy them oldest first, so islands and contacts come in the same order.
        std::vector<b2Body*> bodies;
        for (b2Body* b = source.Box2D().GetBodyList(); b; b = b->GetNext()) bodies.push_back(b);
        std::size_t fixtureCount = 0;
        for (b2Body* b : bodies)
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++fixtureCount;
        infos.reserve(fixtureCount);
        for (auto it = bodies.rbegin(); it != bodies.rend(); ++it) Copy(**it);
    }
    RawWorld(const RawWorld&) = delete;
    RawWorld& operator=(const RawWorld&) = delete;

    void Step() { world.Step(static_cast<float>(kFrame), 8, 3); }
    int BodyCount() const { return world.GetBodyCount(); }

private:
    struct Info {
        int layer;
        float zMin, zMax;
    };
    struct Filter : b2ContactFilter {
        explicit Filter(RawWorld& owner) : owner(owner) {}
        bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
            const auto* ia = reinterpret_cast<const Info*>(a->GetUserData().pointer);
            const auto* ib = reinterpret_cast<const Info*>(b->GetUserData().pointer);
            return owner.matrix[static_cast<std::size_t>(ia->layer)][static_cast<std::size_t>(ib->layer)] &&
                   ia->zMin <= ib->zMax && ib->zMin <= ia->zMax;
        }
        RawWorld& owner;
    };

    void Copy(b2Body& from) {
        b2BodyDef d;
        d.type = from.GetType();
        d.position = from.GetPosition();
        d.angle = from.GetAngle();
        d.linearVelocity = from.GetLinearVelocity();
        d.angularVelocity = from.GetAngularVelocity();
        d.linearDamping = from.GetLinearDamping();
        d.angularDamping = from.GetAngularDamping();
        d.allowSleep = from.IsSleepingAllowed();
        d.awake = from.IsAwake();
        d.fixedRotation = from.IsFixedRotation();
        d.bullet = from.IsBullet();
        d.enabled = from.IsEnabled();
        d.gravityScale = from.GetGravityScale();
        b2Body* to = world.CreateBody(&d);
        std::vector<b2Fixture*> fixtures;
        for (b2Fixture* f = from.GetFixtureList(); f; f = f->GetNext()) fixtures.push_back(f);
        for (auto it = fixtures.rbegin(); it != fixtures.rend(); ++it) {
            b2Fixture* f = *it;
            const auto* c = reinterpret_cast<const engine::Collider*>(f->GetUserData().pointer);
            infos.push_back(c ? Info{c->GetObject().GetLayer(), c->ZMin(), c->ZMax()} : Info{0, -1e30f, 1e30f});
            b2FixtureDef fd;
            fd.shape = f->GetShape();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.restitutionThreshold = f->GetRestitutionThreshold();
            fd.density = f->GetDensity();
            fd.isSensor = f->IsSensor();
            fd.filter = f->GetFilterData();
            fd.userData.pointer = reinterpret_cast<uintptr_t>(&infos.back());
            to->CreateFixture(&fd);
        }
        if (from.GetType() == b2_dynamicBody) {
            b2MassData md;
            from.GetMassData(&md);
            to->SetMassData(&md);
        }
    }

    b2World world;
    Filter filter;
    std::array<std::array<bool, 32>, 32> matrix{};
    std::vector<Info> infos;   ///< reserved up front: fixtures point into it
};

} // namespace bench
