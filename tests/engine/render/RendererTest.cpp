#include "engine/render/Renderer.hpp"

#include "engine/render/ImageCache.hpp"
#include "engine/render/QrImage.hpp"
#include "tests/engine/render/AllocationCount.hpp"
#include "tests/support/NewFileNames.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// The colour bars is what the renderer paints beside the view, not the camera's background.
constexpr Color red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255};
constexpr Color black{0, 0, 0, 255}, magenta{255, 0, 255, 255}, bars{16, 16, 20, 255};

// Alpha is not compared. The tolerance takes up rounding in rasterising and blending, but it also
// makes black and bars count as equal, since they differ by at most 20. A test that has to tell
// those two apart needs another background, as the letterbox test uses.
bool Near(Color a, Color b, int tolerance = 24) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string Describe(Color c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

// The pixel is read once, and fractional coordinates are cut to whole pixels. A colour written
// with braces must be wrapped in parentheses, or the preprocessor takes its commas for separate
// arguments.
#define EXPECT_PIXEL(image, px, py, colour)                                                                \
    do {                                                                                                     \
        const Color got_ = (image).At(static_cast<int>(px), static_cast<int>(py));                          \
        EXPECT_TRUE(Near(got_, colour)) << "at " << (px) << "," << (py) << " got " << Describe(got_)       \
                                        << " want " << Describe(colour);                                  \
    } while (0)

// A fresh assets folder with a few hand-written pictures, removed afterwards.
class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id separates test programs running side by side, and the counter separates
        // the tests within one, so no two share a folder.
        static std::atomic<int> counter{0};
        assets = fs::temp_directory_path() /
                 ("juggle-render-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(assets / "sprites");
        // Left half red, right half blue: shows rotation and flips.
        Write("halves", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)"
                        R"(<rect x="0" y="0" width="50" height="100" fill="#ff0000"/>)"
                        R"(<rect x="50" y="0" width="50" height="100" fill="#0000ff"/></svg>)");
        Write("green", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">)"
                       R"(<rect width="10" height="10" fill="#00ff00"/></svg>)");
        Write("white", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">)"
                       R"(<rect width="10" height="10" fill="#ffffff"/></svg>)");
        Write("broken", "this is not a picture");
        // Make reads these options, so a test can still change them before it builds a renderer.
        // The log is a member of the fixture and outlives the renderers, which are locals of the
        // tests.
        options.assetsDir = assets;
        options.log = &log;
    }
    void TearDown() override {
        std::error_code error;
        // The form with an error code does not throw, so a failed clean-up cannot fail the test.
        fs::remove_all(assets, error);
    }

    void Write(const std::string& name, const std::string& svg) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anything reads it.
        std::ofstream(assets / "sprites" / (name + ".svg")) << svg;
    }

    // 360 x 640 with half-height 8: 40 pixels per world unit, the world origin at (180, 320).
    std::unique_ptr<Renderer> Make(int width = 360, int height = 640) {
        auto renderer = Renderer::Offscreen(width, height, options);
        // Sets the camera anew but leaves the list's items alone. A background chosen before this
        // call would be lost.
        list.camera = DrawCamera{0, 0, 8, black};
        return renderer;
    }

    // Adds to the list without clearing it, so repeated calls build up one scene. The returned
    // item can be adjusted further, for example turned or tinted.
    SpriteItem& Sprite(const char* image, float x, float y, float z, float size) {
        SpriteItem& s = list.AddSprite();
        s.image = image;
        s.x = x;
        s.y = y;
        s.z = z;
        s.width = s.height = size;
        return s;
    }

    // The lit pixels' bounding box.
    static PixelRect LitBox(const RgbaImage& image, int threshold = 128) {
        // The box starts inside out, so the first lit pixel sets all four sides. If none is lit,
        // maxX stays -1 and an empty rectangle is returned.
        int minX = image.width, minY = image.height, maxX = -1, maxY = -1;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (image.At(x, y).r >= threshold) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
        if (maxX < 0) return {};
        // Both ends belong to the box, hence the added 1: a single lit pixel is 1 x 1.
        return {minX, minY, maxX - minX + 1, maxY - minY + 1};
    }

    static int LitCount(const RgbaImage& image) {
        int lit = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) lit += image.At(x, y).r >= 128;
        return lit;
    }

    fs::path assets;
    Log log;
    RendererOptions options;
    DrawList list;
};

// World y points up and screen y down: (-2, 3) lands at 180 - 2 x 40 = 100 and 320 - 3 x 40 = 200.
TEST_F(RendererTest, SpritesLandWhereWorldToScreenSays) {
    auto renderer = Make();
    Sprite("green", -2, 3, 0, 1);
    Sprite("white", 2.5f, -4, 0, 0.5f);
    renderer->Draw(list);
    const RgbaImage image = renderer->ReadPixels();
    ASSERT_EQ(image.width, 360);
    ASSERT_EQ(image.height, 640);

    const ScreenPoint g = renderer->WorldToScreen(-2, 3);
    EXPECT_FLOAT_EQ(g.x, 100);
    EXPECT_FLOAT_EQ(g.y, 200);
    EXPECT_PIXEL(image, g.x, g.y, green);
    EXPECT_PIXEL(image, g.x + 19, g.y - 19, green);  // 1 unit = 40 px: 20 px either side
    EXPECT_PIXEL(image, g.x + 22, g.y, black);
    EXPECT_PIXEL(image, g.x, g.y + 22, black);
    // Here (2.5, -4) lands at 280, 480. The sprite is half a unit wide, so it ends 10 pixels from
    // its centre and 12 is outside.
    const ScreenPoint w = renderer->WorldToScreen(2.5f, -4);
    EXPECT_PIXEL(image, w.x, w.y, white);
    EXPECT_PIXEL(image, w.x + 12, w.y, black);
    EXPECT_PIXEL(image, 180, 320, black);

    // The way back must give the point the way out started from.
    const Vec3 back = renderer->ScreenToWorld(g.x, g.y);
    EXPECT_FLOAT_EQ(back.x, -2);
    EXPECT_FLOAT_EQ(back.y, 3);
    EXPECT_EQ(renderer->GetStats().spritesDrawn, 2u);
    EXPECT_TRUE(renderer->IsSoftware());
}

