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
#include "engine/physics/RigidBody.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/play/GameSession.hpp"

namespace app {

namespace {

// An upward change of a ball's vertical speed this large within one frame, with a touch beginning on
// it, is a tap (gravity only ever takes speed away; a bounce off a ball is not under a finger).
constexpr float kTapKick = 3.0f;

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

bool Drawn(const engine::SceneObject& o) { return o.IsActive() && !o.IsRemovalRequested(); }

// The squash of a tap `age` seconds ago: full at once, springing back with a little overshoot.
float SquashAt(double age) {
    if (age < 0 || age >= SceneDrawer::squashSeconds) return 0;
    const float t = static_cast<float>(age) / SceneDrawer::squashSeconds;
    return (1 - t) * std::cos(t * 3.14159265f * 1.5f);
}

} // namespace

float SceneDrawer::SquashOf(std::uint64_t objectId) const {
    auto it = balls.find(objectId);
    return it == balls.end() ? 0.0f : it->second.squash;
}

void SceneDrawer::TrackBalls(engine::Engine& engine, int pointsPerTap) {
    const long long frame = engine.time.frameCount;
    const double now = engine.time.time;
    engine::SceneObject* camera = engine.MainCamera();

    for (auto& [id, track] : balls) track.seen = false;
    for (engine::SceneObject* o : engine.GetWorld().Objects()) {
        if (!Drawn(*o) || o->Tag() != "Ball" || !o->Body()) continue;
        BallTrack& track = balls[o->Id()];
        const float vy = o->Body()->Velocity().y;
        const bool kicked = track.frame == frame - 1 && vy - track.vy > kTapKick;
        if (kicked && camera) {
            const engine::Vec3 p = o->Position();
            float reach = 1.5f;
            if (const engine::SpriteRenderer* s = o->Sprite())
                reach = 0.75f * std::max(s->width * std::fabs(o->Scale().x), s->height * std::fabs(o->Scale().y));
            for (const engine::Touch& t : engine.input.Touches()) {
                if (t.phase != engine::TouchPhase::Began) continue;
                const engine::Vec3 w = engine.ScreenToWorld(*camera, t.x, t.y);
                const float dx = w.x - p.x, dy = w.y - p.y;
                if (dx * dx + dy * dy > reach * reach) continue;
                track.tappedAt = now;
                if (pointsPerTap > 1) popups.push_back({p.x, p.y + reach, p.z - 1, now, "+" + std::to_string(pointsPerTap)});
                break;
            }
        }
        track.vy = vy;
        track.frame = frame;
        track.seen = true;
        track.squash = SquashAt(now - track.tappedAt);
    }
    std::erase_if(balls, [](const auto& entry) { return !entry.second.seen; });
    std::erase_if(popups, [now](const Popup& p) { return now - p.startedAt >= popupSeconds || now < p.startedAt; });
}

void SceneDrawer::Fill(engine::Engine& engine, engine::DrawList& list) {
    list.Clear();
    const std::string& scene = engine.Scenes().ActiveSceneName();
    if (scene != sceneName) {
        // Feedback belongs to the scene it was made in.
        sceneName = scene;
        balls.clear();
        popups.clear();
    }

    if (engine::SceneObject* camera = engine.MainCamera()) {
        const engine::Camera* c = camera->GetCamera();
        list.camera.x = camera->Position().x;
        list.camera.y = camera->Position().y;
        list.camera.halfHeight = c->size > 0 ? c->size : 5.0f;
        list.camera.background = c->background;
    } else {
        list.camera = engine::DrawCamera{};
    }

    int pointsPerTap = 1;
    if (auto* session = engine.GetWorld().FindObjectOfType<game::GameSession>()) pointsPerTap = session->pointsPerBallTapped;
    TrackBalls(engine, pointsPerTap);

    for (engine::SceneObject* o : engine.GetWorld().Objects()) {
        if (!Drawn(*o)) continue;
        const engine::Vec3 p = o->Position();
        const engine::Vec3 scale = o->Scale();

        if (const engine::SpriteRenderer* s = o->Sprite(); s && !s->sprite.empty()) {
            engine::SpriteItem& item = list.AddSprite();
            item.image = s->sprite;
            item.x = p.x;
            item.y = p.y;
            item.z = p.z;
            item.width = s->width * std::fabs(scale.x);
            item.height = s->height * std::fabs(scale.y);
            item.rotation = o->Rotation();
            item.tint = s->color;
            // A negative scale mirrors the picture.
            item.flipX = s->flipX != (scale.x < 0);
            item.flipY = s->flipY != (scale.y < 0);
            item.order = s->order;
            if (const float k = SquashOf(o->Id()); k != 0) {
                item.width *= 1 + squashAmount * k;
                item.height *= 1 - squashAmount * k;
            }
        }

        if (const engine::TextMesh* t = o->Text(); t && !t->text.empty()) {
            engine::TextItem& item = list.AddText();
            item.text = t->text;
            item.x = p.x;
            item.y = p.y;
            item.z = p.z;
            item.font = t->font;
            item.size = static_cast<float>(t->fontSize) * t->characterSize * std::fabs(scale.y);
            item.color = t->color;
            item.bold = t->bold;
            item.align = AlignOf(t->align);
            item.order = t->order;
        }

        if (const engine::ParticleSystem* ps = o->Particles(); ps && ps->Emitted()) {
            const engine::ParticleSystem::Settings& cfg = ps->settings;
            for (const engine::ParticleSystem::Particle& spark : ps->Particles()) {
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

    const double now = engine.time.time;
    for (const Popup& popup : popups) {
        const float t = static_cast<float>((now - popup.startedAt) / popupSeconds);
        engine::TextItem& item = list.AddText();
        item.text = popup.text;
        item.x = popup.x;
        item.y = popup.y + popupRise * (1 - (1 - t) * (1 - t));
        item.z = popup.z;
        item.font = "Comfortaa";
        item.size = 1.6f;
        item.color = {255, 236, 120, static_cast<unsigned char>(std::lround(255 * std::clamp(1.5f - 1.5f * t, 0.0f, 1.0f)))};
        item.bold = true;
        item.order = 2000;
    }
}

} // namespace app
