// The sprites in assets/sprites are hand-written SVG rasterised by SDL2_image's small built-in
// rasteriser. It silently skips what it cannot draw (text, filters, masks, references), so a sprite
// that looks right in a browser can come out blank or half-drawn in the game. These tests load every
// file the way the renderer does and check what the game relies on: the names it asks for, the
// proportions its layout assumes, paint where paint belongs and resizing by the width/height
// attributes.
//
// Review mode: JUGGLE_CONTACT_SHEET=<folder> also writes sheet.png (every sprite on a grid) and a few
// mock screens into that folder, for an artist to look at.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ReadFile.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;

// Checks the sprites from both sides: a fixed list of names must lead to files of the right shape,
// and the files found in the folder must load, paint and scale properly. SVG text is rasterised
// through SDL2_image and converted to RGBA32, so pixel checks can read alpha straight from the
// bytes; other checks search the text itself for constructs and attributes. Surfaces travel in
// owning pointers, and a null one means that loading or converting failed. The last test runs only
// on request and composes the same sprites onto canvases saved as PNG files.
const fs::path kSpriteDir = fs::path(JUGGLE_SOURCE_DIR) / "assets" / "sprites";

/// One sprite the game asks for by name, with the width:height its layout assumes (0:0 = free).
struct SpriteName {
    std::string name;
    // Set both numbers to zero or neither: the proportion test skips on ratioW alone and then
    // divides by ratioH.
    int ratioW;
    int ratioH;
};

std::vector<SpriteName> ListedSprites() {
    std::vector<SpriteName> list;
    auto series = [&list](const std::string& stem, int first, int last, int w, int h) {
        for (int i = first; i <= last; ++i) {
            list.push_back({stem + std::to_string(i), w, h});
        }
    };
    series("ball_", 1, 6, 1, 1);
    series("powerup_split_", 1, 6, 1, 1);
    series("powerup_trash_", 1, 6, 1, 1);
    series("powerup_multiply_", 1, 6, 1, 1);
    series("powerup_star_", 1, 6, 1, 1);
    series("level_", 0, 5, 1, 1);
    const std::vector<SpriteName> singles = {
        {"coin_1", 1, 1},
        {"coin_2", 1, 1},
        {"coin_icon", 1, 1},
        {"button_play", 3, 1},
        {"button_store", 1, 1},
        {"button_play_again", 2, 1},
        {"button_main_menu", 2, 1},
        {"button_main_menu_pressed", 2, 1},
        {"button_challenge", 3, 1},
        {"button_rate", 2, 1},
        {"button_back", 2, 1},
        {"button_copy_link", 3, 1},
        {"button_copy_link_pressed", 3, 1},
        {"sound_on", 1, 1},
        {"sound_off", 1, 1},
        {"ad_ready", 1, 1},
        {"ad_not_ready", 1, 1},
        {"button_free_coins", 2, 1},
        {"button_level", 2, 1},
        {"button_buy", 3, 1},
        {"button_buy_owned", 3, 1},
        {"button_buy_locked", 3, 1},
        {"title_top", 0, 0},
        {"title_bottom", 0, 0},
        {"gameover_top", 0, 0},
        {"gameover_bottom", 0, 0},
        {"invite_friends", 0, 0},
        {"store_title", 0, 0},
        {"background_menu", 9, 16},
        {"background_play", 9, 16},
        {"background_container", 4, 3},
        {"background_faded_container", 3, 4},
        {"fire", 1, 2},
        {"particle", 1, 1},
        {"ball_burst", 1, 1},
        {"qr_frame", 1, 1},
        {"notice_backing", 8, 1},
    };
    list.insert(list.end(), singles.begin(), singles.end());
    return list;
}

/// Full-screen pictures drawn behind everything; every other sprite sits on top of something.
bool IsOpaqueBackground(const std::string& name) {
    // Whole names are compared, not the "background_" prefix, because background_container and
    // background_faded_container are held to the rule for sprites with clear edges.
    return name == "background_menu" || name == "background_play";
}

