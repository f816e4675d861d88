#include "engine/render/TextCache.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>

namespace engine {

namespace {

// Covers the same fields that Get compares. A field left out here would just cause more
// collisions, but one left out of that comparison would return the wrong raster. Colour is in
// neither, since the texture is tinted when drawn.
std::size_t HashOf(const TextItem& item, int pixelHeight) {
    std::size_t h = std::hash<std::string_view>{}(item.text);
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(std::hash<std::string_view>{}(item.font));
    mix(static_cast<std::size_t>(item.bold));
    mix(static_cast<std::size_t>(item.outline));
    mix(static_cast<std::size_t>(item.align));
    mix(static_cast<std::size_t>(pixelHeight));
    return h;
}

int WrappedAlign(TextItem::Align align) {
    switch (align) {
    case TextItem::Align::Left: return TTF_WRAPPED_ALIGN_LEFT;
    case TextItem::Align::Right: return TTF_WRAPPED_ALIGN_RIGHT;
    case TextItem::Align::Center: break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

// Bigger rasters are stretched instead: a texture this size is already sharp on any phone.
constexpr double maxRasterPixels = 4.0 * 1024 * 1024;
constexpr int kSmallestRimmedLine = 12;  ///< pixels; an outlined text's lines smaller than this go without

/// White letters on a rim of dark ink: the letters copied eight times round the compass points, `radius`
/// pixels out, in the rim's colour, then the letters themselves on top, in a raster `margin` pixels
/// larger on each side. The rim is a share of one line's height (`lines` lines make the raster), so a
/// caption of three lines gets the rim of one, not three times it. Null if SDL cannot make it.
SDL_Surface* WithRim(SDL_Surface* letters, int lines, int& margin) {
    const float lineHeight = static_cast<float>(letters->h) / static_cast<float>(std::max(1, lines));
    const float radius = std::max(1.0f, lineHeight * 0.055f);
    margin = static_cast<int>(std::ceil(radius));
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, letters->w + 2 * margin, letters->h + 2 * margin, 32,
                                                      SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    // The ink's own colour under no coverage, so that blending copies of it leaves its colour unchanged.
    constexpr Uint8 inkR = 27, inkG = 18, inkB = 56, inkAlpha = 230;
    SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, inkR, inkG, inkB, 0));
    SDL_SetSurfaceBlendMode(letters, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceColorMod(letters, inkR, inkG, inkB);
    SDL_SetSurfaceAlphaMod(letters, inkAlpha);
    for (const auto& [dx, dy] : {std::pair{1.0f, 0.0f}, {-1.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, -1.0f},
                                 {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}}) {
        SDL_Rect at{margin + static_cast<int>(std::lround(dx * radius)),
                    margin + static_cast<int>(std::lround(dy * radius)), letters->w, letters->h};
        SDL_BlitSurface(letters, nullptr, out, &at);
    }
    SDL_SetSurfaceColorMod(letters, 255, 255, 255);
    SDL_SetSurfaceAlphaMod(letters, 255);
    SDL_Rect at{margin, margin, letters->w, letters->h};
    SDL_BlitSurface(letters, nullptr, out, &at);
    return out;
}

} // namespace

TextCache::TextCache(SDL_Renderer* renderer, FontLibrary& fonts, OnceLog& log, Limits limits)
    : renderer(renderer), fonts(fonts), log(log), limits(limits) {}

TextCache::~TextCache() { Clear(); }

void TextCache::Clear() {
    for (Entry& entry : lru) Destroy(entry);
    lru.clear();
    index.clear();
    pixels = 0;
}

// Entry has no destructor that frees its texture, so this must run before an entry leaves the
// list.
void TextCache::Destroy(Entry& entry) {
    if (entry.raster.texture) SDL_DestroyTexture(entry.raster.texture);
    entry.raster.texture = nullptr;
}

TextRaster& TextCache::Get(const TextItem& item, int pixelHeight, std::uint64_t frame) {
    const std::size_t hash = HashOf(item, pixelHeight);
    auto [first, last] = index.equal_range(hash);
    // Different requests can share a hash, so a match needs every field to be equal.
    for (auto it = first; it != last; ++it) {
        Entry& entry = *it->second;
        if (entry.pixelHeight == pixelHeight && entry.bold == item.bold && entry.outline == item.outline &&
            entry.align == item.align && entry.text == item.text && entry.font == item.font) {
            // Splicing moves the node without copying it, so the iterator held in the index stays
            // valid.
            lru.splice(lru.begin(), lru, it->second);
            entry.lastUsed = frame;
            return entry.raster;
        }
    }

    lru.push_front(Entry{hash, item.text, item.font, item.bold, item.outline, item.align, pixelHeight, {}, frame});
    Entry& entry = lru.front();
    index.emplace(hash, lru.begin());
    // Eviction comes after rasterising because the new raster's pixels must be in the total before
    // the limits are checked.
    Rasterise(entry);
    EvictBeyondLimits(frame);
    return entry.raster;
}

void TextCache::Rasterise(Entry& entry) {
    ++rasterised;
    FontLibrary::Sized sized = fonts.Get(entry.font, entry.bold, entry.pixelHeight);
    if (!sized.font || sized.lineHeight <= 0) return;

    const int lines = 1 + static_cast<int>(std::count(entry.text.begin(), entry.text.end(), '\n'));
    const bool multiline = lines > 1;
    // Keep the raster's area bounded; a long line at a huge size is drawn from a smaller raster.
    int w = 0, h = 0;
    if (TTF_SizeUTF8(sized.font, entry.text.c_str(), &w, &h) == 0 && w > 0 && h > 0) {
        const double area = static_cast<double>(w) * h * lines;
        // Neither side may pass the renderer's limit either (a long line at a small size).
        const double side = std::max(static_cast<double>(w), static_cast<double>(h) * lines);
        const double shrink = std::min(std::sqrt(maxRasterPixels / area), limits.maxSide / side);
        if (shrink < 1.0) {
            const int smaller = std::max(1, static_cast<int>(entry.pixelHeight * shrink));
            sized = fonts.Get(entry.font, entry.bold, smaller);
            if (!sized.font || sized.lineHeight <= 0) return;
        }
    }

    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = nullptr;
    if (multiline) {
        TTF_SetFontWrappedAlign(sized.font, WrappedAlign(entry.align));
        surface = TTF_RenderUTF8_Blended_Wrapped(sized.font, entry.text.c_str(), white, 0);
    } else {
        surface = TTF_RenderUTF8_Blended(sized.font, entry.text.c_str(), white);
    }
    auto cannotRasterise = [&](const char* why) {
        log.Once("text:" + entry.text, "Renderer: cannot rasterise text '" + entry.text + "': " + why);
    };
    if (!surface) return cannotRasterise(TTF_GetError());
    int margin = 0;
    // Letters of a line under a dozen pixels have no room for a rim of even one pixel: it fills them.
    if (entry.outline && surface->h / lines >= kSmallestRimmedLine) {
        SDL_Surface* rimmed = WithRim(surface, lines, margin);
        SDL_FreeSurface(surface);
        surface = rimmed;
        if (!surface) return cannotRasterise(SDL_GetError());
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    const int tw = surface->w, th = surface->h;
    SDL_FreeSurface(surface);
    if (!texture) {
        log.Once("text:" + entry.text, "Renderer: cannot make a texture for text '" + entry.text + "': " + SDL_GetError());
        return;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    entry.raster = {texture, tw, th, sized.lineHeight, margin, Color{}};
    pixels += static_cast<std::size_t>(tw) * static_cast<std::size_t>(th);
}

void TextCache::EvictBeyondLimits(std::uint64_t frame) {
    // The newest entry (front) stays even when it alone is over the pixel bound: it is drawn now.
    while (lru.size() > 1 && (lru.size() > limits.entries || pixels > limits.pixels ||
                              lru.back().lastUsed + limits.idleFrames < frame)) {
        const Iterator victim = std::prev(lru.end());
        auto [first, last] = index.equal_range(victim->hash);
        for (auto it = first; it != last; ++it) {
            // Entries sharing a hash are told apart by iterator, so a colliding neighbour keeps
            // its place in the index.
            if (it->second == victim) {
                index.erase(it);
                break;
            }
        }
        // Takes back exactly what Rasterise added, which is zero for a text that failed.
        pixels -= static_cast<std::size_t>(victim->raster.width) * static_cast<std::size_t>(victim->raster.height);
        Destroy(*victim);
        lru.erase(victim);
    }
}

} // namespace engine
