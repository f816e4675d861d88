#pragma once
// The long forms of the reliability tests take their sizes from the environment (scripts/long.sh sets
// them); CI runs the short defaults.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>

namespace testing_support {

/// The whole number in environment variable `name`, or `fallback` when it is unset or empty. A value that
/// is not a number in [low, high] fails the test and gives the fallback.
inline long NumberFromEnvironment(const char* name, long fallback, long low, long high) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || value < low || value > high) {
        ADD_FAILURE() << name << " must be a whole number from " << low << " to " << high << ", not \"" << text
                      << "\"";
        return fallback;
    }
    return value;
}

} // namespace testing_support
