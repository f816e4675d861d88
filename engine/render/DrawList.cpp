/*
 * Stores a frame's sprites and texts in two pools of slots and works out the order to draw them
 * in. Each add also appends the item's kind and pool index to one insertion list, so the order
 * across both pools is kept. Clear only rewinds the counts and empties that list. Sorting fills
 * the caller's list with references and never moves the items themselves.
 */
#include "engine/render/DrawList.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Resets a reused slot field by field, so its strings keep their buffers.
void Reset(SpriteItem& item) {
    item.image.clear();
    item.x = item.y = item.z = 0;
    item.width = item.height = 1;
    item.rotation = 0;
    item.tint = Color{};
    item.flipX = item.flipY = false;
    item.order = 0;
}

void Reset(TextItem& item) {
    item.text.clear();
    item.x = item.y = item.z = 0;
    item.font.assign("DejaVu Sans");
    item.size = 1;
    item.color = Color{};
    item.bold = false;
    item.align = TextItem::Align::Center;
    item.order = 0;
}

// Slots at or past the count are left over from a longer frame. With 3 slots and a count of 1,
// slot 1 is reused; with a count of 3 a new one is appended, which may move the others.
template <class Item>
Item& NextSlot(std::vector<Item>& slots, std::size_t& count) {
    if (count == slots.size()) slots.emplace_back();
    else Reset(slots[count]);
    return slots[count++];
}

} // namespace

void DrawList::Clear() {
    spriteCount = 0;
    textCount = 0;
    insertion.clear();
}

SpriteItem& DrawList::AddSprite() {
    // Pushed before NextSlot raises the count, which is still the new item's index here.
    insertion.push_back({DrawItemRef::Kind::Sprite, static_cast<std::uint32_t>(spriteCount), 0, 0, 0});
    return NextSlot(sprites, spriteCount);
}

TextItem& DrawList::AddText() {
    insertion.push_back({DrawItemRef::Kind::Text, static_cast<std::uint32_t>(textCount), 0, 0, 0});
    return NextSlot(texts, textCount);
}

SpriteItem& DrawList::AddSprite(const SpriteItem& item) {
    SpriteItem& slot = AddSprite();
    slot = item;
    return slot;
}

TextItem& DrawList::AddText(const TextItem& item) {
    TextItem& slot = AddText();
    slot = item;
    return slot;
}

void DrawList::SortFarthestFirst(std::vector<DrawItemRef>& out) const {
    out.assign(insertion.begin(), insertion.end());
    for (std::size_t i = 0; i < out.size(); ++i) {
        DrawItemRef& ref = out[i];
        float z = 0;
        if (ref.kind == DrawItemRef::Kind::Sprite) {
            z = sprites[ref.index].z;
            ref.order = sprites[ref.index].order;
        } else {
            z = texts[ref.index].z;
            ref.order = texts[ref.index].order;
        }
        // NaN compares false with everything, which would break the strict ordering std::sort
        // requires.
        ref.depth = std::isnan(z) ? std::numeric_limits<float>::infinity() : z;
        ref.sequence = static_cast<std::uint32_t>(i);
    }
    // The sequence makes every key distinct, so the unstable (and allocation-free) sort is stable here.
    std::sort(out.begin(), out.end(), [](const DrawItemRef& a, const DrawItemRef& b) {
        // Items with z and order (2, 0), (5, 1), (5, 0), added in that order, come out third,
        // second, first.
        if (a.depth != b.depth) return a.depth > b.depth;
        if (a.order != b.order) return a.order < b.order;
        return a.sequence < b.sequence;
    });
}

bool DrawList::SameAs(const DrawList& other) const {
    if (!(camera == other.camera) || insertion.size() != other.insertion.size()) return false;
    // Indices follow the order of adding, so equal kinds here and equal pools below mean equal
    // sequences. A NaN in an item makes a list differ even from itself.
    for (std::size_t i = 0; i < insertion.size(); ++i)
        if (insertion[i].kind != other.insertion[i].kind) return false;
    return std::equal(GetSprites().begin(), GetSprites().end(), other.GetSprites().begin(), other.GetSprites().end()) &&
           std::equal(GetTexts().begin(), GetTexts().end(), other.GetTexts().begin(), other.GetTexts().end());
}

void DrawList::CopyFrom(const DrawList& other) {
    Clear();
    camera = other.camera;
    for (const DrawItemRef& ref : other.insertion) {
        if (ref.kind == DrawItemRef::Kind::Sprite) AddSprite(other.sprites[ref.index]);
        else AddText(other.texts[ref.index]);
    }
}

} // namespace engine
