/*
 * Pushes the coin down and looks up the session once at start; a tap then parks the coin instead
 * of destroying it, so the same object can fall again.
 */
#include "game/play/CoinPickup.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "game/audio/SoundOn.hpp"
#include "game/play/Pickup.hpp"
#include "game/state/GameControl.hpp"
#include "game/state/Saturating.hpp"

namespace game {

void CoinPickup::OnStart() {
    PushDown(*this, kCoinFallForce);
    gameSession.Set(world().FindObjectOfType<GameSession>());
}

void CoinPickup::OnTouchDown() {
    PlayIfSoundOn(CoinSound);
    Park(gameObject(), kCoinParking);
    // Without a session the tap still parks and counts the coin, but credits nothing.
    if (GameSession* session = gameSession.Get()) session->AddToCurrencyOnCoinTap();
    SaturatingIncrement(GameControl::statsCoinCounter);
}

} // namespace game
