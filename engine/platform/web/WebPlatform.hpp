#pragma once
// The platform in a browser: SDL's own browser backend for the canvas, fingers, mouse, keys and audio,
// with what a page does differently. Links open in a new tab and the clipboard is the browser's; the
// page's history back (juggle_back) is the back key; hiding the tab is going to the background (the game
// saves), showing it again coming back. Quitting never ends the page: the runner saves and starts over.

#include <string>
#include <vector>

#include "engine/platform/sdl/SdlPlatform.hpp"

namespace engine {

class WebPlatform : public SdlPlatform {
public:
    explicit WebPlatform(SdlPlatformOptions options = {});

    void PollEvents(std::vector<InputEvent>& input, std::vector<AppEvent>& app) override;
    void SetClipboardText(const std::string& text) override;
    void Quit() override { quitAsked = true; }
    bool IsQuitRequested() const override { return quitAsked; }
    /// The runner has saved and is starting the game again.
    void ClearQuit() { quitAsked = false; }

    /// The back key goes down in the next frame (the page's history back).
    void PressBack() { backPressed = true; }

    /// The page is being hidden or left, or asks for the phone upright: the next frame goes to the
    /// background (the game saves). ComeBack: the game is in view again. Only these say it; SDL's own
    /// hidden and shown events are left to them. Each change is told to the game once.
    void EnterBackground() { toBackground = true; }
    void ComeBack() { toForeground = true; }

    /// Keeps the canvas's drawing buffer at its size on the page times the device pixel ratio, so the
    /// game is drawn crisp on any screen; call once a frame (cheap when nothing changed).
    void FitCanvas();

protected:
    /// http and https links open in a new tab; a store link has become the store's web page.
    bool OpenInSystem(const std::string& link) override;

private:
    bool quitAsked = false;
    bool backPressed = false;
    bool toBackground = false;
    bool toForeground = false;
    bool inBackground = false;
};

} // namespace engine
