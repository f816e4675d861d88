#pragma once
// A set of the 32 physics layers.

#include <cstdint>

namespace engine {

struct LayerMask {
    std::uint32_t bits = 0;   ///< empty: no layer
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
    friend constexpr bool operator==(LayerMask, LayerMask) = default;
};

} // namespace engine
