#pragma once
// A falling coin: a tap credits one coin through the game session, counts it and parks the coin.
// Coins and Coins2 behave the same; two classes let the scheduler drop each on its own timer.

#include "engine/audio/core/AudioSource.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "game/play/GameSession.hpp"

namespace engine {
class Registry;
}

namespace game {

class Coins2 : public engine::Behaviour {
public:
    engine::ComponentRef<engine::AudioSource> CoinSound;
    engine::BehaviourRef<GameSession> gameSession;

    void OnStart() override;
    void OnTouchDown();
    static void Describe(engine::Registry& registry);
};

} // namespace game