TEST_F(RendererTest, NearerItemsCoverFartherOnesWhateverTheOrderAdded) {
    auto renderer = Make();
    // Along y = 0, in pixels: green 140..220, halves 220..300 (red to 260), white 200..280.
    Sprite("green", 0, 0, -1, 2);      // nearest, added first
    Sprite("white", 1.5f, 0, 10, 2);   // farthest
    Sprite("halves", 2, 0, 5, 2);      // between
    Sprite("green", -3, 0, 2, 1);      // two at the same depth: the later one is on top
    Sprite("white", -3, 0, 2, 1);
    renderer->Draw(list);
    const RgbaImage image = renderer->ReadPixels();
    // At 210 green and white overlap and at 240 halves and white do, so these two show the depth
    // order. The blue pixel at 290 lies outside the others and shows the far half of the same
    // picture.
    EXPECT_PIXEL(image, 210, 320, green);  // over white
    EXPECT_PIXEL(image, 240, 320, red);    // halves over white
    EXPECT_PIXEL(image, 290, 320, blue);
    EXPECT_PIXEL(image, 60, 320, white);
}

TEST_F(RendererTest, RotationIsCounterClockwiseAndFlipsMirror) {
    // "halves" drawn 2 x 1 units (80 x 40 px): red on the left, blue on the right. 30 px right of the
    // centre is inside it unturned, 30 px above is inside it only when turned a quarter.
    struct Case {
        float rotation;
        bool flipX, flipY;
        Color right, top;
    };
    // 450 degrees must look like 90. The flipY case leaves blue on the right, because the picture
    // is the same from top to bottom; it would fail if flipY mirrored the wrong axis. Black means
    // the point lies outside the turned picture.
    const Case cases[] = {
        {0, false, false, blue, black},
        {90, false, false, black, blue},   // counter-clockwise: the right end turns to the top
        {-90, false, false, black, red},
        {180, false, false, red, black},
        {450, false, false, black, blue},
        {0, true, false, red, black},
        {90, true, false, black, red},     // flipped in the picture's own frame, then turned
        {0, false, true, blue, black},
    };
    auto renderer = Make();
    for (const Case& c : cases) {
        list.Clear();
        SpriteItem& s = Sprite("halves", 0, 0, 0, 1);
        // Only the width is raised, so the picture is 80 x 40 pixels and its long axis shows the
        // rotation.
        s.width = 2;
        s.rotation = c.rotation;
        s.flipX = c.flipX;
        s.flipY = c.flipY;
        renderer->Draw(list);
        const RgbaImage image = renderer->ReadPixels();
        // The pixel checks are the same for each case, so a failure needs this to say which one it
        // was.
        SCOPED_TRACE("rotation " + std::to_string(c.rotation) + " flipX " + std::to_string(c.flipX) +
                     " flipY " + std::to_string(c.flipY));
        EXPECT_PIXEL(image, 180 + 30, 320, c.right);
        EXPECT_PIXEL(image, 180, 320 - 30, c.top);
    }
}

// At 600 pixels high a 9:16 view is 337.5 wide, rounded to 338, and starts at (800 - 338) / 2 =
// 231. A world unit is 600 / 16 = 37.5 pixels.
TEST_F(RendererTest, NonPortraitOutputsAreLetterboxed) {
    auto renderer = Make(800, 600);
    list.camera.background = {40, 80, 120, 255};
    Sprite("green", 0, 0, 0, 1);
    // If it were drawn it would cover pixels 700 to 850, so the check at 790 would find white
    // instead of the bar.
    Sprite("white", 10, 0, 0, 4);  // beyond the right edge of the view (half-width 4.5)
    renderer->Draw(list);
    const RgbaImage image = renderer->ReadPixels();
    const PixelRect vp = renderer->GetView().GetViewport();
    EXPECT_EQ(vp.x, 231);
    EXPECT_EQ(vp.w, 338);
    EXPECT_PIXEL(image, 10, 300, bars);
    EXPECT_PIXEL(image, 790, 300, bars);
    EXPECT_PIXEL(image, vp.x - 1, 300, bars);
    EXPECT_PIXEL(image, vp.x + 1, 10, (Color{40, 80, 120, 255}));
    EXPECT_PIXEL(image, vp.x + vp.w - 2, 590, (Color{40, 80, 120, 255}));
    EXPECT_PIXEL(image, 400, 300, green);
    // A sprite overlapping the edge is clipped to the view, not drawn over the bars.
    Sprite("white", 4.5f, 2, 0, 2);
    renderer->Draw(list);
    const RgbaImage clipped = renderer->ReadPixels();
    // World x 4.5 is the view's right edge and runs through the sprite's middle, so white must end
    // there even though the sprite goes on.
    const ScreenPoint edge = renderer->WorldToScreen(4.5f, 2);
    EXPECT_PIXEL(clipped, edge.x - 5, edge.y, white);
    EXPECT_PIXEL(clipped, edge.x + 5, edge.y, bars);

    const Vec3 centre = renderer->ScreenToWorld(400, 300);
    EXPECT_NEAR(centre.x, 0, 1e-4f);
    EXPECT_NEAR(centre.y, 0, 1e-4f);
    // The top left corner of the view is world (-4.5, 8). The tolerance allows for the view's
    // width having been rounded to whole pixels.
    const Vec3 corner = renderer->ScreenToWorld(static_cast<float>(vp.x), 0);
    EXPECT_NEAR(corner.x, -4.5f, 0.02f);
    EXPECT_NEAR(corner.y, 8, 0.02f);
}

TEST_F(RendererTest, MissingOrBrokenPicturesDrawAPlaceholderAndAreLoggedOnce) {
    auto renderer = Make();
    Sprite("no-such-picture", -2, 0, 0, 1);
    Sprite("broken", 2, 0, 0, 1);
    Sprite("../escape", 0, 4, 0, 1);
    Sprite("", 0, -4, 0, 1);
    // Four sprites without a usable picture over three frames make the 12 placeholders below, but
    // the log gets only one entry for each name.
    for (int frame = 0; frame < 3; ++frame) renderer->Draw(list);
    const RgbaImage image = renderer->ReadPixels();
    EXPECT_PIXEL(image, 100, 320, magenta);
    EXPECT_PIXEL(image, 260, 320, magenta);
    EXPECT_PIXEL(image, 180, 160, magenta);
    EXPECT_EQ(renderer->GetStats().placeholdersDrawn, 12u);
    ASSERT_EQ(log.GetEntries().size(), 4u);
    EXPECT_NE(log.GetEntries()[0].find("'no-such-picture' not found"), std::string::npos) << log.GetEntries()[0];
    EXPECT_NE(log.GetEntries()[1].find("'broken' is not an SVG"), std::string::npos) << log.GetEntries()[1];
    EXPECT_NE(log.GetEntries()[2].find("bad image name '../escape'"), std::string::npos) << log.GetEntries()[2];
}

