#pragma once
// The cease-split pickup: a tap stops splits and tap counting for its level's pause (2 to 5 s), parks
// the pickup and re-arms the scheduler; the countdown goes on while it is parked.

#include "engine/audio/core/AudioSource.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SpriteRenderer.hpp"
#include "game/play/GameSession.hpp"
#include "game/play/TimedPickup.hpp"

namespace engine {
class Registry;
}

namespace game {

class CeaseCellSplit : public TimedPickup {
public:
    CeaseCellSplit() : TimedPickup(0) {}

    engine::Sprite stopDivision1, stopDivision2, stopDivision3, stopDivision4, stopDivision5, stopDivision6;
    engine::Sprite currentStopDivisionSprite;
    engine::BehaviourRef<GameSession> gameSession;
    engine::ComponentRef<engine::AudioSource> CeaseSplitSound;

    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerEnter(engine::SceneObject& other) override;
    void OnTouchDown();

    void CeaseCellSplitCalc();
    void SpritePicker();
    void CeaseSplit();
    void RemovePowerUp();

    /// How long a tap pauses splitting at a power-up level (0..5): 2 s to 5 s.
    static float PauseSeconds(int level);

    static void Describe(engine::Registry& registry);

private:
    int Level() const;
};

} // namespace game
