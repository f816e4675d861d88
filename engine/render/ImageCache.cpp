#include "engine/render/ImageCache.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <thread>
#include <utility>

#include "engine/core/Parallel.hpp"

namespace engine {

namespace {

// The name becomes part of a path under the sprites folder, so whatever could lead out of it is
// refused. A subfolder such as "ui/star" passes; ".." is refused anywhere, even in "a..b".
bool IsSafeName(const std::string& name) {
    return !name.empty() && name.front() != '/' && name.find("..") == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

} // namespace

// Two limits are kept: with a textureLimit of 16384, rasters of SVGs still stop at 4096, while a
// registered picture may be 16384 wide.
ImageCache::ImageCache(SDL_Renderer* renderer, std::filesystem::path assetsDir, OnceLog& log, int textureLimit)
    : renderer(renderer), spritesDir(std::move(assetsDir) / "sprites"), log(log),
      longSideLimit(std::clamp(textureLimit, minLongSide, maxLongSide)), textureLimit(textureLimit) {}

ImageCache::~ImageCache() {
    for (auto& [name, image] : images) DestroyRasters(image);
}

void ImageCache::DestroyRasters(Image& image) {
    for (ImageRaster& raster : image.rasters) {
        if (raster.texture) SDL_DestroyTexture(raster.texture);
        // A null texture is what marks a slot as free, so the whole slot goes back to its
        // defaults.
        raster = {};
    }
}

namespace {

// An SVG keeps its proportions when given another size, so only a picture drawn in its own
// proportions (to a pixel) can have a raster of exactly the drawn size.
bool InOwnProportions(SvgSize natural, int width, int height) {
    const double ownW = static_cast<double>(height) * natural.width / natural.height;
    return std::fabs(ownW - width) <= 1.0;
}

} // namespace

bool ImageCache::FirstRasterExact(SvgSize natural, int width, int height) {
    return static_cast<long>(width) * height >= kBandPixels && InOwnProportions(natural, width, height);
}

int ImageCache::LongSideBucket(SvgSize natural, float pixelWidth, float pixelHeight) {
    // The larger of the two scales, so that the raster is not too small along either side when the
    // drawn proportions differ from the picture's own.
    const double scale = std::max(static_cast<double>(pixelWidth) / natural.width,
                                  static_cast<double>(pixelHeight) / natural.height);
    const double longSide = scale * std::max(natural.width, natural.height);
    // Negated so that a NaN also ends here and never reaches the cast to int below.
    if (!(longSide > minLongSide)) return minLongSide;
    if (!(longSide < maxLongSide)) return maxLongSide;
    // Four steps to each doubling: a long side of 100 gives 4 * log2(6.25) = 10.6, rounded up to
    // 11, and 16 * 2^(11/4) is bucket 108. Sides under 16 give negative steps.
    const double steps = std::ceil(4.0 * std::log2(longSide / 16.0));
    const double bucket = 16.0 * std::exp2(steps / 4.0);
    return std::clamp(static_cast<int>(std::lround(bucket)), minLongSide, maxLongSide);
}

std::string ImageCache::ReadSvg(const std::filesystem::path& path, std::string& svg, SvgSize& natural) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return "not found";
    std::error_code error;
    // The size is checked before the text is read, so a file over the limit is never loaded into
    // memory.
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > maxSvgBytes) return "is unreadable or too big";
    svg.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    const std::optional<SvgSize> found = SvgSizer::NaturalSize(svg);
    if (!found) {
        svg.clear();
        return "is not an SVG with a size";
    }
    natural = *found;
    return "";
}

// False makes Get mark the picture broken. The log key differs from the one in Rasterise, so a
// picture can report one problem of each kind.
bool ImageCache::Load(const std::string& name, Image& image) {
    if (!IsSafeName(name)) {
        log.Once("image:" + name, "Renderer: bad image name '" + name + "'; drawing a placeholder");
        return false;
    }
    const std::filesystem::path path = spritesDir / (name + ".svg");
    const std::string problem = ReadSvg(path, image.svg, image.natural);
    if (problem.empty()) return true;
    log.Once("image:" + name, "Renderer: image '" + name + "' " + problem + " (" + path.string() + "); drawing a placeholder");
    return false;
}

