#pragma once
// A sound effect plays only while the player has sound on (GameControl.soundOn); a missing source or
// object plays nothing. What picks the source is not asked while sound is off.

#include <concepts>

#include "engine/audio/core/AudioSource.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"
#include "game/state/GameControl.hpp"

namespace game {

inline void PlayIfSoundOn(const engine::ComponentRef<engine::AudioSource>& source) {
    if (!GameControl::soundOn) return;
    if (engine::AudioSource* a = source.Get()) a->Play();
}

/// The object's own audio source.
inline void PlayIfSoundOn(engine::SceneObject* object) {
    if (!GameControl::soundOn || !object) return;
    if (engine::AudioSource* a = object->GetAudio()) a->Play();
}

/// `choose()` names the source; it runs only while sound is on (it may draw a random number).
template <class Choose>
    requires std::invocable<Choose&>
inline void PlayIfSoundOn(Choose&& choose) {
    if (GameControl::soundOn) PlayIfSoundOn(choose());
}

} // namespace game
