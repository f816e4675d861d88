// The world of a frame as the player sees it: sprites with position, rotation and scale, nearer things
// over farther ones, texts at their size, and sparks.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/lib/SceneDrawer.hpp"
#include "app/lib/StateDump.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/render/Renderer.hpp"
#include "tests/support/BuildOrder.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/HookRecorder.hpp"
#include "services/wallet/Wallet.hpp"

namespace {

using testing_support::EngineFixture;
using testing_support::TestRegistry;

// Small scenes written as JSON are loaded into an engine fixture, advanced by some frames and
// turned into a draw list by SceneDrawer::Fill. Most checks read that list directly; the depth
// test also renders it offscreen and looks at a pixel, because there the covering itself matters.
// A scene has to be loaded and have run a frame before its list is filled, and moving bodies are
// checked against both the physics position and the state dump.
int CountSprites(const engine::DrawList& list, const std::string& image) {
    int n = 0;
    for (const engine::SpriteItem& s : list.GetSprites()) n += s.image == image;
    return n;
}

TEST(SceneDrawer, EveryActiveObjectIsDrawnWithItsTransformThroughTheMainCamera) {
    EngineFixture f(TestRegistry());
    f.AddScene(R"({"name": "Drawn", "objects": [
      {"name": "Main Camera", "position": [10, 20, -10], "camera": {"size": 8, "background": [1, 2, 3]}},
      {"name": "Far", "position": [1, 2, 5], "rotation": 30, "scale": [2, -1],
       "sprite": {"image": "ball_1", "size": [1.5, 1], "color": [10, 20, 30, 40], "order": 3}},
      {"name": "Hidden", "active": false, "sprite": {"image": "ball_2"}},
      {"name": "No Picture", "sprite": {"image": ""}},
      {"name": "Label", "position": [3, 4, -1], "scale": 2,
       "text": {"text": "12", "font": "Comfortaa", "fontSize": 20, "characterSize": 0.05, "bold": true, "align": "left",
                "offset": [0.5, -0.25]}},
      {"name": "Empty Text", "text": {"text": ""}}]})");
    f.Load("Drawn");
    f.Frame();
    app::SceneDrawer drawer;
    engine::DrawList list;
    drawer.Fill(*f.engine, list);

    EXPECT_EQ(list.camera.x, 10);
    EXPECT_EQ(list.camera.y, 20);
    EXPECT_EQ(list.camera.halfHeight, 8);
    // The scene gives three colour components; the alpha left out is read as 255.
    EXPECT_EQ(list.camera.background, (engine::Color{1, 2, 3, 255}));

    // Far alone makes it into the list: the inactive Hidden and No Picture are left out.
    ASSERT_EQ(list.GetSprites().size(), 1u);
    const engine::SpriteItem& s = list.GetSprites()[0];
    EXPECT_EQ(s.image, "ball_1");
    EXPECT_EQ(s.x, 1);
    EXPECT_EQ(s.y, 2);
    EXPECT_EQ(s.z, 5);
    // Size times the scale's magnitude: 1.5 x 2 = 3 wide and 1 x 1 = 1 high. The sign of the -1
    // shows up only in flipY, so the height stays positive.
    EXPECT_FLOAT_EQ(s.width, 3);
    EXPECT_FLOAT_EQ(s.height, 1);
    EXPECT_FLOAT_EQ(s.rotation, 30);
    EXPECT_EQ(s.tint, (engine::Color{10, 20, 30, 40}));
    EXPECT_FALSE(s.flipX);
    EXPECT_TRUE(s.flipY);  // a negative scale mirrors
    EXPECT_EQ(s.order, 3);

    ASSERT_EQ(list.GetTexts().size(), 1u);
    const engine::TextItem& t = list.GetTexts()[0];
    EXPECT_EQ(t.text, "12");
    EXPECT_EQ(t.font, "Comfortaa");
    EXPECT_FLOAT_EQ(t.size, 2);  // 20 points of 0.05 units, scaled twice
    EXPECT_TRUE(t.bold);
    EXPECT_EQ(t.align, engine::TextItem::Align::Left);
    // 3 + 0.5 x 2 = 4 across, and 4 - 0.25 x 2 = 3.5 down the other axis.
    EXPECT_FLOAT_EQ(t.x, 4);  // the offset is scaled with its object
    EXPECT_FLOAT_EQ(t.y, 3.5);
    EXPECT_EQ(t.z, -1);
}

