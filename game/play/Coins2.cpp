/*
 * Runs the second coin from its starting push to its tap, which credits the session found at start
 * and raises the coin counter shared with the first coin.
 */
#include "game/play/Coins2.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/scene/Registry.hpp"
#include "game/state/GameControl.hpp"
#include "game/state/Saturating.hpp"

namespace game {

void Coins2::OnStart() {
    // An object without a body gets no push, but the session lookup below still runs.
    if (engine::RigidBody* body = gameObject().Body()) body->AddForce(gameObject().Up() * -400.0f);
    gameSession.Set(world().FindObjectOfType<GameSession>());
}

void Coins2::OnTouchDown() {
    if (GameControl::soundOn)
        if (engine::AudioSource* sound = CoinSound.Get()) sound->Play();
    // Moving the coin away keeps the object and its session reference for the next drop.
    gameObject().SetPosition({-5, 35, -15});
    if (GameSession* session = gameSession.Get()) session->AddToCurrencyOnCoinTap();
    SaturatingIncrement(GameControl::statsCoinCounter);
}

void Coins2::Describe(engine::Registry& r) {
    r.Add<Coins2>("Coins2")
        .Field("CoinSound", &Coins2::CoinSound)
        .ReadOnly("gameSession", &Coins2::gameSession)
        .Message("OnTouchDown", &Coins2::OnTouchDown);
}

} // namespace game
