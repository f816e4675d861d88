#include "engine/render/SvgSizer.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct SizeCase {
    const char* svg;
    float width, height;  // 0, 0: no size
};

class SvgNaturalSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SvgNaturalSize, ReadsTheRootElement) {
    const SizeCase& c = GetParam();
    const auto size = SvgSizer::NaturalSize(c.svg);
    // Width alone selects the refusal branch, so a row with width 0 expects an empty result
    // whatever its height.
    if (c.width == 0) {
        EXPECT_FALSE(size) << c.svg;
        return;
    }
    ASSERT_TRUE(size) << c.svg;
    EXPECT_NEAR(size->width, c.width, 1e-3f) << c.svg;
    EXPECT_NEAR(size->height, c.height, 1e-3f) << c.svg;
}

// At 96 pixels and 72 points to the inch, 1in and 72pt both give 96. A lone width takes its height
// from the viewBox ratio: 50 * 100 / 200 = 25. Percentages fall back to the viewBox, but absolute
// sizes win over it.
INSTANTIATE_TEST_SUITE_P(
    Documents, SvgNaturalSize,
    ::testing::Values(
        SizeCase{R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="32"></svg>)", 64, 32},
        SizeCase{R"(<svg width='10px' height = "20px" viewBox="0 0 1 1"/>)", 10, 20},
        SizeCase{R"(<svg viewBox="-5 -5 200,100"><rect width="1" height="1"/></svg>)", 200, 100},
        SizeCase{R"(<svg width="1in" height="72pt"/>)", 96, 96},
        SizeCase{R"(<svg width="50" viewBox="0 0 200 100"/>)", 50, 25},
        SizeCase{R"(<svg width="100%" height="100%" viewBox="0 0 30 40"/>)", 30, 40},
        SizeCase{"\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- by hand -->\n<!DOCTYPE svg [ <!ENTITY a \"b\"> ]>\n"
                 "<svg\n  width=\"12\"\n  height=\"8\">",
                 12, 8},
        // no size, a malformed tag, not an SVG, a nested <svg> only
        SizeCase{R"(<svg xmlns="http://www.w3.org/2000/svg"></svg>)", 0, 0},
        SizeCase{R"(<svg width="10" height="10)", 0, 0},
        SizeCase{R"(<svg width=10 height=10/>)", 0, 0},
        SizeCase{R"(<svgx width="10" height="10"/>)", 0, 0},
        SizeCase{R"(<html><svg width="10" height="10"/></html>)", 0, 0},
        SizeCase{R"(<svg width="-4" height="0"/>)", 0, 0},
        SizeCase{"", 0, 0}));

TEST(SvgSizer, ResizedSetsTheRootSizeAndKeepsEverythingElse) {
    // The nested svg has its own width and height, which must survive because only the root may
    // change.
    const std::string svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="32" viewBox="0 0 64 32">)"
        R"(<svg width="5" height="5"/><rect width="64" height="32" fill="red"/></svg>)";
    const auto resized = SvgSizer::Resized(svg, 256, 128);
    ASSERT_TRUE(resized);
    EXPECT_EQ(*resized,
              R"(<svg width="256" height="128" xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 32">)"
              R"(<svg width="5" height="5"/><rect width="64" height="32" fill="red"/></svg>)");
    const auto size = SvgSizer::NaturalSize(*resized);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 256);
    EXPECT_EQ(size->height, 128);
}

TEST(SvgSizer, ResizedAddsAViewBoxSoTheDrawingScalesInsteadOfCropping) {
    // Without a viewBox, the old natural size becomes one: 1in by 48 gives 0 0 96 48.
    const auto resized = SvgSizer::Resized(R"(<svg width="1in" height="48"><circle r="3"/></svg>)", 20, 10);
    ASSERT_TRUE(resized);
    EXPECT_EQ(*resized, R"(<svg width="20" height="10" viewBox="0 0 96 48"><circle r="3"/></svg>)");
}

TEST(SvgSizer, ResizedRefusesWhatItCannotSize) {
    EXPECT_FALSE(SvgSizer::Resized("<svg></svg>", 10, 10));
    EXPECT_FALSE(SvgSizer::Resized("not svg at all", 10, 10));
    // The source is readable here; the zero target width alone causes the refusal.
    EXPECT_FALSE(SvgSizer::Resized(R"(<svg width="4" height="4"/>)", 0, 10));
}

TEST(SvgSizer, BandCutsTheViewBoxToItsRows) {
    // Rows 25..75 of 100: the middle half of the view box, whatever its origin; a missing one spans
    // the natural size.
    EXPECT_EQ(SvgSizer::Band(R"(<svg width="10" height="20" viewBox="-5 10 10 20"><rect/></svg>)", 40, 100, 25, 75),
              R"(<svg width="40" height="50" viewBox="-5 15 10 10" preserveAspectRatio="none"><rect/></svg>)");
    EXPECT_EQ(SvgSizer::Band(R"(<svg width="1in" height="48"/>)", 20, 10, 0, 5),
              R"(<svg width="20" height="5" viewBox="0 0 96 24" preserveAspectRatio="none"/>)");
    // What it cannot cut: no size, rows outside the picture or none, a root that places itself.
    EXPECT_FALSE(SvgSizer::Band("<svg></svg>", 10, 10, 0, 5));
    EXPECT_FALSE(SvgSizer::Band(R"(<svg width="4" height="4"/>)", 10, 10, 5, 11));
    EXPECT_FALSE(SvgSizer::Band(R"(<svg width="4" height="4"/>)", 10, 10, 5, 5));
    EXPECT_FALSE(SvgSizer::Band(R"(<svg width="4" height="4" viewBox="0 0 4"/>)", 10, 10, 0, 5));
    EXPECT_FALSE(SvgSizer::Band(R"(<svg width="4" height="8" preserveAspectRatio="xMinYMin"/>)", 10, 10, 0, 5));
}

} // namespace
} // namespace engine
