// One rendered frame of the play scene with 28 balls in a window, as the game draws it (scene -> draw
// list -> sorted, cached drawing with the window's own renderer, OpenGL where there is one, then
// presented), beside a bare loop of the same draws on a renderer made the same way: the same pictures,
// already made, copied to the same places with plain SDL calls and presented. Vsync is off on both, so
// each measures its drawing, not the display's rate. Process CPU time counts the GL driver's threads
// (llvmpipe under Xvfb draws on the CPU). The figure at the end is what the drawing layers cost over SDL.

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/lib/GameApp.hpp"
#include "app/lib/SceneDrawer.hpp"
#include "bench/RatioReporter.hpp"
#include "engine/audio/core/RecordingMixer.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/headless/HeadlessPlatform.hpp"
#include "engine/render/FontLibrary.hpp"
#include "engine/render/OnceLog.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/ViewTransform.hpp"
#include "engine/scene/Json.hpp"
#include "engine/scene/SceneManager.hpp"

namespace {

constexpr int kWidth = 540, kHeight = 960;   // the game's window
constexpr int kBalls = 28;

/// "Level 1" as the game ships it, with its ball still (no behaviour, no gravity) and 27 copies of it
/// spread over the field, each in one of the six colours.
engine::Json PlaySceneWithBalls() {
    std::ifstream in(std::string(JUGGLE_SOURCE_DIR) + "/scenes/level_1.json");
    std::stringstream text;
    text << in.rdbuf();
    engine::Json scene = engine::Json::parse(text.str());
    engine::Json ball;
    for (engine::Json& o : scene.at("objects"))
        if (o.value("name", "") == "Ball") {
            o.erase("behaviours");
            o["body"]["gravityScale"] = 0;
            ball = o;
        }
    scene["name"] = "Level 1, 28 balls";
    if (ball.is_null()) return scene;
    for (int i = 1; i < kBalls; ++i) {
        engine::Json copy = ball;
        copy["position"] = {2.5 + (i % 6) * 2.8, 4.0 + (i / 6) * 5.0, 0};
        copy["sprite"]["image"] = "ball_" + std::to_string(1 + i % 6);
        scene.at("objects").push_back(copy);
    }
    return scene;
}

/// The game on the headless platform in the play scene above.
struct PlayFrame {
    engine::HeadlessPlatform platform{"/nonexistent-juggle-bench", "com.juggle.bench"};
    engine::RecordingMixer mixer;
    engine::Log log;
    std::unique_ptr<app::GameApp> game;
    app::SceneDrawer drawer;
    engine::DrawList list;

