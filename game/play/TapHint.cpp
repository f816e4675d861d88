#include "game/play/TapHint.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/scene/Registry.hpp"
#include "game/state/GameControl.hpp"

namespace game {

bool TapHint::tapped = false;

void TapHint::OnStart() {
    if (tapped) gameObject().SetActive(false);
}

void TapHint::OnUpdate() {
    // Every ball tap scores, and a game starts from 0: the first point is the first tap.
    const GameControl* control = GameControl::control.Get();
    if (!control || control->score <= 0) return;
    tapped = true;
    gameObject().SetActive(false);
}

void TapHint::Describe(engine::Registry& r) {
    r.Add<TapHint>("TapHint");
    r.Static("TapHint.tapped", &TapHint::tapped);
}

} // namespace game
