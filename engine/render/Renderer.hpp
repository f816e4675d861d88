#pragma once
// Draws a DrawList with SDL_Renderer, into a window or into an offscreen picture. The 9:16 view is
// letterboxed into the output at its full pixel resolution. Sprites are SVGs from the assets folder
// (or registered pictures), texts come from the installed fonts; both are cached as textures.
// Callers never see SDL: the window is an opaque pointer owned by the platform.

#include "engine/core/Log.hpp"
#include "engine/core/Vec3.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/ImageFilter.hpp"
#include "engine/render/RgbaImage.hpp"
#include "engine/render/ViewTransform.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

struct SDL_Window;

namespace engine {

class ImagePrefetch;

struct RendererOptions {
    std::filesystem::path assetsDir = "assets";        ///< sprites are <assetsDir>/sprites/<name>.svg
    std::filesystem::path fontsDir = "/usr/share/fonts";
    Log* log = nullptr;                                ///< the caller's, outliving the renderer; null: stderr
    Color barColor{16, 16, 20, 255};                   ///< the letterbox bars
    std::size_t textCacheEntries = 256;
    std::size_t textCachePixels = std::size_t{8} << 20;
    std::uint64_t textCacheIdleFrames = 600;           ///< a text not drawn for this many frames is dropped
    std::shared_ptr<ImagePrefetch> prefetch;           ///< pictures made ahead for the first Draw (see Prefetch)
};

/// What the renderer did, for tests and benchmarks; counters only grow.
struct RenderStats {
    std::uint64_t frames = 0;
    std::uint64_t framesUnchanged = 0;    ///< window frames not drawn again: the same picture as the last
    std::uint64_t spritesDrawn = 0;
    std::uint64_t textsDrawn = 0;
    std::uint64_t placeholdersDrawn = 0;
    std::uint64_t imagesRasterised = 0;   ///< SVG rasterisations (cache misses)
    std::uint64_t textsRasterised = 0;    ///< text rasterisations (cache misses)
};

class Renderer {
public:
    /// Draws into `window` (the platform's; it must outlive the renderer): an accelerated renderer
    /// with vsync where there is one, else software. Throws std::runtime_error when SDL_ttf cannot
    /// start or no renderer can be made.
    static std::unique_ptr<Renderer> ForWindow(SDL_Window* window, RendererOptions options = {});

    /// Draws into a width x height picture in memory; needs no video driver. Throws
    /// std::invalid_argument for a size outside 1..16384, std::runtime_error as ForWindow.
    static std::unique_ptr<Renderer> Offscreen(int width, int height, RendererOptions options = {});

    /// Starts making, on worker threads, the pictures a renderer drawing into `outputWidth` x
    /// `outputHeight` pixels (a window's: all of its pixels) would make to draw `list` as its first
    /// frame, so that they are ready when it is made: pass the result in RendererOptions::prefetch, or
    /// to UsePrefetch before the first Draw. Making a window's renderer takes tens of milliseconds (it
    /// loads the GL driver); the first frame's pictures, the largest part of drawing it, are made
    /// meanwhile. The first Draw takes what matches and the rest is thrown away: the picture drawn is
    /// the same. The fonts of the list's texts are looked up here too, on the caller's thread.
    static std::shared_ptr<ImagePrefetch> Prefetch(int outputWidth, int outputHeight, const DrawList& list,
                                                   const std::filesystem::path& assetsDir);
    /// Reads the system's font configuration, which the first text drawn otherwise waits for (a few
    /// milliseconds): a worker thread may call it while the window and renderer are being made.
    static void PrepareFonts();

    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Draws one frame: bars, the camera's background, then the items farthest first. The list's
    /// camera becomes the current one for ScreenToWorld and WorldToScreen. In a window, a list the same
    /// as the one last drawn, at the same output size and with nothing drawn over the window meanwhile,
    /// is not drawn again: the window keeps showing it (unless a sharper raster of one of its pictures
    /// is on its way, which needs the frames until it is in).
    void Draw(const DrawList& list);

    /// Pictures made ahead (see Prefetch) for the next Draw, when they were started only once this
    /// renderer was being made; replaces RendererOptions::prefetch.
    void UsePrefetch(std::shared_ptr<ImagePrefetch> prefetch);

    /// Starts making the large pictures (a scene's background) that drawing `list` at the present
    /// output size would make first, band by band in WorkAhead, so that the frame that first draws
    /// them does not: for a scene to come, in the spare time of the one shown before it. Its first Draw
    /// finishes what is left at once; the picture drawn is the same.
    void MakeAhead(const DrawList& list);
    /// Makes a band of rows of the pictures started by MakeAhead, and more bands until `seconds` have
    /// passed. Whether any is still to be made.
    bool WorkAhead(double seconds = 0);

    /// Shows the frame in the window; does nothing offscreen. After a Draw that drew nothing new it
    /// leaves the window as it is and waits out one refresh of the display instead, as a vsynced
    /// present would.
    void Present();

    /// Writes what the last Draw drew as a PNG (in window mode, call it before Present). Writes to a
    /// temporary file first, so a failed write (full disk) leaves any old file at `path` as it was.
    /// Returns false and logs why on failure.
    bool SavePng(const std::filesystem::path& path);

    /// What the last Draw drew, read back; empty (and logged) when it cannot be read.
    RgbaImage ReadPixels();

    /// Output pixel <-> world point, for the camera of the last Draw (a default camera before it).
    Vec3 ScreenToWorld(float px, float py) const { return view.ScreenToWorld(px, py); }
    ScreenPoint WorldToScreen(float x, float y) const { return view.WorldToScreen(x, y); }

    /// A point in window coordinates (what SDL mouse events report) -> output pixels; on a high-DPI
    /// screen the two differ. Offscreen, the identity.
    ScreenPoint WindowToScreen(float x, float y) const;

    /// The current mapping: viewport, scale and output size, as of the last Draw (or construction).
    const ViewTransform& GetView() const { return view; }

    /// Sets the camera used by ScreenToWorld / WorldToScreen before the next Draw.
    void SetCamera(const DrawCamera& camera);

    /// A picture made at run time (a QR code, say), drawn by sprites naming it. `rgba` is
    /// width * height * 4 bytes, rows top to bottom. Replaces any picture of that name, SVG or not.
    /// Returns false and logs why for bad sizes or data (an existing picture is kept then).
    bool RegisterImage(const std::string& name, int width, int height, std::span<const std::uint8_t> rgba,
                       ImageFilter filter = ImageFilter::Smooth);
    bool RegisterImage(const std::string& name, const RgbaImage& image, ImageFilter filter = ImageFilter::Smooth) {
        return RegisterImage(name, image.width, image.height, image.pixels, filter);
    }

    RenderStats GetStats() const;
    /// True when drawing in software (always offscreen; in a window when no accelerated one exists).
    bool IsSoftware() const;
    /// True when the renderer reports that Present waits for the display (vsync asked and granted;
    /// SDL_RENDER_VSYNC=0 turns it off).
    bool IsVsyncConfirmed() const;
    /// Drops every cached text texture (they are made again when drawn).
    void ClearTextCache();

private:
    struct Impl;
    explicit Renderer(std::unique_ptr<Impl> impl);
    void DrawNow(const DrawList& list);
    void DrawSprite(const SpriteItem& sprite);
    void DrawText(const TextItem& text);

    std::unique_ptr<Impl> impl;
    ViewTransform view;
};

} // namespace engine
