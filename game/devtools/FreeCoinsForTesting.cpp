#include "game/devtools/FreeCoinsForTesting.hpp"

#include "engine/core/Engine.hpp"
#include "engine/scene/Registry.hpp"
#include "services/wallet/Wallet.hpp"

namespace game {

void FreeCoinsForTesting::OnTouchDown() {
    // The wallet stops the balance at its 32-bit limit, so taps without end cannot overflow it.
    if (auto* wallet = engine().Service<services::Wallet>()) wallet->IncreaseBalance("coins", kCoinsPerTap);
}

void FreeCoinsForTesting::Describe(engine::Registry& r) {
    r.Add<FreeCoinsForTesting>("FreeCoinsForTesting").Message("OnTouchDown", &FreeCoinsForTesting::OnTouchDown);
}

} // namespace game
