#pragma once

#include <cstddef>
#include <cstring>

namespace engine {

/// Four floats at once, for the synthesiser's few summing loops. The compilers' own vectoriser
/// stays off at -O2 for loops like these; GCC and clang both know this vector type, on x86 and ARM.
using Float4 = float __attribute__((vector_size(16)));

inline Float4 LoadFloat4(const float* at) {
    Float4 value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

inline void StoreFloat4(float* at, Float4 value) { std::memcpy(at, &value, sizeof value); }

/// out[i] += gain * in[i]; the two ranges must not overlap.
inline void AddScaled(float* out, const float* in, std::size_t count, float gain) {
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) StoreFloat4(out + i, LoadFloat4(out + i) + gain * LoadFloat4(in + i));
    for (; i < count; ++i) out[i] += gain * in[i];
}

} // namespace engine