TEST(SceneDrawer, AFrameThatLoadsASceneIsNotShownUntilTheNewObjectsHaveStarted) {
    EngineFixture f(TestRegistry());
    f.AddScene(R"({"name": "First", "objects": [{"name": "A", "behaviours": [{"type": "HookRecorder"}]}]})");
    f.AddScene(R"({"name": "Second", "objects": [{"name": "B", "behaviours": [{"type": "HookRecorder"}]}]})");
    f.Load("First");
    f.Frame();
    app::SceneDrawer drawer;
    EXPECT_FALSE(drawer.SceneJustLoaded(*f.engine));  // the first scene starts before its first picture
    f.Frame();
    EXPECT_FALSE(drawer.SceneJustLoaded(*f.engine));
    f.engine->GetScenes().LoadScene("Second");
    f.Frame();
    ASSERT_TRUE(f.log.Contains("B.OnEnable"));
    ASSERT_FALSE(f.log.Contains("B.OnStart"));
    EXPECT_TRUE(drawer.SceneJustLoaded(*f.engine));
    f.Frame();
    ASSERT_TRUE(f.log.Contains("B.OnStart"));
    EXPECT_FALSE(drawer.SceneJustLoaded(*f.engine));
}

TEST(SceneDrawer, NearerThingsCoverFartherOnesWhateverTheirOrderInTheScene) {
    struct Case {
        float redZ, blueZ;
        bool redOnTop;
    };
    // Red comes first in the scene both times and only the depths are swapped, so drawing in scene
    // order would fail one of the cases. The camera sits at z -10, which makes the smaller z the
    // nearer one.
    for (const Case c : {Case{-5, 5, true}, Case{5, -5, false}}) {
        EngineFixture f(TestRegistry());
        f.AddScene(R"({"name": "Stack", "objects": [
          {"name": "Main Camera", "position": [0, 0, -10], "camera": {"size": 5}},
          {"name": "Red", "position": [0, 0, )" + std::to_string(c.redZ) + R"(], "sprite": {"image": "ball_1", "size": [4, 4]}},
          {"name": "Blue", "position": [0, 0, )" + std::to_string(c.blueZ) + R"(], "sprite": {"image": "ball_4", "size": [4, 4]}}]})");
        f.Load("Stack");
        f.Frame();
        app::SceneDrawer drawer;
        engine::DrawList list;
        drawer.Fill(*f.engine, list);
        engine::RendererOptions options;
        options.assetsDir = JUGGLE_SOURCE_DIR "/assets";
        // The camera shows 10 units over 160 pixels, 16 to the unit. Each ball of 4 units is thus
        // 64 pixels across, and the point sampled 12 pixels below the centre lies well inside
        // both.
        auto renderer = engine::Renderer::Offscreen(90, 160, options);
        renderer->Draw(list);
        const engine::RgbaImage image = renderer->ReadPixels();
        ASSERT_FALSE(image.IsEmpty());
        // Just below the centre: the ball's own colour, clear of its mark.
        const std::size_t at = (static_cast<std::size_t>(image.height / 2 + 12) * image.width + image.width / 2) * 4;
        // Four bytes to a pixel, red first and blue third. Comparing the two channels tells the
        // balls apart without depending on exact shades.
        const int r = image.pixels[at], b = image.pixels[at + 2];
        EXPECT_EQ(r > b, c.redOnTop) << "red z " << c.redZ << ": r " << r << " b " << b;
        // Shows that the pictures were really loaded; otherwise the colours above would say
        // nothing about the balls.
        EXPECT_EQ(renderer->GetStats().placeholdersDrawn, 0u);
    }
}

