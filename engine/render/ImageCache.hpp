#pragma once
// Internal to the renderer: sprite pictures by name. SVGs are read from <assets>/sprites/<name>.svg
// on first use and rasterised at the size they are drawn at, rounded up to a size bucket so that
// a sprite changing size re-rasterises only when it crosses a bucket; each picture keeps its few
// most recently used rasters. A picture drawn at the same pixel size two frames running also gets a
// raster of exactly that size: copied without scaling it is the sharpest and, on a software renderer,
// several times faster to draw. That raster is made on a worker thread and drawn from
// kSharpenAfterFrames drawn frames later (waiting for it then if need be), so a picture becoming
// steady costs its frame nothing. A large picture (a scene's background) gets its exact raster the
// first time it is drawn instead (FirstRasterExact). Registered pictures have one raster, drawn scaled.

#include "engine/core/BackgroundQueue.hpp"
#include "engine/render/ImageFilter.hpp"
#include "engine/render/OnceLog.hpp"
#include "engine/render/SvgSizer.hpp"
#include "engine/core/Vec3.hpp"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

/// A picture's pixels made from its SVG text (on any thread): the surface, or why there is none.
struct SvgPixels {
    SDL_Surface* surface = nullptr;  ///< the taker's to free
    std::string problem;
};

/// The pictures a new renderer will make for its first frame, made ahead on worker threads while the
/// renderer itself is being made (see Renderer::Prefetch). What is made from the same SVG text at the
/// same size is the same picture, so a guess that comes true changes nothing but the time; one that
/// does not is thrown away.
class ImagePrefetch {
public:
    explicit ImagePrefetch(std::filesystem::path assetsDir);
    ~ImagePrefetch();  ///< waits for the workers
    ImagePrefetch(const ImagePrefetch&) = delete;
    ImagePrefetch& operator=(const ImagePrefetch&) = delete;

    /// A sprite of `name` that a new cache would be asked for, `pixelWidth` x `pixelHeight`, in draw order.
    void Add(const std::string& name, float pixelWidth, float pixelHeight);
    /// Starts making everything added (a build without threads makes it here).
    void Start();
    /// The pixels made for `name` at `width` x `height` from this SVG text, once the workers are done;
    /// each is handed out once.
    std::optional<SvgPixels> Take(const std::string& name, const std::string& svg, int width, int height);
    /// How many rasters are being made or were made, and how many of them were handed out.
    std::size_t GetMade() const { return jobs.size(); }
    std::size_t GetTaken() const { return taken; }

private:
    struct Picture {
        std::string svg;
        SvgSize natural;
        std::vector<int> buckets;  // the rasters a new cache would make, in order (kExactBucket: exact)
        int exactW = 0, exactH = 0;  // the size of a first raster made exact (ImageCache::FirstRasterExact)
    };
    static constexpr int kExactBucket = 0;  // no bucket is 0
    struct Job {
        std::string name;
        const Picture* picture = nullptr;
        int width = 0, height = 0;
        SvgPixels pixels;
        bool taken = false;
    };

    std::filesystem::path spritesDir;
    std::unordered_map<std::string, std::optional<Picture>> pictures;  // empty: unreadable, left to the cache
    std::vector<Job> jobs;
    BackgroundQueue workers;
    std::size_t taken = 0;
    bool started = false;
    bool done = false;
};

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
    /// Drawn frames from the one that asks for an exact raster to the first drawn with it. A fixed
    /// number, so what is drawn does not depend on how fast the worker was; a build without threads
    /// makes the raster when it is asked for and draws it at once.
    static constexpr std::uint64_t kSharpenAfterFrames = BackgroundQueue::threaded ? 2 : 0;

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
    /// The pixel size of bucket `longSide`'s raster of a picture of size `natural`, each side within
    /// 1..`limit`.
    static void BucketRasterSize(SvgSize natural, int longSide, int limit, int& width, int& height);
    /// Reads an SVG file into `svg` and its size: "" when that went well, else what is wrong with it
    /// ("not found", "is unreadable or too big", "is not an SVG with a size").
    static std::string ReadSvg(const std::filesystem::path& path, std::string& svg, SvgSize& natural);
    /// The SVG text rasterised at `width` x `height`; safe on any thread. A large picture is drawn in
    /// `bands` bands of rows at once on as many threads (0: as many as it is worth, up to kMaxBands).
    static SvgPixels MakePixels(const std::string& svg, int width, int height, int bands = 0);
    /// Pictures of at least this many pixels are drawn in bands, each band at least kMinBandRows high.
    static constexpr long kBandPixels = 256L * 1024;
    static constexpr int kMaxBands = 4, kMinBandRows = 64;
    /// Whether a picture of size `natural` drawn `width` x `height` whole pixels, its first raster,
    /// is made at exactly that size rather than its bucket's: a large one (kBandPixels or more, a
    /// scene's background) drawn in its own proportions. Such a picture seldom changes size, and the
    /// bucket's raster would be followed by the exact one as soon as it holds its size: twice the
    /// work of the largest picture in a scene's first frames (on one thread, in the browser, two
    /// long frames running).
    static bool FirstRasterExact(SvgSize natural, int width, int height);

    /// Pictures made ahead for the next frame (null: none); the cache takes what matches from it.
    void SetPrefetch(std::shared_ptr<ImagePrefetch> prefetch) { this->prefetch = std::move(prefetch); }

    /// Starts making the first raster of a large picture (FirstRasterExact) that has none yet, for
    /// drawing it `width` x `height`, before any frame draws it: a band of about kAheadBandPixels
    /// pixels at each WorkAhead. A scene's background is the largest picture it makes, and made whole
    /// it is one long frame (in the browser, which has no threads, some 80 ms on a phone's screen);
    /// made ahead it fits in the spare time of the frames before. The first Get of it at that size
    /// makes the rows left at once; at another size the picture is made as if never asked for.
    /// Anything else is left alone (a small picture, one already drawn or on its way).
    void MakeAhead(const std::string& name, int width, int height);
    /// About a millisecond a band, here and in the browser on a phone's screen: a slice of a frame's
    /// spare time. A band is drawn with a few rows to spare on either side, so smaller ones cost more.
    static constexpr long kAheadBandPixels = 32 * 1024;
    /// Makes the next band of the picture being made ahead, in frame `frame`; a picture whose last band
    /// is made goes into the cache. Whether any is still on its way.
    bool WorkAhead(std::uint64_t frame);

    std::uint64_t GetRasterised() const { return rasterised; }
    /// Whether an exact raster is being made for a coming frame: a screen that otherwise holds still
    /// is drawn until it is in.
    bool IsSharpening() const { return sharpening > 0; }
    /// After drawing frame `frame`: exact rasters on their way for pictures it did not draw are dropped.
    void EndFrame(std::uint64_t frame);

