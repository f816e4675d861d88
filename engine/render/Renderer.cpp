#include "engine/render/Renderer.hpp"

#include "engine/core/NewFile.hpp"
#include "engine/render/FontconfigLookup.hpp"
#include "engine/render/FontLibrary.hpp"
#include "engine/render/ImageCache.hpp"
#include "engine/render/OnceLog.hpp"
#include "engine/render/TextCache.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <span>
#include <stdexcept>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace engine {

namespace {

// Past this a picture is nonsense (and SDL would cast its coordinates to int).
constexpr float maxItemPixels = 65536;
// Lines drawn taller than this are stretched from a raster this tall.
constexpr int maxTextRasterHeight = 1024;

bool Finite(float a, float b) { return std::isfinite(a) && std::isfinite(b); }

void ApplyMod(SDL_Texture* texture, Color& current, Color wanted) {
    if (current == wanted) return;
    if (current.r != wanted.r || current.g != wanted.g || current.b != wanted.b)
        SDL_SetTextureColorMod(texture, wanted.r, wanted.g, wanted.b);
    if (current.a != wanted.a) SDL_SetTextureAlphaMod(texture, wanted.a);
    current = wanted;
}

bool Outside(const SDL_FRect& r, const PixelRect& viewport) {
    return r.x + r.w < viewport.x || r.y + r.h < viewport.y || r.x > viewport.x + viewport.w ||
           r.y > viewport.y + viewport.h;
}

/// Where a sprite lands: its size in output pixels and its centre; false when it is not drawn at all
/// (clear, not finite, too small or too large, or wholly outside the view).
bool Place(const SpriteItem& sprite, const ViewTransform& view, float& pw, float& ph, ScreenPoint& centre) {
    if (sprite.tint.a == 0 || !Finite(sprite.x, sprite.y) || !Finite(sprite.width, sprite.height) ||
        !std::isfinite(sprite.rotation))
        return false;
    const float ppu = view.GetPixelsPerUnit();
    pw = sprite.width * ppu;
    ph = sprite.height * ppu;
    if (!(pw > 0.01f && ph > 0.01f) || pw > maxItemPixels || ph > maxItemPixels) return false;
    centre = view.WorldToScreen(sprite.x, sprite.y);
    // Cull by the rotated picture's bounding circle.
    const float radius = 0.5f * std::hypot(pw, ph);
    const SDL_FRect bounds{centre.x - radius, centre.y - radius, 2 * radius, 2 * radius};
    return !Outside(bounds, view.GetViewport());
}

} // namespace

struct Renderer::Impl {
    RendererOptions options;
    OnceLog log;
    SDL_Window* window = nullptr;    // the platform's
    SDL_Surface* surface = nullptr;  // owned, offscreen only
    SDL_Renderer* sdl = nullptr;     // owned
    bool software = false;
    bool vsync = false;
    bool ttfStarted = false;
    std::unique_ptr<FontLibrary> fonts;
    std::unique_ptr<TextCache> texts;
    std::unique_ptr<ImageCache> images;
    SDL_Texture* placeholder = nullptr;  // owned; magenta, for pictures that cannot be had
    SDL_Texture* bar = nullptr;          // owned; the bars' colour, stretched over them
    Color placeholderMod{};
    std::vector<DrawItemRef> order;      // reused every frame
    DrawCamera camera;
    RenderStats stats;
    // In a window: what it shows, so that the same picture is not drawn again.
    DrawList shown;
    int shownWidth = 0, shownHeight = 0;
    bool showing = false;     // `shown` is in the window, and nothing has been drawn over it since
    bool unchanged = false;   // the last Draw drew nothing new: Present leaves the window as it is
    Uint64 lastPresent = 0;
    bool watching = false;

    explicit Impl(RendererOptions options) : options(std::move(options)), log(this->options.log) {}

