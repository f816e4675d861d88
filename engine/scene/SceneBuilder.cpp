#include "engine/scene/SceneBuilder.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <string_view>

#include "engine/audio/core/AudioSource.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Camera.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/ParticleSystem.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/SpriteRenderer.hpp"
#include "engine/core/TextMesh.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/scene/Registry.hpp"
#include "engine/scene/SceneError.hpp"

namespace engine {

namespace {

// Being [[noreturn]], it lets callers use a value straight after its check, as Plan does with a
// looked-up TypeInfo. The prefix grows with depth, giving for example "a.json: object 'Ship'
// sprite: unknown key 'colour'".
[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw SceneError(where + ": " + what); }

// Rejects a key outside the list, so a misspelt setting is an error and does not quietly leave the
// default in place. It also proves that j is an object, which the readers called after it rely on.
// A new setting must be added to the list as well as read.
void CheckKeys(const Json& j, std::initializer_list<std::string_view> allowed, const std::string& where) {
    if (!j.is_object()) Fail(where, "expected an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (std::string_view a : allowed) ok = ok || it.key() == a;
        if (!ok) Fail(where, "unknown key '" + it.key() + "'");
    }
}

// A missing key gives the fallback, but a present null is an error, unlike in Text. The limit is
// tested on the double before it is narrowed to float: 1e9 passes, 2e9 does not.
float Number(const Json& j, const char* key, float fallback, const std::string& where) {
    if (!j.contains(key)) return fallback;
    const Json& v = j.at(key);
    if (!v.is_number()) Fail(where, std::string("'") + key + "' must be a number");
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 1e9) Fail(where, std::string("'") + key + "' is out of range");
    return static_cast<float>(d);
}

int Integer(const Json& j, const char* key, int fallback, int min, int max, const std::string& where) {
    if (!j.contains(key)) return fallback;
    const Json& v = j.at(key);
    if (!v.is_number_integer() || !WholeNumberWithin(v, min, max))
        Fail(where, std::string("'") + key + "' must be a whole number from " + std::to_string(min) + " to " +
                        std::to_string(max));
    return v.get<int>();
}

bool Boolean(const Json& j, const char* key, bool fallback, const std::string& where) {
    if (!j.contains(key)) return fallback;
    if (!j.at(key).is_boolean()) Fail(where, std::string("'") + key + "' must be true or false");
    return j.at(key).get<bool>();
}

// Missing and null differ here: without "tag" an object gets the fallback "Untagged", while "tag":
// null gives an empty text. Where the caller compares the result with fixed words, as for 'align',
// null therefore ends in an error.
std::string Text(const Json& j, const char* key, const std::string& fallback, const std::string& where) {
    if (!j.contains(key)) return fallback;
    if (j.at(key).is_null()) return {};
    if (!j.at(key).is_string()) Fail(where, std::string("'") + key + "' must be a text");
    return j.at(key).get<std::string>();
}

/// [a, b] or [a, b, c] of numbers.
std::vector<float> Numbers(const Json& j, const char* key, std::size_t minCount, std::size_t maxCount, const std::string& where) {
    // The key must be present, so callers test contains first or know it is there. On return the
    // list holds between minCount and maxCount entries, which is what lets callers index it
    // without further checks.
    const Json& v = j.at(key);
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount)
        Fail(where, std::string("'") + key + "' must be a list of " + std::to_string(minCount) +
                        (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " numbers");
    std::vector<float> out;
    for (const Json& e : v) {
        if (!e.is_number() || !std::isfinite(e.get<double>()) || std::fabs(e.get<double>()) > 1e9)
            Fail(where, std::string("'") + key + "' must hold finite numbers");
        out.push_back(e.get<float>());
    }
    return out;
}

// The codec's own error knows nothing of the file, so it is caught and thrown again with the place
// and key in front. A missing key never reaches the codec.
Color ColorOf(const Json& j, const char* key, Color fallback, const std::string& where) {
    if (!j.contains(key)) return fallback;
    try {
        return FieldCodec<Color>::Parse(j.at(key));
    } catch (const std::runtime_error& e) {
        Fail(where, std::string("'") + key + "': " + e.what());
    }
}

} // namespace

// All definitions are planned before the first object is made, so a mistake found by Plan in the
// last one leaves the world untouched.
std::vector<SceneObject*> SceneBuilder::Build(const Json& objects, const std::string& where, bool runHooks) {
    return Build(PlanAll(engine.GetRegistry(), objects, where), runHooks);
}

