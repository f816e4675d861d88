#pragma once
// The game on the headless platform with its own scenes, and its scenes as its build list names them,
// read the way the game starts.

#include <filesystem>
#include <string>
#include <vector>

#include "app/lib/GameApp.hpp"
#include "engine/audio/core/RecordingMixer.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/headless/HeadlessPlatform.hpp"
#include "engine/scene/SceneManager.hpp"

namespace testing_support {

/// The game made (not started) on the headless platform with data folder `data`, from its own scenes,
/// starting at `firstScene` (empty: the start menu), with everything it runs on.
struct HeadlessGame {
    static app::GameAppConfig Config(const std::string& firstScene) {
        app::GameAppConfig config;
        config.scenesDir = app::DefaultScenesDir();
        config.firstScene = firstScene;
        return config;
    }
    explicit HeadlessGame(const std::filesystem::path& data, const std::string& firstScene = "")
        : platform(data.string(), "com.juggle.game"), game(platform, mixer, log, Config(firstScene)) {}

    engine::HeadlessPlatform platform;
    engine::RecordingMixer mixer;
    engine::Log log;
    app::GameApp game;
};

/// The scenes of the game's build list, by name, in build order; `data` is the data folder of the
/// headless game started to read them.
inline std::vector<std::string> SceneNamesInBuildOrder(const std::filesystem::path& data) {
    HeadlessGame headless(data);
    return headless.game.Engine().GetScenes().GetBuildOrder();
}

} // namespace testing_support
