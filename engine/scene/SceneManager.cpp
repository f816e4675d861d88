#include "engine/scene/SceneManager.hpp"

#include <fstream>
#include <sstream>

#include "engine/audio/core/RecordingMixer.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/headless/HeadlessPlatform.hpp"
#include "engine/scene/JsonReader.hpp"
#include "engine/scene/Registry.hpp"
#include "engine/scene/SceneBuilder.hpp"
#include "engine/scene/SceneError.hpp"

namespace engine {

namespace {
// A scene is a few kilobytes; a file far beyond that is no scene of ours.
constexpr std::size_t maxSceneFileSize = 1 << 20;

// Turns failures to read, to parse and to stay within the reader's limits into SceneError with the
// path in front, so callers handle one type. Comments are allowed in these files.
Json ReadJsonFile(const std::string& path) {
    std::string text;
    try {
        text = ReadBoundedFile(path, maxSceneFileSize);
    } catch (const std::exception& e) {  // missing, a folder, unreadable, too large
        throw SceneError(path + ": " + e.what());
    }
    try {
        return ParseBoundedJson<Json>(text, /*comments=*/true);
    } catch (const Json::exception& e) {  // parse errors, and numbers too large for a double
        throw SceneError(path + ": not valid JSON (" + e.what() + ")");
    } catch (const JsonLimitError& e) {
        throw SceneError(path + ": " + e.what());
    }
}
} // namespace

void SceneManager::LoadBuildList(const std::string& folder) {
    const std::string buildPath = folder + "/build.json";
    const Json build = ReadJsonFile(buildPath);
    if (!build.is_object() || !build.contains("scenes") || !build.at("scenes").is_array())
        throw SceneError(buildPath + ": expected {\"scenes\": [{\"name\": ..., \"file\": ...}, ...]}");
    for (const Json& entry : build.at("scenes")) {
        if (!entry.is_object() || !entry.contains("name") || !entry.contains("file") || !entry.at("name").is_string() ||
            !entry.at("file").is_string())
            throw SceneError(buildPath + ": every scene needs a \"name\" and a \"file\"");
        const std::string file = entry.at("file").get<std::string>();
        // Keeps each path directly inside the given folder. The test is plain text search, so a
        // harmless name such as "a..b.json" is refused as well.
        if (file.find('/') != std::string::npos || file.find("..") != std::string::npos)
            throw SceneError(buildPath + ": scene files lie in the scenes folder itself ('" + file + "')");
        const std::string path = folder + "/" + file;
        Json scene = ReadJsonFile(path);
        // Recorded before AddScene, which takes the place for its messages from this map. For a
        // name listed twice, the error therefore names the second file.
        files[entry.at("name").get<std::string>()] = path;
        AddScene(entry.at("name").get<std::string>(), std::move(scene));
    }
    if (order.empty()) throw SceneError(buildPath + ": lists no scene");
}

// Everything is checked before anything is stored, so a refused scene leaves both scenes and order
// as they were. The two stay in step: each name is in both once, and its position in order is its
// build index. Only the outer shape is checked here; objects and templates are examined when their
// plans are made.
void SceneManager::AddScene(const std::string& name, Json scene) {
    const std::string where = files.count(name) ? files[name] : "scene '" + name + "'";
    if (!scene.is_object()) throw SceneError(where + ": expected a JSON object");
    for (auto it = scene.begin(); it != scene.end(); ++it)
        if (it.key() != "name" && it.key() != "physics" && it.key() != "templates" && it.key() != "objects" &&
            it.key() != "comment")
            throw SceneError(where + ": unknown key '" + it.key() + "'");
    if (scene.contains("templates") && !scene.at("templates").is_object())
        throw SceneError(where + ": 'templates' must map names to objects");
    if (scenes.count(name)) throw SceneError(where + ": the scene '" + name + "' is listed twice");
    scenes[name] = std::move(scene);
    order.push_back(name);
}

void SceneManager::CheckAll() {
    for (const std::string& name : order) {
        // A dry run in a world of its own: objects and fields are made, no hook runs. The plans stay.
        HeadlessPlatform platform("/nonexistent", "check");
        Log log;
        RecordingMixer mixer;
        // Shares the registry with the real engine, so the TypeInfo pointers in the cached plans
        // remain right for play. It is declared after the platform, log and mixer it uses and is
        // thus destroyed before them.
        Engine scratch(platform, engine.GetRegistry(), log, mixer, 1);
        const Json& scene = scenes.at(name);
        SceneBuilder::ApplyPhysics(scratch, scene.value("physics", Json()), WhereIs(name));
        SceneBuilder builder(scratch);
        // The scene's objects are built first and stay in the scratch world, so a template whose
        // fields refer to one of them can be checked against it below.
        builder.Build(ObjectsOf(name), false);
        if (scene.contains("templates"))
            for (auto it = scene.at("templates").begin(); it != scene.at("templates").end(); ++it)
                builder.Build({*TemplateOf(name, it.key())}, false);
    }
    // Every message a type must get answered is received by some registered type.
    for (const TypeInfo* type : engine.GetRegistry().GetTypes())
        for (const SentMessage& m : type->GetSent())
            if (!m.mayGoUnanswered && !engine.GetRegistry().Receives(m.name))
                throw SceneError(type->GetName() + " sends the message '" + m.name +
                                 "', which no registered type receives");
    // The scratch engines worked with this same registry and are gone by now, so it is pointed
    // back at the world of the real engine.
    engine.GetRegistry().SetWorld(&engine.GetWorld());
}

// Gives -1 for an unknown name, which the other methods also use as a test for whether a scene
// exists. The first scene has index 0.
int SceneManager::BuildIndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i] == name) return static_cast<int>(i);
    return -1;
}

