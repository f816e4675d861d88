// `juggle` in a browser: the game on the page's canvas, one frame per animation frame of the browser
// (never a blocking loop), the data folder kept in the browser's storage. The page may pass
// `Module.arguments` (--seed, --scene, --dev, --settings, --data-dir); the functions below are its window onto
// the game (tests find balls through the dump, as the headless runs do).

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/lib/GameApp.hpp"
#include "app/lib/Options.hpp"
#include "app/lib/SceneDrawer.hpp"
#include "app/lib/Screenshot.hpp"
#include "app/lib/StateDump.hpp"
#include "engine/audio/sdl/SdlMixer.hpp"
#include "engine/platform/web/WebPlatform.hpp"
#include "engine/platform/web/WebStorage.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/SceneError.hpp"
#include "engine/scene/SceneManager.hpp"
#include "services/wallet/Wallet.hpp"

namespace {

constexpr const char* kDataFolder = "/data";

EM_JS(void, juggle_js_tell_first_frame, (), {
    if (typeof Module['onJuggleFirstFrame'] === 'function') Module['onJuggleFirstFrame']();
});

EM_JS(void, juggle_js_tell_scene, (const char* name), {
    if (typeof Module['onJuggleScene'] === 'function') Module['onJuggleScene'](UTF8ToString(name));
});

// A tab being hidden stops the animation frames: one frame is run at once so the game sees it go to
// the background (and saves), then its files are written to the browser's storage. Shown again (or
// back from the browser's page cache), its next frame comes back from the background, unless the
// page is asking for the phone upright (see juggle_follow_page).
EM_JS(void, juggle_js_watch_visibility, (), {
    document.addEventListener('visibilitychange', function() { Module['_juggle_follow_page'](); });
    window.addEventListener('pagehide', function() { Module['_juggle_hidden_frame'](); });
    window.addEventListener('pageshow', function() { Module['_juggle_follow_page'](); });
});

// 2: the page is hidden; 1: it is shown, asking for the phone upright; 0: the game is in view.
EM_JS(int, juggle_js_page_away, (), {
    if (document.visibilityState === 'hidden') return 2;
    return typeof Module['juggleSideways'] === 'function' && Module['juggleSideways']() ? 1 : 0;
});

// The other scenes' large pictures are made ahead on the start menu, in the browser's idle time so that
// no frame waits for them. A browser without idle callbacks (Safari) makes a band after each frame
// once it has been shown, as the window does; else its first "Level 1" would make its whole
// background in its first frame. So does a page that gets no idle time within a few frames (a slow
// phone, whose every frame runs up to the next): its idle callback comes on its timeout, told as -1.
EM_JS(int, juggle_js_when_idle, (), {
    if (!window.requestIdleCallback) return 0;
    requestIdleCallback(function(deadline) {
        Module['_juggle_idle'](deadline.didTimeout ? -1 : deadline.timeRemaining());
    }, {timeout: 100});
    return 1;
});

EM_JS(void, juggle_js_after_frame, (), {
    setTimeout(function() { Module['_juggle_band_ahead'](); }, 0);
});

// Canvas pixels to the canvas's CSS pixels.
EM_JS(void, juggle_js_client_scale, (float* sx, float* sy), {
    const canvas = Module['canvas'];
    const rect = canvas.getBoundingClientRect();
    HEAPF32[sx >> 2] = canvas.width > 0 ? rect.width / canvas.width : 1;
    HEAPF32[sy >> 2] = canvas.height > 0 ? rect.height / canvas.height : 1;
});

// The page's own address without its query or fragment (an invite's "?ref=..." is not passed on): the
// link a player shares, unless the settings name another.
EM_JS(char*, juggle_js_page_address, (), {
    const text = location.protocol === 'http:' || location.protocol === 'https:'
                     ? location.origin + location.pathname : "";
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

std::string PageAddress() {
    char* text = juggle_js_page_address();
    std::string out = text ? text : "";
    std::free(text);
    return out;
}

/// Everything of one page: the platform and mixer for the page's life, the game for one run of it
/// (a quit saves and starts a new run at the start menu).
struct Page {
    app::Options options;
    engine::Log log;
    std::unique_ptr<engine::WebStorage> storage;
    std::unique_ptr<engine::WebPlatform> platform;
    std::unique_ptr<engine::SdlMixer> mixer;
    std::unique_ptr<app::GameApp> game;
    std::unique_ptr<engine::Renderer> renderer;
    app::SceneDrawer drawer;
    app::ScenesAhead ahead;
    engine::DrawList list;
    std::string shownScene;
    std::string dump;
    std::string client;
    int frames = 0;
    enum class AheadState { NotBegun, Working, Done } aheadState = AheadState::NotBegun;  // of `ahead`
    bool bandAfterFrame = false;  // the browser has no idle callbacks, or gives the page no idle time
    bool firstFrameTold = false;
    bool failed = false;
    bool framesHeld = false;  // the main loop is paused while the page asks for the phone upright
};

Page* page = nullptr;

app::GameAppConfig ConfigOf(const app::Options& options) {
    app::GameAppConfig config = app::GameAppConfig::From(options);
    config.shareLink = PageAddress();
    return config;
}

void StartGame(Page& p) {
    p.game = std::make_unique<app::GameApp>(*p.platform, *p.mixer, p.log, ConfigOf(p.options));
    // The wallet's file lives in the browser's memory: it is kept only while the browser's storage takes it.
    p.game->Wallet().SetOuterStore([&storage = *p.storage] { return storage.Failure(); });
    if (!p.renderer) {
        engine::RendererOptions renderOptions;
        renderOptions.assetsDir = app::DefaultAssetsDir();
        renderOptions.fontsDir = "/fonts";
        renderOptions.log = &p.log;
        p.renderer = engine::Renderer::ForWindow(p.platform->GetWindow(), renderOptions);
        p.platform->Show();
    }
    app::RegisterGameImages(*p.renderer, p.game->Settings());
    p.game->Start();
    p.shownScene.clear();
    p.drawer = app::SceneDrawer{};  // a new game counts its scene loads anew
}

/// Quitting in a browser: the game saves (its objects are switched off), its files go to the browser's
/// storage, and a new run starts at the start menu.
void Restart(Page& p) {
    p.log.Write("Quit: saving and showing the start menu again");
    p.game->Shutdown();
    p.game.reset();
    p.storage->SyncIfChanged();
    p.platform->ClearQuit();
    StartGame(p);
}

void RunOneFrame(Page& p);

void Frame() {
    Page& p = *page;
    if (p.failed) return;
    if (!p.game && !p.storage->IsReady()) return;  // the stored save and wallet come first
    try {
        if (!p.game) StartGame(p);
        RunOneFrame(p);
    } catch (const std::exception& e) {
        // A fault the game could not handle (a broken scene file): said once, and the page stays as is.
        std::cerr << "juggle: " << e.what() << '\n';
        p.failed = true;
        emscripten_cancel_main_loop();
    }
}

void RunOneFrame(Page& p) {
    p.platform->FitCanvas();
    engine::Engine& engine = p.game->Engine();
    p.game->RunFrame();
    ++p.frames;
    if (engine.GetScenes().GetActiveSceneName() != p.shownScene) {
        p.shownScene = engine.GetScenes().GetActiveSceneName();
        p.log.Write("Showing scene \"" + p.shownScene + "\"");
        juggle_js_tell_scene(p.shownScene.c_str());
    }
    // A frame that loaded a scene keeps the last picture up (its objects start in the next).
    if (!p.drawer.SceneJustLoaded(engine)) {
        p.drawer.Fill(engine, p.list);
        p.renderer->Draw(p.list);
        p.platform->SetOutputSize(p.renderer->GetView().GetOutputWidth(), p.renderer->GetView().GetOutputHeight());
        p.renderer->Present();
        if (p.ahead.AfterFrame(engine, *p.renderer)) {
            p.aheadState = Page::AheadState::Working;
            p.bandAfterFrame = !juggle_js_when_idle();
        }
        if (p.bandAfterFrame && p.aheadState == Page::AheadState::Working) juggle_js_after_frame();
    }
    if (!p.firstFrameTold) {
        p.firstFrameTold = true;
        juggle_js_tell_first_frame();
    }
    if (engine.IsQuitRequested()) Restart(p);
    p.storage->SyncIfChanged();
}

/// Makes pictures ahead for `seconds` (one band for none); true while there are more to make.
bool WorkAhead(Page& p, double seconds) {
    if (!p.renderer || p.failed || p.aheadState != Page::AheadState::Working) return false;
    if (p.renderer->WorkAhead(seconds)) return true;
    p.aheadState = Page::AheadState::Done;
    return false;
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* juggle_dump() {
    if (!page || !page->game) return "{}";
    page->dump = app::MakeStateDump(page->game->Engine(), page->game->Wallet(),
                                    {page->platform->GetClipboardText(), page->platform->GetOpenedLinks()})
                     .dump();
    return page->dump.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* juggle_world_to_client(float x, float y) {
    if (!page || !page->renderer) return "0 0";
    const engine::ScreenPoint s = page->renderer->GetView().WorldToScreen(x, y);
    float sx = 1, sy = 1;
    juggle_js_client_scale(&sx, &sy);
    page->client = std::to_string(s.x * sx) + " " + std::to_string(s.y * sy);
    return page->client.c_str();
}

EMSCRIPTEN_KEEPALIVE int juggle_frame_count() { return page ? page->frames : 0; }

EMSCRIPTEN_KEEPALIVE void juggle_back() {
    // Behind the request to turn the phone upright no frame runs: a back gesture made there would be
    // carried out whenever the phone is turned again, perhaps minutes later, so it is let go.
    if (page && page->platform && !page->framesHeld) page->platform->PressBack();
}

EMSCRIPTEN_KEEPALIVE void juggle_band_ahead() {
    if (page) WorkAhead(*page, 0);
}

EMSCRIPTEN_KEEPALIVE void juggle_idle(double milliseconds) {
    if (!page) return;
    if (milliseconds < 0) {
        // No idle time came: a band after each frame from now on.
        page->bandAfterFrame = true;
        WorkAhead(*page, 0);
        return;
    }
    // A millisecond is kept back: the idle time ends where the next frame begins.
    if (WorkAhead(*page, (milliseconds - 1) / 1000)) juggle_js_when_idle();
}

EMSCRIPTEN_KEEPALIVE int juggle_made_ahead() { return page && page->aheadState == Page::AheadState::Done ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE void juggle_hidden_frame() {
    if (!page || !page->game || page->failed) return;
    page->platform->EnterBackground();
    Frame();
    page->storage->SyncIfChanged();
}

EMSCRIPTEN_KEEPALIVE void juggle_shown() {
    if (page && page->platform) page->platform->ComeBack();
}

/// The page was hidden or shown, or turned: away from the game (hidden, or asking for the phone
/// upright), the game goes to the background; back in view, it comes back. While the page asks for
/// the phone upright no frames are drawn behind the request.
EMSCRIPTEN_KEEPALIVE void juggle_follow_page() {
    if (!page || !page->game || page->failed) return;
    const int away = juggle_js_page_away();
    if (const bool hold = away == 1; hold != page->framesHeld) {
        page->framesHeld = hold;
        if (hold) emscripten_pause_main_loop();
        else emscripten_resume_main_loop();
    }
    if (away) juggle_hidden_frame();
    else juggle_shown();
}

} // extern "C"

int main(int argc, char** argv) {
    // The site's files are packed at the root of the browser's file system.
    setenv("JUGGLE_SCENES", "/scenes", 0);
    setenv("JUGGLE_ASSETS", "/assets", 0);
    page = new Page();  // lives as long as the page
    try {
        page->options = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        std::cerr << "juggle: " << e.what() << '\n';
    }
    page->log.SetKeepEntries(false);
    page->log.SetSink([](const std::string& e) { std::cout << e << '\n'; });
    page->storage = std::make_unique<engine::WebStorage>(page->options.dataDir.value_or(kDataFolder));
    engine::SdlPlatformOptions platformOptions;
    platformOptions.dataDir = page->storage->GetFolder();
    platformOptions.hidden = true;
    try {
        page->platform = std::make_unique<engine::WebPlatform>(platformOptions);
    } catch (const std::exception& e) {
        std::cerr << "juggle: " << e.what() << '\n';
        return 1;
    }
    page->mixer = std::make_unique<engine::SdlMixer>();
    if (!page->mixer->IsOpen()) std::cerr << "juggle: playing without sound: " << page->mixer->GetError() << '\n';
    juggle_js_watch_visibility();
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}
