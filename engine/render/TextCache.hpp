#pragma once
// Internal to the renderer: rasterised texts, kept as textures, least recently used dropped first, and
// dropped too once not drawn for a while: a score that changes every few seconds leaves no trail of
// old numbers behind, so the cache holds what the screen shows and memory stays flat over a long game.
// A hit neither rasterises nor allocates: the key is hashed in place and the entry spliced to the
// front of the list. Texts are rasterised white; the renderer colours them with the texture's colour
// and alpha mod, so a text fading or changing colour stays one entry. An outlined text has its dark
// rim made into the same raster, so it is drawn with one copy, not one for each side of the rim.

#include "engine/render/DrawList.hpp"
#include "engine/render/FontLibrary.hpp"
#include "engine/render/OnceLog.hpp"

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

struct TextRaster {
    SDL_Texture* texture = nullptr;  ///< null: the text could not be rasterised (logged once)
    int width = 0, height = 0;       ///< texture pixels
    int lineHeight = 0;              ///< pixels of one line at the rasterised size
    int margin = 0;                  ///< pixels of rim round the letters on each side (outlined texts)
    Color mod{};                     ///< the colour and alpha mod the texture has now
};

class TextCache {
public:
    struct Limits {
        std::size_t entries = 256;
        std::size_t pixels = std::size_t{8} << 20;  ///< texture pixels over all entries
        std::uint64_t idleFrames = 600;             ///< a text not drawn for this many frames goes
        int maxSide = 16384;                        ///< the renderer's texture limit: no raster is larger
    };

    /// `renderer`, `fonts` and `log` must outlive the cache.
    TextCache(SDL_Renderer* renderer, FontLibrary& fonts, OnceLog& log, Limits limits);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// The raster of `item`'s text, font, weight, alignment and rim with lines `pixelHeight` high, drawn in
    /// frame `frame`, rasterised on a miss. The pointer is good until the next Get or Clear.
    TextRaster& Get(const TextItem& item, int pixelHeight, std::uint64_t frame);

    void Clear();
    std::size_t GetSize() const { return lru.size(); }
    std::size_t GetPixels() const { return pixels; }
    std::uint64_t GetRasterised() const { return rasterised; }

private:
    struct Entry {
        std::size_t hash = 0;
        std::string text, font;
        bool bold = false;
        bool outline = false;
        TextItem::Align align = TextItem::Align::Center;
        int pixelHeight = 0;
        TextRaster raster;
        std::uint64_t lastUsed = 0;   ///< frame
    };
    using Iterator = std::list<Entry>::iterator;

    void Rasterise(Entry& entry);
    void EvictBeyondLimits(std::uint64_t frame);
    void Destroy(Entry& entry);

    SDL_Renderer* renderer;
    FontLibrary& fonts;
    OnceLog& log;
    Limits limits;
    std::list<Entry> lru;  // most recently used first
    std::unordered_multimap<std::size_t, Iterator> index;
    std::size_t pixels = 0;
    std::uint64_t rasterised = 0;
};

} // namespace engine