TEST(SceneDrawer, BodiesAreDrawnBetweenTheirLastTwoPhysicsPosesWhileTheGameReadsTheLatest) {
    // Physics steps every 1/50 s; frames of other lengths leave part of a step in hand.
    EngineFixture f(TestRegistry());
    f.AddScene(R"({"name": "Moving", "physics": {"gravity": [0, 0]}, "objects": [
      {"name": "Main Camera", "position": [0, 0, -10], "camera": {"size": 5}},
      {"name": "Ball", "sprite": {"image": "ball_1"}, "body": {"type": "dynamic", "gravityScale": 0},
       "collider": {"shape": "circle", "radius": 0.3}},
      {"name": "Sign", "position": [1, 1, 0], "sprite": {"image": "sign"}}]})");
    f.Load("Moving");
    // A frame of no length, so that the steps below start with no physics time in hand.
    f.Frame(0.0);
    engine::SceneObject* ball = f.Find("Ball");
    ball->GetBody()->SetVelocity({5, 0, 0});   // 0.1 a step
    services::Wallet wallet(f.log);
    // Fills a new list with a new drawer at each call, so the position between two poses has to
    // come from the engine. -1 means not found, a value that none of the expected positions has.
    const auto drawnX = [&](const std::string& image) {
        app::SceneDrawer drawer;
        engine::DrawList list;
        drawer.Fill(*f.engine, list);
        for (const engine::SpriteItem& s : list.GetSprites())
            if (s.image == image) return s.x;
        return -1.0f;
    };
    // The dump must report the physics position, not the one drawn.
    const auto dumpedX = [&] {
        const engine::Json dump = app::MakeStateDump(*f.engine, wallet, {});
        for (const engine::Json& o : dump["objects"])
            if (o["name"] == "Ball") return o["position"][0].get<float>();
        return -1.0f;
    };
    struct Step { double dt; float physicsX, drawnX; };
    // The rows build on each other, as time left over carries on. 0.03 s takes one step of 0.02
    // and leaves 0.01, half a step: halfway from 0 to 0.1 is 0.05. Another 0.005 makes 0.015,
    // three quarters: 0.075. The last 0.005 completes a step with nothing left, so physics is at
    // 0.2 and the picture at 0.1.
    const Step steps[] = {
        {0.03, 0.1f, 0.05f},    // one step taken, half of the next in hand
        {0.005, 0.1f, 0.075f},  // no step: the same two poses, further along
        {0.005, 0.2f, 0.1f},    // exactly one more step: drawn at the pose it started from
    };
    for (const Step& s : steps) {
        f.Frame(s.dt);
        EXPECT_NEAR(ball->GetPosition().x, s.physicsX, 1e-4) << s.dt;
        EXPECT_NEAR(dumpedX(), s.physicsX, 1e-4) << s.dt;
        EXPECT_NEAR(drawnX("ball_1"), s.drawnX, 1e-4) << s.dt;
        EXPECT_EQ(drawnX("sign"), 1);   // no body: drawn where it is
    }
    // A move is a jump: drawn at once where it was put, not smeared from where it was.
    ball->GetBody()->SetVelocity({0, 0, 0});
    // No frame runs between the move and the check, so the drawer has to show the new place
    // without waiting for a physics step.
    ball->SetPosition({-2, 3, 0});
    EXPECT_EQ(drawnX("ball_1"), -2);
}

