/*
 * Keeps the game-over buttons inactive for a short lock. The references filled at the start are
 * what the later unlock works from, so no second search by tag is needed.
 */
#include "game/screens/PauseScript.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/scene/Registry.hpp"

namespace game {

namespace {
// The lookup's result is stored even when it is null; SwitchOn then skips that button, and the
// remaining ones are still locked and unlocked.
void SwitchOff(engine::ObjectRef& ref, engine::SceneObject* found) {
    ref.Set(found);
    if (found) found->SetActive(false);
}
void SwitchOn(const engine::ObjectRef& ref) {
    if (engine::SceneObject* o = ref.Get()) o->SetActive(true);
}
} // namespace

void PauseScript::OnStart() {
    // Each button is found and switched off before the next lookup.
    SwitchOff(HomeButton, FindWithTag("DisableHomeButton"));
    SwitchOff(PlayAgainButton, FindWithTag("DisablePlayAgain"));
    SwitchOff(RewardedAdButton, FindWithTag("DisableRewardedAd"));
    SwitchOff(RateButton, FindWithTag("DisableRateButton"));
    // The wait begins only after the last button is off, so kLockSeconds counts from the completed
    // lock.
    ButtonSleeper();
}

void PauseScript::ButtonSleeper() {
    // The references are read when the wait ends, not when it starts, so each is checked again at
    // that moment.
    StartRoutine(kLockSeconds, [this] {
        SwitchOn(HomeButton);
        SwitchOn(PlayAgainButton);
        SwitchOn(RewardedAdButton);
        SwitchOn(RateButton);
    });
}

void PauseScript::Describe(engine::Registry& r) {
    r.Add<PauseScript>("PauseScript")
        .Field("HomeButton", &PauseScript::HomeButton)
        .Field("PlayAgainButton", &PauseScript::PlayAgainButton)
        .Field("RewardedAdButton", &PauseScript::RewardedAdButton)
        .Field("RateButton", &PauseScript::RateButton);
}

} // namespace game
