#pragma once
// What Wallet::Purchase and Wallet::CheckPurchase answer. The message is for the player, ready to show.

#include <string>

namespace services {

enum class PurchaseStatus {
    Bought,             ///< paid and owned (from CheckPurchase: would be bought)
    UnknownItem,        ///< the shop sells no item with that key
    AlreadyOwned,       ///< owned items are never bought twice
    LowerLevelMissing,  ///< level N needs level N-1 owned first
    NotEnoughCoins,     ///< the balance cannot pay; nothing was taken
    NotStored,          ///< the wallet's file cannot be written now; nothing was taken, nothing bought
};

struct PurchaseResult {
    PurchaseStatus status;
    std::string message;  ///< e.g. "Not enough coins: 40 needed, 12 held."

    bool Succeeded() const { return status == PurchaseStatus::Bought; }
};

} // namespace services
