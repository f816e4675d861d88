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
#include "engine/render/Renderer.hpp"
#include "engine/scene/SceneBuilder.hpp"
#include "engine/scene/SceneError.hpp"
#include "engine/scene/SceneManager.hpp"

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

engine::DrawCamera CameraAt(const engine::Camera& c, engine::Vec3 at) {
    engine::DrawCamera camera;
    camera.x = at.x;
    camera.y = at.y;
    camera.halfHeight = c.size > 0 ? c.size : 5.0f;
    camera.background = c.background;
    return camera;
}

void AddSprite(engine::DrawList& list, const engine::SpriteRenderer& s, engine::Vec3 p, engine::Vec3 scale,
               float rotation) {
    engine::SpriteItem& item = list.AddSprite();
    item.image = s.sprite;
    item.x = p.x;
    item.y = p.y;
    item.z = p.z;
    item.width = s.width * std::fabs(scale.x);
    item.height = s.height * std::fabs(scale.y);
    item.rotation = rotation;
    item.tint = s.color;
    // A negative scale mirrors the picture.
    item.flipX = s.flipX != (scale.x < 0);
    item.flipY = s.flipY != (scale.y < 0);
    item.order = s.order;
}

} // namespace

void SceneDrawer::FillPlanned(const std::vector<engine::ObjectPlan>& plans, engine::DrawList& list) {
    list.Clear();
    list.camera = engine::DrawCamera{};
    // The main camera is the first active object with one, as in play.
    for (const engine::ObjectPlan& plan : plans) {
        if (plan.active && plan.camera) {
            list.camera = CameraAt(*plan.camera, plan.position.value_or(engine::Vec3{}));
            break;
        }
    }
    for (const engine::ObjectPlan& plan : plans)
        if (plan.active && plan.sprite && !plan.sprite->sprite.empty())
            AddSprite(list, *plan.sprite, plan.position.value_or(engine::Vec3{}),
                      plan.scale.value_or(engine::Vec3{1, 1, 1}), plan.rotation);
}

bool ScenesAhead::AfterFrame(engine::Engine& engine, engine::Renderer& renderer) {
    if (frames > kAfterFrames) return false;  // started already
    if (++frames <= kAfterFrames) return false;
    engine::SceneManager& scenes = engine.GetScenes();
    for (const std::string& scene : scenes.GetBuildOrder()) {
        if (scene == scenes.GetActiveSceneName()) continue;
        try {
            SceneDrawer::FillPlanned(scenes.ObjectsOf(scene), list);
        } catch (const engine::SceneError&) {
            continue;  // said when the scene is loaded
        }
        renderer.MakeAhead(list);
    }
    return true;
}

bool SceneDrawer::SceneJustLoaded(const engine::Engine& engine) {
    const std::uint64_t loads = engine.GetScenes().GetLoadCount();
    const bool loaded = loadsSeen && *loadsSeen != loads;
    loadsSeen = loads;
    return loaded;
}

void SceneDrawer::Fill(engine::Engine& engine, engine::DrawList& list) {
    list.Clear();
    if (engine::SceneObject* camera = engine.GetMainCamera())
        list.camera = CameraAt(*camera->GetCamera(), camera->GetPosition());
    else
        list.camera = engine::DrawCamera{};

    // Bodies are drawn between their last two physics poses, so motion is smooth at any frame rate.
    const float alpha = engine.GetPhysics().GetStepFraction();
    for (engine::SceneObject* o : engine.GetWorld().GetObjects()) {
        if (!Drawn(*o)) continue;
        const engine::Vec3 p = o->DrawnPosition(alpha);
        const engine::Vec3 scale = o->GetScale();

        if (const engine::SpriteRenderer* s = o->GetSprite(); s && !s->sprite.empty())
            AddSprite(list, *s, p, scale, o->DrawnRotation(alpha));

        if (const engine::TextMesh* t = o->GetText(); t && !t->text.empty()) {
            engine::TextItem& item = list.AddText();
            item.text = t->text;
            item.x = p.x + t->offsetX * scale.x;
            item.y = p.y + t->offsetY * scale.y;
            item.z = p.z;
            item.font = t->font;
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
                if (t >= 1) continue;
                const float size = cfg.sizeStart + (cfg.sizeEnd - cfg.sizeStart) * t;
                engine::SpriteItem& item = list.AddSprite();
                item.image = cfg.sprite;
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
