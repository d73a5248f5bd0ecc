/*
 * Checks printf-like formatting with typed arguments, including %@ for any value, and the
 * canonical comparison of Unicode text. Formatting must give the same result whatever locale the
 * process runs in.
 */
#include "core/text/Format.hpp"
#include "core/text/UnicodeText.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>

namespace cadenzio {
namespace {

TEST(Format, IgnoresTheProcessLocale) {
    // The test main takes the locale from the environment; CTest sets a Czech one.
    char probe[16];
    // Asks the C library itself whether a decimal comma is in force. Without one, the checks below
    // would pass even if format followed the locale, so the test is skipped.
    std::snprintf(probe, sizeof probe, "%.1f", 2.5);
    if (std::string(probe) != "2,5") GTEST_SKIP() << "no Czech locale installed; run scripts/setup";
    EXPECT_EQ(format("%.1f", {2.5}), "2.5");
    EXPECT_EQ(format("%.2f dB", {-1234.567}), "-1234.57 dB");
    EXPECT_EQ(format("%@", {1234567}), "1234567");
}

// Exact halves round to even, so 47.5 and 48.5 both give 48, while 1.0005 is stored slightly below
// its written value and gives 1.000. For integer conversions a double is truncated, and 1e300 is
// held at the largest 64-bit value. A specifier without an argument stays in the text.
TEST(Format, Conversions) {
    struct Case {
        const char* pattern;
        std::initializer_list<FormatArg> args;
        const char* expected;
    };
    const Case cases[] = {
        {"%@ (build %@)", {"v1.2.3", "212"}, "v1.2.3 (build 212)"},
        {"%ld songs", {std::int64_t{12}}, "12 songs"},
        {"%d / %ld", {3, -4}, "3 / -4"},
        {"%.0f", {47.5}, "48"},
        {"%.0f", {48.5}, "48"},
        {"%.1f", {0.05}, "0.1"},
        {"%.1f", {-0.04}, "-0.0"},
        {"%.3f", {1.0005}, "1.000"},
        {"%f", {1.5}, "1.500000"},
        {"peak %ld %%", {40}, "peak 40 %"},
        {"%02d:%02d.%03d", {5, 7, 42}, "05:07.042"},
        {"%5.1f|%-4d|%+d", {3.14159, 7, 5}, "  3.1|7   |+5"},
        {"%@ and %@", {"one"}, "one and %@"},
        {"%@", {0.25}, "0.25"},
        {"%ld", {2.9}, "2"},
        {"%ld", {1e300}, "9223372036854775807"},
        {"%.1f", {std::numeric_limits<double>::quiet_NaN()}, "nan"},
        {"100%", {1}, "100%"},
        {"%X", {std::uint64_t{255}}, "FF"},
        {"%g|%g|%g", {120.0, 92.5, 100.0 / 3}, "120|92.5|33.3333"},
        {"%g|%g|%g", {1234567.0, 0.0001, -0.5}, "1.23457e+06|0.0001|-0.5"},
    };
    for (const auto& c : cases) EXPECT_EQ(format(c.pattern, c.args), c.expected) << c.pattern;
}

TEST(UnicodeText, CanonicalEquivalence) {
    const std::string composed = "Dvo\xC5\x99\xC3\xA1k"; // ř and á as single code points
    const std::string decomposed = "Dvor\xCC\x8C"
                                   "a\xCC\x81k"; // r + caron, a + acute
    // Makes sure that the two spellings differ in bytes, as otherwise the equality below would
    // prove nothing.
    EXPECT_NE(composed, decomposed);
    EXPECT_TRUE(canonicallyEqual(composed, decomposed));
    EXPECT_EQ(nfc(decomposed), composed);
    // Equivalence covers spellings of the same accents and does not ignore accents.
    EXPECT_FALSE(canonicallyEqual("Dvorak", composed));
}

} // namespace
} // namespace cadenzio
