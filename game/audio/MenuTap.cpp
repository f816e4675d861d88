#include "game/audio/MenuTap.hpp"

#include "engine/audio/core/AudioSource.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/scene/Registry.hpp"
#include "game/state/GameControl.hpp"

namespace game {

void MenuTap::OnTouchDown() {
    if (!GameControl::soundOn) return;
    if (engine::AudioSource* a = gameObject().Audio()) a->Play();
}

void MenuTap::Run() {
    if (!GameControl::soundOn) return;
    engine::SceneObject* o = FindWithTag("MenuTap");
    if (engine::AudioSource* a = o ? o->Audio() : nullptr) a->Play();
}

void MenuTap::Describe(engine::Registry& r) {
    r.Add<MenuTap>("MenuTap").Message("OnTouchDown", &MenuTap::OnTouchDown).Message("Run", &MenuTap::Run);
}

} // namespace game