// Three separate passes over the list. The second needs every object to exist already, because a
// field of the first object may refer to the last; the third starts only when all fields are set,
// so no hook sees a half-filled scene. The result has one entry per plan, in the same order, and
// made[i] belongs to plans[i].
std::vector<SceneObject*> SceneBuilder::Build(const std::vector<ObjectPlan>& plans, bool runHooks) {
    std::vector<SceneObject*> made;
    made.reserve(plans.size());
    for (const ObjectPlan& plan : plans) made.push_back(&Make(plan, nullptr, nullptr));
    for (std::size_t i = 0; i < plans.size(); ++i) SetFields(*made[i], plans[i]);
    if (runHooks)
        for (SceneObject* o : made) Finish(*o);
    return made;
}

// Both null pointers tell Make to keep the position and rotation of the definition. The plan is
// local and is dropped afterwards, so this path decodes the JSON on each call.
SceneObject& SceneBuilder::BuildOne(const Json& definition, const std::string& where) {
    const ObjectPlan plan = Plan(engine.GetRegistry(), definition, where);
    SceneObject& o = Make(plan, nullptr, nullptr);
    SetFields(o, plan);
    Finish(o);
    return o;
}

// The given position and rotation replace those of the plan, while its scale stays in force.
// Nothing is read from JSON here except the behaviours' field values.
SceneObject& SceneBuilder::BuildOne(const ObjectPlan& plan, Vec3 position, float rotation) {
    SceneObject& o = Make(plan, &position, &rotation);
    SetFields(o, plan);
    Finish(o);
    return o;
}

// Must come after SetFields, since creation is completed here. When a list is built, each object
// goes through this whole method in turn, so the first object's sound may start before the second
// object is finished.
void SceneBuilder::Finish(SceneObject& o) {
    engine.GetWorld().FinishCreation(o);
    // The state is asked for after FinishCreation because a hook may have switched the object off
    // or requested its removal, and then it must stay silent.
    if (AudioSource* a = o.GetAudio(); a && a->playOnAwake && o.IsActive() && !o.IsRemovalRequested()) a->Play();
}

// Keeps the order of the list, and the first bad definition ends the whole call. An empty list is
// fine and gives no plans.
std::vector<ObjectPlan> SceneBuilder::PlanAll(const Registry& registry, const Json& objects, const std::string& file) {
    if (!objects.is_array()) Fail(file, "'objects' must be a list");
    std::vector<ObjectPlan> plans;
    plans.reserve(objects.size());
    for (const Json& def : objects) plans.push_back(Plan(registry, def, file));
    return plans;
}

