/*
 * Each tap arrives as the OnTouchDown message registered in Describe, is logged, and then plays
 * the configured clip through the referenced source if there is one.
 */
#include "game/play/PowerupAudio.hpp"

#include "engine/core/Log.hpp"
#include "engine/scene/Registry.hpp"
#include "game/state/GameControl.hpp"

namespace game {

void PowerupAudio::OnTouchDown() {
    log().Write("PowerupAudio Touched.");
    // Checked after the log line, so a muted tap still leaves a trace.
    if (!GameControl::soundOn) return;
    if (engine::AudioSource* source = BallTouchAudioSource.Get()) {
        source->SetClip(BallTouchAudioClip);
        source->Play();
    }
}

void PowerupAudio::Describe(engine::Registry& r) {
    r.Add<PowerupAudio>("PowerupAudio")
        .Field("BallTouchAudioSource", &PowerupAudio::BallTouchAudioSource)
        .Field("BallTouchAudioClip", &PowerupAudio::BallTouchAudioClip)
        .Message("OnTouchDown", &PowerupAudio::OnTouchDown);
}

} // namespace game
