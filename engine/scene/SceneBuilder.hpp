#pragma once
// Turns object definitions of a scene file into scene objects: components first, behaviours with their
// fields second (so that references can name any object of the scene), hooks last, in file order.

#include <string>
#include <vector>

#include "engine/scene/Json.hpp"

namespace engine {

class Engine;
class SceneObject;

class SceneBuilder {
public:
    explicit SceneBuilder(Engine& engine) : engine(engine) {}

    /// Builds every object of `objects` (a JSON array). With `runHooks` false the objects get no hooks
    /// (a dry run that only checks the file). Throws SceneError naming `where` and the object.
    std::vector<SceneObject*> Build(const Json& objects, const std::string& where, bool runHooks);
    /// One object from a template, at a place; its hooks run now.
    SceneObject& BuildOne(const Json& definition, const std::string& where);

    /// Scene-wide physics settings: gravity, fixed step, layer pairs that do not meet.
    static void ApplyPhysics(Engine& engine, const Json& physics, const std::string& where);

private:
    SceneObject& MakeObject(const Json& def, const std::string& where);
    void SetFields(SceneObject& object, const Json& def, const std::string& where);
    void Finish(SceneObject& object);

    Engine& engine;
};

} // namespace engine