ObjectPlan SceneBuilder::Plan(const Registry& registry, const Json& def, const std::string& file) {
    if (!def.is_object() || !def.contains("name") || !def.at("name").is_string())
        Fail(file, "every object needs a \"name\" text");
    ObjectPlan plan;
    plan.name = def.at("name").get<std::string>();
    plan.where = file + ": object '" + plan.name + "'";
    const std::string& where = plan.where;
    CheckKeys(def,
              {"name", "tag", "layer", "active", "position", "rotation", "scale", "sprite", "text", "camera", "body",
               "collider", "audio", "particles", "behaviours", "comment"},
              where);

    plan.tag = Text(def, "tag", "Untagged", where);
    plan.layer = Integer(def, "layer", 0, 0, 31, where);
    plan.active = Boolean(def, "active", true, where);
    if (def.contains("position")) {
        auto p = Numbers(def, "position", 2, 3, where);
        plan.position = Vec3{p[0], p[1], p.size() > 2 ? p[2] : 0.0f};
    }
    plan.rotation = Number(def, "rotation", 0, where);
    if (def.contains("scale")) {
        if (def.at("scale").is_number()) {
            const float s = Number(def, "scale", 1, where);
            plan.scale = Vec3{s, s, s};
        } else {
            auto s = Numbers(def, "scale", 2, 3, where);
            plan.scale = Vec3{s[0], s[1], s.size() > 2 ? s[2] : 1.0f};
        }
    }

    if (def.contains("sprite")) {
        const Json& j = def.at("sprite");
        const std::string w = where + " sprite";
        CheckKeys(j, {"image", "size", "color", "flipX", "flipY", "order"}, w);
        SpriteRenderer& s = plan.sprite.emplace();
        s.sprite = Text(j, "image", "", w);
        if (j.contains("size")) {
            auto size = Numbers(j, "size", 2, 2, w);
            s.width = size[0];
            s.height = size[1];
        }
        s.color = ColorOf(j, "color", s.color, w);
        s.flipX = Boolean(j, "flipX", false, w);
        s.flipY = Boolean(j, "flipY", false, w);
        s.order = Integer(j, "order", 0, -1000, 1000, w);
    }
    if (def.contains("text")) {
        const Json& j = def.at("text");
        const std::string w = where + " text";
        CheckKeys(j, {"text", "font", "fontSize", "characterSize", "color", "bold", "align", "order", "offset", "outline"}, w);
        TextMesh& t = plan.text.emplace();
        t.text = Text(j, "text", "", w);
        t.font = Text(j, "font", t.font, w);
        t.fontSize = Integer(j, "fontSize", t.fontSize, 1, 1000, w);
        t.characterSize = Number(j, "characterSize", t.characterSize, w);
        t.color = ColorOf(j, "color", t.color, w);
        t.bold = Boolean(j, "bold", false, w);
        t.outline = Boolean(j, "outline", false, w);
        const std::string align = Text(j, "align", "center", w);
        if (align == "left") t.align = TextAlign::Left;
        else if (align == "center") t.align = TextAlign::Center;
        else if (align == "right") t.align = TextAlign::Right;
        else Fail(w, "'align' is left, center or right");
        t.order = Integer(j, "order", 0, -1000, 1000, w);
        if (j.contains("offset")) {
            auto offset = Numbers(j, "offset", 2, 2, w);
            t.offsetX = offset[0];
            t.offsetY = offset[1];
        }
    }
    if (def.contains("camera")) {
        const Json& j = def.at("camera");
        const std::string w = where + " camera";
        CheckKeys(j, {"size", "background"}, w);
        Camera& c = plan.camera.emplace();
        c.size = Number(j, "size", c.size, w);
        if (!(c.size > 0)) Fail(w, "'size' must be above 0");
        c.background = ColorOf(j, "background", c.background, w);
    }
    if (def.contains("body")) {
        const Json& j = def.at("body");
        const std::string w = where + " body";
        CheckKeys(j, {"type", "mass", "gravityScale", "linearDamping", "angularDamping", "fixedRotation", "bullet"}, w);
        BodySettings& b = plan.body.emplace();
        const std::string type = Text(j, "type", "dynamic", w);
        if (type == "dynamic") b.type = BodyType::Dynamic;
        else if (type == "kinematic") b.type = BodyType::Kinematic;
        else if (type == "static") b.type = BodyType::Static;
        else Fail(w, "'type' is dynamic, kinematic or static");
        b.mass = Number(j, "mass", b.mass, w);
        if (!(b.mass > 0)) Fail(w, "'mass' must be above 0");
        b.gravityScale = Number(j, "gravityScale", b.gravityScale, w);
        b.linearDamping = Number(j, "linearDamping", b.linearDamping, w);
        b.angularDamping = Number(j, "angularDamping", b.angularDamping, w);
        if (!(b.linearDamping >= 0) || !(b.angularDamping >= 0)) Fail(w, "damping must not be negative");
        b.fixedRotation = Boolean(j, "fixedRotation", b.fixedRotation, w);
        b.bullet = Boolean(j, "bullet", b.bullet, w);
    }
    if (def.contains("collider")) {
        const Json& j = def.at("collider");
        const std::string w = where + " collider";
        CheckKeys(j, {"shape", "radius", "size", "offset", "depth", "trigger", "friction", "bounciness", "minBounceSpeed"},
                  w);
        ColliderSettings& c = plan.collider.emplace();
        const std::string shape = Text(j, "shape", "circle", w);
        if (shape == "circle") c.shape = ColliderShape::Circle;
        else if (shape == "box") c.shape = ColliderShape::Box;
        else Fail(w, "'shape' is circle or box");
        c.radius = Number(j, "radius", c.radius, w);
        if (j.contains("size")) {
            auto s = Numbers(j, "size", 2, 2, w);
            c.width = s[0];
            c.height = s[1];
        }
        if (!(c.radius > 0) || !(c.width > 0) || !(c.height > 0)) Fail(w, "sizes must be above 0");
        if (j.contains("offset")) {
            auto s = Numbers(j, "offset", 2, 2, w);
            c.offsetX = s[0];
            c.offsetY = s[1];
        }
        // The physics works on the sizes as scaled: a shape too small for it has no area or mass to speak
        // of, and one far off its body's centre loses its turning inertia to rounding.
        const ScaledShape scaled = ScaledShape::Of(c, plan.scale.value_or(Vec3{1, 1, 1}));
        const float size =
            c.shape == ColliderShape::Circle ? scaled.radius : std::min(scaled.halfWidth, scaled.halfHeight);
        if (!(size >= 0.001f)) Fail(w, "is too small as scaled: its middle must be 0.001 or more from its edge");
        if (!(std::hypot(scaled.offsetX, scaled.offsetY) <= 1000 * size)) {
            Fail(w, "'offset' is more than 1000 times its size from the object");
        }
        c.depth = Number(j, "depth", c.depth, w);
        if (!(c.depth >= 0)) Fail(w, "'depth' must not be negative");
        c.trigger = Boolean(j, "trigger", false, w);
        c.friction = Number(j, "friction", c.friction, w);
        c.bounciness = Number(j, "bounciness", c.bounciness, w);
        c.minBounceSpeed = Number(j, "minBounceSpeed", c.minBounceSpeed, w);
        if (!(c.minBounceSpeed >= 0)) Fail(w, "'minBounceSpeed' must not be negative");
    }
    if (def.contains("audio")) {
        const Json& j = def.at("audio");
        const std::string w = where + " audio";
        CheckKeys(j, {"clip", "volume", "loop", "playOnAwake"}, w);
        // Built from a value: with clang and libstdc++ (the fuzz build), a nested struct with member
        // initialisers does not count as default-constructible for its enclosing class's std::optional.
        ObjectPlan::Audio& a = plan.audio.emplace(ObjectPlan::Audio{});
        a.clip = Text(j, "clip", "", w);
        a.volume = Number(j, "volume", 1, w);
        a.loop = Boolean(j, "loop", false, w);
        a.playOnAwake = Boolean(j, "playOnAwake", false, w);
    }
    if (def.contains("particles")) {
        const Json& j = def.at("particles");
        const std::string w = where + " particles";
        CheckKeys(j, {"count", "lifetime", "speed", "size", "gravity", "colors", "sprite"}, w);
        auto& s = plan.particles.emplace();
        s.count = Integer(j, "count", s.count, 0, 500, w);
        s.lifetime = Number(j, "lifetime", s.lifetime, w);
        if (j.contains("speed")) {
            auto v = Numbers(j, "speed", 2, 2, w);
            s.speedMin = v[0];
            s.speedMax = v[1];
        }
        if (j.contains("size")) {
            auto v = Numbers(j, "size", 2, 2, w);
            s.sizeStart = v[0];
            s.sizeEnd = v[1];
        }
        s.gravity = Number(j, "gravity", s.gravity, w);
        if (j.contains("colors")) {
            const Json& c = j.at("colors");
            if (!c.is_array() || c.size() != 2) Fail(w, "'colors' is [start, end]");
            Json pair = {{"a", c[0]}, {"b", c[1]}};
            s.colorStart = ColorOf(pair, "a", s.colorStart, w);
            s.colorEnd = ColorOf(pair, "b", s.colorEnd, w);
        }
        s.sprite = Text(j, "sprite", s.sprite, w);
    }
    if (def.contains("behaviours")) {
        const Json& list = def.at("behaviours");
        if (!list.is_array()) Fail(where, "'behaviours' must be a list");
        for (const Json& b : list) {
            if (!b.is_object() || !b.contains("type") || !b.at("type").is_string())
                Fail(where, "every behaviour needs a \"type\"");
            const std::string type = b.at("type").get<std::string>();
            const TypeInfo* info = registry.Find(type);
            if (!info) Fail(where, "unknown behaviour '" + type + "'");
            ObjectPlan::Behaviour& behaviour = plan.behaviours.emplace_back(ObjectPlan::Behaviour{info, {}});
            for (auto it = b.begin(); it != b.end(); ++it)
                if (it.key() != "type") behaviour.fields.push_back({it.key(), info->FindField(it.key()), it.value()});
        }
    }
    return plan;
}

