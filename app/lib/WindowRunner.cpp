#include "app/lib/WindowRunner.hpp"

#include <cmath>
#include <exception>
#include <fstream>
#include <future>
#include <iostream>
#include <memory>
#include <string>
#include <utility>

#include <SDL.h>

#include "app/lib/Autoplay.hpp"
#include "app/lib/FramePacing.hpp"
#include "app/lib/GameApp.hpp"
#include "app/lib/SceneDrawer.hpp"
#include "app/lib/Screenshot.hpp"
#include "app/lib/StartupMark.hpp"
#include "app/lib/StateDump.hpp"
#include "engine/audio/sdl/SdlMixer.hpp"
#include "engine/core/BackgroundQueue.hpp"
#include "engine/core/HelperPriority.hpp"
#include "engine/platform/sdl/SdlPlatform.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/SceneError.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/state/GameControl.hpp"

namespace app {

int RunWindow(const Options& options, std::ostream& out, std::ostream& err) {
    if (options.script) {
        err << "juggle: --script drives a headless run; add --headless\n";
        return 2;
    }
    if (options.screenshotDir) {
        err << "juggle: --screenshot-dir takes pictures of a headless run; add --headless\n";
        return 2;
    }

    std::ofstream logFile;
    if (options.log) {
        logFile.open(*options.log, std::ios::binary | std::ios::trunc);
        if (!logFile) {
            err << "juggle: cannot write log " << *options.log << '\n';
            return 2;
        }
    }
    engine::Log log;
    log.SetKeepEntries(false);
    if (logFile.is_open()) log.SetSink([&logFile](const std::string& e) { logFile << e << '\n' << std::flush; });
    log.SetWarningSink([&err](const std::string& e) { err << "juggle: " << e << '\n' << std::flush; });

    engine::SdlPlatformOptions platformOptions;
    platformOptions.dataDir = options.dataDir.value_or("");
    platformOptions.hidden = true;  // shown once the renderer is made
    if (options.windowSize) platformOptions.size = engine::WindowSize{options.windowSize->first, options.windowSize->second};
    platformOptions.fullscreen = options.fullscreen;
    platformOptions.rememberWindow = true;
    engine::SdlPlatform platform(platformOptions);  // throws NoDisplayError: nothing has run yet
    engine::SdlMixer mixer;  // silent when there is no sound device; the game plays on
    if (!mixer.IsOpen()) err << "juggle: playing without sound: " << mixer.GetError() << '\n';

    // Read on a worker while the game's own start runs: the system's font configuration (the first
    // text drawn waits for it if need be). Not earlier: starting SDL's video and sound may fork a
    // helper (a D-Bus or sound server), which must not happen while other threads may hold locks.
    // What the first frame does not need waits until it is shown, so as not to slow the GL driver's
    // start beside it: the sound effects (made by the mixer's workers from the second frame on) and
    // the window's icon (an SVG drawn on a worker, set once it is made).
    engine::BackgroundQueue fontsAhead;
    fontsAhead.Post([] { engine::Renderer::PrepareFonts(); });

    GameAppConfig config = GameAppConfig::From(options);
    config.effectsAfterFirstFrame = true;

    // The game's own start (the data folder, settings, wallet, sound effects handed to the mixer, the
    // scenes read and the first one built) runs on a worker while this thread makes the renderer, which
    // loads the GL driver and takes the longest; the pictures of the first scene are then drawn on
    // further workers, also while the renderer is being made. Nothing else touches the game until it
    // is handed over, and the renderer writes to a log of its own until then (a log is not shared
    // between threads). The worker asks SDL for nothing: the output size is set here first. It runs
    // at helper priority, as do the pictures' workers it starts, so the renderer is never kept waiting
    // for a core they hold.
    int pixelWidth = 0, pixelHeight = 0;
    SDL_GetWindowSizeInPixels(platform.GetWindow(), &pixelWidth, &pixelHeight);
    platform.SetOutputSize(pixelWidth, pixelHeight);
    std::shared_ptr<engine::ImagePrefetch> prefetch;
    GameImages images;
    auto starting = std::async(std::launch::async, [&]() {
        engine::LowerToHelperPriority();
        auto made = std::make_unique<GameApp>(platform, mixer, log, config);
        if (options.scene && made->Engine().GetScenes().BuildIndexOf(*options.scene) < 0) return made;
        made->Start();
        SceneDrawer drawer;
        engine::DrawList list;
        drawer.Fill(made->Engine(), list);
        prefetch = engine::Renderer::Prefetch(pixelWidth, pixelHeight, list, DefaultAssetsDir());
        images = MakeGameImages(made->Settings());
        return made;
    });

    int code = 0;
    try {
        engine::Log rendererLog;  // until the game's log is handed over with the game
        engine::RendererOptions renderOptions;
        renderOptions.assetsDir = DefaultAssetsDir();
        renderOptions.log = &rendererLog;
        std::unique_ptr<engine::Renderer> renderer;
        std::string rendererError;
        try {
            renderer = engine::Renderer::ForWindow(platform.GetWindow(), std::move(renderOptions));
        } catch (const std::exception& e) {
            rendererError = e.what();
        }
        const std::unique_ptr<GameApp> started = starting.get();  // rethrows what the game's start threw
        GameApp& app = *started;
        for (const std::string& entry : rendererLog.GetEntries()) log.Warn(entry);
        rendererLog.Clear();
        rendererLog.SetKeepEntries(false);
        rendererLog.SetSink([&log](const std::string& entry) { log.Warn(entry); });
        if (!rendererError.empty()) {
            err << "juggle: " << rendererError << '\n';
            return 1;
        }
        if (options.scene && app.Engine().GetScenes().BuildIndexOf(*options.scene) < 0) {
            err << "juggle: no scene named '" << *options.scene << "'\n";
            return 2;
        }
        renderer->UsePrefetch(std::move(prefetch));
        RegisterGameImages(*renderer, images);
        engine::Engine& engine = app.Engine();
        Autoplay autoplay(options.seed);
        engine.RestartFrameClock();  // the first frame follows on from the scene's start, not from before the renderer
        double due = platform.RealTime();  // when the next frame is to start, where the loop waits for it
        if (options.autoplay) autoplay.BeforeFrame(engine, platform);
        app.RunFrame();
        bool frameRun = true;
        SceneDrawer drawer;
        engine::DrawList list;
        ScenesAhead ahead;
        platform.Show();

        std::string shownScene;
        long long framesLeft = -1;
        if (options.frames) framesLeft = *options.frames;
        const double endTime = options.seconds ? platform.RealTime() + *options.seconds : -1;
        bool shownOnce = false;
        std::shared_ptr<SDL_Surface> icon;
        engine::BackgroundQueue iconAhead;
        bool iconToSet = false;

        for (;;) {
            if (!frameRun) {
                if (options.autoplay) autoplay.BeforeFrame(engine, platform);
                app.RunFrame();
            }
            frameRun = false;
            if (engine.GetScenes().GetActiveSceneName() != shownScene) {
                shownScene = engine.GetScenes().GetActiveSceneName();
                log.Write("Showing scene \"" + shownScene + "\"");
            }
            if (framesLeft > 0) --framesLeft;
            const bool last = engine.IsQuitRequested() || framesLeft == 0 ||
                              (endTime >= 0 && platform.RealTime() >= endTime);
            // A frame that loaded a scene keeps the last picture up (its objects start in the next).
            if (drawer.SceneJustLoaded(engine) && !last) continue;
            drawer.Fill(engine, list);
            renderer->Draw(list);
            platform.SetOutputSize(renderer->GetView().GetOutputWidth(), renderer->GetView().GetOutputHeight());
            if (last && options.screenshot && !renderer->SavePng(*options.screenshot)) {
                err << "juggle: cannot write the screenshot " << *options.screenshot << '\n';
                code = 1;
            }
            renderer->Present();
            if (!shownOnce) {
                WriteStartupMark();
                iconAhead.Post([&icon, path = DefaultAssetsDir() + "/sprites/ball_1.svg"] {
                    try {
                        icon = engine::SdlPlatform::ReadIcon(path);
                    } catch (const std::exception&) {
                    }
                });
                iconToSet = true;
                // The driver's first draws make showing the first frame slow: the second follows on
                // from when the first was shown, without a jump for that time.
                engine.RestartFrameClock();
            } else if (iconToSet && !iconAhead.IsBusy()) {
                platform.SetIcon(icon);
                iconToSet = false;
            }
            shownOnce = true;
            if (last) break;
            ahead.AfterFrame(engine, *renderer);
            renderer->WorkAhead();
            const double interval = FramePacing::Interval(
                {platform.IsPaused(), renderer->IsVsyncConfirmed(), renderer->IsSoftware(), platform.GetRefreshRate()});
            if (interval > 0) {
                due = FramePacing::NextDue(due, platform.RealTime(), interval);
                platform.WaitUntil(due);
            }
        }

        const int score = game::GameControl::control ? game::GameControl::control->score : 0;
        log.Write("Window closed in scene \"" + engine.GetScenes().GetActiveSceneName() + "\" with score " +
                  std::to_string(score));
        if (options.dump) {
            std::string error;
            if (!WriteStateDump(MakeStateDump(engine, app.Wallet(), {platform.GetClipboardText(), platform.GetOpenedLinks()}),
                                *options.dump, error)) {
                err << "juggle: " << error << '\n';
                code = code ? code : 1;
            }
        }
        if (const std::string why = platform.RememberWindow(); !why.empty()) log.Warn("Window size not kept: " + why);
        renderer.reset();
        app.Shutdown();
    } catch (const engine::SceneError& e) {
        err << "juggle: " << e.what() << '\n';
        return 1;
    }
    out.flush();
    if (logFile.is_open() && !logFile) {
        err << "juggle: cannot write log " << *options.log << " (disk full?)\n";
        code = code ? code : 1;
    }
    return code;
}

} // namespace app
