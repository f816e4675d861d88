/*
 * Translates the engine's world into a flat draw list for one frame. The camera is copied first,
 * then one pass over the objects adds a sprite, a text and live particles for each that has them,
 * skipping inactive or departing ones. All of an object's parts share its interpolated depth, and
 * signed scales are split into positive sizes plus mirror flags. Nothing is sorted here; items
 * carry z and order for that.
 */
#include "app/lib/SceneDrawer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Camera.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/ParticleSystem.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/SpriteRenderer.hpp"
#include "engine/core/TextMesh.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace app {

namespace {

// Linear blend, rounded to nearest: from 200 to 100 at t = 0.25 gives 175. The result stays within
// a byte only while t is from 0 to 1, so callers clamp it first.
unsigned char Mix(unsigned char a, unsigned char b, float t) {
    return static_cast<unsigned char>(std::lround(static_cast<float>(a) + (static_cast<float>(b) - a) * t));
}

engine::Color Mix(engine::Color a, engine::Color b, float t) {
    return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}

engine::TextItem::Align AlignOf(engine::TextAlign a) {
    switch (a) {
    case engine::TextAlign::Left: return engine::TextItem::Align::Left;
    case engine::TextAlign::Right: return engine::TextItem::Align::Right;
    case engine::TextAlign::Center: break;
    }
    return engine::TextItem::Align::Center;
}

// An object whose removal was requested may still be in the world's list; it is hidden from that
// moment.
bool Drawn(const engine::SceneObject& o) { return o.IsActive() && !o.IsRemovalRequested(); }

} // namespace

void SceneDrawer::Fill(engine::Engine& engine, engine::DrawList& list) {
    list.Clear();
    if (engine::SceneObject* camera = engine.GetMainCamera()) {
        const engine::Camera* c = camera->GetCamera();
        list.camera.x = camera->GetPosition().x;
        list.camera.y = camera->GetPosition().y;
        // A size of zero or less would give a view without height, so 5 stands in for it.
        list.camera.halfHeight = c->size > 0 ? c->size : 5.0f;
        list.camera.background = c->background;
    } else {
        list.camera = engine::DrawCamera{};
    }

    // Bodies are drawn between their last two physics poses, so motion is smooth at any frame rate.
    const float alpha = engine.GetPhysics().GetStepFraction();
    for (engine::SceneObject* o : engine.GetWorld().GetObjects()) {
        if (!Drawn(*o)) continue;
        const engine::Vec3 p = o->DrawnPosition(alpha);
        const engine::Vec3 scale = o->GetScale();

        if (const engine::SpriteRenderer* s = o->GetSprite(); s && !s->sprite.empty()) {
            engine::SpriteItem& item = list.AddSprite();
            item.image = s->sprite;
            item.x = p.x;
            item.y = p.y;
            item.z = p.z;
            // Sizes stay positive; the sign of the scale goes into the flip flags below.
            item.width = s->width * std::fabs(scale.x);
            item.height = s->height * std::fabs(scale.y);
            item.rotation = o->DrawnRotation(alpha);
            item.tint = s->color;
            // A negative scale mirrors the picture.
            item.flipX = s->flipX != (scale.x < 0);
            // The inequality acts as an exclusive or: a sprite already flipped and also scaled
            // negatively is mirrored twice and so appears unflipped.
            item.flipY = s->flipY != (scale.y < 0);
            item.order = s->order;
        }

        if (const engine::TextMesh* t = o->GetText(); t && !t->text.empty()) {
            engine::TextItem& item = list.AddText();
            item.text = t->text;
            // The offset uses the signed scale, so a mirrored object has its text on the opposite
            // side: offset 2 at scale -1 lands 2 to the left. The object's rotation is not
            // applied.
            item.x = p.x + t->offsetX * scale.x;
            item.y = p.y + t->offsetY * scale.y;
            item.z = p.z;
            item.font = t->font;
            // Only the vertical scale counts, so stretching an object sideways does not change its
            // letters: font size 40, character size 0.5 and scale 2 give 40.
            item.size = static_cast<float>(t->fontSize) * t->characterSize * std::fabs(scale.y);
            item.color = t->color;
            item.bold = t->bold;
            item.align = AlignOf(t->align);
            item.order = t->order;
            item.outline = t->outline;
        }

        if (const engine::ParticleSystem* ps = o->GetParticles(); ps && ps->Emitted()) {
            const engine::ParticleSystem::Settings& cfg = ps->settings;
            for (const engine::ParticleSystem::Particle& spark : ps->GetParticles()) {
                const float t = std::clamp(ps->Progress(spark), 0.0f, 1.0f);
                // A particle at the end of its life gets no item, even if it is still in the
                // system's list.
                if (t >= 1) continue;
                const float size = cfg.sizeStart + (cfg.sizeEnd - cfg.sizeStart) * t;
                engine::SpriteItem& item = list.AddSprite();
                item.image = cfg.sprite;
                // The particle's own x and y are used without adding the object's position; only
                // the depth comes from the object.
                item.x = spark.x;
                item.y = spark.y;
                item.z = p.z;
                item.width = item.height = size * std::fabs(scale.x);
                item.tint = Mix(cfg.colorStart, cfg.colorEnd, t);
                item.order = 1000;  // sparks fly in front of what sits at their depth
            }
        }
    }

}

} // namespace app