// A folder that does not exist gives an empty list instead of an exception, and subfolders are not
// searched. Loops over an empty list pass without checking anything, so
// EveryFileLoadsWithPaintAndASaneSize asserts that there are files.
std::vector<fs::path> SvgFiles() {
    std::vector<fs::path> files;
    if (fs::is_directory(kSpriteDir)) {
        for (const auto& entry : fs::directory_iterator(kSpriteDir)) {
            if (entry.is_regular_file() && entry.path().extension() == ".svg") {
                files.push_back(entry.path());
            }
        }
    }
    // Directory order is unspecified; sorting keeps failures and the places on the contact sheet
    // the same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

// Makes unique_ptr release surfaces through SDL, which allocated them, instead of with delete.
// unique_ptr does not call it for null.
struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

/// The <svg ...> start tag: the one place the renderer edits.
bool FindSvgStartTag(const std::string& text, std::size_t& begin, std::size_t& end) {
    // On success begin is the position of "<" and end that of ">" itself, so substr(begin, end -
    // begin) leaves the closing bracket out. After a false result neither position may be used as
    // an index.
    begin = text.find("<svg");
    if (begin == std::string::npos) {
        return false;
    }
    end = text.find('>', begin);
    return end != std::string::npos;
}

/// Rewrites the width and height attributes of the start tag, as the renderer does to rasterise a
/// sprite at the size it is drawn at. Empty when the tag lacks either attribute.
std::string WithSize(const std::string& text, int width, int height) {
    std::size_t begin = 0;
    std::size_t end = 0;
    if (!FindSvgStartTag(text, begin, end)) {
        return {};
    }
    // The edits are made on a copy of the start tag alone, so width and height attributes of
    // shapes further down keep their values.
    std::string tag = text.substr(begin, end - begin);
    // The white space in front is part of the match so that stroke-width="2" is left alone, and it
    // is captured so that the replacement can put it back as $1. Only values in double quotes are
    // found.
    const std::regex widthAttr(R"((\s)width="[^"]*")");
    const std::regex heightAttr(R"((\s)height="[^"]*")");
    if (!std::regex_search(tag, widthAttr) || !std::regex_search(tag, heightAttr)) {
        return {};
    }
    tag = std::regex_replace(tag, widthAttr, "$1width=\"" + std::to_string(width) + "\"");
    tag = std::regex_replace(tag, heightAttr, "$1height=\"" + std::to_string(height) + "\"");
    // The remainder starts at ">", which closes the edited tag again. The viewBox is untouched,
    // and that is what makes the drawing scale to the new size.
    return text.substr(0, begin) + tag + text.substr(end);
}

// The stream only borrows the bytes of the text, which is fine because the load finishes before
// this function returns. Empty text, as WithSize returns on failure, gives no stream and so a null
// surface.
Surface LoadFromText(const std::string& text) {
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    if (rw == nullptr) {
        return nullptr;
    }
    // The 1 hands the stream over to SDL2_image, which closes it whether or not the load succeeds,
    // so it must not be closed here.
    Surface loaded(IMG_Load_RW(rw, 1));
    if (!loaded) {
        return nullptr;
    }
    // AlphaAt depends on this byte order. The surface as loaded is freed on return and only the
    // converted copy lives on.
    return Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

// Loads at the size the file itself states; LoadFromText serves the cases where the size is
// rewritten first.
Surface LoadFile(const fs::path& path) {
    Surface loaded(IMG_Load(path.string().c_str()));
    if (!loaded) {
        return nullptr;
    }
    return Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

/// Alpha of one pixel of an RGBA32 surface (bytes R, G, B, A in memory).
std::uint8_t AlphaAt(const SDL_Surface* surface, int x, int y) {
    // Rows lie pitch bytes apart, which can be more than 4 * w, so y must be multiplied by pitch
    // and not by the width. Within a row, the alpha of pixel 2 is byte 2 * 4 + 3 = 11. There is no
    // bounds check: x and y must lie inside the surface.
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
    return row[x * 4 + 3];
}

// Returns a share from 0 to 1. Alpha up to 16 of 255 counts as unpainted, so a faint haze does not
// pass for a drawing. On a 256 x 256 sprite, the 0.01 asked for below means at least 656 of 65536
// pixels.
double PaintedShare(const SDL_Surface* surface) {
    long painted = 0;
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            painted += AlphaAt(surface, x, y) > 16 ? 1 : 0;
        }
    }
    return static_cast<double>(painted) / (static_cast<double>(surface->w) * surface->h);
}

// Built once on first use and kept for the life of the program. That matters because
// sregex_iterator keeps a pointer to its regex, which must outlive the iteration.
const std::regex& GradientTag() {
    static const std::regex tag(R"(<(linear|radial)Gradient\b[^>]*>)");
    return tag;
}

const std::regex& GradientCoordinate() {
    // Group 1 is the attribute and group 2 its value, which has at least one character. The custom
    // raw string delimiter is needed because the pattern contains a bracket followed by a quote,
    // which would end a plain raw string early.
    static const std::regex coordinate(R"re(\s(x1|y1|x2|y2|cx|cy|r|fx|fy)="([^"]+)")re");
    return coordinate;
}

class SpriteAssets : public ::testing::Test {
protected:
    // With 0 no subsystem is started: surfaces live in ordinary memory, so these tests need no
    // display.
    static void SetUpTestSuite() { ASSERT_EQ(SDL_Init(0), 0) << SDL_GetError(); }
    static void TearDownTestSuite() { SDL_Quit(); }
};

TEST_F(SpriteAssets, EveryListedSpriteHasAFile) {
    // Names are gathered first and reported together, so one run shows the full list of absent
    // files.
    std::vector<std::string> missing;
    for (const auto& sprite : ListedSprites()) {
        if (!fs::is_regular_file(kSpriteDir / (sprite.name + ".svg"))) {
            missing.push_back(sprite.name);
        }
    }
    std::string joined;
    for (const auto& name : missing) {
        joined += " " + name;
    }
    EXPECT_TRUE(missing.empty()) << "missing in " << kSpriteDir << ":" << joined;
}

TEST_F(SpriteAssets, EveryFileLoadsWithPaintAndASaneSize) {
    const auto files = SvgFiles();
    ASSERT_FALSE(files.empty()) << "no sprites in " << kSpriteDir;
    for (const auto& path : files) {
        SCOPED_TRACE(path.filename().string());
        Surface surface = LoadFile(path);
        // Asserted because the checks after it dereference the surface; the first file that fails
        // to load therefore ends the test, while a wrong size or too little paint lets the loop go
        // on.
        ASSERT_TRUE(surface) << IMG_GetError();
        EXPECT_GE(surface->w, 16);
        EXPECT_GE(surface->h, 16);
        EXPECT_LE(std::max(surface->w, surface->h), 1024) << "design size is the long side near 256 px";
        EXPECT_GT(PaintedShare(surface.get()), 0.01) << "next to nothing is drawn";
    }
}

TEST_F(SpriteAssets, ListedSpritesHaveTheProportionsTheLayoutAssumes) {
    for (const auto& sprite : ListedSprites()) {
        // A zero ratio marks a sprite of free proportions, and skipping it also avoids dividing by
        // its zero ratioH.
        if (sprite.ratioW == 0) {
            continue;
        }
        SCOPED_TRACE(sprite.name);
        Surface surface = LoadFile(kSpriteDir / (sprite.name + ".svg"));
        if (!surface) {
            ADD_FAILURE() << "does not load";
            continue;
        }
        const double expected = static_cast<double>(sprite.ratioW) / sprite.ratioH;
        const double actual = static_cast<double>(surface->w) / surface->h;
        // Dividing by the expected ratio makes the tolerance relative, 2% for wide and square
        // sprites alike. For a 3:1 button, 384 x 126 gives 1.016 and passes, while 384 x 125 gives
        // 1.024 and fails.
        EXPECT_NEAR(actual / expected, 1.0, 0.02) << surface->w << "x" << surface->h;
    }
}

TEST_F(SpriteAssets, BackgroundsAreOpaqueAndEverythingElseFitsItsCanvas) {
    for (const auto& path : SvgFiles()) {
        const std::string name = path.stem().string();
        SCOPED_TRACE(name);
        Surface surface = LoadFile(path);
        ASSERT_TRUE(surface) << IMG_GetError();
        const int right = surface->w - 1;
        const int bottom = surface->h - 1;
        if (IsOpaqueBackground(name)) {
            long seeThrough = 0;
            for (int y = 0; y < surface->h; ++y) {
                for (int x = 0; x < surface->w; ++x) {
                    // Anything short of full alpha counts, so a single softened pixel at the
                    // border of a background is enough to fail.
                    seeThrough += AlphaAt(surface.get(), x, y) < 255 ? 1 : 0;
                }
            }
            EXPECT_EQ(seeThrough, 0) << "pixels the letterbox colour would show through";
        } else {
            // Corners must be entirely clear, which is stricter than the edge scan below, where
            // alpha up to 24 is let through as faint smoothing. The first std::pair fixes the
            // element type for the bare braces after it.
            for (const auto& [x, y] : {std::pair{0, 0}, {right, 0}, {0, bottom}, {right, bottom}}) {
                EXPECT_EQ(AlphaAt(surface.get(), x, y), 0) << "corner " << x << "," << y << " is painted";
            }
            // Paint on the outermost pixels means the drawing runs past its canvas and is cut off.
            int touching = 0;
            // Corner pixels are visited by both the row scan and the column scan, so the total can
            // count them twice; that does no harm because it has to be zero.
            for (int x = 0; x <= right; ++x) {
                touching += AlphaAt(surface.get(), x, 0) > 24 ? 1 : 0;
                touching += AlphaAt(surface.get(), x, bottom) > 24 ? 1 : 0;
            }
            for (int y = 0; y <= bottom; ++y) {
                touching += AlphaAt(surface.get(), 0, y) > 24 ? 1 : 0;
                touching += AlphaAt(surface.get(), right, y) > 24 ? 1 : 0;
            }
            EXPECT_EQ(touching, 0) << "pixels on the edge: the drawing is clipped";
        }
    }
}

TEST_F(SpriteAssets, UseOnlyWhatTheRasteriserDraws) {
    // Each of these is valid SVG that SDL2_image skips without a word.
    const std::vector<std::string> unsupported = {
        "<text", "<tspan", "<filter", "<mask", "<clipPath", "<pattern", "<style", "<use", "<symbol",
        "<image", "<foreignObject", "<marker", "filter=", "mask=", "clip-path=", "href=", "rgba(",
        "hsl(", "currentColor", "@import",
    };
    // Captures the name between "url(#" and the closing bracket, so url(#sky) yields "sky".
    const std::regex reference(R"(url\(#([^)]+)\))");
    for (const auto& path : SvgFiles()) {
        SCOPED_TRACE(path.filename().string());
        const std::string text = ReadFile(path);
        for (const auto& needle : unsupported) {
            // This is a plain search of the whole file, so a forbidden word inside an XML comment
            // fails as well, and "href=" also catches xlink:href.
            EXPECT_EQ(text.find(needle), std::string::npos) << "uses " << needle;
        }
        // SDL2_image recognises SVG by "<svg" in the first 4 KiB.
        std::size_t begin = 0;
        std::size_t end = 0;
        ASSERT_TRUE(FindSvgStartTag(text, begin, end)) << "no <svg> element";
        EXPECT_LT(begin, 4096u) << "<svg> starts too late to be recognised";
        const std::string tag = text.substr(begin, end - begin);
        // The attribute has to be written with a plain space before it and double quotes, or it is
        // not recognised here.
        EXPECT_NE(tag.find(" viewBox=\""), std::string::npos) << "no viewBox";
        // A gradient that is referred to but never defined paints nothing.
        for (auto it = std::sregex_iterator(text.begin(), text.end(), reference);
             it != std::sregex_iterator(); ++it) {
            const std::string id = (*it)[1].str();
            // The quotes on both sides make the match exact: a definition of "glow10" does not
            // satisfy a reference to "glow1".
            EXPECT_NE(text.find("id=\"" + id + "\""), std::string::npos) << "url(#" << id << ") undefined";
        }
        // In bounding-box units the rasteriser reads "0.5" as half a pixel, not half the shape: such a
        // gradient collapses into its end colour. Only percentages work there.
        for (auto it = std::sregex_iterator(text.begin(), text.end(), GradientTag());
             it != std::sregex_iterator(); ++it) {
            const std::string gradient = it->str();
            // In user space the coordinates are in the units of the drawing, so plain numbers are
            // right there. A gradient without this attribute uses bounding-box units by default
            // and goes on to the check.
            if (gradient.find("gradientUnits=\"userSpaceOnUse\"") != std::string::npos) {
                continue;
            }
            for (auto at = std::sregex_iterator(gradient.begin(), gradient.end(), GradientCoordinate());
                 at != std::sregex_iterator(); ++at) {
                // back() is valid because the pattern requires a non-empty value. x2="100%" passes
                // and x2="1" fails.
                EXPECT_EQ((*at)[2].str().back(), '%') << gradient;
            }
        }
    }
}

TEST_F(SpriteAssets, RasteriseAtTheSizeWrittenIntoTheirWidthAndHeight) {
    for (const auto& path : SvgFiles()) {
        SCOPED_TRACE(path.filename().string());
        const std::string text = ReadFile(path);
        Surface natural = LoadFromText(text);
        ASSERT_TRUE(natural) << IMG_GetError();
        // A sprite of 256 x 128 is rewritten to 512 x 256. Both renderings come from the same
        // text, so only the size attributes differ between them.
        const std::string doubled = WithSize(text, natural->w * 2, natural->h * 2);
        ASSERT_FALSE(doubled.empty()) << "the <svg> element needs width and height attributes";
        Surface large = LoadFromText(doubled);
        ASSERT_TRUE(large) << IMG_GetError();
        EXPECT_EQ(large->w, natural->w * 2);
        EXPECT_EQ(large->h, natural->h * 2);
        // The drawing must scale with the canvas (a missing viewBox leaves it in one corner).
        EXPECT_NEAR(PaintedShare(large.get()), PaintedShare(natural.get()), 0.05);
    }
}

// ---- Review mode -------------------------------------------------------------------------------

Surface LoadFitted(const std::string& name, int maxW, int maxH) {
    const std::string text = ReadFile(kSpriteDir / (name + ".svg"));
    // The first rendering only serves to learn the natural size. The result is rasterised afresh
    // from the text, which keeps edges sharp where scaling the pixels would blur them.
    Surface natural = LoadFromText(text);
    if (!natural) {
        return nullptr;
    }
    // The smaller factor wins, so the sprite fits both limits and keeps its shape: 200 x 100 into
    // 188 x 188 gives min(0.94, 1.88) = 0.94 and a result of 188 x 94. Small sprites are enlarged
    // by the same rule.
    const double scale = std::min(static_cast<double>(maxW) / natural->w, static_cast<double>(maxH) / natural->h);
    // A very thin sprite could round to 0 pixels, so each side is kept at 1 or more.
    const int w = std::max(1, static_cast<int>(std::lround(natural->w * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(natural->h * scale)));
    return LoadFromText(WithSize(text, w, h));
}

/// Draws a sprite centred on (cx, cy), fitted into maxW x maxH.
void Place(SDL_Surface* canvas, const std::string& name, int cx, int cy, int maxW, int maxH) {
    // A sprite that cannot be loaded leaves a gap and the rest of the picture is still drawn;
    // reporting it is left to the other tests.
    Surface sprite = LoadFitted(name, maxW, maxH);
    if (!sprite) {
        return;
    }
    // Blending lets what is already on the canvas show through clear pixels instead of being
    // overwritten by them.
    SDL_SetSurfaceBlendMode(sprite.get(), SDL_BLENDMODE_BLEND);
    SDL_Rect at{cx - sprite->w / 2, cy - sprite->h / 2, sprite->w, sprite->h};
    SDL_BlitSurface(sprite.get(), nullptr, canvas, &at);
}

// The fill is needed because a new surface starts out fully transparent. Returns null if the
// surface cannot be made, which both callers assert on.
Surface NewCanvas(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    Surface canvas(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    if (canvas) {
        SDL_FillRect(canvas.get(), nullptr, SDL_MapRGBA(canvas->format, r, g, b, 255));
    }
    return canvas;
}

// TTF_Init must have succeeded before this is called. A failed assertion here leaves only this
// function, and the caller goes on to the mock screens.
void WriteSheet(const fs::path& out) {
    const auto files = SvgFiles();
    const int cell = 200;
    const int label = 18;
    const int columns = 10;
    // Rounds up so that a partly filled last row gets its space: 72 files need (72 + 9) / 10 = 8
    // rows, and 81 files need 9.
    const int rows = static_cast<int>((files.size() + columns - 1) / columns);
    Surface canvas = NewCanvas(columns * cell, rows * (cell + label), 24, 22, 58);
    ASSERT_TRUE(canvas);
    // The font is optional: if it cannot be opened, the sheet is written without names under the
    // sprites.
    TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 12);
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Cells fill from left to right, then downwards. File 23 lands in column 3 of row 2, with
        // its corner at x 600 and y 2 * 218 = 436.
        const int col = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        const int x0 = col * cell;
        const int y0 = row * (cell + label);
        // A checker under each cell shows what is transparent.
        for (int ty = 0; ty < cell; ty += 20) {
            for (int tx = 0; tx < cell; tx += 20) {
                // Neighbouring tiles differ by one step of 20 in the sum, so the shade alternates
                // both across and down: (0, 0) is dark, (20, 0) light and (20, 20) dark.
                const bool dark = ((tx + ty) / 20) % 2 == 0;
                SDL_Rect tile{x0 + tx, y0 + ty, 20, 20};
                SDL_FillRect(canvas.get(), &tile,
                             dark ? SDL_MapRGBA(canvas->format, 30, 30, 74, 255)
                                  : SDL_MapRGBA(canvas->format, 44, 36, 96, 255));
            }
        }
        const std::string name = files[i].stem().string();
        // Taking 12 off the cell leaves at least about 6 pixels free on each side, so neighbouring
        // sprites do not touch.
        Place(canvas.get(), name, x0 + cell / 2, y0 + cell / 2, cell - 12, cell - 12);
        if (font != nullptr) {
            SDL_Surface* text = TTF_RenderUTF8_Blended(font, name.c_str(), SDL_Color{230, 230, 255, 255});
            if (text != nullptr) {
                SDL_Rect at{x0 + 4, y0 + cell + 2, text->w, text->h};
                SDL_BlitSurface(text, nullptr, canvas.get(), &at);
                // The label is a raw surface outside the owning pointer type, so it is freed by
                // hand once it has been copied to the canvas.
                SDL_FreeSurface(text);
            }
        }
    }
    if (font != nullptr) {
        // The font has to be closed before the caller shuts the font library down with TTF_Quit.
        TTF_CloseFont(font);
    }
    EXPECT_EQ(IMG_SavePNG(canvas.get(), (out / "sheet.png").string().c_str()), 0) << IMG_GetError();
}

// Positions are pixels of the 540 x 960 mock canvas and name the centre of the sprite. maxW and
// maxH are a box to fit into, not the final size, since the proportions are kept.
struct Placement {
    std::string name;
    int cx;
    int cy;
    int maxW;
    int maxH;
};

// The list is also the painting order: later entries cover earlier ones, so the background has to
// come first.
void WriteMock(const fs::path& file, const std::vector<Placement>& placements) {
    Surface canvas = NewCanvas(540, 960, 0, 0, 0);
    ASSERT_TRUE(canvas);
    for (const auto& p : placements) {
        Place(canvas.get(), p.name, p.cx, p.cy, p.maxW, p.maxH);
    }
    EXPECT_EQ(IMG_SavePNG(canvas.get(), file.string().c_str()), 0) << IMG_GetError();
}

TEST_F(SpriteAssets, ReviewContactSheet) {
    const char* folder = std::getenv("JUGGLE_CONTACT_SHEET");
    // Ordinary test runs stop here, so they neither write pictures nor start the font library.
    if (folder == nullptr) {
        GTEST_SKIP() << "set JUGGLE_CONTACT_SHEET=<folder> to write the review pictures";
    }
    const fs::path out(folder);
    fs::create_directories(out);
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    WriteSheet(out);
    // The background is centred on (270, 480) with a box of 540 x 960, so it reaches from 0 to the
    // far edges and covers the black canvas.
    WriteMock(out / "mock_menu.png", {
        {"background_menu", 270, 480, 540, 960},
        {"title_top", 270, 150, 330, 253},
        {"title_bottom", 270, 318, 330, 196},
        {"button_play", 270, 540, 380, 130},
        {"button_store", 140, 700, 110, 110},
        {"button_rate", 270, 700, 130, 65},
        {"sound_on", 400, 700, 110, 110},
        {"button_challenge", 270, 830, 380, 127},
        {"coin_icon", 40, 40, 44, 44},
        {"ad_ready", 480, 60, 90, 90},
    });
    // The six balls and a sample of each power-up, coin and effect are spread out over the play
    // background, where their contrast against it can be judged.
    WriteMock(out / "mock_play.png", {
        {"background_play", 270, 480, 540, 960},
        {"ball_1", 120, 300, 120, 120},
        {"ball_2", 300, 420, 120, 120},
        {"ball_3", 440, 240, 120, 120},
        {"ball_4", 200, 600, 120, 120},
        {"ball_5", 400, 650, 120, 120},
        {"ball_6", 90, 780, 120, 120},
        {"powerup_split_3", 90, 120, 100, 100},
        {"powerup_trash_2", 210, 130, 100, 100},
        {"powerup_multiply_3", 330, 120, 100, 100},
        {"powerup_star_4", 450, 130, 100, 100},
        {"coin_1", 300, 800, 70, 70},
        {"coin_2", 380, 850, 70, 70},
        {"ball_burst", 440, 460, 150, 150},
        {"particle", 470, 560, 40, 40},
        {"fire", 480, 880, 80, 160},
    });
    WriteMock(out / "mock_gameover.png", {
        {"background_menu", 270, 480, 540, 960},
        {"gameover_top", 270, 150, 380, 150},
        {"gameover_bottom", 270, 280, 380, 150},
        {"background_container", 270, 480, 440, 330},
        {"button_play_again", 150, 720, 220, 110},
        {"button_main_menu", 390, 720, 220, 110},
        {"button_challenge", 270, 860, 400, 133},
    });
    // The copy button appears in both its normal and its pressed form, one below the other, so the
    // two can be compared.
    WriteMock(out / "mock_invite.png", {
        {"background_menu", 270, 480, 540, 960},
        {"invite_friends", 270, 110, 480, 100},
        {"background_faded_container", 270, 470, 420, 560},
        {"qr_frame", 270, 420, 320, 320},
        {"button_copy_link", 270, 670, 360, 120},
        {"button_copy_link_pressed", 270, 800, 360, 120},
        {"button_back", 120, 900, 180, 90},
    });
    // The three rows pair a ball with the buy button in its plain, owned and locked form, so all
    // three states show at once.
    WriteMock(out / "mock_store.png", {
        {"background_menu", 270, 480, 540, 960},
        {"store_title", 270, 100, 360, 120},
        {"coin_icon", 60, 200, 50, 50},
        {"ball_1", 110, 320, 110, 110},
        {"button_buy", 370, 320, 270, 90},
        {"ball_2", 110, 460, 110, 110},
        {"button_buy_owned", 370, 460, 270, 90},
        {"ball_3", 110, 600, 110, 110},
        {"button_buy_locked", 370, 600, 270, 90},
        {"level_0", 80, 740, 90, 90},
        {"level_3", 180, 740, 90, 90},
        {"button_free_coins", 340, 740, 200, 100},
        {"button_level", 340, 850, 200, 100},
        {"button_back", 110, 900, 180, 90},
        {"ad_not_ready", 470, 200, 100, 100},
    });
    TTF_Quit();
}

}  // namespace
