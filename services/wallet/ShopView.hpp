#pragma once
// The store screen's shop view: one buy button per shop item, in four columns (one per power-up,
// levels 1 to 5 downwards, each column under its power-up's name), the coin balance, and a line that
// explains the last tap. Every frame each button shows what a tap would do:
//   - owned:                green, "Owned";
//   - buyable:              blue, the price in coins;
//   - the level below is not owned yet: grey with a padlock, the price, "after level N-1";
//   - the balance cannot pay: grey with a padlock, the price in red, "need M" (M coins more).
// The label is drawn by a caption object just in front of the button, moved right of the padlock or the
// tick so that neither covers the text; the button's own text holds the same label, undrawn.
// A tap buys through Wallet::Purchase (the debit and the ownership in one transaction) or, when refused,
// explains why and takes nothing. The game's own code never buys; only this view does. A purchase plays
// the view's purchase sound while the player's sound is on (the ShopSound service says).
// The message line is broken into lines of about InLines' length, which the narrowest phone shows whole.
//
// Lives on one scene object; the buttons are copies of the scene's template and belong to the scene.
// Without a wallet service the view shows nothing and sells nothing.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/audio/core/AudioSource.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/TextMesh.hpp"
#include "services/wallet/PurchaseResult.hpp"
#include "services/wallet/ShopItem.hpp"

namespace engine {
class Registry;
class SceneObject;
}

namespace services {

class ShopItemEffects;
class Wallet;

class ShopView : public engine::Behaviour {
public:
    /// What a button shows; also what a tap on it would lead to.
    enum class ButtonState { Buyable, Owned, LowerLevelMissing, CannotPay };

    engine::PrefabRef buttonTemplate;                    ///< a button with a sprite, a text and a collider
    engine::ComponentRef<engine::TextMesh> balanceText;  ///< shows the coin balance
    engine::ComponentRef<engine::TextMesh> messageText;  ///< explains the last tap
    engine::ComponentRef<engine::AudioSource> boughtSound;  ///< played once an item is bought
    float columnSpacing = 1.38f;   ///< world units between the power-up columns
    float rowSpacing = 0.86f;      ///< world units between levels
    float headingOffset = 0.6f;    ///< the power-up's name sits this far above level 1
    float captionShift = 0.13f;    ///< a label moves this far right when its pill has an icon at the left
    std::string buyableSprite = "button_buy";
    std::string ownedSprite = "button_buy_owned";
    std::string lockedSprite = "button_buy_locked";

    void OnStart() override;
    void OnUpdate() override;

    /// Buys `itemKey` if the wallet lets it, else explains the refusal; either way the message line says so.
    PurchaseResult Buy(const std::string& itemKey);

    /// `message` broken at spaces into as many lines as `lineLength` needs, of about even length (a line
    /// may pass it by a few letters to stay even); a message that fits is kept as it is.
    static std::string InLines(const std::string& message, std::size_t lineLength = 52);

    /// How the button of `item` looks for this wallet now.
    static ButtonState StateOf(const Wallet& wallet, const ShopItem& item);
    /// The lines a button shows, e.g. "Level 2\nx4 for 5 s\n40 coins"; the effect line comes from
    /// `effects` (none without it).
    static std::string LabelOf(const Wallet& wallet, const ShopItem& item, const ShopItemEffects* effects = nullptr);

    static void Describe(engine::Registry& registry);

private:
    Wallet* GetWallet() const;
    void Refresh();

    engine::SceneObject* MakeCaption(engine::SceneObject& button);

    std::vector<engine::ObjectRef> buttons;   ///< in catalogue order
    std::vector<engine::ObjectRef> captions;  ///< each button's visible label, in the same order
    std::string followedItem;  ///< the item whose "not enough coins" message follows the balance, or empty
    bool refusedForStorage = false;  ///< the message is a refusal because the wallet could not write
    std::string boughtItem;          ///< the item last bought here, and the frame it was bought in
    long long boughtFrame = -1;
};

} // namespace services
