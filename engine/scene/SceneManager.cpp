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
        if (file.find('/') != std::string::npos || file.find("..") != std::string::npos)
            throw SceneError(buildPath + ": scene files lie in the scenes folder itself ('" + file + "')");
        const std::string path = folder + "/" + file;
        Json scene = ReadJsonFile(path);
        files[entry.at("name").get<std::string>()] = path;
        AddScene(entry.at("name").get<std::string>(), std::move(scene));
    }
    if (order.empty()) throw SceneError(buildPath + ": lists no scene");
}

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
        // A dry run in a world of its own: objects and fields are made, no hook runs.
        HeadlessPlatform platform("/nonexistent", "check");
        Log log;
        RecordingMixer mixer;
        Engine scratch(platform, engine.GetRegistry(), log, mixer, 1);
        const Json& scene = scenes.at(name);
        const std::string where = files.count(name) ? files.at(name) : "scene '" + name + "'";
        SceneBuilder::ApplyPhysics(scratch, scene.value("physics", Json()), where);
        SceneBuilder builder(scratch);
        builder.Build(scene.value("objects", Json::array()), where, false);
        if (scene.contains("templates"))
            for (auto it = scene.at("templates").begin(); it != scene.at("templates").end(); ++it)
                builder.Build(Json::array({it.value()}), where + ": template '" + it.key() + "'", false);
    }
    // Every message a type must get answered is received by some registered type.
    for (const TypeInfo* type : engine.GetRegistry().GetTypes())
        for (const SentMessage& m : type->GetSent())
            if (!m.mayGoUnanswered && !engine.GetRegistry().Receives(m.name))
                throw SceneError(type->GetName() + " sends the message '" + m.name +
                                 "', which no registered type receives");
    engine.GetRegistry().SetWorld(&engine.GetWorld());
}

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
    pending = std::string(name);
}

void SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= order.size()) {
        engine.GetLog().Warn("No scene has build index " + std::to_string(buildIndex));
        return;
    }
    pending = order[static_cast<std::size_t>(buildIndex)];
}

void SceneManager::LoadNow(std::string_view name) {
    if (BuildIndexOf(name) < 0) throw SceneError("no scene named '" + std::string(name) + "'");
    Load(std::string(name));
}

void SceneManager::ApplyPendingLoad() {
    if (!pending) return;
    std::string name = std::move(*pending);
    pending.reset();
    Load(name);
}

void SceneManager::Load(const std::string& name) {
    engine.GetWorld().RemoveSceneObjects();
    activeName = name;
    activeIndex = BuildIndexOf(name);
    const Json& scene = scenes.at(name);
    const std::string where = files.count(name) ? files.at(name) : "scene '" + name + "'";
    try {
        SceneBuilder::ApplyPhysics(engine, scene.value("physics", Json()), where);
        SceneBuilder(engine).Build(scene.value("objects", Json::array()), where, true);
    } catch (const SceneError& e) {
        // Scenes are checked at start-up; reaching this means a file changed underneath us.
        engine.GetLog().Warn(std::string("Scene could not be loaded: ") + e.what());
    }
}

SceneObject* SceneManager::Instantiate(const PrefabRef& prefab, Vec3 position, float rotation) {
    const Json& scene = scenes.at(activeName);
    if (prefab.IsNone() || !scene.contains("templates") || !scene.at("templates").contains(prefab.name)) {
        engine.GetLog().Warn("No template named '" + prefab.name + "' in scene '" + activeName + "'");
        return nullptr;
    }
    Json def = scene.at("templates").at(prefab.name);
    def["position"] = Json::array({position.x, position.y, position.z});
    def["rotation"] = rotation;
    const std::string where = files.count(activeName) ? files.at(activeName) : "scene '" + activeName + "'";
    try {
        return &SceneBuilder(engine).BuildOne(def, where + ": template '" + prefab.name + "'");
    } catch (const SceneError& e) {
        engine.GetLog().Warn(std::string("Template could not be copied: ") + e.what());
        return nullptr;
    }
}

} // namespace engine
