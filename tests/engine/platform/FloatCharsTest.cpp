// The browser build's floating-point from_chars/to_chars against the C++ library's own, on the same
// texts and values: the same value read, the same place stopped at, the same errors, the same text.

#include "engine/platform/web/FloatChars.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

// Both results start at -7 because from_chars leaves its value alone on an error. For the empty
// text both must still be -7, which shows that nothing was written.
template <class T> void ExpectReadsLikeTheLibrary(const std::string& text) {
    T ours = T(-7), theirs = T(-7);
    const auto a = juggle_web::FromChars(text.data(), text.data() + text.size(), ours);
    const auto b = std::from_chars(text.data(), text.data() + text.size(), theirs);
    EXPECT_EQ(a.ec, b.ec) << '"' << text << '"';
    // Compares how far each reader got: for "12abc" both must stop at offset 2.
    EXPECT_EQ(a.ptr - text.data(), b.ptr - text.data()) << '"' << text << '"';
    // NaN is unequal even to itself, so it needs its own check.
    if (std::isnan(theirs)) EXPECT_TRUE(std::isnan(ours)) << '"' << text << '"';
    else EXPECT_EQ(ours, theirs) << '"' << text << '"';
}

TEST(FloatCharsTest, ReadsAsTheLibraryDoes) {
    for (const char* text : {"0", "1", "-2.5", "3.25e2", "1e-5", ".5", "5.", "12abc", "0x1p3", "-0x10", "+1", " 1",
                             "", "-", "e5", "1e", "1e+", "inf", "-infinity", "nan", "1e400", "1e-400", "-1e400",
                             "0.1", "123456789012345678901234567890", "1.5 2"}) {
        ExpectReadsLikeTheLibrary<double>(text);
        ExpectReadsLikeTheLibrary<float>(text);
    }
    // The largest float is about 3.4028e38, so the first text is out of range and the second still
    // fits.
    ExpectReadsLikeTheLibrary<float>("1e39");
    ExpectReadsLikeTheLibrary<float>("3.4e38");
}

TEST(FloatCharsTest, WritesTheShortestTextAsTheLibraryDoes) {
    const struct {
        bool scientific, fixed;
        std::chars_format format;
    } formats[] = {{false, false, std::chars_format::general},
                   {true, false, std::chars_format::scientific},
                   {false, true, std::chars_format::fixed}};
    for (double value : {0.0, -0.0, 1.0, 10.0, 100.0, 100000.0, 1e15, 1e16, 123456.789, 0.1, 0.3, 1.0 / 3, 2.5e-6,
                         -42.125, 1e-300, 5e-324, 1.7976931348623157e308, 9007199254740993.0,
                         std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        for (const auto& f : formats) {
            // The longest text is 5e-324 in fixed notation: "0." and 324 decimals, 326 characters.
            char ours[400], theirs[400];
            const auto a = juggle_web::ToChars(ours, ours + sizeof ours, value, f.scientific, f.fixed);
            // Without a format the library picks the shorter notation, so 100000.0 becomes 1e+05,
            // five characters instead of six.
            const auto b = f.scientific || f.fixed ? std::to_chars(theirs, theirs + sizeof theirs, value, f.format)
                                                   : std::to_chars(theirs, theirs + sizeof theirs, value);
            // Neither writer is relied on to end its text with a null, so the returned pointer
            // marks the end.
            EXPECT_EQ(std::string(ours, a.ptr), std::string(theirs, b.ptr)) << value;
        }
    }
    // 1234.5 needs six characters and only three are given.
    char tiny[3];
    EXPECT_EQ(juggle_web::ToChars(tiny, tiny + sizeof tiny, 1234.5, false, false).ec, std::errc::value_too_large);
}

} // namespace
