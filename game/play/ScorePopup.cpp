/*
 * Ages a text object frame by frame: OnStart notes the text's opacity, then OnUpdate raises the
 * object, scales that opacity by the share of lifetime left, and destroys the object when nothing
 * is left.
 */
#include "game/play/ScorePopup.hpp"

#include <algorithm>

#include "engine/core/SceneObject.hpp"
#include "engine/core/TextMesh.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/Registry.hpp"

namespace game {

void ScorePopup::OnStart() {
    if (engine::TextMesh* text = gameObject().GetText()) startAlpha = text->color.a;
}

void ScorePopup::OnUpdate() {
    const float dt = time().deltaTime;
    age += dt;
    engine::SceneObject& self = gameObject();
    engine::Vec3 p = self.GetPosition();
    p.y += riseSpeed * dt;
    self.SetPosition(p);
    // At age 0.35 of 0.7 this is 0.5, so an alpha of 255 becomes about 127. A lifetime of 0 or
    // less gives 0, which removes the popup in its first update.
    const float left = lifetime > 0 ? std::clamp(1.0f - age / lifetime, 0.0f, 1.0f) : 0.0f;
    if (engine::TextMesh* text = self.GetText()) text->color.a = static_cast<unsigned char>(startAlpha * left);
    if (left <= 0) Destroy(self);
}

void ScorePopup::Describe(engine::Registry& r) {
    r.Add<ScorePopup>("ScorePopup")
        .Field("riseSpeed", &ScorePopup::riseSpeed)
        .Field("lifetime", &ScorePopup::lifetime);
}

} // namespace game
