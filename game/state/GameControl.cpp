#include "game/state/GameControl.hpp"

#include <type_traits>

#include "engine/core/Engine.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Touch.hpp"
#include "engine/scene/Registry.hpp"
#include "game/state/PlayerData.hpp"
#include "game/state/PlayerDataFile.hpp"

namespace game {

engine::BehaviourRef<GameControl> GameControl::control;
std::string GameControl::previousSceneName;
#define JUGGLE_GAME_CONTROL_START(type, saveName, liveName, liveStart) type GameControl::liveName = liveStart;
JUGGLE_SAVED_FIELDS(JUGGLE_GAME_CONTROL_START)
#undef JUGGLE_GAME_CONTROL_START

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
    ProgressNotice::Watch(engine(), SaveSlot().Failing(), progressNotice);
    // The device's back key arrives as Escape. Quitting disables every object, which saves.
    if (engine().GetInput().GetKeyDown(engine::kKeyEscape)) engine().GetPlatform().Quit();
}

std::string GameControl::SavePath() const { return engine().GetPlatform().GetPersistentDataPath() + "/playerInfo.dat"; }

void GameControl::Save() {
    PlayerData data;
#define JUGGLE_SAVE_FIELD(type, saveName, liveName, liveStart) data.saveName = liveName;
    JUGGLE_SAVED_FIELDS(JUGGLE_SAVE_FIELD)
#undef JUGGLE_SAVE_FIELD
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
#define JUGGLE_LOAD_FIELD(type, saveName, liveName, liveStart) liveName = data.saveName;
    JUGGLE_SAVED_FIELDS(JUGGLE_LOAD_FIELD)
#undef JUGGLE_LOAD_FIELD
}

void GameControl::Describe(engine::Registry& r) {
    r.Add<GameControl>("GameControl").ReadOnly("score", &GameControl::score);
    r.StaticRef("GameControl.control", &control);
    r.Static("GameControl.previousSceneName", &previousSceneName);
    // The numbers, then the switch: the order the dump and the scripts have always shown them in.
#define JUGGLE_STATIC_NUMBER(type, saveName, liveName, liveStart) \
    if constexpr (!std::is_same_v<type, bool>) r.Static("GameControl." #liveName, &liveName);
#define JUGGLE_STATIC_SWITCH(type, saveName, liveName, liveStart) \
    if constexpr (std::is_same_v<type, bool>) r.Static("GameControl." #liveName, &liveName);
    JUGGLE_SAVED_FIELDS(JUGGLE_STATIC_NUMBER)
    JUGGLE_SAVED_FIELDS(JUGGLE_STATIC_SWITCH)
#undef JUGGLE_STATIC_NUMBER
#undef JUGGLE_STATIC_SWITCH
}

} // namespace game
