/*
 * Configures the shared game-over exit for starting another round and adds a chime to its press.
 * The timing, the target scene and the blanking are handed to the base as settings.
 */
#include "game/screens/PlayAgain.hpp"

#include "game/audio/SoundOn.hpp"

namespace game {

// The base is built before PlayAgainButtonPressed receives its initial false, so the base
// constructor may keep this address but must not read the value through it.
PlayAgain::PlayAgain()
    : GameOverExit({.latch = &PlayAgainButtonPressed,
                    .delay = 0.5f,
                    .targetScene = "Level 1",
                    .blankedContainer = "Background Container",
                    .afterHomeButton = std::nullopt}) {}

void PlayAgain::BeforeRoutine() {
    // An override replaces the base's step, so without this call its work would be lost for this
    // button.
    GameOverExit::BeforeRoutine();
    PlayIfSoundOn(PlayGameSound);
}

void PlayAgain::Describe(engine::Registry& r) {
    DescribeAs<PlayAgain>(
        r, "PlayAgain", "PlayAgainButtonPressed", &PlayAgain::PlayAgainButtonPressed,
        [](auto& b) { b.Field("PlayGameSound", &PlayAgain::PlayGameSound); }, kNoFields);
}

} // namespace game
