#pragma once
// Scores, counters and statistics stop at the 32-bit limits instead of overflowing.

#include <cstdint>
#include <limits>

namespace game {

inline int SaturatingAdd(int a, int b) {
    int out;
    if (!__builtin_add_overflow(a, b, &out)) return out;
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

inline void SaturatingIncrement(int& counter) { counter = SaturatingAdd(counter, 1); }

} // namespace game
