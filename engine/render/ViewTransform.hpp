#pragma once
// The mapping between world units and output pixels for one camera and one output size: the 9:16
// view is fitted inside the output and centred, leaving bars on the two longer sides.
// Plain arithmetic, no SDL: the headless input path uses it without a Renderer.

#include "engine/core/Vec3.hpp"
#include "engine/render/DrawList.hpp"

namespace engine {

/// A point in output pixels: x right, y down, (0, 0) the top-left corner of the output.
struct ScreenPoint {
    float x = 0, y = 0;
    friend constexpr bool operator==(ScreenPoint, ScreenPoint) = default;
};

/// The part of the output the view covers, in whole pixels.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    friend constexpr bool operator==(PixelRect, PixelRect) = default;
};

class ViewTransform {
public:
    static constexpr float aspect = 9.0f / 16.0f;  ///< view width over view height
    static constexpr float defaultHalfHeight = 5.0f;

    ViewTransform() : ViewTransform(DrawCamera{}, 1, 1) {}

    /// An output smaller than 1 x 1 (a minimised window) counts as 1 x 1; a camera half-height that
    /// is not a positive finite number counts as defaultHalfHeight, and one is kept within
    /// [0.001, 1e6]; a non-finite centre counts as 0. So the mapping always stays finite.
    ViewTransform(const DrawCamera& camera, int outputWidth, int outputHeight);

    /// Output pixel -> world point (z = 0). Points in the bars map outside the visible world.
    Vec3 ScreenToWorld(float px, float py) const;
    ScreenPoint WorldToScreen(float x, float y) const;

    /// Output pixels per world unit, the same on both axes.
    float GetPixelsPerUnit() const { return pixelsPerUnit; }
    const PixelRect& GetViewport() const { return viewport; }
    int GetOutputWidth() const { return outputWidth; }
    int GetOutputHeight() const { return outputHeight; }
    float GetCentreX() const { return centreX; }
    float GetCentreY() const { return centreY; }
    float GetHalfHeight() const { return halfHeight; }
    float GetHalfWidth() const { return halfHeight * aspect; }

private:
    int outputWidth = 1, outputHeight = 1;
    PixelRect viewport;
    float centreX = 0, centreY = 0, halfHeight = defaultHalfHeight;
    float pixelsPerUnit = 1;
    float viewCentreX = 0.5f, viewCentreY = 0.5f;  // the viewport's centre in output pixels
};

} // namespace engine
