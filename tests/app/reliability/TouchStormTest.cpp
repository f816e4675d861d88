// Touch storms: every scene of the build list, loaded by name, gets random touches for many frames:
// up to ten fingers at once, every phase, touches that end without beginning, fingers that go down
// twice, points far off the screen. Whatever the touches press is carried out, scene changes too;
// when the storm has driven the game out of its scene, it loads it again two seconds later. Nothing may
// crash, hang or (in the sanitizer build) trip a sanitizer, and the game must still run frames.
//
// JUGGLE_STORM_FRAMES sets the frames per scene (default 3000; the long run uses 100000).
// JUGGLE_STORM_SEED sets the seed of the touches (default 1).

#include <gtest/gtest.h>

#include "tests/support/BuildOrder.hpp"
#include "tests/support/EnvironmentNumber.hpp"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/lib/GameApp.hpp"
#include "engine/audio/core/RecordingMixer.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/Touch.hpp"
#include "engine/platform/headless/HeadlessPlatform.hpp"
#include "engine/scene/SceneManager.hpp"

namespace {

namespace fs = std::filesystem;
using engine::InputEvent;
using engine::TouchPhase;

using testing_support::NumberFromEnvironment;

/// Random touches for one frame, with the fingers it has put down remembered between frames.
class Storm {
public:
    explicit Storm(std::uint32_t seed) : random(seed) {}

    void Queue(engine::HeadlessPlatform& platform) {
        const engine::Viewport view = platform.GetGameViewport();
        const int events = Pick(0, 6);
        for (int i = 0; i < events; ++i) {
            InputEvent e;
            e.fingerId = Finger();
            const auto [x, y] = Point(view);
            e.x = x;
            e.y = y;
            switch (Pick(0, 9)) {
            case 0: case 1: case 2: e.kind = InputEvent::Kind::FingerDown; break;
            case 3: case 4: case 5: e.kind = InputEvent::Kind::FingerMove; break;
            case 6: case 7: e.kind = InputEvent::Kind::FingerUp; break;
            case 8: e.kind = InputEvent::Kind::FingerCancel; break;
            default:
                e.kind = InputEvent::Kind::RawTouch;
                e.rawPhase = static_cast<TouchPhase>(Pick(0, 4));
                break;
            }
            platform.Queue(e);
            ++queued;
        }
    }

    long queued = 0;

private:
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

    int Finger() {
        switch (Pick(0, 19)) {
        case 0: return -1;
        case 1: return INT_MAX;
        case 2: return Pick(10, 1000);
        default: return Pick(0, 9);
        }
    }

    std::pair<float, float> Point(const engine::Viewport& view) {
        if (Pick(0, 19) == 0) {  // far off the screen, either side
            const float far[] = {-1e7f, -1.0f, 1e7f, view.width + 1, view.height * 3};
            return {far[Pick(0, 4)], far[Pick(0, 4)]};
        }
        std::uniform_real_distribution<float> across(view.x, view.x + view.width);
        std::uniform_real_distribution<float> down(view.y, view.y + view.height);
        return {across(random), down(random)};
    }

    std::mt19937 random;
};

class TouchStormTest : public ::testing::Test {
protected:
    TouchStormTest() : dir(fs::temp_directory_path() / ("juggle-storm-" + std::to_string(::getpid()))) {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~TouchStormTest() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(TouchStormTest, EverySceneSurvivesRandomTouchesOnEveryFinger) {
    const long frames = NumberFromEnvironment("JUGGLE_STORM_FRAMES", 3000, 1, 100000000);
    const auto seed = static_cast<std::uint32_t>(NumberFromEnvironment("JUGGLE_STORM_SEED", 1, 0, UINT32_MAX));
    const std::vector<std::string> scenes = testing_support::SceneNamesInBuildOrder(dir);
    ASSERT_FALSE(scenes.empty());

    for (std::size_t s = 0; s < scenes.size(); ++s) {
        const std::string& scene = scenes[s];
        SCOPED_TRACE("scene '" + scene + "', JUGGLE_STORM_SEED=" + std::to_string(seed));
        const fs::path data = dir / std::to_string(s);
        fs::create_directories(data);
        engine::HeadlessPlatform platform(data.string(), "com.juggle.game");
        engine::RecordingMixer mixer;
        engine::Log log;
        log.SetKeepEntries(false);  // a long storm logs a great deal; only the count is kept
        long logged = 0;
        std::set<std::string> kinds;  // the distinct entries, for the summary line
        log.SetSink([&](const std::string& entry) {
            ++logged;
            if (kinds.size() < 1000) kinds.insert(entry);
        });
        app::GameAppConfig config;
        config.scenesDir = app::DefaultScenesDir();
        config.firstScene = scene;
        config.seed = seed + s;
        app::GameApp game(platform, mixer, log, config);
        game.Start();
        ASSERT_EQ(game.Engine().GetScenes().GetActiveSceneName(), scene);

        Storm storm(seed * 31u + static_cast<std::uint32_t>(s));
        long framesAway = 0, returns = 0, framesIn = 0;
        for (long frame = 0; frame < frames; ++frame) {
            storm.Queue(platform);
            platform.Advance(1.0 / 60.0);
            game.RunFrame();
            if (game.Engine().GetScenes().GetActiveSceneName() == scene) {
                ++framesIn;
                framesAway = 0;
            } else if (++framesAway == 120 && !game.Engine().GetScenes().HasPendingLoad()) {
                game.Engine().GetScenes().LoadScene(scene);  // back to the scene under test
                ++returns;
            }
        }
        game.Shutdown();
        std::cout << "[ storm    ] '" << scene << "': " << frames << " frames (" << framesIn << " in the scene, "
                  << returns << " returns to it), " << storm.queued << " touch events, " << logged
                  << " log entries (" << kinds.size() << " distinct)\n";
        if (std::getenv("JUGGLE_STORM_SHOW_LOG"))
            for (const std::string& entry : kinds) std::cout << "    " << entry << "\n";
        EXPECT_GT(framesIn, 0);
    }
}

} // namespace
