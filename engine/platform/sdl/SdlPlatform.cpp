#include "engine/platform/sdl/SdlPlatform.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <vector>

#include "engine/render/ViewTransform.hpp"

#ifndef __EMSCRIPTEN__
#include <pwd.h>
#include <unistd.h>
#endif

namespace engine {

namespace {

// The mouse is the touch with this id; fingers get 1, 2, ... (the lowest free).
constexpr int kMouseFinger = 0;

// The cast to unsigned char matters: std::tolower is undefined for negative values, which a plain
// char may hold for non-ASCII bytes.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

/// The player's home folder: HOME, else the password database's entry; empty when neither names one.
std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
#ifndef __EMSCRIPTEN__
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
#endif
    return "";
}

/// The per-user data folder: $XDG_DATA_HOME/juggle when that is an absolute path (an empty or
/// relative one counts as unset, as the desktop's base-folder rules say), else
/// ~/.local/share/juggle. It is made here; when it cannot be, the game says so and goes on with it,
/// so that its saves fail where the player is told, rather than land in whatever folder the game
/// happened to be started from.
std::string UserDataFolder() {
    std::string base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        base = xdg;
    } else if (const std::string home = HomeFolder(); !home.empty()) {
        base = home + "/.local/share";
    } else {
        std::error_code ignored;
        const std::string here = std::filesystem::current_path(ignored).string();
        std::cerr << "juggle: no home folder is known (HOME is not set): progress and coins are kept in "
                  << here << "\n";
        return here.empty() ? "." : here;
    }
    const std::string folder = base + "/juggle";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::cerr << "juggle: cannot make the data folder " << folder << " (" << error.message()
                  << "): progress and coins will not be kept\n";
    }
    return folder;
}

} // namespace

SdlPlatform::SdlPlatform(SdlPlatformOptions options) : options(std::move(options)) {
    // Fingers and the mouse are mapped here, one to one; SDL's copies of each as the other would
    // deliver every tap twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The Android back key arrives as SDLK_AC_BACK instead of ending the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait");
#if defined(__linux__) && !defined(__ANDROID__)
    // Without a display server SDL would probe each driver in turn, printing their complaints.
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if ((!chosen || !*chosen) && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        throw NoDisplayError("neither DISPLAY nor WAYLAND_DISPLAY is set");
    // The window's class is the desktop entry's name, so docks show the game's icon and name for it.
    setenv("SDL_VIDEO_X11_WMCLASS", this->options.applicationId.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", this->options.applicationId.c_str(), 0);
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw NoDisplayError(std::string("cannot start the video system: ") + SDL_GetError());
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!this->options.allowInvisibleDriver && (driver == "dummy" || driver == "offscreen")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw NoDisplayError("the video driver '" + driver + "' shows nothing");
    }
    dataPath = this->options.dataDir.empty() ? UserDataFolder() : this->options.dataDir;
    while (dataPath.size() > 1 && dataPath.back() == '/') dataPath.pop_back();

    // The first size: asked for, else remembered while it fits the display, else fitted to it.
    WindowSize usable;
    std::optional<WindowState> remembered;
#ifndef __EMSCRIPTEN__
    if (SDL_Rect bounds; SDL_GetDisplayUsableBounds(0, &bounds) == 0) usable = {bounds.w, bounds.h};
    if (this->options.rememberWindow) remembered = WindowPlacement::Load(GetWindowFile());
#endif
    windowedSize = WindowPlacement::First(usable, this->options.size,
                                          remembered ? std::optional(remembered->windowed) : std::nullopt);
    const bool fullscreen = this->options.fullscreen || (!this->options.size && remembered && remembered->fullscreen);

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= this->options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window = SDL_CreateWindow(this->options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              windowedSize.width, windowedSize.height, flags);
    if (!window) {
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw NoDisplayError("cannot open a window: " + why);
    }
    SDL_SetWindowMinimumSize(window, WindowPlacement::minimum.width, WindowPlacement::minimum.height);

    startCounter = SDL_GetPerformanceCounter();
    counterFrequency = static_cast<double>(SDL_GetPerformanceFrequency());
    if (counterFrequency <= 0) counterFrequency = 1;
}

// The window goes before the video system it belongs to. The quit balances the constructor's one
// SDL_InitSubSystem call, as SDL counts them.
SdlPlatform::~SdlPlatform() {
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

double SdlPlatform::RealTime() {
    // Subtracting as integers before converting keeps the precision a double would lose on a large
    // raw counter value.
    return static_cast<double>(SDL_GetPerformanceCounter() - startCounter) / counterFrequency;
}

// Makes at most one sleep, of no more than 100 ms, and drops the fraction of a millisecond: with
// 16.7 ms left it asks for 16. Half a millisecond or less is not slept at all.
void SdlPlatform::WaitUntil(double realTime) {
    const double left = realTime - RealTime();
    if (left > 0.0005) SDL_Delay(static_cast<Uint32>(std::min(left, 0.1) * 1000.0));
}

void SdlPlatform::SetOutputSize(int width, int height) {
    // Negative sizes become 0, which makes OutputPixels ask the window again.
    outputWidth = std::max(0, width);
    outputHeight = std::max(0, height);
}

// The told size is used just when both sides are positive; otherwise both come from the window.
// The floor of 1 keeps the viewport fitting from working with an empty output.
void SdlPlatform::OutputPixels(int& w, int& h) const {
    w = outputWidth;
    h = outputHeight;
    if (w > 0 && h > 0) return;
    SDL_GetWindowSizeInPixels(window, &w, &h);
    w = std::max(1, w);
    h = std::max(1, h);
}

Viewport SdlPlatform::GetGameViewport() const {
    int w = 0, h = 0;
    OutputPixels(w, h);
    // The same fitting the renderer draws with, so a touch lands where the player sees the thing.
    const PixelRect r = ViewTransform(DrawCamera{}, w, h).GetViewport();
    return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w), static_cast<float>(r.h)};
}

