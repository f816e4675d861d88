#pragma once
// Sizing SVG documents for rasterising: SDL_image 2.6 draws an SVG at the size its root element
// declares, so the renderer rewrites that size in the text before loading. Text in, text out.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct SvgSize {
    float width = 0, height = 0;  ///< CSS pixels (96 per inch)
};

class SvgSizer {
public:
    /// The root <svg> element's declared size: its width and height (unitless, px, pt, pc, mm, cm,
    /// in), with a missing one taken from the viewBox's proportions, or else the viewBox's own size.
    /// Empty when there is no root <svg>, its tag is malformed, or no positive finite size is given.
    static std::optional<SvgSize> NaturalSize(std::string_view svg);

    /// The same document with the root element's width and height replaced by these pixel sizes.
    /// A root without a viewBox gets one spanning its natural size, so the drawing scales instead
    /// of being cropped. Empty when NaturalSize() is empty or a size is not positive.
    static std::optional<std::string> Resized(std::string_view svg, int width, int height);

    /// Rows [top, bottom) of the document drawn at width x height, as a document of their own
    /// (width x (bottom - top)): its viewBox is cut to what those rows show, scaled as the rasteriser
    /// scales the whole document (the view box stretched to the size given), so the bands of a picture
    /// drawn one by one make the same picture. Empty when Resized() would be, the rows are not within
    /// 0..height, or the root sets preserveAspectRatio itself.
    static std::optional<std::string> Band(std::string_view svg, int width, int height, int top, int bottom);
};

} // namespace engine
