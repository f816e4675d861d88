#pragma once
// The music player: one object that survives every scene load, whose audio source plays the music. The
// music starts by itself when the object is made (the scene's playOnAwake); this code only ever stops it.
// A copy that arrives with a reloaded scene removes its own object, so the music plays on unbroken.

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Registry;
}

namespace game {

class PlayBackgroundMusic final : public engine::Behaviour {
public:
    /// The surviving player; owns its object through the kept set.
    static engine::BehaviourRef<PlayBackgroundMusic> MusicControl;

    void OnCreate() override;
    void OnStart() override;

    static void Describe(engine::Registry& registry);
};

} // namespace game