void SdlPlatform::ClampToView(float x, float y, InputEvent& out) const {
    // A press that began in the view and slides into a bar stays on the view's edge, so it never
    // reaches what lies outside the picture (a parked pickup below the field).
    const Viewport v = GetGameViewport();
    // Both edges are included, so x may equal v.x + v.width.
    out.x = std::clamp(x, v.x, v.x + v.width);
    out.y = std::clamp(y, v.y, v.y + v.height);
}

void SdlPlatform::PollEvents(std::vector<InputEvent>& input, std::vector<AppEvent>& app) {
    // Queued events skip Translate, so they must already be in output pixels and are neither
    // clamped nor tested against the viewport.
    input.insert(input.end(), queuedInput.begin(), queuedInput.end());
    queuedInput.clear();
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(e, input, app);
}

// Finds the small id of a held finger by device and finger together, since two devices may use the
// same finger id. With create set, an unknown finger takes the lowest free number: while 1 and 3
// are held, the next gets 2. Counting from 1 leaves 0 to the mouse. Without create an unknown
// finger gives -1.
int SdlPlatform::FingerFor(std::int64_t touchId, std::int64_t fingerId, bool create) {
    for (const FingerSlot& s : fingers)
        if (s.touchId == touchId && s.fingerId == fingerId) return s.id;
    if (!create) return -1;
    int id = 1;
    while (std::any_of(fingers.begin(), fingers.end(), [id](const FingerSlot& s) { return s.id == id; })) ++id;
    fingers.push_back({touchId, fingerId, id});
    return id;
}

// Frees the number for the next finger that goes down.
void SdlPlatform::ReleaseFinger(int id) {
    std::erase_if(fingers, [id](const FingerSlot& s) { return s.id == id; });
}

// Reports changes only: losing focus and then being minimised gives one FocusLost, and FocusGained
// waits until the window is both focused and no longer minimised.
void SdlPlatform::UpdatePause(std::vector<AppEvent>& app) {
    const bool wanted = !focused || minimised;
    if (wanted == paused) return;
    paused = wanted;
    app.push_back(paused ? AppEvent::FocusLost : AppEvent::FocusGained);
}