TEST_F(RendererTest, TintColoursAndFadesSprites) {
    auto renderer = Make();
    // The tint multiplies the picture, so white takes on the tint itself. Alpha 128 over the black
    // background gives about 128 in each channel, and alpha 0 leaves the background.
    Sprite("white", -2, 0, 0, 1).tint = {255, 0, 0, 255};
    Sprite("white", 2, 0, 0, 1).tint = {255, 255, 255, 128};
    Sprite("white", 0, 3, 0, 1).tint = {255, 255, 255, 0};
    renderer->Draw(list);
    const RgbaImage image = renderer->ReadPixels();
    EXPECT_PIXEL(image, 100, 320, red);
    EXPECT_PIXEL(image, 260, 320, (Color{128, 128, 128, 255}));
    EXPECT_PIXEL(image, 180, 200, black);
}

TEST_F(RendererTest, TextsAreDrawnAtTheirAnchorInEveryAlignment) {
    auto renderer = Make();
    struct Case {
        TextItem::Align align;
        float x;
        bool outline;  // an outlined text's letters stand where the plain text's do: its rim adds no light
    };
    // Minus one means there is no earlier case to compare with. After that each width is compared
    // with the one before, which ties the plain and outlined texts together as well as the
    // alignments.
    int previousWidth = -1;
    for (const Case& c : {Case{TextItem::Align::Left, -3, false}, Case{TextItem::Align::Center, 0, false},
                          Case{TextItem::Align::Right, 3, false}, Case{TextItem::Align::Left, -3, true},
                          Case{TextItem::Align::Center, 0, true}, Case{TextItem::Align::Right, 3, true}}) {
        SCOPED_TRACE(c.outline ? "outlined" : "plain");
        list.Clear();
        TextItem& t = list.AddText();
        t.text = "HIGH 42";
        t.x = c.x;
        t.y = 2;
        t.size = 1;  // 40 px lines
        t.align = c.align;
        t.outline = c.outline;
        renderer->Draw(list);
        const RgbaImage image = renderer->ReadPixels();
        // Only bright pixels count, so a dark rim does not widen the box.
        const PixelRect box = LitBox(image);
        ASSERT_GT(box.w, 0);
        const ScreenPoint anchor = renderer->WorldToScreen(c.x, 2);
        // Capitals fill most of a line's height, centred on the anchor's y.
        EXPECT_GT(box.h, 20);
        EXPECT_LT(box.h, 40);
        EXPECT_NEAR(box.y + box.h / 2.0, anchor.y, 5);
        // Picks the part of the ink that the alignment fixes: its left end, its middle or its
        // right end. The letters leave a little room at the sides, so the ink may stand a few
        // pixels off the anchor.
        const double inkAnchor = c.align == TextItem::Align::Left     ? box.x
                                 : c.align == TextItem::Align::Center ? box.x + box.w / 2.0
                                                                : box.x + box.w;
        EXPECT_NEAR(inkAnchor, anchor.x, 5);
        if (previousWidth >= 0) {
            EXPECT_NEAR(box.w, previousWidth, 2);
        }
        previousWidth = box.w;
    }
}

TEST_F(RendererTest, TextsScaleWithTheirSizeAndUseTheirFontAndWeight) {
    auto renderer = Make();
    // Draws one text alone and returns its box and its number of lit pixels. The box shows the
    // size, the count shows the weight.
    auto measure = [&](const char* font, bool bold, float size) {
        list.Clear();
        TextItem& t = list.AddText();
        t.text = "Juggle";
        t.font = font;
        t.bold = bold;
        t.size = size;
        renderer->Draw(list);
        const RgbaImage image = renderer->ReadPixels();
        return std::pair{LitBox(image), LitCount(image)};
    };
    const auto [regular, regularInk] = measure("DejaVu Sans", false, 1);
    const auto [twice, twiceInk] = measure("DejaVu Sans", false, 2);
    const auto [bold, boldInk] = measure("DejaVu Sans", true, 1);
    const auto [comfortaa, comfortaaInk] = measure("Comfortaa", false, 1);
    // Hinting and rounding keep doubled text from being doubled to the pixel, hence the tolerance
    // of 4.
    EXPECT_NEAR(twice.w, 2 * regular.w, 4);
    EXPECT_NEAR(twice.h, 2 * regular.h, 4);
    // Bold must put down at least a fifth more ink, so a bold request that silently got the
    // regular face would fail.
    EXPECT_GT(boldInk, regularInk * 1.2);
    EXPECT_NE(comfortaa.w, regular.w);
    // An empty log shows that none of the four fell back to another font, since a fallback is
    // reported. The message after it is evaluated only on failure, when there is a first entry to
    // read.
    EXPECT_TRUE(log.GetEntries().empty()) << log.GetEntries()[0];

    // An unknown family falls back to DejaVu Sans, said once.
    const auto [fallback, fallbackInk] = measure("No Such Font", false, 1);
    // Drawn a second time to show that the same missing font is not reported again.
    measure("No Such Font", false, 1);
    EXPECT_EQ(fallback, regular);
    ASSERT_EQ(log.GetEntries().size(), 1u);
    EXPECT_NE(log.GetEntries()[0].find("no font 'No Such Font'"), std::string::npos);
}

TEST_F(RendererTest, AnOutlinedTextGetsADarkRimAndKeepsItsColour) {
    auto renderer = Make();
    auto draw = [&](bool outline, bool onWhite, const char* text = "Juggle", float size = 1.5f) {
        list.Clear();
        if (onWhite) Sprite("white", 0, 0, 5, 20);
        TextItem& t = list.AddText();
        t.text = text;
        t.size = size;
        t.color = white;
        t.outline = outline;
        renderer->Draw(list);
        return renderer->ReadPixels();
    };
    auto darkCount = [](const RgbaImage& image) {
        int dark = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) dark += image.At(x, y).r < 100;
        return dark;
    };
    // White on white: invisible without the rim, ringed with dark ink with it.
    EXPECT_EQ(darkCount(draw(false, true)), 0);
    EXPECT_GT(darkCount(draw(true, true)), 200);
    // On black the letters themselves are unchanged: the rim adds no light.
    EXPECT_EQ(LitBox(draw(true, false)), LitBox(draw(false, false)));

    // The rim is a share of one line's height: three lines are rimmed as thinly as one (a rim from the
    // whole caption's height filled the store's letters), and letters of ten pixels (a quarter of a
    // unit here) go without, since a rim of even one pixel fills them.
    const int oneLine = darkCount(draw(true, true, "Juggle", 1.0f));
    const int threeLines = darkCount(draw(true, true, "Juggle\nJuggle\nJuggle", 1.0f));
    EXPECT_GT(threeLines, oneLine * 2.4);
    EXPECT_LT(threeLines, oneLine * 3.6);
    EXPECT_EQ(darkCount(draw(true, true, "Juggle", 0.25f)), 0);
}

