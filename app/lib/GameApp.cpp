#include "app/lib/GameApp.hpp"

#include "app/lib/DataLocation.hpp"

#include <filesystem>

#include "engine/audio/synth/ClipCache.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/Behaviours.hpp"
#include "game/devtools/DeveloperPanel.hpp"
#include "services/mobileads/AdNetwork.hpp"
#include "services/wallet/Wallet.hpp"

namespace app {

engine::Registry& GameRegistry() {
    static engine::Registry* registry = [] {
        auto* r = new engine::Registry();  // lives for the whole process, like the class-level fields it knows
        game::RegisterBehaviours(*r);
        return r;
    }();
    return *registry;
}

std::string DefaultScenesDir() { return GameData().scenes; }
std::string DefaultAssetsDir() { return GameData().assets; }

GameAppConfig GameAppConfig::From(const Options& options) {
    GameAppConfig config;
    config.scenesDir = DefaultScenesDir();
    config.firstScene = options.scene.value_or("");
    config.settingsPath = options.settings.value_or("");
    config.seed = options.seed;
    config.developer = options.developer;
    return config;
}

GameApp::GameApp(engine::Platform& platform, engine::AudioMixer& mixer, engine::Log& log, const GameAppConfig& config)
    : registry(GameRegistry()), config(config) {
    registry.ResetStatics();
    const std::string data = platform.GetPersistentDataPath();
    std::error_code ec;
    std::filesystem::create_directories(data, ec);
    lock = std::make_unique<DataFolderLock>(data);
    game::GameSettings defaults;
    const std::string linkProblem =
        config.shareLink.empty() ? "" : game::GameSettings::ShareLinkProblem(config.shareLink);
    if (!config.shareLink.empty() && linkProblem.empty()) defaults.shareLink = config.shareLink;
    settings = game::GameSettings::Load(config.settingsPath.empty() ? data + "/settings.json" : config.settingsPath,
                                        log, defaults);
    // The data folder's own file may well not exist yet; one named on the command line should.
    if (!config.settingsPath.empty() && !std::filesystem::exists(std::filesystem::symlink_status(config.settingsPath, ec)))
        log.Warn("Settings " + config.settingsPath + " not found; using the defaults");
    // Named once the settings are read, which may name a link of their own.
    if (!linkProblem.empty())
        log.Warn("The share link given " + linkProblem + "; the invite screen shares " + settings.shareLink);
    if (config.developer) settings.developerTools = true;
    wallet = std::make_unique<services::Wallet>(log, data);
    engine = std::make_unique<engine::Engine>(platform, registry, log, mixer, config.seed);
    // Every sound and the music are synthesised from their recipes, once per process, kept in memory.
    // The effects are made here (in the window, after the first frame: see the config); the music is
    // handed over as a clip to come, which the window's mixer makes on a worker thread once the first
    // frame is drawn (the headless recorder needs no music).
    const auto onSoundError = [&log](const std::string& m) { log.Warn("Sound could not be made: " + m); };
    if (config.effectsAfterFirstFrame) engine::ClipCache::InstallLater(mixer, DefaultAssetsDir() + "/sounds", onSoundError);
    else engine::ClipCache::Install(mixer, DefaultAssetsDir() + "/sounds", onSoundError);
    engine->Provide(wallet.get());
    engine->Provide(&settings);
    engine->Provide<services::ShopItemEffects>(&powerupEffects);
    engine->Provide<services::ShopSound>(&shopSound);
    engine->GetScenes().LoadBuildList(config.scenesDir);
    engine->GetScenes().CheckAll();
}

GameApp::~GameApp() {
    engine.reset();
    registry.ResetStatics();
}

void GameApp::Start() {
    const auto& order = engine->GetScenes().GetBuildOrder();
    engine->GetScenes().LoadNow(config.firstScene.empty() ? order.front() : config.firstScene);
    // The simulated ad network, after the first scene so that scene's object ids stay as its file has
    // them; its kept objects (the pump, later the overlay) live in the engine for the whole run.
    services::mobileads::AdNetwork::Install(*engine, {settings.ads.adUnitId, settings.ads.loadDelay,
                                                      settings.ads.videoLength, settings.ads.rewardType,
                                                      settings.ads.rewardAmount, settings.ads.failLoads,
                                                      settings.ads.failShows});
    // Developer builds only (--dev or the developerTools setting): never on a player's screens.
    if (settings.developerTools) game::DeveloperPanel::Add(*engine);
}

} // namespace app
