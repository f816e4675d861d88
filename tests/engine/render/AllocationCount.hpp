#pragma once
// Counts operator new calls in this test program while counting is on (defined in DrawListTest.cpp),
// so tests can pin "a warmed-up frame does not allocate".

#include <atomic>
#include <cstddef>

namespace testing_alloc {

extern std::atomic<bool> counting;
extern std::atomic<std::size_t> allocations;

/// Counts the allocations made during its lifetime.
class Scope {
public:
    Scope() {
        allocations = 0;
        counting = true;
    }
    ~Scope() { counting = false; }
    std::size_t Count() const { return allocations.load(); }
};

} // namespace testing_alloc
