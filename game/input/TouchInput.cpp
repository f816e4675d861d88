/*
 * Casts each touch into the physics world and sends the object it meets a message for the touch's
 * phase. The previous hit list is set aside first and a new one built during the casts; only then
 * can the two be compared to find the objects that were left.
 */
#include "game/input/TouchInput.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/scene/Registry.hpp"

namespace game {

void TouchInput::OnUpdate() {
    const engine::Input& input = engine().GetInput();
    if (input.GetTouchCount() < 1) return;  // the list keeps the last frame that had touches

    // After a pause without touches this still holds the last touch's objects, so they get their
    // OnTouchExit when the next touch lands elsewhere.
    touchesOld.assign(touchList.begin(), touchList.end());
    touchList.clear();

    for (const engine::Touch& touch : input.GetTouches()) {
        const engine::Vec3 p = engine().ScreenToWorld(gameObject(), touch.x, touch.y);
        hit = engine().GetPhysics().Raycast(p.x, p.y, touchInputMask);
        if (!hit) continue;
        engine::SceneObject& recipient = *hit->object;
        // Kept as a handle because the receiver may destroy itself while handling the message; the
        // loop over the old list skips handles that have gone empty.
        touchList.emplace_back(&recipient);
        switch (touch.phase) {
        case engine::TouchPhase::Began: recipient.SendMessage("OnTouchDown", hit->point); break;
        case engine::TouchPhase::Ended: recipient.SendMessage("OnTouchUp", hit->point); break;
        case engine::TouchPhase::Moved:
        case engine::TouchPhase::Stationary: recipient.SendMessage("OnTouchStay", hit->point); break;
        case engine::TouchPhase::Canceled: recipient.SendMessage("OnTouchExit", hit->point); break;
        }
    }

    // This is where the last touch in the list hit, or the origin if it missed, not the point
    // where the object was left.
    const engine::Vec3 lastPoint = hit ? hit->point : engine::Vec3{};
    for (const engine::ObjectRef& old : touchesOld) {
        engine::SceneObject* o = old.Get();
        if (!o) continue;
        const bool stillHit = std::any_of(touchList.begin(), touchList.end(),
                                          [o](const engine::ObjectRef& r) { return r.Get() == o; });
        if (!stillHit) o->SendMessage("OnTouchExit", lastPoint);
    }
}

void TouchInput::Describe(engine::Registry& r) {
    r.Add<TouchInput>("TouchInput")
        .Field("touchInputMask", &TouchInput::touchInputMask)
        .ReadOnly("touchList", &TouchInput::touchList)
        .Sends("OnTouchDown")
        .MaySend("OnTouchUp")
        .MaySend("OnTouchStay")
        .MaySend("OnTouchExit");
}

} // namespace game
