#include "services/wallet/ShopView.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/SpriteRenderer.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/Registry.hpp"
#include "engine/scene/SceneManager.hpp"
#include "services/wallet/ShopCatalogue.hpp"
#include "services/wallet/ShopItemEffects.hpp"
#include "services/wallet/ShopSound.hpp"
#include "services/wallet/ShopViewButton.hpp"
#include "services/wallet/Wallet.hpp"

namespace services {

namespace {
constexpr engine::Color kPlainText{255, 255, 255, 255};
constexpr engine::Color kLockedText{40, 42, 58, 255};    // dark on the grey locked pill
constexpr engine::Color kShortText{140, 0, 32, 255};     // red: the balance cannot pay

const char* StateName(ShopView::ButtonState s) {
    switch (s) {
    case ShopView::ButtonState::Buyable: return "buyable";
    case ShopView::ButtonState::Owned: return "owned";
    case ShopView::ButtonState::LowerLevelMissing: return "locked";
    case ShopView::ButtonState::CannotPay: return "cannot pay";
    }
    return "";
}
} // namespace

Wallet* ShopView::GetWallet() const { return engine().Service<Wallet>(); }

std::string ShopView::InLines(const std::string& message, std::size_t lineLength) {
    if (message.size() <= lineLength || lineLength == 0) return message;
    // As many lines as the length needs, each about as long as the others: each break is the space
    // nearest the even share, on either side of it.
    const std::size_t lines = (message.size() + lineLength - 1) / lineLength;
    const std::size_t share = (message.size() + lines - 1) / lines;
    std::string out;
    std::size_t start = 0;
    while (message.size() - start > lineLength) {
        const std::size_t aim = start + share;
        const std::size_t before = message.rfind(' ', aim);
        const std::size_t after = message.find(' ', aim);
        const bool hasBefore = before != std::string::npos && before > start;
        if (!hasBefore && after == std::string::npos) break;  // one word to the end
        const std::size_t cut = !hasBefore                      ? after
                                : after == std::string::npos    ? before
                                : aim - before <= after - aim   ? before
                                                                : after;
        out.append(message, start, cut - start).push_back('\n');
        start = cut + 1;
    }
    return out.append(message, start, std::string::npos);
}

// Uses the wallet's own check instead of repeating its rules, so a button's look follows the same
// answer that explains a refusal. Bought here means "would be bought"; nothing is paid by asking.
ShopView::ButtonState ShopView::StateOf(const Wallet& wallet, const ShopItem& item) {
    switch (wallet.CheckPurchase(item.key).status) {
    case PurchaseStatus::Bought: return ButtonState::Buyable;
    case PurchaseStatus::AlreadyOwned: return ButtonState::Owned;
    case PurchaseStatus::LowerLevelMissing: return ButtonState::LowerLevelMissing;
    case PurchaseStatus::NotEnoughCoins: return ButtonState::CannotPay;
    case PurchaseStatus::UnknownItem:
    case PurchaseStatus::NotStored: break;  // neither comes from a check of a catalogue item
    }
    return ButtonState::LowerLevelMissing;  // not reached for catalogue items
}

std::string ShopView::LabelOf(const Wallet& wallet, const ShopItem& item, const ShopItemEffects* effects) {
    std::string level = "Level " + std::to_string(item.level) + "\n";
    if (effects)
        if (const std::string effect = effects->EffectOf(item); !effect.empty()) level += effect + "\n";
    const std::string price = std::to_string(item.price) + " " + std::string(ShopCatalogue::Currency);
    switch (StateOf(wallet, item)) {
    case ButtonState::Owned: return level + "Owned";
    case ButtonState::Buyable: return level + price;
    case ButtonState::LowerLevelMissing:
        return level + price + "\nafter level " + std::to_string(item.level - 1);
    case ButtonState::CannotPay: {
        const std::int32_t held = wallet.GetBalance(ShopCatalogue::Currency);
        return level + price + "\nneed " + std::to_string(item.price - held);  // "more" would pass the pill
    }
    }
    return level;
}

void ShopView::OnStart() {
    // Without a wallet no buttons are made, and the loop in Refresh then has nothing to walk.
    if (!GetWallet()) return;
    const engine::Vec3 origin = gameObject().GetPosition();
    const auto items = ShopCatalogue::Items();
    for (const ShopItem& item : items) {
        // The enumerator's value is the column, so reordering PowerUp moves the columns.
        // Subtracting 1.5 centres four columns on the origin: with a spacing of 1.38 they stand at
        // -2.07, -0.69, 0.69 and 2.07.
        const int column = static_cast<int>(item.powerUp);
        const float x = origin.x + (static_cast<float>(column) - 1.5f) * columnSpacing;
        // Level 1 sits at the origin's height and higher levels go down: at a spacing of 0.86,
        // level 5 is 3.44 below.
        const float y = origin.y - static_cast<float>(item.level - 1) * rowSpacing;
        engine::SceneObject* button = engine().GetScenes().Instantiate(buttonTemplate, {x, y, origin.z}, 0);
        if (!button) continue;  // the template is missing: logged by the scene manager
        // Named before MakeCaption runs, because the caption's name is built from it, as in "Buy
        // trash_02 Caption".
        button->SetName("Buy " + std::string(item.key));
        // The behaviour gets its item's key and a handle back to this view. A template without it
        // still gives a button that shows its state.
        if (auto* b = button->GetBehaviour<ShopViewButton>()) {
            b->item = std::string(item.key);
            b->view.Set(this);
        }
        if (item.level == 1) {
            // The power-up's name heads its column; a plain text, owned by the scene like the buttons.
            engine::SceneObject& heading = world().Create(std::string(ShopCatalogue::DisplayName(item.powerUp)));
            heading.SetPosition({x, y + headingOffset, origin.z});
            engine::TextMesh& text = heading.AddText();
            text.text = std::string(ShopCatalogue::DisplayName(item.powerUp));
            text.font = button->GetText() ? button->GetText()->font : text.font;   // the buttons' font
            text.fontSize = 13;
            text.characterSize = 0.016f;
            text.bold = true;
            world().FinishCreation(heading);
        }
        buttons.emplace_back(button);
        // Added even when MakeCaption returns nullptr: the empty handle keeps captions[i]
        // belonging to buttons[i].
        captions.emplace_back(MakeCaption(*button));
    }
    Refresh();
}

// Copies the look of the button's text into a separate object, then makes the original transparent
// so that the label is not drawn twice. Returns nullptr, changing nothing, for a button without a
// text.
engine::SceneObject* ShopView::MakeCaption(engine::SceneObject& button) {
    engine::TextMesh* own = button.GetText();
    if (!own) return nullptr;
    engine::SceneObject& caption = world().Create(button.GetName() + " Caption");
    const engine::Vec3 p = button.GetPosition();
    caption.SetPosition({p.x, p.y, p.z - 0.01f});  // just in front of the button's picture
    engine::TextMesh& text = caption.AddText();
    text.font = own->font;
    text.fontSize = own->fontSize;
    text.characterSize = own->characterSize;
    text.bold = own->bold;
    world().FinishCreation(caption);
    // The button keeps its label as its own text; the caption draws it.
    own->color.a = 0;
    return &caption;
}

void ShopView::OnUpdate() { Refresh(); }

void ShopView::Refresh() {
    Wallet* wallet = GetWallet();
    if (!wallet) return;
    if (engine::TextMesh* t = balanceText.Get())
        t->text = std::to_string(wallet->GetBalance(ShopCatalogue::Currency));
    if (!followedItem.empty())
        if (engine::TextMesh* t = messageText.Get()) t->text = InLines(wallet->CheckPurchase(followedItem).message);
    // A refusal for want of a writable file is taken back once the wallet writes again.
    if (refusedForStorage && wallet->IsKeeping()) {
        refusedForStorage = false;
        if (engine::TextMesh* t = messageText.Get()) t->text = "Saving works again: tap a level to buy it.";
    }
    const auto items = ShopCatalogue::Items();
    for (std::size_t i = 0; i < buttons.size() && i < items.size(); ++i) {
        engine::SceneObject* button = buttons[i].Get();
        if (!button) continue;
        const ButtonState state = StateOf(*wallet, items[i]);
        if (engine::SpriteRenderer* sprite = button->GetSprite())
            sprite->sprite = state == ButtonState::Owned     ? ownedSprite
                             : state == ButtonState::Buyable ? buyableSprite
                                                             : lockedSprite;
        const std::string label = LabelOf(*wallet, items[i], engine().Service<ShopItemEffects>());
        const engine::Color colour = state == ButtonState::CannotPay           ? kShortText
                                     : state == ButtonState::LowerLevelMissing ? kLockedText
                                                                               : kPlainText;
        if (engine::TextMesh* text = button->GetText()) {
            text->text = label;
            text->color = {colour.r, colour.g, colour.b, text->color.a};
        }
        engine::SceneObject* caption = i < captions.size() ? captions[i].Get() : nullptr;
        if (caption && caption->GetText()) {
            caption->GetText()->text = label;
            caption->GetText()->color = colour;
            // White letters keep a dark rim: the blue and green pills are pale at the top, under their
            // gloss, and deep at the bottom. The grey pill is light enough for its dark inks.
            caption->GetText()->outline = colour == kPlainText;
            // The padlock and the tick sit at the left end of their pills: the caption moves right of them.
            const engine::Vec3 p = button->GetPosition();
            const bool iconAtLeft = state != ButtonState::Buyable;
            caption->SetPosition({p.x + (iconAtLeft ? captionShift : 0.0f), p.y, p.z - 0.01f});
        }
        if (auto* b = button->GetBehaviour<ShopViewButton>()) b->state = StateName(state);
    }
}

PurchaseResult ShopView::Buy(const std::string& itemKey) {
    Wallet* wallet = GetWallet();
    if (!wallet) return {PurchaseStatus::UnknownItem, "The shop is closed."};
    const PurchaseResult result = wallet->Purchase(itemKey);
    log().Write("Shop: " + result.message);
    // A second finger on the button bought this frame leaves the purchase's own message up.
    const long long frame = engine().GetTime().frameCount;
    const bool sameTapAgain =
        result.status == PurchaseStatus::AlreadyOwned && itemKey == boughtItem && frame == boughtFrame;
    if (result.Succeeded()) {
        boughtItem = itemKey;
        boughtFrame = frame;
    }
    if (!sameTapAgain) {
        if (engine::TextMesh* t = messageText.Get()) t->text = InLines(result.message);
        // A refusal for want of coins is kept up to date as the balance changes, until the next tap.
        followedItem = result.status == PurchaseStatus::NotEnoughCoins ? itemKey : std::string();
        refusedForStorage = result.status == PurchaseStatus::NotStored;
    }
    Refresh();
    if (result.Succeeded())
        if (const ShopSound* sound = engine().Service<ShopSound>(); sound && sound->IsSoundOn())
            if (engine::AudioSource* s = boughtSound.Get()) s->Play();
    return result;
}

void ShopView::Describe(engine::Registry& r) {
    r.Add<ShopView>("ShopView")
        .Field("buttonTemplate", &ShopView::buttonTemplate)
        .Field("balanceText", &ShopView::balanceText)
        .Field("messageText", &ShopView::messageText)
        .Field("boughtSound", &ShopView::boughtSound)
        .Field("columnSpacing", &ShopView::columnSpacing)
        .Field("rowSpacing", &ShopView::rowSpacing)
        .Field("headingOffset", &ShopView::headingOffset)
        .Field("captionShift", &ShopView::captionShift)
        .Field("buyableSprite", &ShopView::buyableSprite)
        .Field("ownedSprite", &ShopView::ownedSprite)
        .Field("lockedSprite", &ShopView::lockedSprite);
}

} // namespace services
