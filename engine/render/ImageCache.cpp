#include "engine/render/ImageCache.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

bool IsSafeName(const std::string& name) {
    return !name.empty() && name.front() != '/' && name.find("..") == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

} // namespace

ImageCache::ImageCache(SDL_Renderer* renderer, std::filesystem::path assetsDir, OnceLog& log, int textureLimit)
    : renderer(renderer), spritesDir(std::move(assetsDir) / "sprites"), log(log),
      longSideLimit(std::clamp(textureLimit, minLongSide, maxLongSide)), textureLimit(textureLimit) {}

ImageCache::~ImageCache() {
    for (auto& [name, image] : images) DestroyRasters(image);
}

void ImageCache::DestroyRasters(Image& image) {
    for (ImageRaster& raster : image.rasters) {
        if (raster.texture) SDL_DestroyTexture(raster.texture);
        raster = {};
    }
}

int ImageCache::LongSideBucket(SvgSize natural, float pixelWidth, float pixelHeight) {
    const double scale = std::max(static_cast<double>(pixelWidth) / natural.width,
                                  static_cast<double>(pixelHeight) / natural.height);
    const double longSide = scale * std::max(natural.width, natural.height);
    if (!(longSide > minLongSide)) return minLongSide;
    if (!(longSide < maxLongSide)) return maxLongSide;
    const double steps = std::ceil(4.0 * std::log2(longSide / 16.0));
    const double bucket = 16.0 * std::exp2(steps / 4.0);
    return std::clamp(static_cast<int>(std::lround(bucket)), minLongSide, maxLongSide);
}

bool ImageCache::Load(const std::string& name, Image& image) {
    if (!IsSafeName(name)) {
        log.Once("image:" + name, "Renderer: bad image name '" + name + "'; drawing a placeholder");
        return false;
    }
    const std::filesystem::path path = spritesDir / (name + ".svg");
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        log.Once("image:" + name, "Renderer: image '" + name + "' not found (" + path.string() + "); drawing a placeholder");
        return false;
    }
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > maxSvgBytes) {
        log.Once("image:" + name, "Renderer: image '" + name + "' is unreadable or too big (" + path.string() +
                                      "); drawing a placeholder");
        return false;
    }
    image.svg.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    const std::optional<SvgSize> natural = SvgSizer::NaturalSize(image.svg);
    if (!natural) {
        log.Once("image:" + name, "Renderer: image '" + name + "' is not an SVG with a size (" + path.string() +
                                      "); drawing a placeholder");
        image.svg.clear();
        return false;
    }
    image.natural = *natural;
    return true;
}

ImageRaster* ImageCache::Rasterise(const std::string& name, Image& image, int w, int h, int longSide, bool exact,
                                   std::uint64_t frame) {
    ++rasterised;

    SDL_Texture* texture = nullptr;
    std::string problem;
    if (const std::optional<std::string> sized = SvgSizer::Resized(image.svg, w, h)) {
        SDL_RWops* stream = SDL_RWFromConstMem(sized->data(), static_cast<int>(sized->size()));
        SDL_Surface* surface = stream ? IMG_LoadSVG_RW(stream) : nullptr;
        if (stream) SDL_RWclose(stream);
        if (surface && surface->w > 0 && surface->h > 0) texture = SDL_CreateTextureFromSurface(renderer, surface);
        if (!texture) problem = surface ? SDL_GetError() : IMG_GetError();
        if (surface) SDL_FreeSurface(surface);
    } else {
        problem = "cannot resize its root element";
    }

    ImageRaster* slot = nullptr;  // an empty one, else the least recently used
    for (ImageRaster& raster : image.rasters) {
        if (!raster.texture) {
            slot = &raster;
            break;
        }
        if (!slot || raster.lastUsed < slot->lastUsed) slot = &raster;
    }
    if (!texture) {
        log.Once("image-raster:" + name, "Renderer: cannot rasterise image '" + name + "': " + problem);
        // Draw what is there at another size rather than nothing.
        for (ImageRaster& raster : image.rasters)
            if (raster.texture) return &raster;
        image.broken = true;
        return nullptr;
    }
    if (slot->texture) SDL_DestroyTexture(slot->texture);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    *slot = {texture, longSide, w, h, exact, frame, Color{}};
    return slot;
}

