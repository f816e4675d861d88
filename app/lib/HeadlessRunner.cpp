#include "app/lib/HeadlessRunner.hpp"

#include <cctype>
#include <cmath>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/lib/Autoplay.hpp"
#include "app/lib/GameApp.hpp"
#include "app/lib/Script.hpp"
#include "app/lib/StateDump.hpp"
#include "engine/audio/core/RecordingMixer.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/headless/HeadlessPlatform.hpp"
#include "engine/scene/JsonReader.hpp"
#include "engine/scene/Registry.hpp"
#include "engine/scene/SceneError.hpp"
#include "engine/scene/SceneManager.hpp"
#include "services/wallet/Wallet.hpp"

namespace app {

namespace {

/// Set by SIGINT or SIGTERM (Ctrl-C, a CI job's time running out): the run stops after its frame and
/// ends as a quit does, saving, instead of dying with its last game unsaved and its folder left behind.
/// A second one ends it at once (the handler is reset as it runs). The signal may arrive on any of
/// the process's threads, hence an atomic.
std::atomic<int> stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);
extern "C" void OnStopSignal(int signal) { stopSignal.store(signal, std::memory_order_relaxed); }

/// Catches a stop signal, unless the run was started with it ignored (`nohup`, a shell's background job).
void CatchStopSignal(int signal) {
    struct sigaction was {};
    if (sigaction(signal, nullptr, &was) == 0 && was.sa_handler == SIG_IGN) return;
    struct sigaction now {};
    now.sa_handler = OnStopSignal;
    now.sa_flags = SA_RESETHAND;
    sigemptyset(&now.sa_mask);
    sigaction(signal, &now, nullptr);
}

/// A data folder of the run's own, removed afterwards, unless the caller names one.
class DataFolder {
public:
    explicit DataFolder(const std::optional<std::string>& given) {
        if (given) {
            path = *given;
            return;
        }
        // mkdtemp writes the real name over the six X's, so the pattern must be a writable string
        // of our own.
        std::string pattern = (std::filesystem::temp_directory_path() / "juggle-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) {
            path = made;
            owned = true;
        } else {
            // Without a folder of its own the run uses the shared temporary one; owned stays
            // false, so the destructor does not delete it.
            path = std::filesystem::temp_directory_path().string();
        }
    }
    ~DataFolder() {
        if (!owned) return;
        std::error_code ec;
        // The error code form keeps a failed removal from throwing out of a destructor.
        std::filesystem::remove_all(path, ec);
    }
    std::string path;

private:
    bool owned = false;
};

/// With --screenshot-dir: one picture of each scene the run passes, once it has been showing for a
/// moment (the menus have slid in by then), named by the order of visits and the scene.
class SceneShots {
public:
    static constexpr double settleSeconds = 1.5;

    SceneShots(const std::optional<std::string>& dir, std::ostream& out, std::ostream& err) : out(out), err(err) {
        if (!dir) return;
        folder = *dir;
        active = true;
    }

    /// Makes the folder; false, with the reason written out, when there can be none.
    bool MakeFolder() {
        if (!active) return true;
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (!std::filesystem::is_directory(folder)) {
            err << "juggle: cannot make the screenshot folder " << folder << (ec ? ": " + ec.message() : "") << '\n';
            return false;
        }
        return true;
    }

    /// True when some picture could not be written.
    bool Failed() const { return failed; }

    void AfterFrame(GameApp& app, const ScreenshotFn& screenshot) {
        if (!active || !screenshot) return;
        engine::Engine& engine = app.Engine();
        const std::string& scene = engine.GetScenes().GetActiveSceneName();
        if (scene != current) {
            current = scene;
            since = engine.GetTime().time;
            taken = false;
        }
        if (taken || engine.GetTime().time - since < settleSeconds) return;
        taken = true;
        std::string slug;
        for (char c : current) slug += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c)) : '-';
        char number[16];
        std::snprintf(number, sizeof number, "%02d", ++count);
        const std::string path = (std::filesystem::path(folder) / (std::string(number) + "-" + slug + ".png")).string();
        std::string error;
        if (screenshot(app, path, error)) out << "juggle: screenshot of \"" << current << "\" written to " << path << '\n';
        else {
            err << "juggle: " << error << '\n';
            failed = true;
        }
    }

private:
    std::ostream& out;
    std::ostream& err;
    std::string folder;
    bool active = false;
    std::string current;
    double since = 0;
    bool taken = false;
    int count = 0;
    bool failed = false;
};

/// What is wrong with a script line before it runs: a scene or a field that does not exist. Checked for
/// the whole script before the first frame, so a misspelt name stops the run before it changes anything.
std::string NameProblem(const ScriptCommand& c, GameApp& app) {
    if (c.kind == ScriptCommand::Kind::Load && app.Engine().GetScenes().BuildIndexOf(c.text) < 0)
        return "no scene named '" + c.text + "'";
    if (c.kind == ScriptCommand::Kind::Set && !app.Registry().FindStatic(c.text))
        return "no class-level field '" + c.text + "'";
    return "";
}