// Creates the object and its parts but calls no hook and sets no behaviour field; callers follow
// with SetFields. A null position or rotation means the plan's own value.
SceneObject& SceneBuilder::Make(const ObjectPlan& plan, const Vec3* position, const float* rotation) {
    World& world = engine.GetWorld();
    SceneObject& o = world.Create(plan.name);
    o.SetTag(plan.tag);
    o.SetLayer(plan.layer);
    o.SetActive(plan.active);  // before hooks: no hooks run here
    // The caller's place wins over the plan's. If neither is given, the object keeps the position
    // it was created with, whereas the rotation below is set in every case.
    if (position) o.SetPosition(*position);
    else if (plan.position) o.SetPosition(*plan.position);
    o.SetRotation(rotation ? *rotation : plan.rotation);
    if (plan.scale) o.SetScale(*plan.scale);
    if (plan.sprite) o.AddSprite() = *plan.sprite;
    if (plan.text) o.AddText() = *plan.text;
    if (plan.camera) o.AddCamera() = *plan.camera;
    // Position, rotation and scale are already set when the body and then the collider are
    // constructed from the object.
    if (plan.body) o.SetBody(std::make_unique<RigidBody>(engine.GetPhysics(), o, *plan.body));
    if (plan.collider) o.SetCollider(std::make_unique<Collider>(engine.GetPhysics(), o, *plan.collider));
    if (plan.audio) {
        AudioSource& a = o.AddAudio();
        a.clip = plan.audio->clip;
        a.volume = plan.audio->volume;
        a.loop = plan.audio->loop;
        a.playOnAwake = plan.audio->playOnAwake;
    }
    if (plan.particles) o.AddParticles().settings = *plan.particles;
    // Adds them in plan order, one for each entry. SetFields finds its targets by index and would
    // write to the wrong behaviour if one were skipped or moved.
    for (const ObjectPlan::Behaviour& b : plan.behaviours) world.AddBehaviour(o, b.type->Make(), b.type);
    return o;
}