    PlayFrame() {
        log.SetKeepEntries(false);
        app::GameAppConfig config;
        config.scenesDir = app::DefaultScenesDir();
        game = std::make_unique<app::GameApp>(platform, mixer, log, config);
        game->Engine().GetScenes().AddScene("Level 1, 28 balls", PlaySceneWithBalls());
        game->Engine().GetScenes().LoadNow("Level 1, 28 balls");
        for (int i = 0; i < 3; ++i) {
            platform.Advance(1.0 / 60.0);
            game->RunFrame();
        }
        drawer.Fill(game->Engine(), list);
    }
};

engine::RendererOptions Options() {
    engine::RendererOptions o;
    o.assetsDir = app::DefaultAssetsDir();
    return o;
}

/// A window as the game makes it, with vsync off for whatever renderer is made on it.
struct Window {
    Window() {
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        window = SDL_CreateWindow("Juggle bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                  SDL_WINDOW_SHOWN);
    }
    ~Window() {
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SDL_Window* window = nullptr;
};

void RenderedPlayFrame(benchmark::State& state) {
    Window w;
    if (!w.window) {
        state.SkipWithError("no window (no display)");
        return;
    }
    PlayFrame play;
    auto renderer = engine::Renderer::ForWindow(w.window, Options());
    for (int i = 0; i < 30; ++i) {  // rasterise every picture and text, at its exact size too
        renderer->Draw(play.list);
        renderer->Present();
    }
    float nudge = 0.001f;
    const engine::RenderStats before = renderer->GetStats();
    for (auto _ : state) {
        play.drawer.Fill(play.game->Engine(), play.list);
        // In play something always moves: a picture the same as the last would not be drawn again.
        nudge = -nudge;
        if (!play.list.GetSprites().empty()) play.list.camera.x += nudge;
        renderer->Draw(play.list);
        renderer->Present();
    }
    const engine::RenderStats after = renderer->GetStats();
    state.counters["rasterised"] = static_cast<double>(after.imagesRasterised + after.textsRasterised -
                                                       before.imagesRasterised - before.textsRasterised);
    state.counters["sprites"] = static_cast<double>(play.list.GetSprites().size());
    state.counters["texts"] = static_cast<double>(play.list.GetTexts().size());
}

struct BareDraw {
    SDL_Texture* texture;
    SDL_FRect dst;
    double angle;
};

void BareSpriteDraws(benchmark::State& state) {
    Window w;
    if (!w.window) {
        state.SkipWithError("no window (no display)");
        return;
    }
    PlayFrame play;
    SDL_Renderer* sdl = nullptr;
    for (Uint32 flags : {Uint32{SDL_RENDERER_ACCELERATED}, Uint32{SDL_RENDERER_SOFTWARE}})
        if (!sdl) sdl = SDL_CreateRenderer(w.window, -1, flags);
    if (!sdl) {
        state.SkipWithError("no renderer");
        return;
    }
    TTF_Init();
    engine::OnceLog onceLog(nullptr);
    std::vector<BareDraw> draws;
    {
        engine::FontLibrary fonts("/usr/share/fonts", onceLog);
        const engine::ViewTransform view(play.list.camera, kWidth, kHeight);
        const float ppu = view.GetPixelsPerUnit();
        std::vector<engine::DrawItemRef> order;
        play.list.SortFarthestFirst(order);
        for (const engine::DrawItemRef& ref : order) {
            if (ref.kind == engine::DrawItemRef::Kind::Sprite) {
                const engine::SpriteItem& s = play.list.GetSprites()[ref.index];
                const int w = std::max(1, static_cast<int>(std::lround(s.width * ppu)));
                const int h = std::max(1, static_cast<int>(std::lround(s.height * ppu)));
                const std::string path = app::DefaultAssetsDir() + "/sprites/" + s.image + ".svg";
                SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
                SDL_Surface* picture = file ? IMG_LoadSizedSVG_RW(file, w, h) : nullptr;
                if (file) SDL_RWclose(file);
                if (!picture) continue;
                SDL_Texture* texture = SDL_CreateTextureFromSurface(sdl, picture);
                SDL_FreeSurface(picture);
                const engine::ScreenPoint c = view.WorldToScreen(s.x, s.y);
                draws.push_back({texture, {c.x - w / 2.0f, c.y - h / 2.0f, float(w), float(h)}, -s.rotation});
            } else {
                const engine::TextItem& t = play.list.GetTexts()[ref.index];
                const int px = std::max(1, static_cast<int>(std::lround(t.size * ppu)));
                engine::FontLibrary::Sized font = fonts.Get(t.font, t.bold, px);
                SDL_Surface* picture = font.font ? TTF_RenderUTF8_Blended(font.font, t.text.c_str(), SDL_Color{255, 255, 255, 255}) : nullptr;
                if (!picture) continue;
                SDL_Texture* texture = SDL_CreateTextureFromSurface(sdl, picture);
                const engine::ScreenPoint c = view.WorldToScreen(t.x, t.y);
                draws.push_back({texture, {c.x - picture->w / 2.0f, c.y - picture->h / 2.0f, float(picture->w), float(picture->h)}, 0});
                SDL_FreeSurface(picture);
            }
        }
    }
    const engine::Color bg = play.list.camera.background;
    for (auto _ : state) {
        SDL_SetRenderDrawColor(sdl, bg.r, bg.g, bg.b, 255);
        SDL_RenderClear(sdl);
        for (const BareDraw& d : draws) SDL_RenderCopyExF(sdl, d.texture, nullptr, &d.dst, d.angle, nullptr, SDL_FLIP_NONE);
        SDL_RenderPresent(sdl);
    }
    state.counters["draws"] = static_cast<double>(draws.size());
    for (const BareDraw& d : draws) SDL_DestroyTexture(d.texture);
    SDL_DestroyRenderer(sdl);
    TTF_Quit();
}

BENCHMARK(RenderedPlayFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->MinTime(1.0);
BENCHMARK(BareSpriteDraws)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->MinTime(1.0);

} // namespace

int main(int argc, char** argv) {
    return bench::RunWithFigures(argc, argv, {
        {"render, play frame / bare draws (window)", "RenderedPlayFrame", "BareSpriteDraws", 1.1, ""},
    });
}
