/*
 * Checks the order in which a DrawList hands out its sprites and texts, that cleared slots come
 * back with default values, and that refilling a used list needs no heap memory. For the last
 * point it replaces the global operator new and delete of the whole test program with versions
 * built on malloc and free. They count only while testing_alloc::Scope has counting switched on,
 * and the renderer tests read the same counters. The order tests fill a list and pass it with the
 * wanted sequence to ExpectOrder.
 */
#include "engine/render/DrawList.hpp"

#include "tests/engine/render/AllocationCount.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>
#include <vector>

namespace testing_alloc {
// Both have constant initial values, so they are ready before any dynamic initialisation, when
// operator new may already be called. They are atomic because other threads may allocate while a
// test counts.
std::atomic<bool> counting{false};
std::atomic<std::size_t> allocations{0};
} // namespace testing_alloc

// The replacements pair malloc with free themselves; GCC cannot see that through operator new.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    if (testing_alloc::counting) ++testing_alloc::allocations;
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte. operator new must give a non-null pointer or throw.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Passes on to the single-object form, so an array is counted once.
void* operator new[](std::size_t size) { return ::operator new(size); }
// Every delete form below has to end in free, because the memory came from malloc. The sized forms
// ignore the size, which free does not need.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace engine {
namespace {

using Kind = DrawItemRef::Kind;

// The index counts within its kind, so sprite 0 and text 0 can both be in one list.
struct Expected {
    Kind kind;
    std::uint32_t index;
};

void ExpectOrder(const DrawList& list, const std::vector<Expected>& expected) {
    std::vector<DrawItemRef> order;
    list.SortFarthestFirst(order);
    // Stops here on a length mismatch, since the loop below would read past the end of the shorter
    // vector.
    ASSERT_EQ(order.size(), expected.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(order[i].kind, expected[i].kind) << "position " << i;
        EXPECT_EQ(order[i].index, expected[i].index) << "position " << i;
    }
}

// A larger z is farther away. Depth 5 gives text 0, sprite 2 and sprite 3 in the order added,
// depth 0 gives sprite 0 and text 1, and depth -2 comes last, so it is drawn on top.
TEST(DrawList, DrawsFarthestFirstAndKeepsInsertionOrderForEqualDepth) {
    DrawList list;
    list.AddSprite().z = 0;    // sprite 0
    list.AddText().z = 5;      // text 0
    list.AddSprite().z = -2;   // sprite 1: nearest
    list.AddSprite().z = 5;    // sprite 2: ties with text 0, added after it
    list.AddText().z = 0;      // text 1: ties with sprite 0
    list.AddSprite().z = 5;    // sprite 3
    ExpectOrder(list, {{Kind::Text, 0}, {Kind::Sprite, 2}, {Kind::Sprite, 3}, {Kind::Sprite, 0},
                       {Kind::Text, 1}, {Kind::Sprite, 1}});
}

// At depth 1 the lower order is drawn first: sprite 1 with -1, then sprite 0 and text 0, which
// share 2 and stay as added. Each item is filled in before the next is added, so the test does not
// rely on a reference outliving another Add call.
TEST(DrawList, OrderBreaksDepthTiesBeforeInsertion) {
    DrawList list;
    SpriteItem& a = list.AddSprite();  // sprite 0
    a.z = 1;
    a.order = 2;
    SpriteItem& b = list.AddSprite();  // sprite 1
    b.z = 1;
    b.order = -1;
    TextItem& t = list.AddText();      // text 0
    t.z = 1;
    t.order = 2;
    SpriteItem& far = list.AddSprite();  // sprite 2: farther, so its high order does not matter
    far.z = 2;
    far.order = 100;
    ExpectOrder(list, {{Kind::Sprite, 2}, {Kind::Sprite, 1}, {Kind::Sprite, 0}, {Kind::Text, 0}});
}

TEST(DrawList, EqualDepthStaysInInsertionOrderForManyItems) {
    // Enough items that std::sort switches from insertion sort to introsort.
    DrawList list;
    std::vector<Expected> expected;
    // Even sprites lie at depth 3 and odd ones at 1, so the result is 0, 2, ... 198 followed by 1,
    // 3, ... 199.
    for (std::uint32_t i = 0; i < 200; ++i) list.AddSprite().z = (i % 2) ? 1.0f : 3.0f;
    for (std::uint32_t i = 0; i < 200; i += 2) expected.push_back({Kind::Sprite, i});
    for (std::uint32_t i = 1; i < 200; i += 2) expected.push_back({Kind::Sprite, i});
    ExpectOrder(list, expected);
}

// NaN compares false with every number, which breaks the ordering a sort relies on unless it is
// given a fixed place. Negative zero equals zero, so sprite 4 stays behind sprite 0.
TEST(DrawList, OddDepthsSortWithoutBreakingTheOrder) {
    DrawList list;
    list.AddSprite().z = 0;
    list.AddSprite().z = std::numeric_limits<float>::quiet_NaN();
    list.AddSprite().z = std::numeric_limits<float>::infinity();
    list.AddSprite().z = -std::numeric_limits<float>::infinity();
    list.AddSprite().z = -0.0f;
    // NaN counts as farthest, tying with +inf and keeping its place before it.
    ExpectOrder(list, {{Kind::Sprite, 1}, {Kind::Sprite, 2}, {Kind::Sprite, 0}, {Kind::Sprite, 4},
                       {Kind::Sprite, 3}});
}

TEST(DrawList, ReusedSlotsStartFromDefaults) {
    DrawList list;
    SpriteItem& s = list.AddSprite();
    s.image = "ball";
    s.flipX = true;
    s.tint = {1, 2, 3, 4};
    TextItem& t = list.AddText();
    t.text = "score";
    t.font = "Comfortaa";
    t.bold = true;
    // Clear empties the list, but what the old items held must not show through in the ones added
    // next.
    list.Clear();
    EXPECT_TRUE(list.IsEmpty());

    const SpriteItem& s2 = list.AddSprite();
    const TextItem& t2 = list.AddText();
    EXPECT_EQ(s2.image, "");
    EXPECT_FALSE(s2.flipX);
    EXPECT_EQ(s2.tint, Color{});
    EXPECT_EQ(t2.text, "");
    EXPECT_EQ(t2.font, "DejaVu Sans");
    EXPECT_FALSE(t2.bold);
    EXPECT_EQ(list.GetSprites().size(), 1u);
    EXPECT_EQ(list.GetTexts().size(), 1u);
}

TEST(DrawList, WarmedUpListRefillsAndSortsWithoutAllocating) {
    DrawList list;
    std::vector<DrawItemRef> order;
    const std::string longName(64, 'x');  // past the small-string buffer
    SpriteItem copy;
    copy.image = longName;
    // The strings are too long to be stored inside the string object, so a refill avoids the heap
    // only if the slots keep their old capacity. The added copy takes the second AddSprite form
    // through the same check.
    auto fill = [&] {
        list.Clear();
        for (int i = 0; i < 50; ++i) {
            SpriteItem& s = list.AddSprite();
            s.image = longName;
            s.z = static_cast<float>(i % 7);
            TextItem& t = list.AddText();
            t.text = longName;
            t.font = "Comfortaa with a long family name";
            t.z = static_cast<float>(i % 3);
        }
        list.AddSprite(copy);
        list.SortFarthestFirst(order);
    };
    // The first fill grows the list, its strings and the order vector. Counting starts after it,
    // so only the second one is measured.
    fill();
    testing_alloc::Scope scope;
    fill();
    EXPECT_EQ(scope.Count(), 0u);
}

} // namespace
} // namespace engine