namespace {

SDL_Surface* LoadSvg(const std::string& text) {
    SDL_RWops* stream = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    SDL_Surface* surface = stream ? IMG_LoadSVG_RW(stream) : nullptr;
    if (stream) SDL_RWclose(stream);
    return surface;
}

// A large picture is drawn in bands of rows, then put together: on several threads at once, or one band
// at a time in the spare time of frames. Each band is drawn kBandMargin rows taller on either side and
// cut: the rasteriser treats a picture's first and last rows differently from the rows inside one. The
// bands make the same picture but for long straight edges, which may land a fraction of a pixel off
// (the rasteriser steps down an edge in fixed point, and a band starts it afresh); the pictures drawn
// this large are the backgrounds, whose edges are soft.
constexpr int kBandMargin = 4;

/// A band: the rows [top, bottom) it gives the picture, and the rows it is drawn with.
struct BandRows {
    int top, bottom, drawnTop, drawnBottom;
};

BandRows Rows(int height, int top, int bottom) {
    return {top, bottom, std::max(0, top - kBandMargin), std::min(height, bottom + kBandMargin)};
}

/// Band `i` of `bands` of even height.
BandRows RowsOf(int height, int bands, int i) {
    auto top = [&](int k) { return static_cast<int>(static_cast<long>(height) * k / bands); };
    return Rows(height, top(i), top(i + 1));
}

/// The band's rows of the picture drawn `width` x `height`; null when it cannot be drawn as asked.
SDL_Surface* DrawBand(const std::string& svg, int width, int height, const BandRows& rows) {
    const std::optional<std::string> text = SvgSizer::Band(svg, width, height, rows.drawnTop, rows.drawnBottom);
    SDL_Surface* part = text ? LoadSvg(*text) : nullptr;
    if (part && (part->w != width || part->h != rows.drawnBottom - rows.drawnTop)) {
        SDL_FreeSurface(part);
        part = nullptr;
    }
    return part;
}

SDL_Surface* NewPicture(int width, int height) {
    return SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
}

/// Copies the band's own rows into the whole picture as they are, alpha included (SDL_image's pictures
/// are RGBA32 too: a copy of rows).
bool CopyBand(SDL_Surface* part, const BandRows& rows, SDL_Surface* whole) {
    SDL_Rect from{0, rows.top - rows.drawnTop, whole->w, rows.bottom - rows.top};
    SDL_Rect to{0, rows.top, whole->w, from.h};
    return SDL_SetSurfaceBlendMode(part, SDL_BLENDMODE_NONE) == 0 && SDL_BlitSurface(part, &from, whole, &to) == 0;
}

// Every band on a thread of its own; empty when a band could not be made as asked (the caller then
// draws the picture whole, and says why if that fails too).
SDL_Surface* MakeInBands(const std::string& svg, int width, int height, int bands) {
    std::vector<SDL_Surface*> parts(static_cast<std::size_t>(bands), nullptr);
    ForEachIndex(parts.size(), [&](std::size_t i) {
        parts[i] = DrawBand(svg, width, height, RowsOf(height, bands, static_cast<int>(i)));
    }, static_cast<unsigned>(bands));
    const bool drawn = std::all_of(parts.begin(), parts.end(), [](SDL_Surface* part) { return part != nullptr; });
    SDL_Surface* whole = drawn ? NewPicture(width, height) : nullptr;
    for (std::size_t i = 0; whole && i < parts.size(); ++i) {
        if (!CopyBand(parts[i], RowsOf(height, bands, static_cast<int>(i)), whole)) {
            SDL_FreeSurface(whole);
            whole = nullptr;
        }
    }
    for (SDL_Surface* part : parts)
        if (part) SDL_FreeSurface(part);
    return whole;
}

} // namespace

SvgPixels ImageCache::MakePixels(const std::string& svg, int width, int height, int bands) {
    if constexpr (BackgroundQueue::threaded) {
        if (bands == 0 && static_cast<long>(width) * height >= kBandPixels)
            bands = static_cast<int>(std::min<unsigned>({kMaxBands, std::max(1u, std::thread::hardware_concurrency()),
                                                         static_cast<unsigned>(height / kMinBandRows)}));
    }
    SvgPixels made;
    if (bands > 1 && height >= bands) {
        made.surface = MakeInBands(svg, width, height, bands);
        if (made.surface) return made;
    }
    const std::optional<std::string> sized = SvgSizer::Resized(svg, width, height);
    if (!sized) {
        made.problem = "cannot resize its root element";
        return made;
    }
    made.surface = LoadSvg(*sized);
    if (made.surface && (made.surface->w <= 0 || made.surface->h <= 0)) {
        SDL_FreeSurface(made.surface);
        made.surface = nullptr;
        made.problem = SDL_GetError();
    } else if (!made.surface) {
        made.problem = IMG_GetError();
    }
    return made;
}

