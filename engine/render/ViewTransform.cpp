#include "engine/render/ViewTransform.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float FiniteOr(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

// Bounded so that pixels per unit stays a finite, non-zero float for any output size.
float UsableHalfHeight(float value) {
    if (!(std::isfinite(value) && value > 0)) return ViewTransform::defaultHalfHeight;
    return std::clamp(value, 1e-3f, 1e6f);
}

} // namespace

ViewTransform::ViewTransform(const DrawCamera& camera, int width, int height)
    : outputWidth(std::max(width, 1)), outputHeight(std::max(height, 1)),
      centreX(FiniteOr(camera.x, 0)), centreY(FiniteOr(camera.y, 0)),
      halfHeight(UsableHalfHeight(camera.halfHeight)) {
    // Fit 9:16 inside the output; the rounded size is what is filled, the exact one sets the scale,
    // so the world-to-pixel mapping does not jump with rounding as a window is resized.
    const double w = outputWidth, h = outputHeight;
    double viewW = w, viewH = w / aspect;
    if (viewH > h) {
        viewH = h;
        viewW = h * aspect;
    }
    viewport.w = std::clamp(static_cast<int>(std::lround(viewW)), 1, outputWidth);
    viewport.h = std::clamp(static_cast<int>(std::lround(viewH)), 1, outputHeight);
    viewport.x = (outputWidth - viewport.w) / 2;
    viewport.y = (outputHeight - viewport.h) / 2;
    viewCentreX = static_cast<float>(w / 2);
    viewCentreY = static_cast<float>(h / 2);
    pixelsPerUnit = static_cast<float>(viewH / (2.0 * halfHeight));
}

Vec3 ViewTransform::ScreenToWorld(float px, float py) const {
    return {centreX + (px - viewCentreX) / pixelsPerUnit, centreY - (py - viewCentreY) / pixelsPerUnit, 0};
}

ScreenPoint ViewTransform::WorldToScreen(float x, float y) const {
    return {viewCentreX + (x - centreX) * pixelsPerUnit, viewCentreY - (y - centreY) * pixelsPerUnit};
}

} // namespace engine
