/*
 * Turns a tap into a Buy call on the linked view, and registers the button's fields and tap
 * handler by name.
 */
#include "services/wallet/ShopViewButton.hpp"

#include "engine/scene/Registry.hpp"
#include "services/wallet/ShopView.hpp"

namespace services {

void ShopViewButton::OnTouchDown() {
    // If the reference yields null, the tap is dropped silently.
    if (ShopView* v = view.Get()) v->Buy(item);
}

void ShopViewButton::Describe(engine::Registry& r) {
    r.Add<ShopViewButton>("ShopViewButton")
        .Field("item", &ShopViewButton::item)
        .Field("view", &ShopViewButton::view)
        .ReadOnly("state", &ShopViewButton::state)
        .Message("OnTouchDown", &ShopViewButton::OnTouchDown);
}

} // namespace services