ImageRaster* ImageCache::Rasterise(const std::string& name, Image& image, int w, int h, int longSide, bool exact,
                                   std::uint64_t frame) {
    std::optional<SvgPixels> ahead = prefetch ? prefetch->Take(name, image.svg, w, h) : std::nullopt;
    return Install(name, image, ahead ? std::move(*ahead) : MakePixels(image.svg, w, h), w, h, longSide, exact, frame);
}

ImageRaster* ImageCache::Install(const std::string& name, Image& image, SvgPixels made, int w, int h, int longSide,
                                 bool exact, std::uint64_t frame) {
    ++rasterised;

    SDL_Texture* texture = nullptr;
    std::string& problem = made.problem;
    if (made.surface) {
        texture = SDL_CreateTextureFromSurface(renderer, made.surface);
        if (!texture) problem = SDL_GetError();
        SDL_FreeSurface(made.surface);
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

ImageCache::Image& ImageCache::Entry(const std::string& name) {
    auto it = images.find(name);
    if (it == images.end()) {
        it = images.emplace(name, Image{}).first;
        if (!Load(name, it->second)) it->second.broken = true;
    }
    return it->second;
}

ImageRaster* ImageCache::Get(const std::string& name, float pixelWidth, float pixelHeight, std::uint64_t frame) {
    Image& image = Entry(name);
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
    // Asked in every frame for every sprite: the size test first, as it rules out nearly all of them.
    if (FirstRasterExact(image.natural, exactW, exactH) && !image.sharpening && !HasRaster(image)) {
        if (!aheads.empty())
            if (ImageRaster* ahead = FinishAhead(name, image, exactW, exactH, frame)) return ahead;
        return Rasterise(name, image, exactW, exactH, std::max(exactW, exactH), true, frame);
    }
    const bool steady = image.previousFrame + 1 == frame && image.previousW == exactW && image.previousH == exactH;
    if (steady && room && InOwnProportions(image.natural, exactW, exactH))
        if (ImageRaster* sharp = Sharpen(name, image, exactW, exactH, frame)) return sharp;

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
    int w = 0, h = 0;
    BucketRasterSize(image.natural, bucket, longSideLimit, w, h);
    return Rasterise(name, image, w, h, bucket, false, frame);
}

ImageCache::Sharpening::~Sharpening() {
    if (pixels.surface) SDL_FreeSurface(pixels.surface);
}

void ImageCache::DropSharpening(Image& image) {
    if (!image.sharpening) return;
    image.sharpening.reset();  // a worker still making it frees its pixels when it is done
    --sharpening;
}

ImageRaster* ImageCache::Sharpen(const std::string& name, Image& image, int w, int h, std::uint64_t frame) {
    if (const std::shared_ptr<Sharpening> coming = image.sharpening) {
        if (coming->width == w && coming->height == h) {
            if (frame < coming->due) return nullptr;
            if (!coming->made.load(std::memory_order_acquire)) sharpener.Wait();
            SvgPixels pixels = std::exchange(coming->pixels, SvgPixels{});
            DropSharpening(image);
            return Install(name, image, std::move(pixels), w, h, std::max(w, h), true, frame);
        }
        // Another size of the same picture waits until the one on its way has had its frame.
        if (frame <= coming->due) return nullptr;
        DropSharpening(image);
    }
    auto job = std::make_shared<Sharpening>();
    job->width = w;
    job->height = h;
    job->due = frame + kSharpenAfterFrames;
    image.sharpening = job;
    ++sharpening;
    sharpener.Post([job, svg = image.svg] {
        job->pixels = MakePixels(svg, job->width, job->height);
        job->made.store(true, std::memory_order_release);
    });
    return kSharpenAfterFrames == 0 ? Sharpen(name, image, w, h, frame) : nullptr;
}

void ImageCache::EndFrame(std::uint64_t frame) {
    if (sharpening == 0) return;
    // A picture this frame did not draw may not be drawn again for a long time: its raster is not made.
    for (auto& [name, image] : images)
        if (image.sharpening && image.lastFrame != frame) DropSharpening(image);
}

ImageCache::Ahead::Ahead(Ahead&& other) noexcept
    : name(std::move(other.name)), width(other.width), height(other.height), bandRows(other.bandRows),
      rowsMade(other.rowsMade), whole(std::exchange(other.whole, nullptr)) {}

ImageCache::Ahead& ImageCache::Ahead::operator=(Ahead&& other) noexcept {
    if (this != &other) {
        if (whole) SDL_FreeSurface(whole);
        name = std::move(other.name);
        width = other.width;
        height = other.height;
        bandRows = other.bandRows;
        rowsMade = other.rowsMade;
        whole = std::exchange(other.whole, nullptr);
    }
    return *this;
}

ImageCache::Ahead::~Ahead() {
    if (whole) SDL_FreeSurface(whole);
}

bool ImageCache::HasRaster(const Image& image) {
    return std::any_of(image.rasters.begin(), image.rasters.end(), [](const ImageRaster& r) { return r.texture; });
}

void ImageCache::MakeAhead(const std::string& name, int width, int height) {
    const int w = std::clamp(width, 1, longSideLimit), h = std::clamp(height, 1, longSideLimit);
    if (static_cast<long>(w) * h < kBandPixels) return;  // small: not worth reading its file for now
    Image& image = Entry(name);
    if (image.broken || image.registered || image.sharpening || HasRaster(image) ||
        !FirstRasterExact(image.natural, w, h))
        return;
    if (std::any_of(aheads.begin(), aheads.end(), [&](const Ahead& a) { return a.name == name; })) return;
    Ahead ahead;
    ahead.name = name;
    ahead.width = w;
    ahead.height = h;
    ahead.bandRows = static_cast<int>(std::clamp(kAheadBandPixels / w, 1L, static_cast<long>(h)));
    aheads.push_back(std::move(ahead));
}

bool ImageCache::MakeRows(const Image& image, Ahead& ahead, int bottom) {
    if (!ahead.whole) ahead.whole = NewPicture(ahead.width, ahead.height);
    if (!ahead.whole) return false;
    const BandRows rows = Rows(ahead.height, ahead.rowsMade, bottom);
    SDL_Surface* part = DrawBand(image.svg, ahead.width, ahead.height, rows);
    const bool copied = part && CopyBand(part, rows, ahead.whole);
    if (part) SDL_FreeSurface(part);
    if (copied) ahead.rowsMade = bottom;
    return copied;
}

bool ImageCache::WorkAhead(std::uint64_t frame) {
    while (!aheads.empty()) {
        auto it = images.find(aheads.front().name);
        Image* image = it == images.end() ? nullptr : &it->second;
        // Drawn meanwhile, or replaced by a registered picture: there is nothing left to make ahead.
        const bool wanted = image && !image->broken && !image->registered && !HasRaster(*image);
        Ahead& next = aheads.front();
        if (!wanted || !MakeRows(*image, next, std::min(next.height, next.rowsMade + next.bandRows))) {
            aheads.erase(aheads.begin());
            continue;
        }
        if (next.rowsMade == next.height) {
            Ahead done = std::move(aheads.front());
            aheads.erase(aheads.begin());
            Install(done.name, *image, SvgPixels{std::exchange(done.whole, nullptr), {}}, done.width, done.height,
                    std::max(done.width, done.height), true, frame);
        }
        break;
    }
    return !aheads.empty();
}

ImageRaster* ImageCache::FinishAhead(const std::string& name, Image& image, int w, int h, std::uint64_t frame) {
    auto it = std::find_if(aheads.begin(), aheads.end(), [&](const Ahead& a) { return a.name == name; });
    if (it == aheads.end()) return nullptr;
    Ahead ahead = std::move(*it);
    aheads.erase(it);
    // Not begun: made as any other (on several threads where there are). Else the rows left in one
    // band, whose spare rows are drawn once, not once a band.
    if (ahead.width != w || ahead.height != h || ahead.rowsMade == 0 || !MakeRows(image, ahead, h)) return nullptr;
    return Install(name, image, SvgPixels{std::exchange(ahead.whole, nullptr), {}}, w, h, std::max(w, h), true, frame);
}

void ImageCache::BucketRasterSize(SvgSize natural, int longSide, int limit, int& width, int& height) {
    const double scale = longSide / static_cast<double>(std::max(natural.width, natural.height));
    // A 200 x 100 picture in bucket 108 becomes 108 x 54. The lower clamp keeps a very thin
    // picture from rounding to a side of 0.
    width = std::clamp(static_cast<int>(std::lround(natural.width * scale)), 1, limit);
    height = std::clamp(static_cast<int>(std::lround(natural.height * scale)), 1, limit);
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
    DropSharpening(image);
    image = Image{};
    image.registered = true;
    image.natural = {static_cast<float>(width), static_cast<float>(height)};
    image.rasters[0] = {texture, std::max(width, height), width, height, false, 0, Color{}};
    return true;
}

ImagePrefetch::ImagePrefetch(std::filesystem::path assetsDir) : spritesDir(std::move(assetsDir) / "sprites") {}

ImagePrefetch::~ImagePrefetch() {
    // The workers write into `jobs`, so they must finish before anything there is freed. Surfaces
    // handed out belong to their takers.
    workers.Wait();
    for (Job& job : jobs)
        if (job.pixels.surface && !job.taken) SDL_FreeSurface(job.pixels.surface);
}

void ImagePrefetch::Add(const std::string& name, float pixelWidth, float pixelHeight) {
    if (started) return;
    auto it = pictures.find(name);
    if (it == pictures.end()) {
        // What cannot be read is left to the cache, which says why.
        Picture picture;
        const bool readable =
            IsSafeName(name) && ImageCache::ReadSvg(spritesDir / (name + ".svg"), picture.svg, picture.natural).empty();
        it = pictures.emplace(name, readable ? std::optional(std::move(picture)) : std::nullopt).first;
    }
    if (!it->second) return;
    // A picture new to the cache gets a raster for each size bucket it is drawn at in the frame, up to
    // the cache's number per picture (past that the nearest is scaled); never one of an exact size,
    // which needs the same size two frames running, but for a large picture's first (as the cache).
    Picture& picture = *it->second;
    const int exactW = std::clamp(static_cast<int>(std::lround(pixelWidth)), 1, ImageCache::maxLongSide);
    const int exactH = std::clamp(static_cast<int>(std::lround(pixelHeight)), 1, ImageCache::maxLongSide);
    Job job;
    job.name = name;
    job.picture = &picture;
    if (picture.buckets.empty() && ImageCache::FirstRasterExact(picture.natural, exactW, exactH)) {
        picture.buckets.push_back(kExactBucket);
        picture.exactW = job.width = exactW;
        picture.exactH = job.height = exactH;
    } else {
        if (picture.exactW == exactW && picture.exactH == exactH) return;  // the cache draws its exact raster
        const int bucket = ImageCache::LongSideBucket(picture.natural, pixelWidth, pixelHeight);
        if (picture.buckets.size() >= ImageCache::rastersPerImage ||
            std::find(picture.buckets.begin(), picture.buckets.end(), bucket) != picture.buckets.end())
            return;
        picture.buckets.push_back(bucket);
        ImageCache::BucketRasterSize(picture.natural, bucket, ImageCache::maxLongSide, job.width, job.height);
    }
    jobs.push_back(std::move(job));
}

void ImagePrefetch::Start() {
    if (started) return;
    started = true;
    // The largest first, so that the one that takes longest does not start last.
    std::sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) {
        return static_cast<long long>(a.width) * a.height > static_cast<long long>(b.width) * b.height;
    });
    workers.Post([this] {
        ForEachIndex(jobs.size(), [this](std::size_t i) {
            Job& job = jobs[i];
            // Each whole, not in bands: these run beside the renderer's start, which more threads slow
            // down, and the largest is done well before it.
            job.pixels = ImageCache::MakePixels(job.picture->svg, job.width, job.height, 1);
        });
    });
}

std::optional<SvgPixels> ImagePrefetch::Take(const std::string& name, const std::string& svg, int width, int height) {
    if (!started) return std::nullopt;
    if (!done) {
        // The first call waits for all the jobs, not just the matching one; later calls skip the
        // wait.
        workers.Wait();
        done = true;
    }
    for (Job& job : jobs) {
        // The text is compared too, so a file that changed between Add and the cache's own reading
        // gives no stale picture.
        if (job.taken || job.width != width || job.height != height || job.name != name || job.picture->svg != svg)
            continue;
        job.taken = true;
        ++taken;
        return std::move(job.pixels);
    }
    return std::nullopt;
}

} // namespace engine
