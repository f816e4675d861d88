#pragma once
// The sound switch as the shop view asks for it, before its purchase sound.

#include "game/state/GameControl.hpp"
#include "services/wallet/ShopSound.hpp"

namespace game {

class ShopSoundSwitch final : public services::ShopSound {
public:
    bool IsSoundOn() const override { return GameControl::soundOn; }
};

} // namespace game
