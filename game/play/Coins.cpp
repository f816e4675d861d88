/*
 * Gives the coin one push at start and keeps a reference to the session, through which a later tap
 * credits the wallet.
 */
#include "game/play/Coins.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/scene/Registry.hpp"
#include "game/state/GameControl.hpp"
#include "game/state/Saturating.hpp"

namespace game {

void Coins::OnStart() {
    // The negative factor turns the object's own up axis into a downward push, so a rotated coin
    // is pushed along its tilt.
    if (engine::RigidBody* body = gameObject().Body()) body->AddForce(gameObject().Up() * -400.0f);
    gameSession.Set(world().FindObjectOfType<GameSession>());
}

void Coins::OnTouchDown() {
    if (GameControl::soundOn)
        if (engine::AudioSource* sound = CoinSound.Get()) sound->Play();
    // The coin is moved off the field, not destroyed, so it can be dropped again.
    gameObject().SetPosition({-5, 35, -15});
    if (GameSession* session = gameSession.Get()) session->AddToCurrencyOnCoinTap();
    SaturatingIncrement(GameControl::statsCoinCounter);
}

void Coins::Describe(engine::Registry& r) {
    r.Add<Coins>("Coins")
        .Field("CoinSound", &Coins::CoinSound)
        .ReadOnly("gameSession", &Coins::gameSession)
        .Message("OnTouchDown", &Coins::OnTouchDown);
}

} // namespace game