void SceneManager::LoadScene(std::string_view name) {
    if (BuildIndexOf(name) < 0) {
        engine.GetLog().Warn("Scene '" + std::string(name) + "' is not in the build list");
        return;
    }
    if (!pending) pending = std::string(name);
}

void SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= order.size()) {
        engine.GetLog().Warn("No scene has build index " + std::to_string(buildIndex));
        return;
    }
    if (!pending) pending = order[static_cast<std::size_t>(buildIndex)];
}

// Throws for an unknown name where LoadScene only warns. A request already pending is not cleared
// and will still be carried out by the next ApplyPendingLoad.
void SceneManager::LoadNow(std::string_view name) {
    if (BuildIndexOf(name) < 0) throw SceneError("no scene named '" + std::string(name) + "'");
    Load(std::string(name));
}

void SceneManager::ApplyPendingLoad() {
    if (!pending) return;
    std::string name = std::move(*pending);
    // Cleared before loading, because hooks run inside Load and may call LoadScene themselves.
    // Clearing afterwards would lose that new request; this way it waits for the next call.
    pending.reset();
    Load(name);
}

void SceneManager::Load(const std::string& name) {
    ++loads;
    engine.GetWorld().RemoveSceneObjects();
    activeName = name;
    activeIndex = BuildIndexOf(name);
    const Json& scene = scenes.at(name);
    try {
        SceneBuilder::ApplyPhysics(engine, scene.value("physics", Json()), WhereIs(name));
        SceneBuilder(engine).Build(ObjectsOf(name), true);
    } catch (const SceneError& e) {
        // Scenes are checked at start-up; reaching this means a file changed underneath us.
        engine.GetLog().Warn(std::string("Scene could not be loaded: ") + e.what());
    }
}

// Gives null, with a warning in the log, for an empty reference, an unknown template or a field
// value that does not fit, so callers must test the result. Only templates of the active scene are
// found.
SceneObject* SceneManager::Instantiate(const PrefabRef& prefab, Vec3 position, float rotation) {
    try {
        const ObjectPlan* plan = prefab.IsNone() ? nullptr : TemplateOf(activeName, prefab.name);
        if (!plan) {
            engine.GetLog().Warn("No template named '" + prefab.name + "' in scene '" + activeName + "'");
            return nullptr;
        }
        return &SceneBuilder(engine).BuildOne(*plan, position, rotation);
    } catch (const SceneError& e) {
        engine.GetLog().Warn(std::string("Template could not be copied: ") + e.what());
        return nullptr;
    }
}

std::string SceneManager::WhereIs(const std::string& name) const {
    const auto file = files.find(name);
    return file != files.end() ? file->second : "scene '" + name + "'";
}

// If planning throws, nothing is stored and the next call tries again. A scene without "objects"
// is treated as an empty list.
const std::vector<ObjectPlan>& SceneManager::ObjectsOf(const std::string& scene) {
    ScenePlan& plan = plans[scene];
    if (!plan.objects)
        plan.objects = SceneBuilder::PlanAll(engine.GetRegistry(), scenes.at(scene).value("objects", Json::array()),
                                             WhereIs(scene));
    return *plan.objects;
}

// Null means that the scene or template does not exist, while a template that exists but is
// malformed throws SceneError. The plan is finished before it enters the cache, so a failed one is
// never kept. Its messages start like "level.json: template 'Bullet': object 'Shot'".
const ObjectPlan* SceneManager::TemplateOf(const std::string& scene, const std::string& name) {
    ScenePlan& plan = plans[scene];
    if (const auto known = plan.templates.find(name); known != plan.templates.end()) return &known->second;
    const auto found = scenes.find(scene);
    if (found == scenes.end() || !found->second.contains("templates") || !found->second.at("templates").contains(name))
        return nullptr;
    ObjectPlan made = SceneBuilder::Plan(engine.GetRegistry(), found->second.at("templates").at(name),
                                         WhereIs(scene) + ": template '" + name + "'");
    return &plan.templates.emplace(name, std::move(made)).first->second;
}

} // namespace engine
