#pragma once
// Everything that outlives a scene: the current score (on the one surviving object), and in class-level
// fields the high score, the power-up levels, the statistics, the trackers, the sound switch and the
// previous scene's name. Loaded from the save file when the object is enabled, saved when it is disabled
// or the application goes to the background.

#include <string>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "game/state/ProgressNotice.hpp"
#include "game/state/SavedFields.hpp"

namespace engine {
class Registry;
}

namespace game {

class PlayerDataSlot;

class GameControl final : public engine::Behaviour {
public:
    static engine::BehaviourRef<GameControl> control;
    static std::string previousSceneName;
    // The saved class-level fields (starLevel, highScore, soundOn, the statistics, ...): one a row of
    // game/state/SavedFields.hpp.
#define JUGGLE_GAME_CONTROL_FIELD(type, saveName, liveName, liveStart) static type liveName;
    JUGGLE_SAVED_FIELDS(JUGGLE_GAME_CONTROL_FIELD)
#undef JUGGLE_GAME_CONTROL_FIELD
    int score = 0;

    void OnCreate() override;
    void OnUpdate() override;
    void OnEnable() override { Load(); }
    void OnDisable() override { Save(); }
    void OnApplicationPause(bool paused) override {
        if (paused) Save();
    }

    /// Writes the class-level state to the save file.
    void Save();
    /// Reads the save file into the class-level state; all fields change or none.
    void Load();
    /// Save, when a game has just ended: written on the save worker, so the frame does not wait for
    /// the disk; a failure is logged on a later frame.
    void SaveWhenGameEnds();
    /// The run's save file (remembers a failed load, runs the background saves).
    static PlayerDataSlot& SaveSlot();

    /// The save file's path: the data folder and "/playerInfo.dat".
    std::string SavePath() const;

    static void Describe(engine::Registry& registry);

private:
    ProgressNotice::Shown progressNotice;
};

} // namespace game
