// The game on the SDL platform (dummy video driver): a click shorter than a frame is still a whole tap;
// leaving the window stops game time and sound and coming back starts them again; going to the
// background reaches GameControl, which saves; the autoplay player plays in a window too.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/lib/Autoplay.hpp"
#include "app/lib/GameApp.hpp"
#include "engine/audio/core/RecordingMixer.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/sdl/SdlPlatform.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/state/GameControl.hpp"

namespace fs = std::filesystem;

namespace {

// Drives the whole game on SDL's dummy video driver by pushing events into SDL's queue and running
// one frame at a time. SetUp builds the platform, then the game on top of it, and runs a first
// frame, so tests begin with a running game; they push events, call Frame and read back input,
// time, mixer state or the save file. The platform and game sit in unique pointers so that
// TearDown can drop the game first, then the platform it uses, then the data folder.
class WindowGame : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this when its video starts, so it has to be set before the platform is made.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        data = fs::temp_directory_path() / ("juggle-window-game-" + std::to_string(getpid()));
        fs::remove_all(data);
        engine::SdlPlatformOptions o;
        o.hidden = true;
        o.allowInvisibleDriver = true;
        o.dataDir = data.string();
        platform = std::make_unique<engine::SdlPlatform>(o);
        app::GameAppConfig config;
        config.scenesDir = app::DefaultScenesDir();
        game = std::make_unique<app::GameApp>(*platform, mixer, log, config);
        game->Start();
        Frame();
    }
    void TearDown() override {
        game.reset();
        platform.reset();
        fs::remove_all(data);
    }

    // Waits until the platform's clock is 10 ms further on before running the frame. The tests
    // that expect game time to grow rely on this gap.
    void Frame() {
        platform->WaitUntil(platform->RealTime() + 0.01);
        game->RunFrame();
    }
    // SDL copies the event into its queue, so a local one is enough. App events leave windowEvent
    // at 0.
    static void Push(Uint32 type, Uint8 windowEvent = 0) {
        SDL_Event e{};
        e.type = type;
        e.window.event = windowEvent;
        SDL_PushEvent(&e);
    }

    fs::path data;
    engine::Log log;
    engine::RecordingMixer mixer;
    std::unique_ptr<engine::SdlPlatform> platform;
    std::unique_ptr<app::GameApp> game;
};

TEST_F(WindowGame, AClickShorterThanAFrameArrivesAsBeganThenEnded) {
    // Press and release are both queued before any frame runs, so one frame finds the two
    // together; the release has to wait for the next frame.
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 100;
        e.button.y = 200;
        SDL_PushEvent(&e);
    }
    Frame();
    const engine::Input& input = game->Engine().GetInput();
    ASSERT_EQ(input.GetTouchCount(), 1);
    EXPECT_EQ(input.GetTouches()[0].phase, engine::TouchPhase::Began);
    Frame();
    ASSERT_EQ(input.GetTouchCount(), 1);
    EXPECT_EQ(input.GetTouches()[0].phase, engine::TouchPhase::Ended);
    Frame();
    EXPECT_EQ(input.GetTouchCount(), 0);
}

TEST_F(WindowGame, LosingFocusStopsGameTimeAndSoundUntilItComesBack) {
    const double before = game->Engine().GetTime().time;
    Frame();
    EXPECT_GT(game->Engine().GetTime().time, before);

    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
    Frame();
    // Read after the frame that takes in the event, so it does not matter whether that frame still
    // moved the time. The two frames after it must leave the value exactly equal.
    const double held = game->Engine().GetTime().time;
    Frame();
    Frame();
    EXPECT_EQ(game->Engine().GetTime().time, held);
    EXPECT_TRUE(mixer.IsAllPaused());

    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
    Frame();
    Frame();
    EXPECT_GT(game->Engine().GetTime().time, held);
    EXPECT_FALSE(mixer.IsAllPaused());
}

TEST_F(WindowGame, GoingToTheBackgroundSavesTheGame) {
    const fs::path save = data / "playerInfo.dat";
    // A save written during start-up would satisfy the check below, so it is deleted first; remove
    // does nothing if there is none.
    fs::remove(save);
    Push(SDL_APP_WILLENTERBACKGROUND);
    Frame();
    EXPECT_TRUE(fs::exists(save));
    EXPECT_TRUE(game->Engine().GetTime().paused);
    Push(SDL_APP_DIDENTERFOREGROUND);
    Frame();
    EXPECT_FALSE(game->Engine().GetTime().paused);
}

TEST_F(WindowGame, TheAutoplayPlayerPressesPlayAndScores) {
    app::Autoplay player(1);
    engine::Engine& e = game->Engine();
    // The pointer is tested before the score is read, so a null control counts as not scored.
    auto scored = [&] { return game::GameControl::control && game::GameControl::control->score > 0; };
    // The cap of 3000 frames, at least 30 s at 10 ms each, turns a player that never scores into a
    // failure instead of a hang.
    for (int i = 0; i < 3000 && !(e.GetScenes().GetActiveSceneName() == "Level 1" && scored()); ++i) {
        player.BeforeFrame(e, *platform);
        Frame();
    }
    EXPECT_EQ(e.GetScenes().GetActiveSceneName(), "Level 1");
    EXPECT_TRUE(scored());
}

} // namespace
