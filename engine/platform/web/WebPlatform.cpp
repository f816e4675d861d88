#include "engine/platform/web/WebPlatform.hpp"

#include <SDL.h>
#include <emscripten.h>

#include <utility>

// Emscripten's system headers hold an old SDL of their own: code built against it would read SDL2's
// events at the wrong offsets (and be handed events larger than it made room for).
static_assert(SDL_MAJOR_VERSION == 2, "the browser platform must be built against SDL2's own headers");

// Links in the JS helpers SDL's browser code needs (library_juggle.js).
extern "C" void juggle_web_helpers();

namespace engine {

namespace {

// Browsers start audio only after a gesture on the page: the first touch, click or key resumes SDL's
// audio context (and the page's own listener does the same, whichever comes first).
EM_JS(void, juggle_js_resume_audio_on_gesture, (), {
    const resume = function() {
        const sdl = Module['SDL2'];
        if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
    };
    Module['juggleResumeAudio'] = resume;
    for (const type of ['pointerdown', 'touchend', 'mousedown', 'keydown'])
        window.addEventListener(type, resume, {capture: true, passive: true});
});

EM_JS(void, juggle_js_copy, (const char* text), {
    const value = UTF8ToString(text);
    const fallback = function() {
        const area = document.createElement('textarea');
        area.value = value;
        area.setAttribute('readonly', 'readonly');
        area.style.position = 'fixed';
        area.style.opacity = '0';
        document.body.appendChild(area);
        area.select();
        try { document.execCommand('copy'); } catch (e) {}
        document.body.removeChild(area);
    };
    if (navigator.clipboard && navigator.clipboard.writeText) navigator.clipboard.writeText(value).catch(fallback);
    else fallback();
});

EM_JS(int, juggle_js_open, (const char* url), {
    const w = window.open(UTF8ToString(url), '_blank', 'noopener');
    // With noopener the browser answers null even when it opened the tab: only a throw is a refusal.
    return 1;
});

// The canvas's drawing buffer against its size on the page: when they differ (a layout change the
// window's resize event did not announce, a new pixel ratio), a resize event lets SDL fit it again.
// SDL makes the buffer its CSS size times the pixel ratio, cut down to whole pixels (and the ratio
// held in single precision, so 2.6 comes out as 2.5999999): at a ratio that is not whole, as on most
// Android phones, the buffer came out a device pixel short of the box it is shown in, and the browser
// stretched every frame by that pixel, softening every edge. The buffer is then made the box's size in
// device pixels, as the browser reports it (or, where it does not, the nearest whole number); SDL's
// renderer still draws its own size, and the row or column it leaves is the letterbox's dark.
EM_JS(void, juggle_js_fit_canvas, (), {
    const canvas = Module['canvas'];
    if (!canvas) return;
    if (!Module['juggleDevicePixels'] && window.ResizeObserver) {
        Module['juggleDevicePixels'] = [0, 0];
        try {
            new ResizeObserver(function(entries) {
                const box = entries[0].devicePixelContentBoxSize;
                if (box && box[0]) Module['juggleDevicePixels'] = [box[0].inlineSize, box[0].blockSize];
            }).observe(canvas, {box: 'device-pixel-content-box'});
        } catch (e) {}  // a browser without that box: the nearest whole number, below
    }
    const rect = canvas.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    const w = Math.floor(rect.width * ratio), h = Math.floor(rect.height * ratio);
    if (w <= 0 || h <= 0) return;
    if (Math.abs(canvas.width - w) > 1 || Math.abs(canvas.height - h) > 1) {
        window.dispatchEvent(new Event('resize'));
        return;
    }
    // The observer's answer, unless it is of an earlier layout (or in CSS pixels, as some emulators
    // give it): within a pixel of the box, so never more than one from SDL's size, which would start
    // the two taking turns.
    const seen = Module['juggleDevicePixels'] || [0, 0];
    const near = Math.abs(seen[0] - rect.width * ratio) < 1 && Math.abs(seen[1] - rect.height * ratio) < 1;
    const exactW = near ? seen[0] : Math.round(rect.width * ratio);
    const exactH = near ? seen[1] : Math.round(rect.height * ratio);
    if (canvas.width !== exactW) canvas.width = exactW;
    if (canvas.height !== exactH) canvas.height = exactH;
});

} // namespace

WebPlatform::WebPlatform(SdlPlatformOptions options) : SdlPlatform(std::move(options)) {
    juggle_web_helpers();
    juggle_js_resume_audio_on_gesture();
    // The renderer draws in 2D, back to front: a depth buffer would be memory (14 MB on a 3x phone's
    // screen) and fill work for nothing.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
}

void WebPlatform::PollEvents(std::vector<InputEvent>& input, std::vector<AppEvent>& app) {
    // A hidden tab may never come back (phones end background tabs): the game saves, as on going to
    // the background; showing it again comes back.
    const auto toward = [&](bool hidden) {
        if (hidden == inBackground) return;
        inBackground = hidden;
        app.push_back(hidden ? AppEvent::WillEnterBackground : AppEvent::DidEnterForeground);
    };
    // The page alone says when the game is away: it hears every hide and show that SDL does, and it
    // also knows when it asks for the phone upright, which SDL's shown event would have undone.
    if (std::exchange(toBackground, false)) toward(true);
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(e, input, app);
    if (std::exchange(toForeground, false)) toward(false);
    if (backPressed) {
        backPressed = false;
        InputEvent back;
        back.kind = InputEvent::Kind::KeyDown;
        back.key = kKeyEscape;
        input.push_back(back);
    }
}

void WebPlatform::SetClipboardText(const std::string& text) {
    SdlPlatform::SetClipboardText(text);  // kept for ClipboardText (SDL holds it when the system has none)
    juggle_js_copy(text.c_str());
}

bool WebPlatform::OpenInSystem(const std::string& link) { return juggle_js_open(link.c_str()) != 0; }

void WebPlatform::FitCanvas() { juggle_js_fit_canvas(); }

} // namespace engine