    // Any event of the window (shown, exposed, resized, restored...) or of the GPU device may mean
    // that what it shows is gone: the next Draw draws.
    static int Watch(void* data, SDL_Event* e) {
        auto* self = static_cast<Impl*>(data);
        if ((e->type == SDL_WINDOWEVENT && e->window.windowID == SDL_GetWindowID(self->window)) ||
            e->type == SDL_RENDER_TARGETS_RESET || e->type == SDL_RENDER_DEVICE_RESET)
            self->showing = false;
        return 1;
    }

    // What a vsynced present of the same picture would have waited.
    void WaitOneRefresh() {
        SDL_DisplayMode mode{};
        const int hz = SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
        const Uint64 frequency = SDL_GetPerformanceFrequency();
        const Uint64 next = lastPresent + frequency / static_cast<Uint64>(hz);
        const Uint64 now = SDL_GetPerformanceCounter();
        if (now < next) SDL_Delay(static_cast<Uint32>((next - now) * 1000 / frequency));
        lastPresent = std::max(next, now);
    }

    ~Impl() {
        if (watching) SDL_DelEventWatch(&Impl::Watch, this);
        texts.reset();
        images.reset();
        fonts.reset();
        if (placeholder) SDL_DestroyTexture(placeholder);
        if (bar) SDL_DestroyTexture(bar);
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
        if (ttfStarted) TTF_Quit();
    }

    // After `sdl` exists: everything that needs it.
    void Start() {
        if (TTF_Init() != 0) throw std::runtime_error(std::string("Renderer: cannot start SDL_ttf: ") + TTF_GetError());
        ttfStarted = true;
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(sdl, &info) == 0) {
            software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
            vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        }
        // Every texture stays within what this renderer can make (0: it names no limit).
        int textureLimit = 16384;
        if (info.max_texture_width > 0) textureLimit = std::min(textureLimit, info.max_texture_width);
        if (info.max_texture_height > 0) textureLimit = std::min(textureLimit, info.max_texture_height);
        fonts = std::make_unique<FontLibrary>(options.fontsDir, log);
        texts = std::make_unique<TextCache>(sdl, *fonts, log,
                                            TextCache::Limits{options.textCacheEntries, options.textCachePixels,
                                                              options.textCacheIdleFrames, textureLimit});
        images = std::make_unique<ImageCache>(sdl, options.assetsDir, log, textureLimit);
        images->SetPrefetch(std::move(options.prefetch));
        placeholder = OneColour(1, Color{255, 0, 255, 255});
        // The bars are drawn as a picture, not as filled rectangles: a GL driver that compiles its
        // programs when they are first drawn (Mesa's llvmpipe) then has one program fewer to make
        // before the first frame shows. Opaque, blended and smoothed as the pictures are, and like
        // them not a power of two on a side (llvmpipe makes another program for those), it draws the
        // same pixels as a fill.
        const Color c = options.barColor;
        bar = OneColour(3, Color{c.r, c.g, c.b, 255});
        SDL_SetTextureScaleMode(bar, SDL_ScaleModeLinear);
    }

    // A side x side texture of one colour, blended; throws when SDL cannot make it.
    SDL_Texture* OneColour(int side, Color colour) const {
        SDL_Texture* texture = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, side, side);
        std::vector<std::uint8_t> pixels;
        for (int i = 0; i < side * side; ++i) pixels.insert(pixels.end(), {colour.r, colour.g, colour.b, colour.a});
        if (!texture || SDL_UpdateTexture(texture, nullptr, pixels.data(), side * 4) != 0) {
            if (texture) SDL_DestroyTexture(texture);
            throw std::runtime_error(std::string("Renderer: cannot make a texture: ") + SDL_GetError());
        }
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        return texture;
    }

    void OutputSize(int& w, int& h) const {
        w = h = 0;
        if (SDL_GetRendererOutputSize(sdl, &w, &h) != 0) w = h = 0;
    }
};

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl(std::move(impl)) {
    int w = 0, h = 0;
    this->impl->OutputSize(w, h);
    view = ViewTransform(this->impl->camera, w, h);
}

Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::ForWindow(SDL_Window* window, RendererOptions options) {
    if (!window) throw std::invalid_argument("Renderer: no window");
    auto impl = std::make_unique<Impl>(std::move(options));
    impl->window = window;
    // Consecutive copies of one texture go to the GPU together.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    const Uint32 attempts[] = {SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC, SDL_RENDERER_ACCELERATED,
                               SDL_RENDERER_SOFTWARE};
    std::string errors;
    for (Uint32 flags : attempts) {
        impl->sdl = SDL_CreateRenderer(window, -1, flags);
        if (impl->sdl) break;
        errors += errors.empty() ? "" : "; ";
        errors += SDL_GetError();
    }
    if (!impl->sdl) throw std::runtime_error("Renderer: cannot make a renderer for the window: " + errors);
    impl->Start();
    SDL_AddEventWatch(&Impl::Watch, impl.get());
    impl->watching = true;
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