void SdlPlatform::Translate(const SDL_Event& e, std::vector<InputEvent>& input, std::vector<AppEvent>& app) {
    int ow = 0, oh = 0;
    OutputPixels(ow, oh);
    switch (e.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // a mouse pretending to be a finger
        const bool down = e.type == SDL_FINGERDOWN;
        // Finger positions are fractions of the window.
        const float fx = std::clamp(e.tfinger.x, 0.0f, 1.0f) * static_cast<float>(ow);
        const float fy = std::clamp(e.tfinger.y, 0.0f, 1.0f) * static_cast<float>(oh);
        if (down && !GetGameViewport().Contains(fx, fy)) break;  // in a letterbox bar: not a touch at all
        // Only a press may create a slot, so a finger that went down in a bar stays unknown for
        // its whole movement.
        const int id = FingerFor(e.tfinger.touchId, e.tfinger.fingerId, down);
        if (id < 0) break;  // moved or lifted without having gone down here
        InputEvent out;
        out.kind = down ? InputEvent::Kind::FingerDown
                        : e.type == SDL_FINGERUP ? InputEvent::Kind::FingerUp : InputEvent::Kind::FingerMove;
        out.fingerId = id;
        ClampToView(fx, fy, out);
        input.push_back(out);
        // Released after the event has taken the id; without this the slot would stay held and
        // block mouse presses.
        if (e.type == SDL_FINGERUP) ReleaseFinger(id);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: {
        // Motion and button events are different members of the SDL_Event union, so the type
        // decides which one to read, here and for the position below.
        if ((e.type == SDL_MOUSEMOTION ? e.motion.which : e.button.which) == SDL_TOUCH_MOUSEID) break;
        if (e.type != SDL_MOUSEMOTION && e.button.button != SDL_BUTTON_LEFT) break;
        InputEvent out;
        out.fingerId = kMouseFinger;
        if (e.type == SDL_MOUSEBUTTONDOWN) {
            if (mouseDown || !fingers.empty()) break;  // the mouse is a touch only while no finger is
            // Set before the viewport test, which clears it again when the press falls in a bar.
            mouseDown = true;
            out.kind = InputEvent::Kind::FingerDown;
        } else if (e.type == SDL_MOUSEBUTTONUP) {
            if (!mouseDown) break;
            mouseDown = false;
            out.kind = InputEvent::Kind::FingerUp;
        } else {
            if (!mouseDown) break;
            out.kind = InputEvent::Kind::FingerMove;
        }
        const float mx = static_cast<float>(e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x);
        const float my = static_cast<float>(e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y);
        int ww = 0, wh = 0;
        // With a window 540 wide and an output of 1080 pixels, mouse x 270 becomes 540. A zero
        // window side leaves the coordinate unscaled instead of dividing by zero.
        SDL_GetWindowSize(window, &ww, &wh);
        // Mouse positions are in window coordinates, which a high-DPI output has fewer of than pixels.
        const float px = ww > 0 ? mx * static_cast<float>(ow) / static_cast<float>(ww) : mx;
        const float py = wh > 0 ? my * static_cast<float>(oh) / static_cast<float>(wh) : my;
        if (out.kind == InputEvent::Kind::FingerDown && !GetGameViewport().Contains(px, py)) {
            mouseDown = false;  // a click in a letterbox bar: not a touch at all
            break;
        }
        ClampToView(px, py, out);
        input.push_back(out);
        break;
    }
    case SDL_KEYDOWN:
        // A held key repeats; without this, holding F11 would keep switching the full screen on
        // and off.
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_F11 ||
            ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT))) {
            SetFullscreen(!IsFullscreen());
            break;
        }
        // The Android back key and Escape reach the game as the same key.
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
            InputEvent out;
            out.kind = InputEvent::Kind::KeyDown;
            out.key = kKeyEscape;
            input.push_back(out);
        }
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: focused = false; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focused = true; break;
        case SDL_WINDOWEVENT_MINIMIZED:
        // A hidden window counts as minimised, so it pauses the game too.
        case SDL_WINDOWEVENT_HIDDEN: minimised = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED: minimised = false; break;
        case SDL_WINDOWEVENT_CLOSE: quit = true; break;
        default: break;
        }
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mouseDown) {
            // The button may come up outside the window, unseen: end the touch here.
            mouseDown = false;
            InputEvent out;
            out.kind = InputEvent::Kind::FingerCancel;
            out.fingerId = kMouseFinger;
            input.push_back(out);
        }
        // Called after every window event, even unrelated ones, as UpdatePause stays silent when
        // nothing changed.
        UpdatePause(app);
        break;
    case SDL_APP_WILLENTERBACKGROUND: app.push_back(AppEvent::WillEnterBackground); break;
    case SDL_APP_DIDENTERFOREGROUND: app.push_back(AppEvent::DidEnterForeground); break;
    case SDL_APP_TERMINATING:
        app.push_back(AppEvent::Terminating);
        quit = true;
        break;
    case SDL_QUIT: quit = true; break;
    default: break;
    }
}