struct Run {
    const Options& options;
    GameApp& app;
    engine::HeadlessPlatform& platform;
    const ScreenshotFn& screenshot;
    Autoplay autoplay;
    SceneShots& shots;
    int nextFinger = 100;
    long long framesRun = 0;
    bool outputFailed = false;  ///< a script's dump or picture could not be written (exit code 1, not 2)

    engine::Engine& Engine() { return app.Engine(); }

    /// One frame of --dt; false once the game has asked to quit.
    bool Frame() {
        if (Engine().IsQuitRequested() || stopSignal) return false;
        platform.Advance(options.dt);
        if (options.autoplay) autoplay.BeforeFrame(Engine(), platform);
        app.RunFrame();
        ++framesRun;
        shots.AfterFrame(app, screenshot);
        return !Engine().IsQuitRequested();
    }

    /// A finger goes down on a world point now and comes up again (the lift arrives a frame later).
    void TapWorld(engine::Vec3 p) {
        engine::SceneObject* camera = Engine().GetMainCamera();
        // With no main camera there is no screen point to touch: the tap is dropped and the script
        // command still counts as done.
        if (!camera) return;
        const engine::Vec3 s = Engine().WorldToScreen(*camera, p);
        const int finger = nextFinger++;
        platform.Queue({engine::InputEvent::Kind::FingerDown, finger, s.x, s.y, 0, {}});
        platform.Queue({engine::InputEvent::Kind::FingerUp, finger, s.x, s.y, 0, {}});
    }

    DumpExtras Extras() const { return {platform.GetClipboardText(), platform.GetOpenedLinks()}; }

    /// Runs one script command; returns an error text, empty when fine. Throws nothing.
    std::string Execute(const ScriptCommand& c, bool& stop) {
        using K = ScriptCommand::Kind;
        switch (c.kind) {
        case K::Wait: {
            const double target = Engine().GetTime().time + c.number;
            // Game time passes only while the game is not paused; a paused run would never get there.
            long long guard = static_cast<long long>(std::ceil(c.number / options.dt)) + 2;
            while (Engine().GetTime().time + 1e-9 < target && guard-- > 0)
                if (!Frame()) return stop = true, "";
            return "";
        }
        case K::Frames:
            for (long long i = 0; i < static_cast<long long>(c.number); ++i)
                if (!Frame()) return stop = true, "";
            return "";
        case K::Tap: {
            engine::SceneObject* o = Engine().GetWorld().Find(c.text);
            if (!o) return "no active object named '" + c.text + "'";
            TapWorld(o->GetPosition());
            return "";
        }
        case K::TapId: {
            engine::SceneObject* o = Engine().GetWorld().GetById(static_cast<std::uint64_t>(c.number));
            if (!o || o->IsRemovalRequested()) return "no object with id " + std::to_string(static_cast<long long>(c.number));
            TapWorld(o->GetPosition());
            return "";
        }
        case K::TapAt:
            TapWorld({c.x, c.y, 0});
            return "";
        case K::Touch: {
            engine::InputEvent e{engine::InputEvent::Kind::RawTouch, static_cast<int>(c.number), c.x, c.y, 0, c.phase};
            platform.Queue(e);
            return "";
        }
        case K::KeyBack:
            platform.Queue({engine::InputEvent::Kind::KeyDown, 0, 0, 0, engine::kKeyEscape, {}});
            return "";
        case K::Load:
            Engine().GetScenes().LoadScene(c.text);
            return "";
        case K::Grant:
            app.Wallet().IncreaseBalance(c.text, static_cast<int>(c.number));
            return "";
        case K::Own:
            app.Wallet().SetOwnedCount(c.text, static_cast<int>(c.number));
            return "";
        case K::Set: {
            const engine::StaticField* field = app.Registry().FindStatic(c.text);
            if (!field) return NameProblem(c, app);
            engine::Json value;
            try {
                value = engine::ParseBoundedJson<engine::Json>(c.value);
            } catch (const std::exception&) {  // also a number too large for a double, or nested too deep
                value = c.value;  // a bare word is a text
            }
            try {
                field->set(value);
            } catch (const std::exception& e) {
                return c.text + ": " + e.what();
            }
            return "";
        }
        case K::Dump: {
            std::string error;
            if (WriteStateDump(MakeStateDump(Engine(), app.Wallet(), Extras()), c.text, error)) return "";
            outputFailed = true;
            return error;
        }
        case K::Screenshot: {
            std::string error;
            if (!screenshot) error = "screenshots need the renderer, which this build lacks";
            else if (screenshot(app, c.text, error)) return "";
            outputFailed = true;
            return error;
        }
        }
        return "";
    }
};

} // namespace

