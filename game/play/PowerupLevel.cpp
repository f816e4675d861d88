#include "game/play/PowerupLevel.hpp"

#include <string>

#include "services/wallet/Wallet.hpp"

namespace game {

int PowerupLevel(const services::Wallet* wallet, std::string_view family) {
    if (!wallet) return 0;
    for (int level = 5; level >= 1; --level)
        if (wallet->GetOwnedCount(std::string(family) + "_0" + std::to_string(level)) == 1) return level;
    return 0;
}

} // namespace game