// The installed fonts are found through fontconfig, as a user's own are, not only in the fonts folder.
TEST_F(RendererTest, FontsAreFoundWhereFontconfigKnowsThem) {
    options.fontsDir = assets;  // holds no font
    auto renderer = Make();
    for (bool bold : {false, true}) {
        list.Clear();
        TextItem& t = list.AddText();
        t.text = "Juggle";
        t.font = "Comfortaa";
        t.bold = bold;
        t.size = 1;
        renderer->Draw(list);
        EXPECT_GT(LitCount(renderer->ReadPixels()), 100) << (bold ? "bold" : "regular");
    }
    // A missing font would have been drawn in another one and reported, so the ink count alone
    // would not prove that Comfortaa was found.
    EXPECT_TRUE(log.GetEntries().empty()) << log.GetEntries()[0];
}

TEST_F(RendererTest, MultiLineTextsStackTheirLines) {
    auto renderer = Make();
    TextItem& t = list.AddText();
    t.text = "ONE\nTWO";
    t.size = 1;
    t.color = {255, 0, 0, 255};
    renderer->Draw(list);
    const RgbaImage image = renderer->ReadPixels();
    const PixelRect box = LitBox(image);
    // Two lines of about 40 pixels each, less the empty space above and below the letters. The
    // block as a whole is centred on the anchor, not its first line.
    EXPECT_GT(box.h, 60);
    EXPECT_LT(box.h, 90);
    EXPECT_NEAR(box.y + box.h / 2.0, 320, 6);
    // Coloured through the texture's colour mod: red ink, nothing else.
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) ASSERT_LE(image.At(x, y).g + image.At(x, y).b, 0) << x << "," << y;
}

TEST_F(RendererTest, RepeatedFrameNeitherRasterisesNorAllocates) {
    auto renderer = Make();
    auto fill = [&](std::uint8_t alpha) {
        list.Clear();
        for (int i = 0; i < 8; ++i) {
            SpriteItem& s = Sprite(i % 2 ? "green" : "halves", -3.0f + i, -2, static_cast<float>(i % 3), 1);
            s.rotation = 15.0f * i;
        }
        Sprite("no-such-picture", 0, -5, 0, 1);
        const char* words[] = {"SCORE 120", "BEST 300", "Tap the balls to keep them up", "x2"};
        for (int i = 0; i < 4; ++i) {
            TextItem& t = list.AddText();
            t.text = words[i];
            t.y = 4.0f - i;
            t.z = -1;
            t.size = 0.6f;
            t.bold = i == 0;
            t.font = i == 3 ? "Comfortaa" : "DejaVu Sans";
            t.color = {255, 255, 255, alpha};
        }
    };
    // Warmed up until the steady pictures' exact rasters, made on a worker, are in.
    for (std::uint64_t i = 0; i < 2 + ImageCache::kSharpenAfterFrames; ++i) {
        fill(255);
        renderer->Draw(list);
    }
    const RenderStats warmed = renderer->GetStats();
    {
        testing_alloc::Scope scope;
        fill(100);  // fading texts are colour mods, not new rasters
        renderer->Draw(list);
        EXPECT_EQ(scope.Count(), 0u);
    }
    const RenderStats after = renderer->GetStats();
    EXPECT_EQ(after.textsRasterised, warmed.textsRasterised);
    EXPECT_EQ(after.imagesRasterised, warmed.imagesRasterised);
    EXPECT_EQ(after.textsDrawn, warmed.textsDrawn + 4);
    EXPECT_EQ(after.spritesDrawn, warmed.spritesDrawn + 8);
}

TEST_F(RendererTest, SpritesRasteriseAgainOnlyWhenTheirSizeBucketChanges) {
    auto renderer = Make();
    float size = 1;
    auto drawAt = [&](float s) {
        list.Clear();
        Sprite("green", 0, 0, 0, s);
        renderer->Draw(list);
        return renderer->GetStats().imagesRasterised;
    };
    const auto first = drawAt(size);
    EXPECT_EQ(first, 1u);
    // 1 and 1.02 units are 40 and 40.8 pixels, and both round up to the step near 45. 3 units are
    // 120 pixels, which round up to 128. No size comes twice in a row, so no raster of an exact
    // size is made either.
    EXPECT_EQ(drawAt(1.02f), first);       // same bucket
    const auto bigger = drawAt(3);          // a new bucket
    EXPECT_EQ(bigger, first + 1);
    EXPECT_EQ(drawAt(1), bigger);           // the first raster is still kept
    // The raster matches its drawn size: an edge stays sharp at 3 units (120 px).
    const RgbaImage image = renderer->ReadPixels();
    // The last frame drew 1 unit again, so the square reaches 20 pixels from its centre: 18 is
    // inside and 22 outside.
    EXPECT_PIXEL(image, 180 + 18, 320, green);
    EXPECT_PIXEL(image, 180 + 22, 320, black);
}

