#pragma once
// A reference to a scene object that survives the object: index + generation.
// A handle whose object has been removed resolves to nothing (World::Get returns null).

#include <cstdint>
#include <limits>

namespace engine {

struct ObjectHandle {
    static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t index = kNone;
    std::uint32_t generation = 0;

    constexpr bool IsNone() const { return index == kNone; }
    friend constexpr bool operator==(ObjectHandle, ObjectHandle) = default;
};

} // namespace engine
