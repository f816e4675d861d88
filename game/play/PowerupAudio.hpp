#pragma once
// Plays a touch sound on its object when the object is tapped and sound is on.

#include <string>

#include "engine/audio/core/AudioSource.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Registry;
}

namespace game {

class PowerupAudio : public engine::Behaviour {
public:
    engine::ComponentRef<engine::AudioSource> BallTouchAudioSource;
    std::string BallTouchAudioClip;

    void OnTouchDown();
    static void Describe(engine::Registry& registry);
};

} // namespace game