TEST_F(RendererTest, ASteadySizeGetsARasterOfExactlyThatSizeAndKeepsIt) {
    auto renderer = Make();
    auto drawAt = [&](float s, float x = 0) {
        list.Clear();
        Sprite("green", x, 0, 0, s);
        renderer->Draw(list);
        return renderer->GetStats().imagesRasterised;
    };
    EXPECT_EQ(drawAt(1.3f), 1u);      // 52 px: the bucket raster, scaled
    // The same size again: one of exactly 52 px, made on a worker and drawn from a fixed number of
    // frames later; the scaled one is drawn until then.
    for (std::uint64_t i = 0; i < ImageCache::kSharpenAfterFrames; ++i) EXPECT_EQ(drawAt(1.3f), 1u);
    EXPECT_EQ(drawAt(1.3f), 2u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(drawAt(1.3f, 0.1f * i), 2u);  // moving keeps it
    // Drawn on whole pixels: the edge is sharp, no blended column.
    list.Clear();
    Sprite("green", 0.01f, 0, 0, 1.3f);
    renderer->Draw(list);
    const RgbaImage image = renderer->ReadPixels();
    EXPECT_PIXEL(image, 180 - 26, 320, green);
    EXPECT_PIXEL(image, 180 + 25, 320, green);
    EXPECT_PIXEL(image, 180 + 26, 320, black);
    EXPECT_PIXEL(image, 180 - 27, 320, black);
}

TEST_F(RendererTest, ALargePictureIsRasterisedOnceAtItsDrawnSize) {
    // A picture the size of a background gets its exact raster at once, made ahead too, and no other.
    auto renderer = Make();
    Sprite("green", 0, 0, 0, 13);  // 520 x 520 px
    options.prefetch = Renderer::Prefetch(360, 640, list, assets);
    const std::shared_ptr<ImagePrefetch> prefetch = options.prefetch;
    auto ahead = Make();
    for (int i = 0; i < 2 + static_cast<int>(ImageCache::kSharpenAfterFrames); ++i) {
        renderer->Draw(list);
        ahead->Draw(list);
        EXPECT_EQ(renderer->GetStats().imagesRasterised, 1u) << "frame " << i;
        EXPECT_EQ(ahead->GetStats().imagesRasterised, 1u) << "frame " << i;
    }
    EXPECT_EQ(prefetch->GetMade(), 1u);
    EXPECT_EQ(prefetch->GetTaken(), 1u);
    // Copied pixel for pixel: its top edge is sharp.
    const RgbaImage image = renderer->ReadPixels();
    EXPECT_PIXEL(image, 180, 60, green);
    EXPECT_PIXEL(image, 180, 59, black);
    EXPECT_TRUE(ahead->ReadPixels().pixels == image.pixels);
}

TEST_F(RendererTest, ALargePictureMadeAheadIsTakenByItsFirstFrame) {
    // Rings across the bands' edges (a ring's edge is soft), 520 x 520 px: several bands.
    Write("rings", R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)svg"
                   R"svg(<circle cx="50" cy="50" r="45" fill="#2040ff"/>)svg"
                   R"svg(<circle cx="50" cy="50" r="30" fill="#ffffff"/>)svg"
                   R"svg(<circle cx="35" cy="60" r="12" fill="#ff2020" fill-opacity="0.5"/></svg>)svg");
    auto plain = Make();
    Sprite("rings", 0, 0, 0, 13);
    Sprite("white", 3, 3, 1, 1);  // small: never made ahead
    plain->Draw(list);
    const RgbaImage want = plain->ReadPixels();
    const auto most = [](const RgbaImage& a, const RgbaImage& b) {
        int largest = a.pixels.size() == b.pixels.size() ? 0 : 255;
        for (std::size_t i = 0; largest < 255 && i < a.pixels.size(); ++i)
            largest = std::max(largest, std::abs(a.pixels[i] - b.pixels[i]));
        return largest;
    };
    const struct {
        int bandsAhead;     // WorkAhead calls before the first Draw (-1: until it is done)
        float drawnSize;    // the size the first frame draws it at
        std::uint64_t rasterisedBeforeDraw;
    } cases[] = {
        {-1, 13, 1},  // made ahead: the frame takes it
        {2, 13, 0},   // begun: the frame makes the rest
        {0, 13, 0},   // not begun: made as any other
        {-1, 12, 1},  // made at another size: kept, and the frame makes its own
    };
    for (const auto& c : cases) {
        auto ahead = Make();
        ahead->MakeAhead(list);
        if (c.bandsAhead < 0) {
            int calls = 1;
            while (ahead->WorkAhead()) ++calls;
            EXPECT_GT(calls, 3) << "made in one go";
        }
        for (int i = 0; i < c.bandsAhead; ++i) EXPECT_TRUE(ahead->WorkAhead());
        EXPECT_EQ(ahead->GetStats().imagesRasterised, c.rasterisedBeforeDraw) << c.bandsAhead;
        DrawList drawn;
        drawn.camera = list.camera;
        SpriteItem& big = drawn.AddSprite(list.GetSprites()[0]);
        big.width = big.height = c.drawnSize;
        drawn.AddSprite(list.GetSprites()[1]);
        ahead->Draw(drawn);
        EXPECT_FALSE(ahead->WorkAhead()) << "nothing left on its way";
        // The frames make what a renderer that made nothing ahead makes, but for the picture made
        // ahead at another size, which is kept.
        auto fresh = Make();
        for (int i = 0; i < 4; ++i) {
            if (i > 0) ahead->Draw(drawn);
            fresh->Draw(drawn);
            const std::uint64_t kept = c.drawnSize == 13 ? 0 : 1;
            EXPECT_EQ(ahead->GetStats().imagesRasterised, fresh->GetStats().imagesRasterised + kept)
                << c.bandsAhead << " ahead, frame " << i;
        }
        if (c.drawnSize == 13) {
            EXPECT_LE(most(ahead->ReadPixels(), want), 8) << c.bandsAhead << " ahead";
        }
    }
}

TEST_F(RendererTest, AnExactRasterOnItsWayGivesWayWhenItsSizeIsNoLongerDrawn) {
    auto renderer = Make();
    auto drawAt = [&](float s) {
        list.Clear();
        Sprite("green", 0, 0, 0, s);
        renderer->Draw(list);
        return renderer->GetStats().imagesRasterised;
    };
    drawAt(1.3f);
    drawAt(1.3f);  // 52 px is steady: its exact raster is on its way
    // 80 px from now on: its bucket raster at once, then its own exact one; the 52 px one is never drawn.
    EXPECT_EQ(drawAt(2), 2u);
    for (int i = 0; i < 6; ++i) drawAt(2);
    EXPECT_EQ(drawAt(2), 3u);
    const RgbaImage image = renderer->ReadPixels();
    EXPECT_PIXEL(image, 180 + 39, 320, green);
    EXPECT_PIXEL(image, 180 + 40, 320, black);
}

// The most two pixels differ by in any channel, the colours weighed by their alpha (a pixel's colour
// means nothing where it is transparent); -1 when the sizes differ.
int LargestDifference(SDL_Surface* a, SDL_Surface* b) {
    if (!a || !b || a->w != b->w || a->h != b->h) return -1;
    SDL_Surface* ca = SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Surface* cb = SDL_ConvertSurfaceFormat(b, SDL_PIXELFORMAT_RGBA32, 0);
    int largest = 0;
    for (int y = 0; y < ca->h; ++y) {
        const auto* ra = static_cast<const std::uint8_t*>(ca->pixels) + y * ca->pitch;
        const auto* rb = static_cast<const std::uint8_t*>(cb->pixels) + y * cb->pitch;
        for (int x = 0; x < ca->w * 4; x += 4) {
            for (int c = 0; c < 4; ++c) {
                const int pa = c == 3 ? ra[x + 3] : ra[x + c] * ra[x + 3] / 255;
                const int pb = c == 3 ? rb[x + 3] : rb[x + c] * rb[x + 3] / 255;
                largest = std::max(largest, std::abs(pa - pb));
            }
        }
    }
    SDL_FreeSurface(ca);
    SDL_FreeSurface(cb);
    return largest;
}

TEST(ImageBands, APictureDrawnInBandsIsThePictureDrawnWhole) {
    std::string menu, play;
    SvgSize natural;
    ASSERT_EQ(ImageCache::ReadSvg(JUGGLE_SOURCE_DIR "/assets/sprites/background_menu.svg", menu, natural), "");
    ASSERT_EQ(ImageCache::ReadSvg(JUGGLE_SOURCE_DIR "/assets/sprites/background_play.svg", play, natural), "");
    // Shapes across the bands' edges, a view box away from the origin. (A long straight edge is not
    // among them: the rasteriser steps along an edge in fixed point, so drawn whole it drifts by up to
    // a fraction of a pixel down its length, and a band starts it afresh.)
    const std::string shapes =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="300" viewBox="-50 20 200 300">)svg"
        R"svg(<rect x="-50" y="20" width="200" height="300" fill="#203060"/>)svg"
        R"svg(<circle cx="50" cy="170" r="90" fill="#00ff00" fill-opacity="0.6"/>)svg"
        R"svg(<circle cx="0" cy="95" r="30" fill="#ffffff"/></svg>)svg";
    const struct {
        const std::string* svg;
        int width, height, bands;
    } cases[] = {
        {&menu, 576, 1024, 4},  // the backgrounds, at their natural size and at the window's
        {&menu, 518, 921, 4},
        {&play, 576, 1024, 4},
        {&play, 518, 921, 3},
        {&shapes, 200, 300, 4},
        {&shapes, 300, 300, 2},  // wider than the picture: centred, bars either side
        {&shapes, 97, 611, 4},   // taller: centred the other way, bands of uneven height
    };
    for (const auto& c : cases) {
        SvgPixels whole = ImageCache::MakePixels(*c.svg, c.width, c.height, 1);
        SvgPixels banded = ImageCache::MakePixels(*c.svg, c.width, c.height, c.bands);
        ASSERT_TRUE(whole.surface && banded.surface) << whole.problem << banded.problem;
        const int difference = LargestDifference(whole.surface, banded.surface);
        EXPECT_GE(difference, 0) << c.width << " x " << c.height;
        EXPECT_LE(difference, 8) << c.width << " x " << c.height;
        SDL_FreeSurface(whole.surface);
        SDL_FreeSurface(banded.surface);
    }
}

