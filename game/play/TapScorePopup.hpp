#pragma once
// Tap feedback, for looks only: while taps score more than one point, a small "+N" rises from the tap.

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Vec3.hpp"

namespace engine {
class Registry;
}

namespace game {

class GameSession;

class TapScorePopup : public engine::Behaviour {
public:
    engine::PrefabRef popupTemplate;   ///< a text object carrying ScorePopup
    float popupZ = -2;                 ///< in front of the balls

    void OnTouchDown(engine::Vec3 point);
    static void Describe(engine::Registry& registry);

private:
    engine::BehaviourRef<GameSession> session;  ///< found on the first tap, not searched for on every one
};

} // namespace game
