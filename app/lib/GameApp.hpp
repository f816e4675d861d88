#pragma once
// One run of the game, whatever drives it (window, headless script, tests): the registry, the engine,
// the wallet and the settings, wired together. The platform, mixer and log are the caller's.

#include <cstdint>
#include <memory>
#include <string>

#include "app/lib/DataFolderLock.hpp"
#include "app/lib/Options.hpp"
#include "engine/core/Engine.hpp"
#include "engine/scene/Registry.hpp"
#include "game/audio/ShopSoundSwitch.hpp"
#include "game/play/PowerupEffects.hpp"
#include "game/state/GameSettings.hpp"

namespace services {
class Wallet;
}

namespace app {

struct GameAppConfig {
    std::string scenesDir;          ///< holds build.json and the scene files
    std::string firstScene;         ///< empty: build index 0
    std::string settingsPath;       ///< empty: settings.json in the data folder
    /// The link the invite screen shares when the settings name none; empty: the game's own default.
    /// The browser passes the page's address, so a friend's link opens the game where it is hosted.
    std::string shareLink;
    std::uint64_t seed = 1;
    bool developer = false;
    /// The sound effects are made once the first frame is drawn, as the music is, instead of before it
    /// (the window, whose first frame plays no sound; see ClipCache::InstallLater).
    bool effectsAfterFirstFrame = false;

    /// What the command line says of the game: its first scene, settings file, seed and the developer's
    /// tools, with the scenes where the game's data is.
    static GameAppConfig From(const Options& options);
};

/// Every behaviour type of the game; made once per process, so its start values are the program's.
engine::Registry& GameRegistry();

/// Where the game's data lives (see DataLocation.hpp).
std::string DefaultScenesDir();
std::string DefaultAssetsDir();

class GameApp {
public:
    /// Reads and checks the scenes; throws engine::SceneError with a one-line reason, and
    /// DataFolderBusy when another running game uses the same data folder.
    GameApp(engine::Platform& platform, engine::AudioMixer& mixer, engine::Log& log, const GameAppConfig& config);
    ~GameApp();

    /// Builds the first scene (its objects' created and enabled hooks run).
    void Start();
    void RunFrame() { engine->RunFrame(); }
    /// The application ends: objects are switched off, so the game state is saved.
    void Shutdown() { engine->Shutdown(); }

    engine::Engine& Engine() { return *engine; }
    services::Wallet& Wallet() { return *wallet; }
    game::GameSettings& Settings() { return settings; }
    engine::Registry& Registry() { return registry; }

private:
    engine::Registry& registry;
    std::unique_ptr<DataFolderLock> lock;  // taken before anything in the folder is read
    game::GameSettings settings;
    game::PowerupEffects powerupEffects;   ///< what each store level gives, for the buy buttons
    game::ShopSoundSwitch shopSound;       ///< whether the store plays its purchase sound
    std::unique_ptr<services::Wallet> wallet;
    std::unique_ptr<engine::Engine> engine;
    GameAppConfig config;
};

} // namespace app