void SdlPlatform::Show() { SDL_ShowWindow(window); }

int SdlPlatform::GetRefreshRate() const {
    SDL_DisplayMode mode{};
    return SDL_GetWindowDisplayMode(window, &mode) == 0 ? mode.refresh_rate : 0;
}

// Either kind of full screen counts, though SetFullscreen uses only the desktop kind, which keeps
// the display's mode.
bool SdlPlatform::IsFullscreen() const {
    return (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void SdlPlatform::SetFullscreen(bool on) {
    // Without this return, asking for full screen twice would store the full-screen size as the
    // windowed one.
    if (on == IsFullscreen()) return;
    // Taken before the switch, while SDL still reports the windowed size.
    if (on) SDL_GetWindowSize(window, &windowedSize.width, &windowedSize.height);
    SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

WindowState SdlPlatform::GetCurrentWindowState() const {
    WindowState state;
    state.fullscreen = IsFullscreen();
    // On the full screen this is the size saved before the switch; in a window the live size
    // replaces it, since the player may have resized.
    state.windowed = windowedSize;
    if (!state.fullscreen) SDL_GetWindowSize(window, &state.windowed.width, &state.windowed.height);
    return state;
}

std::string SdlPlatform::GetWindowFile() const { return dataPath + "/window.json"; }

// An empty result also covers the cases where nothing is written: the browser build, and
// remembering turned off.
std::string SdlPlatform::RememberWindow() const {
#ifdef __EMSCRIPTEN__
    return {};
#else
    if (!options.rememberWindow) return {};
    return WindowPlacement::Save(GetWindowFile(), GetCurrentWindowState());
#endif
}

std::shared_ptr<SDL_Surface> SdlPlatform::ReadIcon(const std::string& path) {
    SDL_Surface* icon = IMG_Load(path.c_str());
    // The deleter frees the surface through SDL when the last holder lets go.
    return icon ? std::shared_ptr<SDL_Surface>(icon, SDL_FreeSurface) : nullptr;
}

bool SdlPlatform::SetIcon(const std::shared_ptr<SDL_Surface>& icon) {
    if (!icon) return false;
    SDL_SetWindowIcon(window, icon.get());
    return true;
}

void SdlPlatform::SetClipboardText(const std::string& text) { SDL_SetClipboardText(text.c_str()); }

std::string SdlPlatform::GetClipboardText() const {
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    // SDL's buffer belongs to the caller and is freed once copied.
    SDL_free(text);
    return out;
}

bool SdlPlatform::IsOpenableLink(const std::string& url) {
    if (url.empty() || url.size() > 2048) return false;
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f || c == ' ') return false;
    const std::string lower = Lower(url);
    for (const char* scheme : {"http://", "https://", "market://"})
        if (lower.rfind(scheme, 0) == 0 && lower.size() > std::char_traits<char>::length(scheme)) return true;
    return false;
}

std::string SdlPlatform::BrowserLink(const std::string& url) {
    static const std::string store = "market://details?id=";
    if (url.size() > store.size() && url.compare(0, store.size(), store) == 0)
        return "https://play.google.com/store/apps/details?id=" + url.substr(store.size());
    return url;
}

bool SdlPlatform::OpenLink(const std::string& url) {
    if (!IsOpenableLink(url)) return false;
    openedLinks.push_back(url);
    return OpenInSystem(BrowserLink(url));
}

bool SdlPlatform::OpenInSystem(const std::string& link) { return SDL_OpenURL(link.c_str()) == 0; }

} // namespace engine
