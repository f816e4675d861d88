#pragma once
// The browser toolchain's C++ library reads and writes whole numbers with std::from_chars and
// std::to_chars but not floating-point ones. The browser build includes this header before every file
// (scripts/web.sh), adding the double and float forms with the standard's behaviour, on strtod and
// snprintf in the "C" locale, which is the browser build's only one: reading takes no leading space or
// '+' and no hexadecimal, and leaves the value untouched when the text is no number or out of range;
// writing gives the shortest text that reads back as the same value, fixed or scientific, whichever
// is shorter (fixed on a tie).

#include <cerrno>
#include <cmath>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace juggle_web {

template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
    if (first >= last || *first == '+' || *first == ' ' || (*first >= '\t' && *first <= '\r'))
        return {first, std::errc::invalid_argument};
    // strtod reads hexadecimal after "0x"; the general format stops at the 'x' and reads a zero.
    const char* digits = *first == '-' ? first + 1 : first;
    if (last - digits >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        value = static_cast<T>(*first == '-' ? -0.0 : 0.0);
        return {digits + 1, std::errc()};
    }
    char small[64];
    const std::size_t length = static_cast<std::size_t>(last - first);
    char* text = length < sizeof small ? small : static_cast<char*>(std::malloc(length + 1));
    if (!text) return {first, std::errc::not_enough_memory};
    std::memcpy(text, first, length);
    text[length] = '\0';
    char* end = nullptr;
    errno = 0;
    const double read = std::strtod(text, &end);
    const int error = errno;
    const std::size_t used = static_cast<std::size_t>(end - text);
    if (text != small) std::free(text);
    if (used == 0) return {first, std::errc::invalid_argument};
    const T result = static_cast<T>(read);
    if (error == ERANGE || (read != 0 && (result == 0 || result - result != 0) && read - read == 0))
        return {first + used, std::errc::result_out_of_range};
    value = result;
    return {first + used, std::errc()};
}

/// Shortest round-trip text: scientific, fixed, or (general == neither given) whichever is shorter.
inline std::to_chars_result ToChars(char* first, char* last, double value, bool scientific, bool fixed) {
    char text[400];
    int length = 0;
    if (value - value != 0) {
        length = std::snprintf(text, sizeof text, "%s", value != value ? (std::signbit(value) ? "-nan" : "nan")
                                                                      : value < 0 ? "-inf" : "inf");
    } else {
        // The fewest significant digits that read back as the same value.
        int digits = 1;
        for (; digits < 17; ++digits) {
            std::snprintf(text, sizeof text, "%.*e", digits - 1, value);
            if (std::strtod(text, nullptr) == value) break;
        }
        length = std::snprintf(text, sizeof text, "%.*e", digits - 1, value);
        if (!scientific) {
            const int exponent = std::atoi(std::strchr(text, 'e') + 1);
            char plain[400];
            const int decimals = digits - 1 - exponent > 0 ? digits - 1 - exponent : 0;
            const int plainLength = std::snprintf(plain, sizeof plain, "%.*f", decimals, value);
            if (plainLength > 0 && plainLength < static_cast<int>(sizeof text) && (fixed || plainLength <= length)) {
                std::memcpy(text, plain, static_cast<std::size_t>(plainLength) + 1);
                length = plainLength;
            }
        }
    }
    if (length < 0 || length > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, text, static_cast<std::size_t>(length));
    return {first + length, std::errc()};
}

} // namespace juggle_web

// Only where the library has none (the native tests compare these functions with the library's own).
#ifdef __EMSCRIPTEN__
namespace std {
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    return juggle_web::FromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
    return juggle_web::FromChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return juggle_web::ToChars(first, last, value, false, false);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
    return juggle_web::ToChars(first, last, value, format == chars_format::scientific, format == chars_format::fixed);
}
} // namespace std
#endif
