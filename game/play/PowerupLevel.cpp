#include "game/play/PowerupLevel.hpp"

#include <string>

#include "services/wallet/Wallet.hpp"

namespace game {

int PowerupLevel(const services::Wallet* wallet, std::string_view family) {
    if (!wallet) return 0;
    // "family_05" down to "family_01": one key, its last digit changed.
    std::string item(family);
    item += "_00";
    for (int level = 5; level >= 1; --level) {
        item.back() = static_cast<char>('0' + level);
        if (wallet->GetOwnedCount(item) == 1) return level;
    }
    return 0;
}

} // namespace game