TEST_F(RendererTest, ManySizesOfOnePictureInEveryFrameDoNotRasteriseEveryFrame) {
    auto renderer = Make();
    auto frame = [&] {
        list.Clear();
        // The sizes run from 20 to 48 pixels. If each of them replaced one exact raster of the
        // picture in turn, each frame would draw the SVG several times over.
        for (int i = 0; i < 8; ++i) Sprite("green", -3 + i, 0, 0, 0.5f + 0.1f * i);  // sparks of many sizes
        renderer->Draw(list);
        return renderer->GetStats().imagesRasterised;
    };
    frame();
    const auto warmed = frame();
    for (int i = 0; i < 10; ++i) frame();
    // This is the eleventh frame after the warm-up, and all eleven together may add at most two
    // rasters.
    EXPECT_LE(frame() - warmed, 2u);
}

TEST_F(RendererTest, APictureDrawnOutOfItsProportionsStaysStretchedWhenSteady) {
    auto renderer = Make();
    // Three equal frames, because an exact raster can replace the scaled one from the second frame
    // on. That raster must be stretched like the first.
    for (int i = 0; i < 3; ++i) {
        list.Clear();
        SpriteItem& s = Sprite("green", 0, 0, 0, 1);
        s.width = 4;   // 160 x 40 px from a square picture
        renderer->Draw(list);
    }
    const RgbaImage image = renderer->ReadPixels();
    // The picture reaches 80 pixels to each side and 20 up and down. Drawn in its own proportions
    // it would not reach 75 pixels sideways while staying below 25 in height.
    EXPECT_PIXEL(image, 180 - 75, 320, green);
    EXPECT_PIXEL(image, 180 + 75, 320, green);
    EXPECT_PIXEL(image, 180, 320 - 25, black);
}

TEST_F(RendererTest, PicturesMadeAheadAreTakenByTheFirstFrameAndDrawTheSame) {
    auto plain = Make();
    // One picture at three size buckets and a fourth (scaled from the nearest), one under a rotation,
    // one off the view, a missing and a broken one.
    Sprite("halves", -2, 3, 0, 1);
    Sprite("halves", 2, 3, 0, 2);
    Sprite("halves", -2, -3, 0, 3);
    Sprite("halves", 2, -3, 0, 5);
    Sprite("green", 0, 0, 1, 4).rotation = 30;
    Sprite("white", 30, 0, 0, 1);
    Sprite("no-such-picture", 0, 6, 0, 1);
    Sprite("broken", 0, -6, 0, 1);
    // This renderer works without pictures made ahead; its pixels, its raster count and its log
    // are the reference for the second one.
    plain->Draw(list);
    const RgbaImage want = plain->ReadPixels();
    const std::vector<std::string> wantLog = log.GetEntries();
    // Cleared so that the second renderer's entries can be compared with the saved ones from the
    // start.
    log.Clear();

    // Takes the output size as well as the list, because the pixel size of a sprite depends on
    // both.
    options.prefetch = Renderer::Prefetch(360, 640, list, assets);
    const std::shared_ptr<ImagePrefetch> prefetch = options.prefetch;
    auto ahead = Make();
    ahead->Draw(list);
    // The sprite outside the view and the two without a usable picture are not made, and the
    // fourth size of halves is scaled from another.
    EXPECT_EQ(prefetch->GetMade(), 4u);  // halves three times, green
    EXPECT_EQ(prefetch->GetTaken(), 4u);
    // A picture taken from those made ahead still counts as rasterised, so the two counters agree.
    EXPECT_EQ(ahead->GetStats().imagesRasterised, plain->GetStats().imagesRasterised);
    // Compared inside EXPECT_TRUE so that a failure does not print both pixel buffers.
    EXPECT_TRUE(ahead->ReadPixels().pixels == want.pixels);
    EXPECT_EQ(log.GetEntries(), wantLog);  // what cannot be drawn is still said, once
}

