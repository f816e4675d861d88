#pragma once
// The game's scenes as its build list names them, read the way the game starts.

#include <filesystem>
#include <string>
#include <vector>

#include "app/lib/GameApp.hpp"
#include "engine/audio/core/RecordingMixer.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/headless/HeadlessPlatform.hpp"
#include "engine/scene/SceneManager.hpp"

namespace testing_support {

/// The scenes of the game's build list, by name, in build order; `data` is the data folder of the
/// headless game started to read them.
inline std::vector<std::string> SceneNamesInBuildOrder(const std::filesystem::path& data) {
    engine::HeadlessPlatform platform(data.string(), "com.juggle.game");
    engine::RecordingMixer mixer;
    engine::Log log;
    app::GameAppConfig config;
    config.scenesDir = app::DefaultScenesDir();
    app::GameApp game(platform, mixer, log, config);
    return game.Engine().GetScenes().GetBuildOrder();
}

} // namespace testing_support
