/*
 * Both messages leave the sound check to PlayIfSoundOn and differ only in the object passed: their
 * own, or the tagged one, looked up at each call.
 */
#include "game/audio/MenuTap.hpp"

#include "engine/audio/core/AudioSource.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/scene/Registry.hpp"
#include "game/audio/SoundOn.hpp"
#include "game/state/GameControl.hpp"

namespace game {

void MenuTap::OnTouchDown() {
    PlayIfSoundOn(&gameObject());
}

void MenuTap::Run() {
    PlayIfSoundOn(FindWithTag("MenuTap"));
}

void MenuTap::Describe(engine::Registry& r) {
    r.Add<MenuTap>("MenuTap").Message("OnTouchDown", &MenuTap::OnTouchDown).Message("Run", &MenuTap::Run);
}

} // namespace game
