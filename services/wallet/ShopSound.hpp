#pragma once
// Whether the shop view may play its purchase sound: the player's sound switch, which is the game's.
// The game hands the view an implementation as an engine service; without one the view plays nothing.

namespace services {

class ShopSound {
public:
    virtual ~ShopSound() = default;
    virtual bool IsSoundOn() const = 0;
};

} // namespace services