ImageRaster* ImageCache::Get(const std::string& name, float pixelWidth, float pixelHeight, std::uint64_t frame) {
    auto it = images.find(name);
    if (it == images.end()) {
        it = images.emplace(name, Image{}).first;
        if (!Load(name, it->second)) it->second.broken = true;
    }
    Image& image = it->second;
    if (image.broken) return nullptr;
    if (image.registered) {
        image.rasters[0].lastUsed = frame;
        return &image.rasters[0];
    }
    // Pixel for pixel when this size is steady.
    const int exactW = std::clamp(static_cast<int>(std::lround(pixelWidth)), 1, longSideLimit);
    const int exactH = std::clamp(static_cast<int>(std::lround(pixelHeight)), 1, longSideLimit);
    if (image.lastFrame != frame) {
        image.previousW = image.lastW;
        image.previousH = image.lastH;
        image.previousFrame = image.lastFrame;
        image.lastFrame = frame;
    }
    image.lastW = exactW;
    image.lastH = exactH;
    for (ImageRaster& raster : image.rasters) {
        if (raster.texture && raster.exact && raster.width == exactW && raster.height == exactH) {
            raster.lastUsed = frame;
            return &raster;
        }
    }
    // New rasters go only into slots this frame has not used, so that one picture drawn at many sizes
    // in every frame (sparks) does not rasterise again and again: past that, the nearest size is scaled.
    const bool room = std::any_of(image.rasters.begin(), image.rasters.end(), [frame](const ImageRaster& r) {
        return !r.texture || r.lastUsed < frame;
    });
    const bool steady = image.previousFrame + 1 == frame && image.previousW == exactW && image.previousH == exactH;
    // An SVG keeps its proportions when given another size, so only a picture drawn in its own
    // proportions (to a pixel) can have a raster of exactly the drawn size.
    const double ownW = static_cast<double>(exactH) * image.natural.width / image.natural.height;
    if (steady && room && std::fabs(ownW - exactW) <= 1.0)
        return Rasterise(name, image, exactW, exactH, std::max(exactW, exactH), true, frame);

    const int bucket = LongSideBucket(image.natural, pixelWidth, pixelHeight);
    for (ImageRaster& raster : image.rasters) {
        if (raster.texture && !raster.exact && raster.longSide == bucket) {
            raster.lastUsed = frame;
            return &raster;
        }
    }
    if (!room) {
        ImageRaster* nearest = nullptr;
        for (ImageRaster& raster : image.rasters)
            if (raster.texture && (!nearest || std::abs(raster.longSide - bucket) < std::abs(nearest->longSide - bucket)))
                nearest = &raster;
        if (nearest) return nearest;
    }
    const double scale = bucket / static_cast<double>(std::max(image.natural.width, image.natural.height));
    const int w = std::clamp(static_cast<int>(std::lround(image.natural.width * scale)), 1, longSideLimit);
    const int h = std::clamp(static_cast<int>(std::lround(image.natural.height * scale)), 1, longSideLimit);
    return Rasterise(name, image, w, h, bucket, false, frame);
}

bool ImageCache::Register(const std::string& name, int width, int height, std::span<const std::uint8_t> rgba,
                          ImageFilter filter) {
    if (width <= 0 || height <= 0 || width > textureLimit || height > textureLimit) {
        log.Always("Renderer: cannot register image '" + name + "': size " + std::to_string(width) + " x " +
                   std::to_string(height) + " is not within 1.." + std::to_string(textureLimit));
        return false;
    }
    const std::size_t expected = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (rgba.size() != expected) {
        log.Always("Renderer: cannot register image '" + name + "': " + std::to_string(rgba.size()) +
                   " bytes of pixels, expected " + std::to_string(expected));
        return false;
    }
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture || SDL_UpdateTexture(texture, nullptr, rgba.data(), width * 4) != 0) {
        log.Always("Renderer: cannot register image '" + name + "': " + SDL_GetError());
        if (texture) SDL_DestroyTexture(texture);
        return false;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, filter == ImageFilter::Sharp ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);

    Image& image = images[name];
    DestroyRasters(image);
    image = Image{};
    image.registered = true;
    image.natural = {static_cast<float>(width), static_cast<float>(height)};
    image.rasters[0] = {texture, std::max(width, height), width, height, false, 0, Color{}};
    return true;
}

} // namespace engine
