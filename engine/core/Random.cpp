/*
 * Expands one seed into two state words, steps them with xorshift128+, and maps the 32-bit results
 * to floats or integers.
 */
#include "engine/core/Random.hpp"

namespace engine {

namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
} // namespace

void Random::Seed(std::uint64_t seed) {
    state[0] = SplitMix(seed);
    // SplitMix advanced seed above, so this word differs from the first and the state cannot be
    // all zero, which xorshift could never leave.
    state[1] = SplitMix(seed);
}

std::uint32_t Random::NextU32() {
    // xorshift128+
    std::uint64_t s1 = state[0];
    const std::uint64_t s0 = state[1];
    state[0] = s0;
    s1 ^= s1 << 23;
    state[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return static_cast<std::uint32_t>((state[1] + s0) >> 32);
}

float Random::Range(float min, float max) {
    // 24 bits over 2^24 - 1 steps reaches both ends exactly.
    constexpr std::uint32_t kSteps = (1u << 24) - 1;
    const float u = static_cast<float>(NextU32() >> 8) / static_cast<float>(kSteps);
    // Returns max itself, since the formula below could round away from it.
    if (u >= 1.0f) return max;
    return min + (max - min) * u;
}

int Random::Int(int n) {
    if (n <= 0) return 0;
    const std::uint32_t bound = static_cast<std::uint32_t>(n);
    // For n = 6 the limit is 4294967292, a multiple of 6; draws at or above it are retried.
    const std::uint32_t limit = UINT32_MAX - UINT32_MAX % bound;
    std::uint32_t r;
    do {
        r = NextU32();
    } while (r >= limit);
    return static_cast<int>(r % bound);
}

} // namespace engine