private:
    /// An exact raster on its way from the worker. The worker writes `pixels`, then sets `made`.
    struct Sharpening {
        int width = 0, height = 0;
        std::uint64_t due = 0;  ///< the first frame that draws it
        SvgPixels pixels;
        std::atomic<bool> made{false};
        ~Sharpening();
    };
    struct Image {
        bool registered = false;
        bool broken = false;          // missing or unreadable: never tried again
        std::string svg;              // the file's text, kept for re-rasterising at other sizes
        SvgSize natural;
        std::array<ImageRaster, rastersPerImage> rasters{};
        // The last size asked for in the latest frame that asked, and in the frame before that.
        int lastW = 0, lastH = 0, previousW = 0, previousH = 0;
        std::uint64_t lastFrame = 0, previousFrame = 0;
        std::shared_ptr<Sharpening> sharpening;  // at most one at a time
    };

    /// The picture of this name, read on first use (marked broken, and logged once, when it cannot be).
    Image& Entry(const std::string& name);
    bool Load(const std::string& name, Image& image);
    static bool HasRaster(const Image& image);
    /// A raster `w` x `h` into the free or least recently used slot; `longSide` is its bucket.
    ImageRaster* Rasterise(const std::string& name, Image& image, int w, int h, int longSide, bool exact,
                           std::uint64_t frame);
    /// The same for pixels already made (their surface is taken).
    ImageRaster* Install(const std::string& name, Image& image, SvgPixels made, int w, int h, int longSide,
                         bool exact, std::uint64_t frame);
    /// The exact `w` x `h` raster of a steady picture: started on the worker, taken once it is due (else
    /// null, and the caller draws a bucket raster meanwhile).
    ImageRaster* Sharpen(const std::string& name, Image& image, int w, int h, std::uint64_t frame);
    void DropSharpening(Image& image);
    static void DestroyRasters(Image& image);

    /// A picture being made ahead: bands of `bandRows` rows are drawn one at a time into `whole`.
    struct Ahead {
        std::string name;
        int width = 0, height = 0, bandRows = 0, rowsMade = 0;
        SDL_Surface* whole = nullptr;
        Ahead() = default;
        Ahead(Ahead&& other) noexcept;
        Ahead& operator=(Ahead&& other) noexcept;
        ~Ahead();
    };
    /// The image's raster `w` x `h` from its picture being made ahead, the rows left made now; null
    /// (and the picture made ahead dropped) when none is on its way at that size or it is not begun.
    ImageRaster* FinishAhead(const std::string& name, Image& image, int w, int h, std::uint64_t frame);
    /// Draws the rows of `ahead` from the last made up to `bottom`; false when they cannot be made so
    /// (the picture is then made whole when it is drawn).
    bool MakeRows(const Image& image, Ahead& ahead, int bottom);

    SDL_Renderer* renderer;
    std::filesystem::path spritesDir;
    OnceLog& log;
    int longSideLimit;  // the longest side a raster of a picture may have
    int textureLimit;   // the renderer's: no registered picture may be larger
    std::unordered_map<std::string, Image> images;
    std::uint64_t rasterised = 0;
    std::shared_ptr<ImagePrefetch> prefetch;
    std::size_t sharpening = 0;  // images with an exact raster on its way
    std::vector<Ahead> aheads;   // pictures being made ahead, the first one next
    BackgroundQueue sharpener;   // last: destroyed first, so no task outlives the cache
};

} // namespace engine