TEST(SceneDrawer, SparksAreDrawnWhileTheyLiveAndFade) {
    EngineFixture f(TestRegistry());
    f.AddScene(R"({"name": "Burst", "objects": [
      {"name": "Main Camera", "position": [0, 0, -10], "camera": {"size": 5}},
      {"name": "Pop", "position": [1, 1, 2],
       "particles": {"count": 6, "lifetime": 0.5, "speed": [1, 2], "size": [0.8, 0.2],
                     "colors": [[255, 255, 255, 255], [255, 0, 0, 0]]}}]})");
    f.Load("Burst");
    app::SceneDrawer drawer;
    engine::DrawList list;
    // Far enough for the sparks to have aged, but short of their lifetime.
    f.Frames(6);
    drawer.Fill(*f.engine, list);
    ASSERT_EQ(CountSprites(list, "particle"), 6);
    for (const engine::SpriteItem& s : list.GetSprites()) {
        EXPECT_EQ(s.z, 2);
        // Strictly between the two ends: the size is on its way from 0.8 to 0.2 and the alpha from
        // 255 to 0, so neither a spark that never changes nor one already finished would pass.
        EXPECT_LT(s.width, 0.8f);
        EXPECT_GT(s.width, 0.2f);
        EXPECT_LT(s.tint.a, 255);
        EXPECT_GT(s.tint.a, 0);
    }
    // By now the lifetime of 0.5 s is over. The same list is filled again, so this also shows that
    // Fill does not keep the six sparks of the earlier call.
    f.Frames(40);
    drawer.Fill(*f.engine, list);
    EXPECT_EQ(CountSprites(list, "particle"), 0);
}

TEST(ScenesAhead, ThePlayScenesBackgroundIsMadeOnTheStartMenuAndTakenByItsFirstFrame) {
    // The game from its start menu into "Level 1", drawn at a window's size, with and without the other
    // scenes' pictures made ahead: with them, "Level 1"'s first frames make one picture fewer (its
    // background), nothing more is made over the whole run, and "Level 1" looks the same.
    namespace fs = std::filesystem;
    struct Run {
        std::uint64_t inLevel = 0, inAll = 0;
        engine::RgbaImage level;
    };
    auto play = [](bool ahead) {
        const fs::path data = fs::temp_directory_path() / ("juggle-scenes-ahead-" + std::to_string(getpid()));
        fs::remove_all(data);
        Run run;
        {
            testing_support::HeadlessGame headless(data);
            engine::HeadlessPlatform& platform = headless.platform;
            app::GameApp& game = headless.game;
            game.Start();
            engine::RendererOptions options;
            options.assetsDir = app::DefaultAssetsDir();
            auto renderer = engine::Renderer::Offscreen(540, 960, options);
            app::SceneDrawer drawer;
            app::ScenesAhead scenesAhead;
            engine::DrawList list;
            auto frame = [&] {
                platform.Advance(1.0 / 60.0);
                game.RunFrame();
                drawer.Fill(game.Engine(), list);
                renderer->Draw(list);
                if (ahead) {
                    scenesAhead.AfterFrame(game.Engine(), *renderer);
                    renderer->WorkAhead();
                }
            };
            for (int i = 0; i < 120; ++i) frame();  // long enough to make them
            EXPECT_FALSE(renderer->WorkAhead());
            const std::uint64_t before = renderer->GetStats().imagesRasterised;
            game.Engine().GetScenes().LoadScene("Level 1");
            for (int i = 0; i < 2; ++i) frame();  // the frame that loads it, and its first
            EXPECT_EQ(game.Engine().GetScenes().GetActiveSceneName(), "Level 1");
            run.inLevel = renderer->GetStats().imagesRasterised - before;
            run.level = renderer->ReadPixels();
            for (int i = 0; i < 60; ++i) frame();
            run.inAll = renderer->GetStats().imagesRasterised;
            game.Shutdown();
        }
        fs::remove_all(data);
        return run;
    };
    const Run plain = play(false), ahead = play(true);
    EXPECT_EQ(ahead.inLevel + 1, plain.inLevel);
    EXPECT_EQ(ahead.inAll, plain.inAll);
    ASSERT_EQ(ahead.level.pixels.size(), plain.level.pixels.size());
    int largest = 0;
    for (std::size_t i = 0; i < plain.level.pixels.size(); ++i)
        largest = std::max(largest, std::abs(ahead.level.pixels[i] - plain.level.pixels[i]));
    EXPECT_LE(largest, 8);  // made in bands: the same picture, but for a fraction of a pixel on long edges
}

} // namespace
