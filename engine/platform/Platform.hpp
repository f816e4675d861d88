#pragma once
// What the game needs of the device: clocks, events, the clipboard, links, the application's identity and
// data folder, and quitting. Backends: headless/ (virtual clocks, for tests and scripted runs) and sdl/.

#include <string>
#include <vector>

#include "engine/input/Touch.hpp"

namespace engine {

/// The application's life on the device, reported between frames.
enum class AppEvent { None, WillEnterBackground, DidEnterForeground, Terminating, FocusLost, FocusGained };

/// Where the 9:16 game view sits in the output, in pixels (letterboxing).
struct Viewport {
    float x = 0, y = 0, width = 1080, height = 1920;

    /// Edges included: a point clamped to the output's edge still counts when the view fills it.
    bool Contains(float px, float py) const { return px >= x && px <= x + width && py >= y && py <= y + height; }
};

class Platform {
public:
    virtual ~Platform() = default;

    /// Seconds since the platform started; never goes back.
    virtual double RealTime() = 0;
    /// Input since the last call, in order, appended to `input`; lifecycle events to `app`.
    virtual void PollEvents(std::vector<InputEvent>& input, std::vector<AppEvent>& app) = 0;
    virtual Viewport GetGameViewport() const = 0;

    virtual void SetClipboardText(const std::string& text) = 0;
    virtual std::string GetClipboardText() const = 0;
    /// Opens a link with the system's handler (never through a shell). False when refused.
    virtual bool OpenLink(const std::string& url) = 0;
    /// The installed game's package identifier.
    virtual std::string GetApplicationId() const = 0;
    /// The folder where the game keeps its files, without a trailing separator.
    virtual std::string GetPersistentDataPath() const = 0;

    virtual void Quit() = 0;
    virtual bool IsQuitRequested() const = 0;
};

} // namespace engine