TEST_F(RendererTest, PicturesMadeAheadForAnotherFrameOrFromAnOlderFileAreNotUsed) {
    auto plain = Make();
    Sprite("green", -2, 0, 0, 1);
    Sprite("white", 2, 0, 0, 1);
    DrawList other;
    other.camera = list.camera;
    other.AddSprite(list.GetSprites()[0]);
    // Three times the size puts it in another bucket, so what is made ahead for it does not suit
    // the frame drawn below.
    SpriteItem bigger = list.GetSprites()[1];
    bigger.width = bigger.height = 3;
    other.AddSprite(bigger);
    // Made while the green file still holds its first colour. The text written next has the same
    // length, so the file's size alone would not show the change.
    options.prefetch = Renderer::Prefetch(360, 640, other, assets);
    const std::shared_ptr<ImagePrefetch> prefetch = options.prefetch;
    // Green made ahead at its size, but its file changed since; white made ahead at another size.
    Write("green", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">)"
                   R"(<rect width="10" height="10" fill="#0000ff"/></svg>)");
    auto ahead = Make();
    ahead->Draw(list);
    plain->Draw(list);
    EXPECT_EQ(prefetch->GetTaken(), 0u);
    const RgbaImage image = ahead->ReadPixels();
    // Having refused both, the renderer must draw exactly what one without a prefetch draws, with
    // green now blue.
    EXPECT_TRUE(image.pixels == plain->ReadPixels().pixels);
    EXPECT_PIXEL(image, 100, 320, blue);
}

TEST(ImageCacheBuckets, RoundUpToQuarterOctaves) {
    struct Case {
        SvgSize natural;
        float w, h;
        int bucket;
    };
    // The steps are 16 x 2^(k/4), rounded: 16, 19, 23, 27, 32 and so on. 17 goes up to 19 and 100
    // to 108. Stretching a square to 100 x 10 still needs 100 pixels across, so it gets 108 as
    // well, and very small or large sizes stop at the two limits.
    const Case cases[] = {
        {{100, 100}, 16, 16, 16},   {{100, 100}, 17, 17, 19},   {{100, 100}, 32, 32, 32},
        {{100, 100}, 120, 120, 128}, {{100, 50}, 100, 50, 108},  // the longer side counts
        {{100, 100}, 100, 10, 108}, // stretched: neither axis is drawn from fewer pixels than it shows
        {{100, 100}, 1, 1, ImageCache::minLongSide},
        {{100, 100}, 1e9f, 1e9f, ImageCache::maxLongSide},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImageCache::LongSideBucket(c.natural, c.w, c.h), c.bucket) << c.w << " x " << c.h;
}

TEST_F(RendererTest, TheTextCacheDropsTheLeastRecentlyUsedTextAndTextsNotDrawnForAWhile) {
    options.textCacheEntries = 3;
    options.textCacheIdleFrames = 4;
    auto renderer = Make();
    // Returns the running total, so a number equal to the one before means the text came from the
    // cache.
    auto draw = [&](const char* text) {
        list.Clear();
        list.AddText().text = text;
        renderer->Draw(list);
        return renderer->GetStats().textsRasterised;
    };
    draw("A");
    draw("B");
    draw("C");
    EXPECT_EQ(draw("A"), 3u);  // still cached, and now the most recent
    // The cache is full with B, C and A, oldest first, so B has to go. Drawing C and A next makes
    // D the oldest, which B then pushes out.
    EXPECT_EQ(draw("D"), 4u);  // drops B
    EXPECT_EQ(draw("C"), 4u);
    EXPECT_EQ(draw("A"), 4u);
    EXPECT_EQ(draw("B"), 5u);  // drops D
    for (int i = 0; i < 4; ++i) draw("B");
    EXPECT_EQ(draw("E"), 6u);  // drops C and A, last drawn more than four frames ago
    EXPECT_EQ(draw("B"), 6u);
    // Making room for E needs only one place, and C was older than A. That A has to be made again
    // therefore shows the idle limit at work, not the limit on entries.
    EXPECT_EQ(draw("A"), 7u);
}

TEST_F(RendererTest, RegisteredPicturesAreDrawnAndBadOnesRefused) {
    auto renderer = Make();
    // 2 x 2: red, green / blue, white.
    const std::vector<std::uint8_t> pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    ASSERT_TRUE(renderer->RegisterImage("quad", 2, 2, pixels, ImageFilter::Sharp));
    // 3 x 2 pixels need 24 bytes and only 16 are given. A refusal leaves the picture already
    // registered under that name in place, as the drawing below shows.
    EXPECT_FALSE(renderer->RegisterImage("quad", 3, 2, pixels));
    EXPECT_FALSE(renderer->RegisterImage("quad", 0, 0, {}));
    EXPECT_EQ(log.GetEntries().size(), 2u);

    Sprite("quad", 0, 0, 0, 4);  // 160 px: each source pixel 80 px
    renderer->Draw(list);
    const RgbaImage image = renderer->ReadPixels();
    // Each check is in the middle of one source pixel, 40 pixels from the centre, and together
    // they fix both the row order and the channel order.
    EXPECT_PIXEL(image, 180 - 40, 320 - 40, red);
    EXPECT_PIXEL(image, 180 + 40, 320 - 40, green);
    EXPECT_PIXEL(image, 180 - 40, 320 + 40, blue);
    EXPECT_PIXEL(image, 180 + 40, 320 + 40, white);
    EXPECT_PIXEL(image, 180 - 2, 320 - 2, red);  // sharp: no blending at the seam
    EXPECT_PIXEL(image, 180 + 1, 320 + 1, white);

    // Registering over an SVG name replaces it.
    ASSERT_TRUE(renderer->RegisterImage("green", 2, 2, pixels, ImageFilter::Sharp));
    list.Clear();
    Sprite("green", 0, 0, 0, 4);
    renderer->Draw(list);
    EXPECT_PIXEL(renderer->ReadPixels(), 180 - 40, 320 - 40, red);
}

TEST_F(RendererTest, QrCodeDrawnAsASpriteKeepsItsModules) {
    auto renderer = Make();
    const RgbaImage qr = MakeQrImage("https://juggle.example/invite/ABC123", 4, 4);
    ASSERT_TRUE(renderer->RegisterImage("invite-qr", qr, ImageFilter::Sharp));
    // 37 modules across 7.4 units = 296 px: 8 px per module.
    Sprite("invite-qr", 0, 0, 0, 7.4f);
    list.camera.background = {200, 60, 60, 255};
    renderer->Draw(list);
    const RgbaImage image = renderer->ReadPixels();
    // Half of the drawn 296 pixels, so this is the code's top left corner.
    const float left = 180 - 148, top = 320 - 148;
    for (int my = 0; my < 37; ++my)
        for (int mx = 0; mx < 37; ++mx) {
            // Reads the middle of each module in both pictures: 4 pixels a module in the source, 8
            // on the screen. The quiet zone is part of the 37 modules, so its white is checked
            // against the red background too.
            const Color want = qr.At(mx * 4 + 2, my * 4 + 2);
            EXPECT_PIXEL(image, left + mx * 8 + 4, top + my * 8 + 4, want);
        }
    EXPECT_TRUE(renderer->SavePng(assets / "qr.png"));
}

TEST_F(RendererTest, SavePngWritesWhatWasDrawnAndFailsCleanly) {
    auto renderer = Make(90, 160);
    Sprite("green", 0, 0, 0, 4);
    renderer->Draw(list);
    const fs::path path = assets / "frame.png";
    ASSERT_TRUE(renderer->SavePng(path));
    // The file is written under a temporary name first, which must be gone after success.
    EXPECT_FALSE(fs::exists(assets / "frame.png.tmp"));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // Converted so that the bytes lie in memory as red, green, blue, alpha, whatever format the
    // loader chose.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 90);
    EXPECT_EQ(rgba->h, 160);
    // The pixel in the middle, row 80 and column 45. Rows are stepped by the pitch, since a
    // surface may pad them beyond 4 bytes a pixel.
    const auto* p = static_cast<const std::uint8_t*>(rgba->pixels) + 80 * rgba->pitch + 45 * 4;
    EXPECT_TRUE(Near({p[0], p[1], p[2], p[3]}, green));
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);

    // Into a folder that does not exist: an error, logged, and nothing left behind.
    log.Clear();
    EXPECT_FALSE(renderer->SavePng(assets / "missing" / "frame.png"));
    ASSERT_EQ(log.GetEntries().size(), 1u);
    EXPECT_NE(log.GetEntries()[0].find("cannot save"), std::string::npos);
    // An existing file is kept when the new one cannot be written over it.
    fs::create_directories(assets / "dir.png");
    EXPECT_FALSE(renderer->SavePng(assets / "dir.png"));
    EXPECT_TRUE(fs::is_directory(assets / "dir.png"));
}

