// A scene file the scene fuzzer accepts is also drawn: built as at a load, one frame run, and the
// frame drawn offscreen by the renderer the game uses for its screenshots. Whatever sizes, texts and
// cameras the file asks for, memory stays within the fuzzer's limit (-rss_limit_mb) and nothing
// crashes, leaks or hits undefined behaviour.

#include "app/lib/SceneDrawer.hpp"
#include "engine/core/Engine.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/SceneError.hpp"
#include "engine/scene/SceneManager.hpp"
#include "fuzz/SceneFuzzSetup.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {
const std::string& Folder() {
    static const std::string folder = fuzz::MakeSceneFolder("juggle_fuzz_draw_");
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
    fuzz::SceneFuzzEngine run(Folder(), data, size);
    if (run.LoadAndCheck()) return 0;  // the scene fuzzer's business: refused with a clear error
    engine::Engine& engine = run.GetEngine();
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
