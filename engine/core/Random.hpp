#pragma once
// The one random source of the game, seeded once. Its sequence is the same on every machine and
// compiler (it does not use the standard distributions, whose output is implementation-defined).

#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }

    void Seed(std::uint64_t seed);

    /// Uniform in [min, max], both ends included. Swapped bounds are accepted.
    float Range(float min, float max);

    /// Uniform integer in 0..n-1, every value equally likely (no modulo bias). n <= 0 gives 0.
    int Int(int n);

    std::uint32_t NextU32();

private:
    std::uint64_t state[2] = {};
};

} // namespace engine
