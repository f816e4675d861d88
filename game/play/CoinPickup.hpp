#pragma once
// A falling coin: a tap credits one coin through the game session, counts it and parks the coin.
// Coins and Coins2 are this one pickup under two names, so the scheduler can drop each on its own timer.

#include <string>

#include "engine/audio/core/AudioSource.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/scene/Registry.hpp"
#include "game/play/GameSession.hpp"

namespace game {

class CoinPickup : public engine::Behaviour {
public:
    engine::ComponentRef<engine::AudioSource> CoinSound;
    engine::BehaviourRef<GameSession> gameSession;

    void OnStart() override;
    void OnTouchDown();

protected:
    /// Registers the coin's fields for the type T under its own name.
    template <class T> static void DescribeAs(engine::Registry& r, const std::string& name) {
        r.Add<T>(name)
            .Field("CoinSound", &T::CoinSound)
            .ReadOnly("gameSession", &T::gameSession)
            .Message("OnTouchDown", &T::OnTouchDown);
    }
};

} // namespace game
