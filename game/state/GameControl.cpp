#include "game/state/GameControl.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Touch.hpp"
#include "engine/scene/Registry.hpp"
#include "game/state/PlayerData.hpp"
#include "game/state/PlayerDataFile.hpp"
#include "game/state/ProgressNotice.hpp"

namespace game {

engine::BehaviourRef<GameControl> GameControl::control;
std::string GameControl::previousSceneName;
int GameControl::starLevel = 0;
int GameControl::ceaseCellSplitLevel = 0;
int GameControl::destroyBallLevel = 0;
int GameControl::multiplyerLevel = 0;
int GameControl::highScore = 0;
int GameControl::statsTapCounter = 0;
int GameControl::statsStarCounter = 0;
int GameControl::statsCeaseCellSplitCounter = 0;
int GameControl::statsMultiplyCounter = 0;
int GameControl::statsDestroyBallCounter = 0;
int GameControl::statsCoinCounter = 0;
int GameControl::adCountTracker = 0;
int GameControl::GameCountTracker = 0;
bool GameControl::soundOn = true;

void GameControl::OnCreate() {
    GameControl* current = control.Get();
    if (!current) {
        world().KeepAcrossLoads(gameObject());
        control.Set(this);
    } else if (&current->gameObject() != &gameObject()) {
        // A copy that came with a reloaded scene. It goes before it is ever enabled, so it neither
        // re-reads the save file over the state made since launch nor writes it back.
        Destroy(gameObject());
    }
}

namespace {
// Set while the game-end save runs: it goes to disk on the save worker, not on the frame.
bool saveInBackground = false;
} // namespace

PlayerDataSlot& GameControl::SaveSlot() {
    static PlayerDataSlot slot;  // one save file per run; its worker ends with the process
    return slot;
}

void GameControl::SaveWhenGameEnds() {
    saveInBackground = true;
    Save();
    saveInBackground = false;
}

void GameControl::OnUpdate() {
    SaveSlot().Poll(log());
    ProgressNotice::Watch(engine(), SaveSlot().Failing());
    // The device's back key arrives as Escape. Quitting disables every object, which saves.
    if (engine().input.GetKeyDown(engine::kKeyEscape)) engine().platform.Quit();
}

std::string GameControl::SavePath() const { return engine().platform.PersistentDataPath() + "/playerInfo.dat"; }

void GameControl::Save() {
    PlayerData data;
    data.starLevel = starLevel;
    data.ceaseCellSplitLevel = ceaseCellSplitLevel;
    data.destroyBallLevel = destroyBallLevel;
    data.multiplyerLevel = multiplyerLevel;
    data.highScore = highScore;
    data.soundOnOff = soundOn;
    data.statsTapCounter = statsTapCounter;
    data.statsStarCounter = statsStarCounter;
    data.statsCeaseCellSplitCounter = statsCeaseCellSplitCounter;
    data.statsMultiplyCounter = statsMultiplyCounter;
    data.statsDestroyBallCounter = statsDestroyBallCounter;
    data.statsCoinCounter = statsCoinCounter;
    data.adCountTracker = adCountTracker;
    data.GameCountTracker = GameCountTracker;
    if (saveInBackground) {
        SaveSlot().SaveInBackground(SavePath(), data, log());
    } else {
        SaveSlot().Save(SavePath(), data, log());
    }
}

void GameControl::Load() {
    const std::optional<PlayerData> loaded = SaveSlot().Load(SavePath(), log());
    if (!loaded) return;  // no file, or a bad one (already logged): nothing changes
    const PlayerData& data = *loaded;
    starLevel = data.starLevel;
    ceaseCellSplitLevel = data.ceaseCellSplitLevel;
    destroyBallLevel = data.destroyBallLevel;
    multiplyerLevel = data.multiplyerLevel;
    highScore = data.highScore;
    soundOn = data.soundOnOff;
    statsTapCounter = data.statsTapCounter;
    statsStarCounter = data.statsStarCounter;
    statsCeaseCellSplitCounter = data.statsCeaseCellSplitCounter;
    statsMultiplyCounter = data.statsMultiplyCounter;
    statsDestroyBallCounter = data.statsDestroyBallCounter;
    statsCoinCounter = data.statsCoinCounter;
    adCountTracker = data.adCountTracker;
    GameCountTracker = data.GameCountTracker;
}

void GameControl::Describe(engine::Registry& r) {
    r.Add<GameControl>("GameControl").ReadOnly("score", &GameControl::score);
    r.StaticRef("GameControl.control", &control);
    r.Static("GameControl.previousSceneName", &previousSceneName);
    r.Static("GameControl.starLevel", &starLevel);
    r.Static("GameControl.ceaseCellSplitLevel", &ceaseCellSplitLevel);
    r.Static("GameControl.destroyBallLevel", &destroyBallLevel);
    r.Static("GameControl.multiplyerLevel", &multiplyerLevel);
    r.Static("GameControl.highScore", &highScore);
    r.Static("GameControl.statsTapCounter", &statsTapCounter);
    r.Static("GameControl.statsStarCounter", &statsStarCounter);
    r.Static("GameControl.statsCeaseCellSplitCounter", &statsCeaseCellSplitCounter);
    r.Static("GameControl.statsMultiplyCounter", &statsMultiplyCounter);
    r.Static("GameControl.statsDestroyBallCounter", &statsDestroyBallCounter);
    r.Static("GameControl.statsCoinCounter", &statsCoinCounter);
    r.Static("GameControl.adCountTracker", &adCountTracker);
    r.Static("GameControl.GameCountTracker", &GameCountTracker);
    r.Static("GameControl.soundOn", &soundOn);
}

} // namespace game
