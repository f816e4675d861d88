#pragma once
// A tappable ball: a random push in its first frame and on every tap, a tap sound, a point through the
// game session, and a split by the split rule. Anything it meets that is a trigger removes it.

#include <string>
#include <vector>

#include "engine/audio/core/AudioSource.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SpriteRenderer.hpp"
#include "engine/physics/RigidBody.hpp"
#include "game/play/GameSession.hpp"

namespace engine {
class Registry;
}

namespace game {

class BallBehavior3D : public engine::Behaviour {
public:
    /// Every object tagged "Ball" at the last count; read by the scheduler and the power-ups.
    static std::vector<engine::ObjectRef> NumberOfBallsOnScreen;
    /// May a tap split a ball; cleared for a time by the cease-split power-up, set again at game end.
    static bool spawnBalls;

    engine::BehaviourRef<GameSession> gameSession;
    engine::Sprite ballOne, ballTwo, ballThree, ballFour, ballFive, ballSix;
    engine::ComponentRef<engine::SpriteRenderer> spriteRenderer;
    int ballColorSelect = 0;
    int soundFileSelect = 0;
    engine::ComponentRef<engine::AudioSource> TapSoundOne, TapSoundTwo, TapSoundThree;
    float yPush = 0;
    float xPush = 0;
    float YPushMin = 11;
    float YPushMax = 15;
    float xPushMin = -33;
    float xPushMax = 33;
    engine::PrefabRef tappyBallsVar;   ///< the ball template copied for a new ball
    engine::ComponentRef<engine::RigidBody> clone;

    void OnStart() override;
    void OnTriggerEnter(engine::SceneObject& other) override;
    void OnTouchDown() { BallTouchedActions(); }

    void BallTouchedActions();
    void CountNumberOfBallsOnScreen();
    void SpawnBall();
    void InstantiateBall();
    engine::Sprite SpriteColorRandomizer();
    engine::ComponentRef<engine::AudioSource> ChooseSoundClip();

    /// The split rule: n balls counted at the start of the tap, c the tap counter after it.
    static bool ShouldSplit(int n, int c);

    static void Describe(engine::Registry& registry);

private:
    void DrawPush();
    void SetVelocity(engine::Vec3 v);
    GameSession* Session();
};

} // namespace game
