// A scene file the scene fuzzer accepts is also drawn: built as at a load, one frame run, and the
// frame drawn offscreen by the renderer the game uses for its screenshots. Whatever sizes, texts and
// cameras the file asks for, memory stays within the fuzzer's limit (-rss_limit_mb) and nothing
// crashes, leaks or hits undefined behaviour.

#include "app/lib/SceneDrawer.hpp"
#include "engine/audio/core/RecordingMixer.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/headless/HeadlessPlatform.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Registry.hpp"
#include "engine/scene/SceneError.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/Behaviours.hpp"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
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

const std::string& Folder() {
    static const std::string folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        const std::string dir =
            std::string(tmp && *tmp ? tmp : "/tmp") + "/juggle_fuzz_draw_" + std::to_string(getpid());
        std::filesystem::create_directories(dir);
        const std::string build = R"({"scenes": [{"name": "Fuzz", "file": "fuzz.json"}]})";
        Write(dir + "/build.json", reinterpret_cast<const std::uint8_t*>(build.data()), build.size());
        return dir;
    }();
    return folder;
}

/// One renderer for the whole run, as the screenshots use one for a whole game.
engine::Renderer& Renderer() {
    static std::unique_ptr<engine::Renderer> renderer = [] {
        engine::RendererOptions options;
        options.assetsDir = JUGGLE_ASSETS_DIR;
        return engine::Renderer::Offscreen(180, 320, options);
    }();
    return *renderer;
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
    } catch (const engine::SceneError&) {
        return 0;  // the scene fuzzer's business: refused with a clear error
    }
    try {
        engine.GetScenes().LoadNow("Fuzz");
        engine.RunFrame();
    } catch (const engine::SceneError&) {
        return 0;
    }
    app::SceneDrawer drawer;
    engine::DrawList list;
    drawer.Fill(engine, list);
    Renderer().Draw(list);
    engine.Shutdown();
    return 0;
}
