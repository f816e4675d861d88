/*
 * Asks the wallet service for the "coins" balance once at start and writes it as digits; with no
 * wallet the text shows 0, and with no text nothing is written.
 */
#include "game/play/CurrencyText.hpp"

#include <string>

#include "engine/core/Engine.hpp"
#include "engine/scene/Registry.hpp"
#include "services/wallet/Wallet.hpp"

namespace game {

void CurrencyText::OnStart() {
    const auto* wallet = engine().Service<services::Wallet>();
    if (engine::TextMesh* t = currencyText.Get()) t->text = std::to_string(wallet ? wallet->GetBalance("coins") : 0);
}

void CurrencyText::Describe(engine::Registry& r) {
    r.Add<CurrencyText>("CurrencyText").Field("currencyText", &CurrencyText::currencyText);
}

} // namespace game
