#pragma once
// The game-over screen's rate button: opens the game's store page, "market://details?id=" and the
// application identifier, through the platform's open-link call (never a shell).

#include <string>

#include "engine/core/Behaviour.hpp"

namespace engine {
class Registry;
}

namespace game {

class RateOnPlayStore : public engine::Behaviour {
public:
    static constexpr const char* kStorePagePrefix = "market://details?id=";

    void OnTouchDown();
    /// The link a press opens: the settings' application identifier, or the platform's without settings.
    std::string StorePageLink() const;

    static void Describe(engine::Registry& registry);
};

} // namespace game
