#pragma once
// Internal to the renderer: sprite pictures by name. SVGs are read from <assets>/sprites/<name>.svg
// on first use and rasterised at the size they are drawn at, rounded up to a size bucket so that
// a sprite changing size re-rasterises only when it crosses a bucket; each picture keeps its few
// most recently used rasters. A picture drawn at the same pixel size two frames running also gets a
// raster of exactly that size: copied without scaling it is the sharpest and, on a software renderer,
// several times faster to draw. Registered pictures have one raster, drawn scaled.

#include "engine/render/ImageFilter.hpp"
#include "engine/render/OnceLog.hpp"
#include "engine/render/SvgSizer.hpp"
#include "engine/core/Vec3.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

struct ImageRaster {
    SDL_Texture* texture = nullptr;
    int longSide = 0;           ///< the size bucket: pixels along the picture's longer side
    int width = 0, height = 0;  ///< texture pixels
    bool exact = false;         ///< made for one drawn size, to be copied pixel for pixel
    std::uint64_t lastUsed = 0; ///< frame number
    Color mod{};                ///< the colour and alpha mod the texture has now
    bool nearest = false;       ///< sampled nearest (a pixel-for-pixel copy), else smoothed
};

class ImageCache {
public:
    static constexpr int rastersPerImage = 3;
    static constexpr int minLongSide = 8;
    static constexpr int maxLongSide = 4096;
    static constexpr std::size_t maxSvgBytes = std::size_t{4} << 20;

    /// `renderer` and `log` must outlive the cache. No texture is made wider or taller than
    /// `textureLimit` (the renderer's own limit) or maxLongSide, whatever a scene asks for.
    ImageCache(SDL_Renderer* renderer, std::filesystem::path assetsDir, OnceLog& log, int textureLimit = maxLongSide);
    ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    /// The raster of `name` for drawing it `pixelWidth` x `pixelHeight` in frame `frame`, or null
    /// when the picture is missing or unreadable (logged once; the caller draws the placeholder).
    /// The pointer is good until the next Get or Register.
    ImageRaster* Get(const std::string& name, float pixelWidth, float pixelHeight, std::uint64_t frame);

    /// Replaces any picture of this name. Returns false (and logs why) for a bad size or a pixel
    /// buffer that is not width * height * 4 bytes; the old picture, if any, is kept then.
    bool Register(const std::string& name, int width, int height, std::span<const std::uint8_t> rgba,
                  ImageFilter filter);

    /// The bucket for drawing a picture `natural` pixels at its natural size `pixelWidth` x `pixelHeight`:
    /// the longer side, rounded up to 16 * 2^(k/4), within [minLongSide, maxLongSide].
    static int LongSideBucket(SvgSize natural, float pixelWidth, float pixelHeight);

    std::uint64_t GetRasterised() const { return rasterised; }

private:
    struct Image {
        bool registered = false;
        bool broken = false;          // missing or unreadable: never tried again
        std::string svg;              // the file's text, kept for re-rasterising at other sizes
        SvgSize natural;
        std::array<ImageRaster, rastersPerImage> rasters{};
        // The last size asked for in the latest frame that asked, and in the frame before that.
        int lastW = 0, lastH = 0, previousW = 0, previousH = 0;
        std::uint64_t lastFrame = 0, previousFrame = 0;
    };

    bool Load(const std::string& name, Image& image);
    /// A raster `w` x `h` into the free or least recently used slot; `longSide` is its bucket.
    ImageRaster* Rasterise(const std::string& name, Image& image, int w, int h, int longSide, bool exact,
                           std::uint64_t frame);
    static void DestroyRasters(Image& image);

    SDL_Renderer* renderer;
    std::filesystem::path spritesDir;
    OnceLog& log;
    int longSideLimit;  // the longest side a raster of a picture may have
    int textureLimit;   // the renderer's: no registered picture may be larger
    std::unordered_map<std::string, Image> images;
    std::uint64_t rasterised = 0;
};

} // namespace engine