std::unique_ptr<Renderer> Renderer::Offscreen(int width, int height, RendererOptions options) {
    if (width < 1 || height < 1 || width > 16384 || height > 16384)
        throw std::invalid_argument("Renderer: offscreen size " + std::to_string(width) + " x " +
                                    std::to_string(height) + " is not within 1..16384");
    auto impl = std::make_unique<Impl>(std::move(options));
    impl->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!impl->surface) throw std::runtime_error(std::string("Renderer: cannot make a surface: ") + SDL_GetError());
    impl->sdl = SDL_CreateSoftwareRenderer(impl->surface);
    if (!impl->sdl) throw std::runtime_error(std::string("Renderer: cannot make a software renderer: ") + SDL_GetError());
    impl->Start();
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

void Renderer::SetCamera(const DrawCamera& camera) {
    impl->camera = camera;
    int w = 0, h = 0;
    impl->OutputSize(w, h);
    view = ViewTransform(camera, w, h);
}

void Renderer::Draw(const DrawList& list) {
    if (!impl->window) {
        DrawNow(list);
        return;
    }
    int w = 0, h = 0;
    impl->OutputSize(w, h);
    impl->unchanged = impl->showing && w == impl->shownWidth && h == impl->shownHeight &&
                      !impl->images->IsSharpening() && list.SameAs(impl->shown);
    if (impl->unchanged) {
        ++impl->stats.framesUnchanged;
        return;
    }
    DrawNow(list);
    impl->shown.CopyFrom(list);
    impl->shownWidth = w;
    impl->shownHeight = h;
    impl->showing = true;
}

