#include "engine/render/QrImage.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

// Reads the red channel alone, which is enough because the share link test also proves that red,
// green and blue are equal.
bool Dark(const RgbaImage& image, int x, int y) { return image.At(x, y).r < 128; }

// Samples the code back into modules: module (mx, my) is dark when its centre pixel is.
std::vector<std::vector<bool>> Modules(const RgbaImage& image, int modulePixels, int quiet) {
    // The quiet zone is on both sides, hence twice: a picture 222 pixels wide with 6-pixel modules
    // and a quiet zone of 4 gives 222 / 6 - 8 = 29 modules.
    const int count = image.width / modulePixels - 2 * quiet;
    std::vector<std::vector<bool>> grid(count, std::vector<bool>(count));
    for (int my = 0; my < count; ++my)
        for (int mx = 0; mx < count; ++mx)
            grid[my][mx] = Dark(image, (mx + quiet) * modulePixels + modulePixels / 2,
                                (my + quiet) * modulePixels + modulePixels / 2);
    return grid;
}

// left and top are in modules, not pixels, and the whole 7 x 7 mark must lie inside the grid.
void ExpectFinder(const std::vector<std::vector<bool>>& grid, int left, int top) {
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) {
            // A dark ring, a light ring, a dark 3x3 core.
            const bool ring = x == 0 || y == 0 || x == 6 || y == 6;
            const bool core = x >= 2 && x <= 4 && y >= 2 && y <= 4;
            EXPECT_EQ(grid[top + y][left + x], ring || core) << "finder at " << left << "," << top << " module " << x << "," << y;
        }
}

TEST(MakeQrImage, ShareLinkBecomesAVersion3CodeWithQuietZone) {
    // 36 bytes at level M in 8-bit mode: more than version 2 holds (26), within version 3 (42).
    const std::string link = "https://juggle.example/invite/ABC123";
    ASSERT_EQ(link.size(), 36u);
    // A QR code of version v has 17 + 4v modules a side, so version 3 has 29. With the quiet zone
    // the picture is (29 + 8) x 6 = 222 pixels wide.
    const int modulePixels = 6, quiet = 4, modules = 29;
    const RgbaImage image = MakeQrImage(link, modulePixels, quiet);
    ASSERT_EQ(image.width, (modules + 2 * quiet) * modulePixels);
    ASSERT_EQ(image.height, image.width);
    ASSERT_EQ(image.pixels.size(), static_cast<std::size_t>(image.width) * image.height * 4);

    // Only pure black and pure white, opaque: crisp when scaled with a sharp filter.
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        // The first channel must be pure black or white, and the next two must equal it, so a grey
        // or coloured pixel fails.
        const std::uint8_t v = image.pixels[i];
        ASSERT_TRUE(v == 0 || v == 255);
        ASSERT_EQ(image.pixels[i + 1], v);
        ASSERT_EQ(image.pixels[i + 2], v);
        ASSERT_EQ(image.pixels[i + 3], 255);
    }
    // The quiet zone is white all round.
    for (int i = 0; i < image.width; ++i)
        for (int q = 0; q < quiet * modulePixels; ++q) {
            // Each step checks one pixel at the top, bottom, left and right. As i runs over the
            // full length of the side, the corners are covered too.
            EXPECT_FALSE(Dark(image, i, q));
            EXPECT_FALSE(Dark(image, i, image.height - 1 - q));
            EXPECT_FALSE(Dark(image, q, i));
            EXPECT_FALSE(Dark(image, image.width - 1 - q, i));
        }

    const auto grid = Modules(image, modulePixels, quiet);
    ASSERT_EQ(grid.size(), static_cast<std::size_t>(modules));
    ExpectFinder(grid, 0, 0);
    // The marks are 7 modules wide, so the right and lower ones start at 29 - 7 = 22. The fourth
    // corner has none, which is how a reader finds the code's orientation.
    ExpectFinder(grid, modules - 7, 0);
    ExpectFinder(grid, 0, modules - 7);
    // Timing patterns alternate between the finders, starting dark.
    for (int i = 8; i < modules - 8; ++i) {
        // The timing lines run along row 6 and column 6. Between the marks, from 8 to 20, the even
        // modules are dark.
        EXPECT_EQ(grid[6][i], i % 2 == 0) << "row timing " << i;
        EXPECT_EQ(grid[i][6], i % 2 == 0) << "column timing " << i;
    }
    // Every module is a solid square.
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            ASSERT_EQ(Dark(image, x, y), Dark(image, x / modulePixels * modulePixels, y / modulePixels * modulePixels));
}

TEST(MakeQrImage, LongerTextNeedsABiggerVersion) {
    const RgbaImage small = MakeQrImage("HI", 1, 0);
    EXPECT_EQ(small.width, 21);  // version 1
    const RgbaImage big = MakeQrImage(std::string(200, 'a'), 1, 0);
    EXPECT_GT(big.width, 21);
    EXPECT_EQ((big.width - 17) % 4, 0);
    // As long as a code holds, with runs of digits that make the encoder's mixed runs longer than bytes.
    std::string digits;
    while (digits.size() < kQrMaxBytes) digits += "11111111a";
    digits.resize(kQrMaxBytes);
    EXPECT_EQ(MakeQrImage(digits, 1, 0).width, 177);  // version 40
}

TEST(MakeQrImage, BadRequestsThrowWithAReason) {
    struct Case {
        std::string text;
        int modulePixels, quiet;
        const char* reason;
    };
    // The explicit length 3 keeps the NUL inside the text; without it the string would end after
    // the first letter. 3000 bytes are more than the largest QR code can hold at any correction
    // level.
    const Case cases[] = {
        {"", 8, 4, "empty"},
        {std::string("a\0b", 3), 8, 4, "NUL"},
        {std::string(3000, 'x'), 8, 4, "too long"},
        {"ok", 0, 4, "module size"},
        {"ok", 65, 4, "module size"},
        {"ok", 8, -1, "quiet zone"},
        {"ok", 8, 17, "quiet zone"},
    };
    for (const Case& c : cases) {
        // Caught by hand, because the message has to be looked at as well as the type. The check
        // is only for a part of the message, so its wording can change around that part.
        try {
            MakeQrImage(c.text, c.modulePixels, c.quiet);
            ADD_FAILURE() << "no error for " << c.reason;
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
    }
}

} // namespace
} // namespace engine
