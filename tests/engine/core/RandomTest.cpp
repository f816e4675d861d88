/*
 * Draws from generators with fixed seeds, so each run sees the same numbers, and checks bounds,
 * evenness and repeatability.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/core/Random.hpp"

TEST(Random, RangeStaysInsideBothBoundsAndReachesThem) {
    engine::Random r(7);
    bool low = false, high = false;
    for (int i = 0; i < 200000; ++i) {
        const float v = r.Range(-1, 1);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 1.0f);
        // About ten of the 200000 draws should fall this close to each end.
        low = low || v < -0.9999f;
        high = high || v > 0.9999f;
    }
    EXPECT_TRUE(low && high);
    EXPECT_EQ(r.Range(3, 3), 3.0f);
}

TEST(Random, IntGivesEveryValueAboutTheSameChance) {
    engine::Random r(11);
    std::array<int, 3> counts{};
    for (int i = 0; i < 30000; ++i) ++counts[static_cast<std::size_t>(r.Int(3))];
    // An even split is 30000 / 3 = 10000, and 400 is nearly five standard deviations.
    for (int c : counts) EXPECT_NEAR(c, 10000, 400);
    EXPECT_EQ(r.Int(0), 0);
}

TEST(Random, SameSeedSameSequence) {
    engine::Random a(5), b(5);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.NextU32(), b.NextU32());
}
