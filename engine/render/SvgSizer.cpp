#include "engine/render/SvgSizer.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <vector>

namespace engine {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

struct Attribute {
    std::string_view name, value;
    std::size_t begin = 0, end = 0;  // the span to cut when dropping it, leading space included
};

struct RootTag {
    std::size_t nameEnd = 0;  // just past "<svg"
    std::vector<Attribute> attributes;
};

// Returns the index just after `end`, or npos when it never occurs, which FindRoot takes as an
// unterminated construct.
std::size_t SkipPast(std::string_view text, std::size_t from, std::string_view end) {
    const std::size_t at = text.find(end, from);
    return at == std::string_view::npos ? std::string_view::npos : at + end.size();
}

// Finds the first element of the document and reads its attributes, if it is <svg ...>.
std::optional<RootTag> FindRoot(std::string_view text) {
    std::size_t i = 0;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") i = 3;
    while (i < text.size()) {
        if (IsSpace(text[i])) {
            ++i;
        } else if (text.substr(i, 4) == "<!--") {
            i = SkipPast(text, i + 4, "-->");
        } else if (text.substr(i, 2) == "<?") {
            i = SkipPast(text, i + 2, "?>");
        } else if (text.substr(i, 2) == "<!") {
            // A DOCTYPE, possibly with an internal subset in brackets.
            const std::size_t bracket = text.find('[', i);
            const std::size_t close = text.find('>', i);
            // In <!DOCTYPE svg [<!ENTITY a "b">]> the first '>' lies inside the brackets, so the
            // subset is skipped before looking for the closing one. A '[' after the first '>'
            // belongs to later text and is ignored.
            if (bracket != std::string_view::npos && bracket < close) i = SkipPast(text, bracket, "]");
            if (i != std::string_view::npos) i = SkipPast(text, i, ">");
        } else {
            break;
        }
        // Must come before the next substr, which throws when its start is past the end of the
        // text.
        if (i == std::string_view::npos) return std::nullopt;
    }
    if (text.substr(i, 4) != "<svg") return std::nullopt;
    RootTag tag;
    tag.nameEnd = i + 4;
    std::size_t p = tag.nameEnd;
    // Rejects longer names that merely begin with "<svg", such as <svgfoo>.
    if (p >= text.size() || !(IsSpace(text[p]) || text[p] == '>' || text[p] == '/')) return std::nullopt;
    for (;;) {
        const std::size_t spaceBegin = p;
        while (p < text.size() && IsSpace(text[p])) ++p;
        if (p >= text.size()) return std::nullopt;
        if (text[p] == '>' || text.substr(p, 2) == "/>") return tag;
        if (p == spaceBegin) return std::nullopt;  // attributes must be separated by space
        const std::size_t nameBegin = p;
        while (p < text.size() && !IsSpace(text[p]) && text[p] != '=' && text[p] != '>' && text[p] != '/') ++p;
        const std::string_view name = text.substr(nameBegin, p - nameBegin);
        while (p < text.size() && IsSpace(text[p])) ++p;
        if (name.empty() || p >= text.size() || text[p] != '=') return std::nullopt;
        ++p;
        while (p < text.size() && IsSpace(text[p])) ++p;
        if (p >= text.size() || (text[p] != '"' && text[p] != '\'')) return std::nullopt;
        const char quote = text[p++];
        const std::size_t valueEnd = text.find(quote, p);
        if (valueEnd == std::string_view::npos) return std::nullopt;
        // Starting the span at the space before the name lets neighbouring attributes be cut
        // without leaving gaps or joining the ones that remain.
        tag.attributes.push_back({name, text.substr(p, valueEnd - p), spaceBegin, valueEnd + 1});
        p = valueEnd + 1;
    }
}

const Attribute* Find(const RootTag& tag, std::string_view name) {
    for (const Attribute& a : tag.attributes)
        if (a.name == name) return &a;
    return nullptr;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Consumes the number from the front of `s` and leaves the rest, such as a unit, for the caller.
// from_chars accepts no leading '+', so it is removed first; it does accept "inf" and "nan", hence
// the finiteness check.
bool ParseNumber(std::string_view& s, float& out) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), out);
    if (error != std::errc() || !std::isfinite(out)) return false;
    s.remove_prefix(static_cast<std::size_t>(end - s.data()));
    return true;
}

// A length in CSS pixels; percentages and font-relative units have no size of their own.
std::optional<float> ParseLength(const Attribute* attribute) {
    if (!attribute) return std::nullopt;
    std::string_view s = Trim(attribute->value);
    float value = 0;
    if (!ParseNumber(s, value)) return std::nullopt;
    s = Trim(s);
    // Stays 0 for an unknown unit, so "100%" or "2em" comes to 0 px and is refused below along
    // with zero and negative lengths. "72pt" gives 96.
    float scale = 0;
    if (s.empty() || s == "px") scale = 1;
    else if (s == "pt") scale = 96.0f / 72.0f;
    else if (s == "pc") scale = 16;
    else if (s == "mm") scale = 96.0f / 25.4f;
    else if (s == "cm") scale = 96.0f / 2.54f;
    else if (s == "in") scale = 96;
    const float px = value * scale;
    if (!(px > 0) || !std::isfinite(px)) return std::nullopt;
    return px;
}

