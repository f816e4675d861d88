#pragma once
// One frame's drawing, as plain data: the engine fills it from the scene, the Renderer draws it.
// Nothing here knows about scene objects or SDL.

#include "engine/core/Vec3.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// The orthographic camera of a frame. The view is always 9:16 portrait; the Renderer letterboxes it.
struct DrawCamera {
    float x = 0, y = 0;        ///< world point at the centre of the view
    float halfHeight = 5;      ///< world units from the centre to the top edge; must be > 0
    Color background{0, 0, 0, 255};
    friend bool operator==(const DrawCamera&, const DrawCamera&) = default;
};

/// A picture from <assets>/sprites/<image>.svg (or one given to Renderer::RegisterImage),
/// stretched to width x height world units and centred on (x, y).
struct SpriteItem {
    std::string image;
    float x = 0, y = 0, z = 0;
    float width = 1, height = 1;
    float rotation = 0;        ///< degrees about z, counter-clockwise as seen by the camera
    Color tint{};
    bool flipX = false, flipY = false;
    int order = 0;             ///< among items at the same z, higher draws later (nearer)
    friend bool operator==(const SpriteItem&, const SpriteItem&) = default;
};

/// One run of UTF-8 text. `size` is the height of one line in world units. (x, y) is the vertical
/// middle of the text and, by `align`, its left end, its centre or its right end. '\n' breaks lines.
struct TextItem {
    enum class Align : std::uint8_t { Left, Center, Right };

    std::string text;
    float x = 0, y = 0, z = 0;
    std::string font = "DejaVu Sans";
    float size = 1;
    Color color{};
    bool bold = false;
    Align align = Align::Center;
    int order = 0;             ///< among items at the same z, higher draws later (nearer)
    bool outline = false;      ///< a dark rim around the letters
    friend bool operator==(const TextItem&, const TextItem&) = default;
};

/// Where an item lives inside its DrawList, as the sorted draw order hands it out.
struct DrawItemRef {
    enum class Kind : std::uint8_t { Sprite, Text };
    Kind kind = Kind::Sprite;
    std::uint32_t index = 0;     ///< into GetSprites() or GetTexts()
    std::uint32_t sequence = 0;  ///< position among all items added, the last tie-break
    float depth = 0;             ///< the item's z when sorted (NaN becomes +infinity)
    int order = 0;               ///< the item's order when sorted
};

/// A frame's camera and items, in any order; drawn farthest (largest z) first, equal z by `order`
/// (lower first), then in the order added. Meant to be kept and refilled every frame: Clear() keeps every buffer, and a slot's
/// strings keep their capacity, so a warmed-up list does not allocate.
class DrawList {
public:
    DrawCamera camera;

    /// Forgets the items (not the camera) and keeps all capacity.
    void Clear();

    /// A fresh slot with default values, to fill in. The reference is valid until the next Add or Clear.
    SpriteItem& AddSprite();
    TextItem& AddText();

    /// Copies an item into a slot, reusing the slot's string capacity.
    SpriteItem& AddSprite(const SpriteItem& item);
    TextItem& AddText(const TextItem& item);

    std::span<const SpriteItem> GetSprites() const { return {sprites.data(), spriteCount}; }
    std::span<const TextItem> GetTexts() const { return {texts.data(), textCount}; }
    std::size_t GetSize() const { return insertion.size(); }
    bool IsEmpty() const { return insertion.empty(); }

    /// Fills `out` with every item in drawing order: farthest first, then lower `order`, then the
    /// order added. A NaN z sorts as farthest. Reuses `out`'s capacity, so a warmed-up caller does not allocate.
    void SortFarthestFirst(std::vector<DrawItemRef>& out) const;

    /// The same camera and the same items added in the same order: the same picture.
    bool SameAs(const DrawList& other) const;
    /// Becomes a copy of `other`, reusing this list's capacity.
    void CopyFrom(const DrawList& other);

private:
    // Slots past the counts are kept alive so their strings keep their capacity.
    std::vector<SpriteItem> sprites;
    std::vector<TextItem> texts;
    std::size_t spriteCount = 0;
    std::size_t textCount = 0;
    std::vector<DrawItemRef> insertion;
};

} // namespace engine