int RunHeadless(const Options& options, std::ostream& out, std::ostream& err, const ScreenshotFn& screenshot) {
    std::vector<ScriptCommand> script;
    std::string scriptName;
    if (options.script) {
        std::ifstream in(*options.script, std::ios::binary);
        // A folder opens as a stream with nothing in it: it would run as an empty script.
        if (!in || std::filesystem::is_directory(*options.script)) {
            err << "juggle: cannot read script " << *options.script << '\n';
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        scriptName = *options.script;
        try {
            script = ParseScript(text.str(), scriptName);
        } catch (const ScriptError& e) {
            err << "juggle: " << e.message << '\n';
            return 2;
        }
    }

    std::ofstream logFile;
    if (options.log) {
        logFile.open(*options.log, std::ios::binary | std::ios::trunc);
        if (!logFile) {
            err << "juggle: cannot write log " << *options.log << '\n';
            return 2;
        }
    }

    SceneShots shots(options.screenshotDir, out, err);
    if (!shots.MakeFolder()) return 1;
    stopSignal = 0;
    CatchStopSignal(SIGINT);
    CatchStopSignal(SIGTERM);

    DataFolder data(options.dataDir);
    engine::Log log;
    // A long run keeps no entries in memory; the file has them all.
    log.SetKeepEntries(false);
    if (logFile.is_open()) log.SetSink([&logFile](const std::string& e) { logFile << e << '\n'; });
    // What went wrong (a save that cannot be written, a bad settings file) is said as in a window.
    log.SetWarningSink([&err](const std::string& e) { err << "juggle: " << e << '\n'; });

    engine::HeadlessPlatform platform(data.path, "com.juggle.game");
    engine::RecordingMixer mixer;
    const GameAppConfig config = GameAppConfig::From(options);

    int code = 0;
    try {
        GameApp app(platform, mixer, log, config);
        platform.SetApplicationId(app.Settings().applicationId);
        if (options.scene && app.Engine().GetScenes().BuildIndexOf(*options.scene) < 0) {
            err << "juggle: no scene named '" << *options.scene << "'\n";
            return 2;
        }
        for (const ScriptCommand& c : script)
            if (const std::string problem = NameProblem(c, app); !problem.empty()) {
                err << "juggle: " << scriptName << ":" << c.line << ": " << problem << '\n';
                return 2;
            }
        app.Start();
        Run run{options, app, platform, screenshot, Autoplay(options.seed), shots};

        if (options.script) {
            bool stop = false;
            for (const ScriptCommand& c : script) {
                const std::string error = run.Execute(c, stop);
                if (!error.empty()) {
                    err << "juggle: " << scriptName << ":" << c.line << ": " << error << '\n';
                    code = run.outputFailed ? 1 : 2;
                    break;
                }
                if (stop) break;
            }
        } else {
            long long frames = 600;
            if (options.frames) frames = *options.frames;
            if (options.seconds) frames = static_cast<long long>(std::ceil(*options.seconds / options.dt - 1e-9));
            for (long long i = 0; i < frames; ++i)
                if (!run.Frame()) break;
        }

        // Nothing the dump or the picture runs into may cost the exit save below.
        try {
            if (options.dump) {
                std::string error;
                if (!WriteStateDump(MakeStateDump(app.Engine(), app.Wallet(), run.Extras()), *options.dump, error)) {
                    err << "juggle: " << error << '\n';
                    code = code ? code : 1;
                }
            }
            if (options.screenshot) {
                std::string error;
                if (!screenshot) {
                    err << "juggle: screenshots need the renderer, which this build lacks\n";
                    code = code ? code : 1;
                } else if (!screenshot(app, *options.screenshot, error)) {
                    err << "juggle: " << error << '\n';
                    code = code ? code : 1;
                }
            }
        } catch (const std::exception& e) {
            err << "juggle: " << e.what() << '\n';
            code = code ? code : 1;
        }
        if (shots.Failed()) code = code ? code : 1;
        if (const int signal = stopSignal.load()) {
            err << "juggle: stopped by signal " << signal << " before the run's end; the game saves as at a quit\n";
            code = code ? code : 1;
        }
        app.Shutdown();
        out.flush();
    } catch (const engine::SceneError& e) {
        err << "juggle: " << e.what() << '\n';
        return 1;
    } catch (const DataFolderBusy& e) {
        err << "juggle: " << e.what() << '\n';
        return 2;
    }
    if (logFile.is_open()) {
        logFile.flush();
        if (!logFile) {
            err << "juggle: cannot write log " << *options.log << " (disk full?)\n";
            code = code ? code : 1;
        }
    }
    return code;
}

} // namespace app
