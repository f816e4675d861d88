/*
 * Checks the mapping between world units and output pixels through a centred 9:16 viewport. The
 * table fixes viewport and scale for several output shapes, then projects the visible corners onto
 * it. The other tests cover the round trip back to world coordinates and camera or output values
 * that could otherwise yield infinities or NaN.
 */
#include "engine/render/ViewTransform.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

struct LetterboxCase {
    int width, height;
    PixelRect viewport;
    // Viewport height divided by the 16 visible units, for example 640 / 16 = 40.
    float pixelsPerUnit;  // with half-height 8
};

class ViewTransformLetterbox : public ::testing::TestWithParam<LetterboxCase> {};

TEST_P(ViewTransformLetterbox, FitsNineBySixteenCentred) {
    const LetterboxCase& c = GetParam();
    const ViewTransform view(DrawCamera{0, 0, 8, {}}, c.width, c.height);
    EXPECT_EQ(view.GetViewport(), c.viewport);
    EXPECT_FLOAT_EQ(view.GetPixelsPerUnit(), c.pixelsPerUnit);
    // The visible world's corners land on the viewport's corners.
    const ScreenPoint topLeft = view.WorldToScreen(-view.GetHalfWidth(), view.GetHalfHeight());
    const ScreenPoint bottomRight = view.WorldToScreen(view.GetHalfWidth(), -view.GetHalfHeight());
    // Half a pixel of tolerance absorbs rounding to whole pixels: 600 * 9 / 16 is 337.5, but the
    // viewport is 338 wide.
    EXPECT_NEAR(topLeft.x, c.viewport.x, 0.5f);
    EXPECT_NEAR(topLeft.y, c.viewport.y, 0.5f);
    EXPECT_NEAR(bottomRight.x, c.viewport.x + c.viewport.w, 0.5f);
    EXPECT_NEAR(bottomRight.y, c.viewport.y + c.viewport.h, 0.5f);
}

// At 360 by 800 the width is the limit: 360 * 16 / 9 = 640, leaving bars of (800 - 640) / 2 = 80.
INSTANTIATE_TEST_SUITE_P(Outputs, ViewTransformLetterbox,
                         ::testing::Values(LetterboxCase{360, 640, {0, 0, 360, 640}, 40},
                                           LetterboxCase{1080, 1920, {0, 0, 1080, 1920}, 120},
                                           // landscape: bars left and right
                                           LetterboxCase{800, 600, {231, 0, 338, 600}, 37.5f},
                                           // taller than 9:16: bars top and bottom
                                           LetterboxCase{360, 800, {0, 80, 360, 640}, 40},
                                           LetterboxCase{1, 1, {0, 0, 1, 1}, 1.0f / 16}));

TEST(ViewTransform, ScreenToWorldUndoesWorldToScreen) {
    const ViewTransform view(DrawCamera{3.5f, -12, 6, {}}, 1179, 2556);
    // Some points lie outside the view, which spans y from -18 to -6, so the mapping must not
    // clamp to the viewport.
    for (float x : {-10.0f, 0.0f, 3.5f, 7.25f})
        for (float y : {-20.0f, -12.0f, 0.0f, 4.0f}) {
            const ScreenPoint p = view.WorldToScreen(x, y);
            const Vec3 w = view.ScreenToWorld(p.x, p.y);
            EXPECT_NEAR(w.x, x, 1e-4f);
            EXPECT_NEAR(w.y, y, 1e-4f);
        }
    // y up in the world is y down on the screen; the camera centre is the output centre.
    const ScreenPoint centre = view.WorldToScreen(3.5f, -12);
    EXPECT_FLOAT_EQ(centre.x, 1179 / 2.0f);
    EXPECT_FLOAT_EQ(centre.y, 2556 / 2.0f);
    EXPECT_LT(view.WorldToScreen(3.5f, -11).y, centre.y);
}

TEST(ViewTransform, UnusableCameraOrOutputStaysFinite) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Zero, negative and non-finite half-heights are joined by two positive extremes, where the
    // scale could overflow or vanish.
    for (const DrawCamera& camera : {DrawCamera{0, 0, 0, {}}, DrawCamera{0, 0, -3, {}}, DrawCamera{nan, inf, nan, {}},
                                     DrawCamera{0, 0, 1e-30f, {}}, DrawCamera{0, 0, 1e30f, {}}}) {
        for (auto [w, h] : {std::pair{0, 0}, std::pair{-5, 100}, std::pair{360, 640}}) {
            const ViewTransform view(camera, w, h);
            // The scale must stay above zero because turning pixels back into world units divides
            // by it.
            EXPECT_TRUE(std::isfinite(view.GetPixelsPerUnit()) && view.GetPixelsPerUnit() > 0);
            const Vec3 p = view.ScreenToWorld(10, 10);
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
            // Even an empty or negative output must keep a viewport at least one pixel wide.
            EXPECT_GE(view.GetViewport().w, 1);
        }
    }
}

} // namespace
} // namespace engine
