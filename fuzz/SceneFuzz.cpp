// Any bytes given as a scene file are either a scene the game can build or one clear error: the
// file is read through a build list, as at start-up, then checked by the dry run every start-up does
// (every object and template made, every behaviour field set, no hook run) with the game's own
// behaviour types. Nothing may crash, leak or hit undefined behaviour on the way.

#include "engine/audio/core/RecordingMixer.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/headless/HeadlessPlatform.hpp"
#include "engine/scene/Json.hpp"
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
#include <string>

namespace {
engine::Registry& Registry() {
    static engine::Registry* registry = [] {
        auto* r = new engine::Registry();
        game::RegisterBehaviours(*r);
        return r;
    }();
    return *registry;
}

void Write(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

// A scenes folder of this process: a build list naming one scene file, which each input replaces.
const std::string& Folder() {
    static const std::string folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        const std::string dir =
            std::string(tmp && *tmp ? tmp : "/tmp") + "/juggle_fuzz_scene_" + std::to_string(getpid());
        std::filesystem::create_directories(dir);
        const std::string build = R"({"scenes": [{"name": "Fuzz", "file": "fuzz.json"}]})";
        Write(dir + "/build.json", reinterpret_cast<const std::uint8_t*>(build.data()), build.size());
        return dir;
    }();
    return folder;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Write(Folder() + "/fuzz.json", data, size);
    engine::Registry& registry = Registry();
    registry.ResetStatics();
    engine::HeadlessPlatform platform("/nonexistent", "fuzz");
    engine::Log log;
    engine::RecordingMixer mixer;
    engine::Engine engine(platform, registry, log, mixer, 1);
    try {
        engine.GetScenes().LoadBuildList(Folder());
        engine.GetScenes().CheckAll();
    } catch (const engine::SceneError& e) {
        const std::string why = e.what();
        if (why.empty()) std::abort();
    }
    return 0;
}
