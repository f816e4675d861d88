// What the scene fuzzers share: the game's behaviour types, a scenes folder of this process whose
// one scene file each input replaces, and a headless engine that reads and checks that folder as
// start-up does.
#pragma once

#include "engine/audio/core/RecordingMixer.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/headless/HeadlessPlatform.hpp"
#include "engine/scene/Registry.hpp"
#include "engine/scene/SceneError.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/Behaviours.hpp"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace fuzz {

/// The game's behaviour types, registered once for the whole run.
inline engine::Registry& GameRegistry() {
    static engine::Registry* registry = [] {
        auto* r = new engine::Registry();
        game::RegisterBehaviours(*r);
        return r;
    }();
    return *registry;
}

inline void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

/// Makes a scenes folder of this process, "<TMPDIR>/<prefix><pid>": a build list naming one scene
/// file, "fuzz.json" (scene "Fuzz"), which each input replaces.
inline std::string MakeSceneFolder(const std::string& prefix) {
    const char* tmp = std::getenv("TMPDIR");
    const std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    const std::string build = R"({"scenes": [{"name": "Fuzz", "file": "fuzz.json"}]})";
    WriteFile(dir + "/build.json", reinterpret_cast<const std::uint8_t*>(build.data()), build.size());
    return dir;
}

/// One input's headless engine. The input is written as the folder's scene file, and what the last
/// input's behaviours left in statics is reset, before anything of the engine is made.
class SceneFuzzEngine {
public:
    SceneFuzzEngine(const std::string& folder, const std::uint8_t* data, std::size_t size)
        : folder_(folder), registry_(Prepare(folder, data, size)), engine_(platform_, registry_, log_, mixer_, 1) {}

    engine::Engine& GetEngine() { return engine_; }

    /// Reads the build list and checks every scene as start-up does; the error's text when the
    /// scene is refused.
    std::optional<std::string> LoadAndCheck() {
        try {
            engine_.GetScenes().LoadBuildList(folder_);
            engine_.GetScenes().CheckAll();
        } catch (const engine::SceneError& e) {
            return std::string(e.what());
        }
        return std::nullopt;
    }

private:
    static engine::Registry& Prepare(const std::string& folder, const std::uint8_t* data, std::size_t size) {
        WriteFile(folder + "/fuzz.json", data, size);
        engine::Registry& registry = GameRegistry();
        registry.ResetStatics();
        return registry;
    }

    std::string folder_;
    engine::Registry& registry_;
    engine::HeadlessPlatform platform_{"/nonexistent", "fuzz"};
    engine::Log log_;
    engine::RecordingMixer mixer_;
    engine::Engine engine_;
};

} // namespace fuzz