TEST_F(RendererTest, SavePngWritesThroughNoPlantedLinkIntoAPipeStraightAndFollowsANamedLink) {
    auto renderer = Make(90, 160);
    Sprite("green", 0, 0, 0, 4);
    renderer->Draw(list);
    // A link at every name the picture's new file could take: refused, the link's target untouched.
    const fs::path victim = assets / "victim", path = assets / "frame.png";
    std::ofstream(victim) << "precious";
    for (const fs::path& name : testing_support::NextNewFileNames(path)) fs::create_symlink(victim, name);
    log.Clear();
    EXPECT_FALSE(renderer->SavePng(path));
    ASSERT_EQ(log.GetEntries().size(), 1u);
    EXPECT_EQ(log.GetEntries()[0].rfind("Renderer: cannot save " + path.string() + ": ", 0), 0u) << log.GetEntries()[0];
    EXPECT_EQ(fs::file_size(victim), 8u);
    EXPECT_FALSE(fs::exists(path));

    // A pipe gets the picture itself, written in with no file made for it.
    const fs::path pipe = assets / "pipe.png";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const auto before = std::distance(fs::directory_iterator(assets), fs::directory_iterator());
    EXPECT_TRUE(renderer->SavePng(pipe));
    unsigned char head[8] = {};
    EXPECT_EQ(::read(reader, head, sizeof head), 8);
    ::close(reader);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(head), 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(assets), fs::directory_iterator()), before);

    // A link the developer names (such as /dev/stdout, redirected to a file) is followed: the file it
    // names gets the picture, and the link stays a link.
    const fs::path named = assets / "named.png", link = assets / "link.png";
    std::ofstream(named) << "old";
    fs::create_symlink(named, link);
    EXPECT_TRUE(renderer->SavePng(link));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_GT(fs::file_size(named), 8u);
}

TEST_F(RendererTest, OddItemsAreSkippedNotCrashedOn) {
    auto renderer = Make();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    Sprite("green", nan, 0, 0, 1);
    Sprite("green", 0, 0, 0, inf);
    Sprite("green", 0, 0, 0, -1);
    Sprite("green", 0, 0, 0, 1e12f);
    Sprite("green", 1e30f, 0, 0, 1);
    // A huge rotation is still a finite number, so this sprite is the one that is drawn. Those
    // before it have a position or size that is not finite, a negative or enormous size, or lie
    // far outside the view.
    Sprite("green", 0, 0, 0, 1).rotation = 1e30f;
    TextItem& t = list.AddText();
    t.text = "far";
    t.size = 1e20f;
    list.AddText().size = nan;
    list.AddText().text = "";
    // Two bytes that cannot occur in UTF-8, and at the end the first byte of a character that is
    // cut off.
    list.AddText().text = "\xff\xfe not UTF-8 \xc3";
    // Pixels per unit come from dividing by the half-height, so zero needs its own handling. The
    // one good sprite must still be drawn.
    list.camera.halfHeight = 0;
    renderer->Draw(list);
    EXPECT_EQ(renderer->GetStats().spritesDrawn, 1u);
}

TEST(RendererWindow, DrawsIntoAWindowAndReadsItBack) {
    // The last argument keeps a driver already chosen in the environment, so the test can also be
    // run on a real display.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("render test", 0, 0, 180, 320, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        Log log;
        RendererOptions options;
        options.log = &log;
        // The renderer lives in this inner block so that it is gone before the window it draws
        // into is destroyed.
        auto renderer = Renderer::ForWindow(window, options);
        DrawList list;
        list.camera = DrawCamera{0, 0, 8, {0, 0, 255, 255}};
        renderer->Draw(list);
        const RgbaImage image = renderer->ReadPixels();
        ASSERT_EQ(image.width, 180);
        ASSERT_EQ(image.height, 320);
        EXPECT_TRUE(Near(image.At(90, 160), blue));
        renderer->Present();
        // Window and output have the same size here, so the point stays where it is.
        const ScreenPoint p = renderer->WindowToScreen(90, 160);
        EXPECT_FLOAT_EQ(p.x, 90);
        EXPECT_FLOAT_EQ(p.y, 160);
        EXPECT_NEAR(renderer->ScreenToWorld(p.x, p.y).y, 0, 1e-4f);

        // The same picture again is not drawn again; read back, it is still there; a change is drawn.
        renderer->Draw(list);
        renderer->Present();
        // The second Draw got the same list, so it counts as unchanged and adds no frame.
        EXPECT_EQ(renderer->GetStats().frames, 1u);
        EXPECT_EQ(renderer->GetStats().framesUnchanged, 1u);
        renderer->Draw(list);
        EXPECT_TRUE(Near(renderer->ReadPixels().At(90, 160), blue));
        list.camera.background = {255, 0, 0, 255};
        renderer->Draw(list);
        EXPECT_TRUE(Near(renderer->ReadPixels().At(90, 160), {255, 0, 0, 255}));
        EXPECT_EQ(renderer->GetStats().framesUnchanged, 2u);
        // The changed background accounts for one of the two frames added since; the other comes
        // from the unchanged Draw that was read back, which needs the picture to be there.
        EXPECT_EQ(renderer->GetStats().frames, 3u);
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A zero or negative side, a side beyond the limit and a missing window are refused with an
// exception, before there is a renderer to use.
TEST(RendererOffscreen, RefusesUnusableSizes) {
    EXPECT_THROW(Renderer::Offscreen(0, 640), std::invalid_argument);
    EXPECT_THROW(Renderer::Offscreen(360, -1), std::invalid_argument);
    EXPECT_THROW(Renderer::Offscreen(20000, 10), std::invalid_argument);
    EXPECT_THROW(Renderer::ForWindow(nullptr), std::invalid_argument);
}

} // namespace
} // namespace engine