// Expects an object fresh from Make with the same plan, before any hook could add or remove
// behaviours, because entry i of the plan is applied to behaviour i of the object. It throws at
// the first bad field, and fields set before that keep their values.
void SceneBuilder::SetFields(SceneObject& o, const ObjectPlan& plan) {
    for (std::size_t i = 0; i < plan.behaviours.size(); ++i) {
        Behaviour& b = *o.GetBehaviours()[i];
        const TypeInfo& info = *plan.behaviours[i].type;
        for (const ObjectPlan::Field& field : plan.behaviours[i].fields) {
            // Thrown outside the try block, so the message is not caught and prefixed a second
            // time. A complete one reads like "a.json: object 'Ship': Mover has no field 'sped'".
            if (!field.info) Fail(plan.where, info.GetName() + " has no field '" + field.key + "'");
            try {
                field.info->set(b, field.value, engine.GetWorld());
            } catch (const std::runtime_error& e) {
                Fail(plan.where, info.GetName() + "." + field.key + ": " + e.what());
            }
        }
    }
}

// Starts from fixed defaults on each call, so gravity, step and ignored layer pairs of the
// previous scene do not carry over. A null argument, which is what callers pass for a scene
// without "physics", stops there with a step of 1/50, or 0.02 seconds.
void SceneBuilder::ApplyPhysics(Engine& engine, const Json& physics, const std::string& where) {
    PhysicsWorld& world = engine.GetPhysics();
    world.ResetLayers();
    world.SetGravity(0, -9.81f);
    world.SetFixedStep(1.0f / 50.0f);
    if (physics.is_null()) return;
    const std::string w = where + ": physics";
    CheckKeys(physics, {"gravity", "fixedStep", "ignore", "comment"}, w);
    if (physics.contains("gravity")) {
        auto g = Numbers(physics, "gravity", 2, 2, w);
        world.SetGravity(g[0], g[1]);
    }
    const float step = Number(physics, "fixedStep", 1.0f / 50.0f, w);
    // Both limits are allowed. A step of 0 or a negative one fails here, before it can reach the
    // physics world.
    if (!(step >= 0.001f && step <= 0.1f)) Fail(w, "'fixedStep' must lie between 0.001 and 0.1 seconds");
    world.SetFixedStep(step);
    if (physics.contains("ignore")) {
        const Json& pairs = physics.at("ignore");
        if (!pairs.is_array()) Fail(w, "'ignore' is a list of [layer, layer] pairs");
        for (const Json& p : pairs) {
            // Layers are compared as long long before they are read as int: [0, 31] is accepted
            // and [0, 32] is not. Pairs are applied one by one, so those before a bad pair have
            // already taken effect when this throws.
            if (!p.is_array() || p.size() != 2 || !p[0].is_number_integer() || !p[1].is_number_integer() ||
                p[0].get<long long>() < 0 || p[0].get<long long>() > 31 || p[1].get<long long>() < 0 ||
                p[1].get<long long>() > 31)
                Fail(w, "'ignore' pairs are two layer numbers 0..31");
            world.SetLayersCollide(p[0].get<int>(), p[1].get<int>(), false);
        }
    }
}

} // namespace engine
