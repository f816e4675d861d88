/*
 * Gives a ball its random velocity and, on a tap, its sound. Start and tap share Push, which keeps
 * the drawn numbers in xPush and yPush even when there is no body to move.
 */
#include "game/screens/MenuBall.hpp"

#include "engine/audio/core/AudioMixer.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/RigidBody.hpp"
#include "game/state/GameControl.hpp"

namespace game {

void MenuBall::Push() {
    xPush = random().Range(xPushMin, xPushMax);
    yPush = random().Range(YPushMin, YPushMax);
    if (engine::RigidBody* body = gameObject().GetBody()) body->SetVelocity({xPush, yPush, 0});
}

void MenuBall::OnTouchDown() {
    Push();
    // With sound off the ball has still been pushed, but soundFileSelect keeps its previous value.
    if (!GameControl::soundOn) return;
    soundFileSelect = random().Int(3);
    const std::string& clip = soundFileSelect == 2 ? TapSoundThree : soundFileSelect == 1 ? TapSoundTwo : TapSoundOne;
    engine::SceneObject* camera = engine().GetMainCamera();
    // A clip left unset plays nothing, and without a main camera the sound is placed at a default
    // Vec3.
    if (!clip.empty()) engine().GetMixer().PlayOneShot(clip, camera ? camera->GetPosition() : engine::Vec3{}, 1.0f);
}

} // namespace game
