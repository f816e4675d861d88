#pragma once
// The platform on SDL2: one resizable portrait window (F11 or Alt+Enter for the full screen), the real
// clock, fingers and the mouse turned into touches, the system clipboard and link handler, the
// per-user data folder. Everything else the game
// needs is shared with the headless backend.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/Platform.hpp"
#include "engine/platform/sdl/WindowPlacement.hpp"

struct SDL_Surface;
struct SDL_Window;
union SDL_Event;

namespace engine {

/// No window could be opened (no display, no video driver); the message says why.
class NoDisplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SdlPlatformOptions {
    std::string title = "Juggle";
    /// The first window size in screen coordinates; unset: a remembered size that still fits, else
    /// the largest 9:16 window that fits the display (see WindowPlacement).
    std::optional<WindowSize> size;
    bool fullscreen = false;           ///< start on the full screen (else as remembered)
    /// Keep the window's size and full-screen state in window.json of the data folder, read when the
    /// window opens and written by RememberWindow.
    bool rememberWindow = false;
    std::string applicationId = "com.juggle.game";
    /// Empty: the per-user folder, $XDG_DATA_HOME/juggle or ~/.local/share/juggle.
    std::string dataDir;
    bool hidden = false;               ///< make the window without showing it (see Show)
    /// SDL's dummy and offscreen video drivers show nothing; unless allowed, they count as no display.
    bool allowInvisibleDriver = false;
};

class SdlPlatform : public Platform {
public:
    /// Starts SDL's video and opens the window. Throws NoDisplayError when that cannot be done.
    explicit SdlPlatform(SdlPlatformOptions options = {});
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    double RealTime() override;
    void PollEvents(std::vector<InputEvent>& input, std::vector<AppEvent>& app) override;
    Viewport GetGameViewport() const override;

    void SetClipboardText(const std::string& text) override;
    std::string GetClipboardText() const override;
    /// Only http, https and market links, without control characters, go to SDL_OpenURL; a store link
    /// goes as the store's web page (BrowserLink).
    bool OpenLink(const std::string& url) override;
    std::string GetApplicationId() const override { return options.applicationId; }
    std::string GetPersistentDataPath() const override { return dataPath; }
    void Quit() override { quit = true; }
    bool IsQuitRequested() const override { return quit; }

    /// The window is out of focus or minimised: game time and sound are held.
    bool IsPaused() const { return paused; }

    /// Links the game asked to open, oldest first, as it named them (the state dump shows them).
    const std::vector<std::string>& GetOpenedLinks() const { return openedLinks; }
    /// Sleeps until RealTime() reaches `realTime` (at once when it has): the frame cap when the
    /// renderer has no vsync.
    void WaitUntil(double realTime);

    /// The refresh rate of the display the window is on; 0 when the display does not say.
    int GetRefreshRate() const;

    /// Shows a window made hidden. The window runner shows it once the renderer exists: making a GPU
    /// renderer may replace the system's window, which should not have been on screen yet.
    void Show();

    /// The window's icon from a picture file (an SVG is drawn at its own size); false when unreadable.
    bool SetIcon(const std::string& path) { return SetIcon(ReadIcon(path)); }
    /// The same in two steps: the picture read and drawn (on any thread, before the window exists
    /// too; null when unreadable), then given to the window.
    static std::shared_ptr<SDL_Surface> ReadIcon(const std::string& path);
    bool SetIcon(const std::shared_ptr<SDL_Surface>& icon);

    /// Between a window and the whole screen (what F11 and Alt+Enter do).
    void SetFullscreen(bool on);
    bool IsFullscreen() const;
    /// The size out of full screen and whether the window is on the full screen now.
    WindowState GetCurrentWindowState() const;
    /// Writes GetCurrentWindowState() to window.json in the data folder, when remembering; returns why
    /// that failed, empty on success.
    std::string RememberWindow() const;

    /// The window, owned here; the renderer draws into it.
    SDL_Window* GetWindow() const { return window; }

    /// The size in pixels the renderer draws at (on a high-DPI screen larger than the window's size in
    /// screen coordinates). The window runner tells it after each frame; until then the window's own.
    void SetOutputSize(int width, int height);

    /// One SDL event into touches, keys and application events. PollEvents calls it for every event; a
    /// test may call it with events it makes.
    void Translate(const SDL_Event& event, std::vector<InputEvent>& input, std::vector<AppEvent>& app);

    /// An input event made by the program (the autoplay player), delivered by the next PollEvents
    /// before the device's own events.
    void Queue(const InputEvent& e) { queuedInput.push_back(e); }

    /// Whether a link may be handed to the system (see OpenLink).
    static bool IsOpenableLink(const std::string& url);

    /// The link a desktop or a browser can open for `url`: a store link (market://details?id=...)
    /// becomes the store's web page, since no handler for it is there; others stay as they are.
    static std::string BrowserLink(const std::string& url);

protected:
    /// Hands a link OpenLink has checked and made openable to the system; true when it took it.
    virtual bool OpenInSystem(const std::string& link);

private:
    struct FingerSlot {
        std::int64_t touchId;
        std::int64_t fingerId;
        int id;
    };
    int FingerFor(std::int64_t touchId, std::int64_t fingerId, bool create);
    void ReleaseFinger(int id);
    void ClampToView(float x, float y, InputEvent& out) const;
    void OutputPixels(int& w, int& h) const;
    void UpdatePause(std::vector<AppEvent>& app);
    std::string GetWindowFile() const;

    SdlPlatformOptions options;
    SDL_Window* window = nullptr;
    std::string dataPath;
    std::uint64_t startCounter = 0;
    double counterFrequency = 1;
    int outputWidth = 0, outputHeight = 0;   // 0: ask the window
    WindowSize windowedSize;                 // the size before the window went to the full screen
    std::vector<FingerSlot> fingers;
    std::vector<InputEvent> queuedInput;
    std::vector<std::string> openedLinks;
    bool mouseDown = false;
    bool focused = true, minimised = false, paused = false;
    bool quit = false;
};

} // namespace engine
