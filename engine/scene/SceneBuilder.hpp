#pragma once
// Turns object definitions of a scene file into scene objects: components first, behaviours with their
// fields second (so that references can name any object of the scene), hooks last, in file order.
//
// A definition is read and checked once into an ObjectPlan; objects are then made from the plan, which
// touches no JSON but the behaviours' field values. A scene's plans, and its templates', are made once
// (SceneManager keeps them), so copying a template in play costs what making the object costs.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Camera.hpp"
#include "engine/core/ParticleSystem.hpp"
#include "engine/core/SpriteRenderer.hpp"
#include "engine/core/TextMesh.hpp"
#include "engine/core/Vec3.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/scene/Json.hpp"

namespace engine {

class Engine;
class Registry;
class SceneObject;
class TypeInfo;
struct FieldInfo;

/// One object definition, read and checked: everything but the behaviours' field values is decoded.
struct ObjectPlan {
    struct Audio {
        std::string clip;
        float volume = 1;
        bool loop = false;
        bool playOnAwake = false;
    };
    struct Field {
        std::string key;
        const FieldInfo* info;   ///< null: the type has no such field (reported when an object is made)
        Json value;
    };
    struct Behaviour {
        const TypeInfo* type;
        std::vector<Field> fields;
    };

    std::string name;
    std::string where;   ///< "<file>: object '<name>'", for errors
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    std::optional<Vec3> position;
    float rotation = 0;
    std::optional<Vec3> scale;
    std::optional<SpriteRenderer> sprite;
    std::optional<TextMesh> text;
    std::optional<Camera> camera;
    std::optional<BodySettings> body;
    std::optional<ColliderSettings> collider;
    std::optional<Audio> audio;
    std::optional<ParticleSystem::Settings> particles;
    std::vector<Behaviour> behaviours;
};

class SceneBuilder {
public:
    explicit SceneBuilder(Engine& engine) : engine(engine) {}

    /// Reads and checks one definition (`file` names where it came from); behaviour types are looked up
    /// in `registry`. Throws SceneError naming `file` and the object.
    static ObjectPlan Plan(const Registry& registry, const Json& definition, const std::string& file);
    /// Every definition of `objects` (a JSON array), in order. Throws SceneError.
    static std::vector<ObjectPlan> PlanAll(const Registry& registry, const Json& objects, const std::string& file);

    /// Builds every object of `objects` (a JSON array). With `runHooks` false the objects get no hooks
    /// (a dry run that only checks the file). Throws SceneError naming `where` and the object.
    std::vector<SceneObject*> Build(const Json& objects, const std::string& where, bool runHooks);
    /// The same from plans.
    std::vector<SceneObject*> Build(const std::vector<ObjectPlan>& plans, bool runHooks);
    /// One object from a definition; its hooks run now.
    SceneObject& BuildOne(const Json& definition, const std::string& where);
    /// One object from a template's plan, at a place; its hooks run now. Throws SceneError when a field
    /// value does not fit (the object is then made without the rest of its fields).
    SceneObject& BuildOne(const ObjectPlan& plan, Vec3 position, float rotation);

    /// Scene-wide physics settings: gravity, fixed step, layer pairs that do not meet.
    static void ApplyPhysics(Engine& engine, const Json& physics, const std::string& where);

private:
    SceneObject& Make(const ObjectPlan& plan, const Vec3* position, const float* rotation);
    void SetFields(SceneObject& object, const ObjectPlan& plan);
    void Finish(SceneObject& object);

    Engine& engine;
};

} // namespace engine
