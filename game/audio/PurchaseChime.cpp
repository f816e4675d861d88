#include "game/audio/PurchaseChime.hpp"

#include "engine/scene/Registry.hpp"
#include "game/audio/SoundOn.hpp"

namespace game {

void PurchaseChime::OnItemBought() {
    PlayIfSoundOn([this] { return FindWithTag("PurchaseComplete"); });
}

void PurchaseChime::Describe(engine::Registry& r) {
    r.Add<PurchaseChime>("PurchaseChime").Message("OnItemBought", &PurchaseChime::OnItemBought);
}

} // namespace game
