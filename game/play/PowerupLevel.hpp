#pragma once
// A power-up's level from the shop items the wallet reports owned: the highest N of "<family>_05" down
// to "<family>_01" whose owned count is exactly 1 (any other count does not count); 0 when none is.

#include <string_view>

namespace services {
class Wallet;
}

namespace game {

/// `wallet` may be null (no wallet in this run): level 0.
int PowerupLevel(const services::Wallet* wallet, std::string_view family);

} // namespace game