void Renderer::DrawNow(const DrawList& list) {
    SDL_Renderer* sdl = impl->sdl;
    ++impl->stats.frames;
    SetCamera(list.camera);

    const PixelRect& vp = view.GetViewport();
    const SDL_Rect viewport{vp.x, vp.y, vp.w, vp.h};
    SDL_RenderSetClipRect(sdl, nullptr);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
    // One pass over the output in the background colour; the bars are filled only where they show.
    const Color bg = list.camera.background;
    SDL_SetRenderDrawColor(sdl, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(sdl);
    const int ow = view.GetOutputWidth(), oh = view.GetOutputHeight();
    const SDL_Rect bars[] = {{0, 0, vp.x, oh}, {vp.x + vp.w, 0, ow - vp.x - vp.w, oh},
                             {vp.x, 0, vp.w, vp.y}, {vp.x, vp.y + vp.h, vp.w, oh - vp.y - vp.h}};
    bool barsShow = false;
    for (const SDL_Rect& r : bars) {
        if (r.w <= 0 || r.h <= 0) continue;
        SDL_RenderCopy(sdl, impl->bar, nullptr, &r);
        barsShow = true;
    }
    // Items are clipped to the view only where there are bars to keep clear.
    if (barsShow) SDL_RenderSetClipRect(sdl, &viewport);

    list.SortFarthestFirst(impl->order);
    const auto sprites = list.GetSprites();
    const auto texts = list.GetTexts();
    for (const DrawItemRef& ref : impl->order) {
        if (ref.kind == DrawItemRef::Kind::Sprite) DrawSprite(sprites[ref.index]);
        else DrawText(texts[ref.index]);
    }
    if (barsShow) SDL_RenderSetClipRect(sdl, nullptr);
    impl->images->SetPrefetch(nullptr);  // what the first frame did not take is not wanted
    impl->images->EndFrame(impl->stats.frames);
}

void Renderer::UsePrefetch(std::shared_ptr<ImagePrefetch> prefetch) { impl->images->SetPrefetch(std::move(prefetch)); }

void Renderer::PrepareFonts() { FontconfigLookup::Prepare(); }

std::shared_ptr<ImagePrefetch> Renderer::Prefetch(int outputWidth, int outputHeight, const DrawList& list,
                                                  const std::filesystem::path& assetsDir) {
    auto prefetch = std::make_shared<ImagePrefetch>(assetsDir);
    const ViewTransform view(list.camera, outputWidth, outputHeight);
    std::vector<DrawItemRef> order;
    list.SortFarthestFirst(order);
    const auto sprites = list.GetSprites();
    for (const DrawItemRef& ref : order) {
        float pw = 0, ph = 0;
        ScreenPoint centre;
        if (ref.kind == DrawItemRef::Kind::Sprite && Place(sprites[ref.index], view, pw, ph, centre))
            prefetch->Add(sprites[ref.index].image, pw, ph);
    }
    prefetch->Start();
    // The first text drawn would ask fontconfig for its font (a fraction of a millisecond each).
    for (const TextItem& text : list.GetTexts()) FontconfigLookup::Find(text.font, text.bold);
    return prefetch;
}

void Renderer::DrawSprite(const SpriteItem& sprite) {
    float pw = 0, ph = 0;
    ScreenPoint centre;
    if (!Place(sprite, view, pw, ph, centre)) return;

    SDL_Texture* texture = nullptr;
    SDL_FRect dst{centre.x - pw / 2, centre.y - ph / 2, pw, ph};
    if (ImageRaster* raster = impl->images->Get(sprite.image, pw, ph, impl->stats.frames)) {
        texture = raster->texture;
        ApplyMod(texture, raster->mod, sprite.tint);
        ++impl->stats.spritesDrawn;
        const bool upright = std::fmod(static_cast<double>(sprite.rotation), 360.0) == 0;
        const bool copy = raster->exact && raster->width == std::lround(pw) && raster->height == std::lround(ph);
        if (copy) {
            // On whole pixels, at the raster's own size: a plain copy, no filtering.
            const float w = static_cast<float>(raster->width), h = static_cast<float>(raster->height);
            dst = {std::round(centre.x - w / 2), std::round(centre.y - h / 2), w, h};
        }
        // Pixel for pixel, nearest sampling draws the same picture for less work than smoothing.
        const bool nearest = copy && upright;
        if (nearest != raster->nearest) {
            SDL_SetTextureScaleMode(texture, nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
            raster->nearest = nearest;
        }
    } else {
        texture = impl->placeholder;
        ApplyMod(texture, impl->placeholderMod, Color{255, 255, 255, sprite.tint.a});
        ++impl->stats.placeholdersDrawn;
    }
    const int flip = (sprite.flipX ? SDL_FLIP_HORIZONTAL : 0) | (sprite.flipY ? SDL_FLIP_VERTICAL : 0);
    // World angles turn counter-clockwise with y up; SDL's turn clockwise with y down: the same
    // on-screen direction needs the opposite sign.
    const double angle = -std::fmod(static_cast<double>(sprite.rotation), 360.0);
    SDL_RenderCopyExF(impl->sdl, texture, nullptr, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void Renderer::DrawText(const TextItem& text) {
    if (text.text.empty() || text.color.a == 0 || !Finite(text.x, text.y) || !std::isfinite(text.size)) return;
    const float lineHeight = text.size * view.GetPixelsPerUnit();
    if (!(lineHeight >= 1) || lineHeight > maxItemPixels) return;
    const int rasterHeight = std::clamp(static_cast<int>(std::lround(lineHeight)), 1, maxTextRasterHeight);
    TextRaster& raster = impl->texts->Get(text, rasterHeight, impl->stats.frames);
    if (!raster.texture || raster.lineHeight <= 0) return;

    // An outlined text's raster holds its dark rim round the letters (a rim that keeps any colour of the
    // text readable over light and dark backgrounds alike); the letters are placed, the rim comes with them.
    const float scale = lineHeight / static_cast<float>(raster.lineHeight);
    const float rim = static_cast<float>(raster.margin) * scale;
    const float w = static_cast<float>(raster.width) * scale - 2 * rim;
    const float h = static_cast<float>(raster.height) * scale - 2 * rim;
    if (w > maxItemPixels || h > maxItemPixels) return;
    const ScreenPoint anchor = view.WorldToScreen(text.x, text.y);
    float left = anchor.x - w / 2;
    if (text.align == TextItem::Align::Left) left = anchor.x;
    else if (text.align == TextItem::Align::Right) left = anchor.x - w;
    const SDL_FRect dst{left - rim, anchor.y - h / 2 - rim, w + 2 * rim, h + 2 * rim};
    if (Outside(dst, view.GetViewport())) return;
    ApplyMod(raster.texture, raster.mod, text.color);
    SDL_RenderCopyF(impl->sdl, raster.texture, nullptr, &dst);
    ++impl->stats.textsDrawn;
}

void Renderer::Present() {
    if (!impl->window) return;
    if (impl->unchanged) {
        impl->WaitOneRefresh();
        return;
    }
    SDL_RenderPresent(impl->sdl);
    impl->lastPresent = SDL_GetPerformanceCounter();
}

bool Renderer::WorkAhead(double seconds) {
    // Called after every window frame: with no time given (or nothing to make) no clock is read.
    const Uint64 start = seconds > 0 ? SDL_GetPerformanceCounter() : 0;
    bool more = impl->images->WorkAhead(impl->stats.frames);
    if (!more || !(seconds > 0)) return more;
    const Uint64 until = start + static_cast<Uint64>(seconds * static_cast<double>(SDL_GetPerformanceFrequency()));
    while (more && SDL_GetPerformanceCounter() < until) more = impl->images->WorkAhead(impl->stats.frames);
    return more;
}

void Renderer::MakeAhead(const DrawList& list) {
    int w = 0, h = 0;
    impl->OutputSize(w, h);
    const ViewTransform ahead(list.camera, w, h);
    for (const SpriteItem& sprite : list.GetSprites()) {
        float pw = 0, ph = 0;
        ScreenPoint centre;
        if (Place(sprite, ahead, pw, ph, centre))
            impl->images->MakeAhead(sprite.image, static_cast<int>(std::lround(pw)), static_cast<int>(std::lround(ph)));
    }
}

RgbaImage Renderer::ReadPixels() {
    if (impl->unchanged) {
        // The window's back buffer holds nothing of its own after a present: the picture is drawn again.
        DrawNow(impl->shown);
        impl->unchanged = false;
    }
    RgbaImage image;
    int w = 0, h = 0;
    impl->OutputSize(w, h);
    if (w <= 0 || h <= 0) {
        impl->log.Always("Renderer: cannot read pixels: the output is empty");
        return image;
    }
    image.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    if (SDL_RenderReadPixels(impl->sdl, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(), w * 4) != 0) {
        impl->log.Always(std::string("Renderer: cannot read pixels: ") + SDL_GetError());
        image.pixels.clear();
        return image;
    }
    image.width = w;
    image.height = h;
    return image;
}

namespace {
std::vector<std::uint8_t>& Held(SDL_RWops* stream) {
    return *static_cast<std::vector<std::uint8_t>*>(stream->hidden.unknown.data1);
}

/// An SDL stream that appends all that is written to it to `bytes`; closing it frees it.
SDL_RWops* AppendingTo(std::vector<std::uint8_t>& bytes) {
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) return nullptr;
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->hidden.unknown.data1 = &bytes;
    stream->size = [](SDL_RWops* s) -> Sint64 { return static_cast<Sint64>(Held(s).size()); };
    stream->seek = [](SDL_RWops* s, Sint64 offset, int whence) -> Sint64 {
        // Only where the end is: every write goes there.
        if (offset != 0 || whence == RW_SEEK_SET) return SDL_SetError("the picture's stream only appends");
        return static_cast<Sint64>(Held(s).size());
    };
    stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    stream->write = [](SDL_RWops* s, const void* from, size_t size, size_t count) -> size_t {
        const auto* p = static_cast<const std::uint8_t*>(from);
        try {
            Held(s).insert(Held(s).end(), p, p + size * count);
        } catch (const std::bad_alloc&) {
            SDL_OutOfMemory();
            return 0;
        }
        return count;
    };
    stream->close = [](SDL_RWops* s) -> int {
        SDL_FreeRW(s);
        return 0;
    };
    return stream;
}

/// Writes `bytes` into the existing `path` (a device, a pipe); "" when every byte was written, else why not.
std::string WriteInto(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::strerror(errno);
    std::string reason = WriteAll(fd, bytes);
    if (::close(fd) != 0 && reason.empty()) reason = std::strerror(errno);
    return reason;
}
} // namespace

bool Renderer::SavePng(const std::filesystem::path& path) {
    RgbaImage image = ReadPixels();
    if (image.IsEmpty()) return false;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data(), image.width, image.height, 32,
                                                              image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        impl->log.Always("Renderer: cannot save " + path.string() + ": " + SDL_GetError());
        return false;
    }
    std::vector<std::uint8_t> png;
    SDL_RWops* stream = AppendingTo(png);
    const bool encoded = stream && IMG_SavePNG_RW(surface, stream, 1) == 0;
    SDL_FreeSurface(surface);
    if (!encoded) {
        impl->log.Always("Renderer: cannot save " + path.string() + ": " + IMG_GetError());
        return false;
    }
    // A picture is written beside its file and renamed over it, so no half-written picture is ever
    // seen. Where the path is not a plain file (a device, a pipe) it is written straight in. A link
    // is followed, as a write through it would be: the file it names is replaced, never the link
    // (/dev/stdout is one); one to what is no path (the pipe behind /dev/stdout) is written through.
    std::error_code error;
    std::filesystem::path target = path;
    bool plain = false;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) {
        std::filesystem::path named = std::filesystem::canonical(path, error);
        if (!error) target = std::move(named);
        plain = !error && std::filesystem::is_regular_file(std::filesystem::status(target, error));
    } else {
        const std::filesystem::file_status status = std::filesystem::status(path, error);
        plain = !std::filesystem::exists(status) || std::filesystem::is_regular_file(status);
    }
    const std::string failure = plain ? ReplaceFile(target, png) : WriteInto(path, png);
    if (failure.empty()) return true;
    impl->log.Always("Renderer: cannot save " + path.string() + ": " + failure);
    return false;
}

ScreenPoint Renderer::WindowToScreen(float x, float y) const {
    if (!impl->window) return {x, y};
    int ww = 0, wh = 0;
    SDL_GetWindowSize(impl->window, &ww, &wh);
    if (ww <= 0 || wh <= 0) return {x, y};
    return {x * static_cast<float>(view.GetOutputWidth()) / static_cast<float>(ww),
            y * static_cast<float>(view.GetOutputHeight()) / static_cast<float>(wh)};
}

bool Renderer::RegisterImage(const std::string& name, int width, int height, std::span<const std::uint8_t> rgba,
                             ImageFilter filter) {
    impl->showing = false;  // a sprite may show it under the same name
    return impl->images->Register(name, width, height, rgba, filter);
}

RenderStats Renderer::GetStats() const {
    RenderStats stats = impl->stats;
    stats.imagesRasterised = impl->images->GetRasterised();
    stats.textsRasterised = impl->texts->GetRasterised();
    return stats;
}

bool Renderer::IsSoftware() const { return impl->software; }
bool Renderer::IsVsyncConfirmed() const { return impl->vsync; }

void Renderer::ClearTextCache() { impl->texts->Clear(); }

} // namespace engine
