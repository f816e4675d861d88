/*
 * Animates a sprite's size after a tap: OnStart stores the resting size, OnTouchDown sets the time
 * left, and OnUpdate derives each frame's size from both until the time runs out.
 */
#include "game/play/TapSquash.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.hpp"
#include "engine/core/SpriteRenderer.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/Registry.hpp"

namespace game {

void TapSquash::OnStart() {
    if (engine::SpriteRenderer* r = gameObject().GetSprite()) {
        baseWidth = r->width;
        baseHeight = r->height;
    }
}

void TapSquash::OnTouchDown() {
    if (!HasStarted()) return;   // the size it springs back to is known from the first frame on
    // A tap during a squash restarts it. Sizes are computed from the stored base, so quick taps do
    // not add up.
    left = duration;
}

void TapSquash::OnUpdate() {
    engine::SpriteRenderer* r = gameObject().GetSprite();
    if (!r || left <= 0) return;
    left = std::max(0.0f, left - time().deltaTime);
    const float phase = duration > 0 ? 1.0f - left / duration : 1.0f;
    // Halfway through, the sine is 1 and k = 0.22: width 1.22 and height 0.78 of the base. At the
    // end it is back to about 0, which restores the size.
    const float k = amount * std::sin(3.14159265f * phase);
    r->width = baseWidth * (1 + k);
    r->height = baseHeight * (1 - k);
}

void TapSquash::Describe(engine::Registry& r) {
    r.Add<TapSquash>("TapSquash")
        .Field("duration", &TapSquash::duration)
        .Field("amount", &TapSquash::amount)
        .Message("OnTouchDown", &TapSquash::OnTouchDown);
}

} // namespace game
