#pragma once
// The build order of the scenes, the active scene, and scene changes. A load is a request carried out at
// the end of the frame: the old scene's objects go (except those kept across loads), then the new scene's
// objects are made in file order.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/core/Vec3.hpp"
#include "engine/scene/Json.hpp"
#include "engine/scene/SceneBuilder.hpp"

namespace engine {

class Engine;
class SceneObject;

class SceneManager {
public:
    explicit SceneManager(Engine& engine) : engine(engine) {}

    /// Reads `<folder>/build.json` and every scene file it lists. Throws SceneError.
    void LoadBuildList(const std::string& folder);
    /// A scene given directly (tests); appended to the build order.
    void AddScene(const std::string& name, Json scene);
    /// Builds every scene once without hooks, to find bad fields before play. Throws SceneError.
    void CheckAll();

    const std::vector<std::string>& GetBuildOrder() const { return order; }
    int BuildIndexOf(std::string_view name) const;

    /// Requests a load at the end of this frame. Unknown names and indexes are written to the log. The
    /// first request of a frame stands: of two buttons pressed together, the first pressed decides.
    void LoadScene(std::string_view name);
    void LoadScene(int buildIndex);
    /// Loads at once (the first scene, before the first frame).
    void LoadNow(std::string_view name);
    bool HasPendingLoad() const { return pending.has_value(); }
    void ApplyPendingLoad();

    const std::string& GetActiveSceneName() const { return activeName; }
    int GetActiveBuildIndex() const { return activeIndex; }
    /// How many loads have been carried out (LoadNow's too): a change says a frame loaded a scene.
    std::uint64_t GetLoadCount() const { return loads; }

    /// A copy of one of the active scene's templates, at a position and rotation; null (and a log line)
    /// when there is no such template.
    SceneObject* Instantiate(const PrefabRef& prefab, Vec3 position, float rotation);

    /// A scene's objects as its file plans them (read and checked once, on first use). Throws
    /// SceneError for a definition that does not read.
    const std::vector<ObjectPlan>& ObjectsOf(const std::string& scene);

private:
    /// A scene's objects and templates, read and checked once, on first use (or by CheckAll).
    struct ScenePlan {
        std::optional<std::vector<ObjectPlan>> objects;
        std::map<std::string, ObjectPlan, std::less<>> templates;
    };

    void Load(const std::string& name);
    std::string WhereIs(const std::string& name) const;
    /// Null when the scene has no such template. Throws SceneError for a definition that does not read.
    const ObjectPlan* TemplateOf(const std::string& scene, const std::string& name);

    Engine& engine;
    std::vector<std::string> order;
    std::map<std::string, Json, std::less<>> scenes;
    std::map<std::string, std::string, std::less<>> files;
    std::map<std::string, ScenePlan, std::less<>> plans;
    std::optional<std::string> pending;
    std::string activeName;
    int activeIndex = -1;
    std::uint64_t loads = 0;
};

} // namespace engine