struct ViewBox {
    float x = 0, y = 0, width = 0, height = 0;
};

std::optional<ViewBox> ParseViewBox(const Attribute* attribute) {
    if (!attribute) return std::nullopt;
    std::string_view s = attribute->value;
    float numbers[4];
    for (float& n : numbers) {
        while (!s.empty() && (IsSpace(s.front()) || s.front() == ',')) s.remove_prefix(1);
        if (!ParseNumber(s, n)) return std::nullopt;
    }
    if (!Trim(s).empty() || !(numbers[2] > 0) || !(numbers[3] > 0)) return std::nullopt;
    return ViewBox{numbers[0], numbers[1], numbers[2], numbers[3]};
}

std::optional<SvgSize> ParseViewBoxSize(const Attribute* attribute) {
    const std::optional<ViewBox> box = ParseViewBox(attribute);
    if (!box) return std::nullopt;
    return SvgSize{box->width, box->height};
}

std::optional<SvgSize> NaturalSizeOf(const RootTag& tag) {
    const std::optional<float> w = ParseLength(Find(tag, "width"));
    const std::optional<float> h = ParseLength(Find(tag, "height"));
    const std::optional<SvgSize> box = ParseViewBoxSize(Find(tag, "viewBox"));
    // Explicit lengths win over the viewBox. With only one of them, the other follows from the
    // box's proportions: width 48 with viewBox "0 0 24 12" gives 48 x 24.
    if (w && h) return SvgSize{*w, *h};
    if (box) {
        if (w) return SvgSize{*w, *w * box->height / box->width};
        if (h) return SvgSize{*h * box->width / box->height, *h};
        return box;
    }
    return std::nullopt;
}

std::string Number(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6g", static_cast<double>(value));
    return buffer;
}

// The document with `added` (attributes, each after a space) first in its root element, and the root's
// own attributes of the names in `dropped` left out; the rest of the text as it is.
std::string WithRootAttributes(std::string_view svg, const RootTag& tag, std::string_view added,
                               std::initializer_list<std::string_view> dropped) {
    std::string out;
    out.reserve(svg.size() + added.size());
    out.append(svg.substr(0, tag.nameEnd));
    out.append(added);
    std::size_t copied = tag.nameEnd;
    for (const Attribute& a : tag.attributes) {
        if (std::find(dropped.begin(), dropped.end(), a.name) == dropped.end()) continue;
        out.append(svg.substr(copied, a.begin - copied));
        copied = a.end;
    }
    out.append(svg.substr(copied));
    return out;
}

} // namespace

std::optional<SvgSize> SvgSizer::NaturalSize(std::string_view svg) {
    const std::optional<RootTag> tag = FindRoot(svg);
    if (!tag) return std::nullopt;
    return NaturalSizeOf(*tag);
}

std::optional<std::string> SvgSizer::Resized(std::string_view svg, int width, int height) {
    if (width <= 0 || height <= 0) return std::nullopt;
    const std::optional<RootTag> tag = FindRoot(svg);
    if (!tag) return std::nullopt;
    const std::optional<SvgSize> natural = NaturalSizeOf(*tag);
    if (!natural) return std::nullopt;

    std::string added = " width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"";
    if (!Find(*tag, "viewBox"))
        added += " viewBox=\"0 0 " + Number(natural->width) + " " + Number(natural->height) + "\"";
    return WithRootAttributes(svg, *tag, added, {"width", "height"});
}

std::optional<std::string> SvgSizer::Band(std::string_view svg, int width, int height, int top, int bottom) {
    if (width <= 0 || height <= 0 || top < 0 || bottom <= top || bottom > height) return std::nullopt;
    const std::optional<RootTag> tag = FindRoot(svg);
    if (!tag || Find(*tag, "preserveAspectRatio")) return std::nullopt;
    const std::optional<SvgSize> natural = NaturalSizeOf(*tag);
    if (!natural) return std::nullopt;
    const Attribute* boxAttribute = Find(*tag, "viewBox");
    std::optional<ViewBox> box = ParseViewBox(boxAttribute);
    if (boxAttribute && !box) return std::nullopt;  // the whole picture is drawn as the rasteriser sees fit
    if (!box) box = ViewBox{0, 0, natural->width, natural->height};

    // The rasteriser (SDL_image's) fits the view box to the size given, each side on its own, so a band
    // is the same share of the view box as of the rows; preserveAspectRatio="none" says so outright.
    const double rowHeight = box->height / static_cast<double>(height);
    char cut[160];
    std::snprintf(cut, sizeof cut, " width=\"%d\" height=\"%d\" viewBox=\"%.9g %.9g %.9g %.9g\" preserveAspectRatio=\"none\"",
                  width, bottom - top, static_cast<double>(box->x), box->y + top * rowHeight,
                  static_cast<double>(box->width), (bottom - top) * rowHeight);
    return WithRootAttributes(svg, *tag, cut, {"width", "height", "viewBox"});
}

} // namespace engine
