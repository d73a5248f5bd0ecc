/*
 * Checks the text DiagnosticsLine gives for a double, with a fresh line for each value. Whole
 * numbers keep a point, so 48000 becomes 48000.0, and the sign of -0.0 shows up only because text
 * is compared, since -0.0 equals 0 as a number.
 */
#include "audio/diagnostics/DiagnosticsLine.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace cadenzio {
namespace {

TEST(DiagnosticsLineTest, DecimalsAreShortestRoundTripWithAPointOrAnExponent) {
    const std::pair<double, std::string_view> cases[] = {
        {1, "1.0"},
        {0.25, "0.25"},
        {2.5e-05, "2.5e-05"},
        {48000, "48000.0"},
        {0.1, "0.1"},
        {0.0001, "0.0001"},
        {-0.0, "-0.0"},
        {0, "0.0"},
        {1e-300, "1e-300"},
        {1e300, "1e+300"},
        {9007199254740991.0, "9007199254740991.0"},
        {-1.5, "-1.5"},
        {NAN, "nan"},
        {-INFINITY, "-inf"},
    };
    for (const auto& [value, expected] : cases) {
        DiagnosticsLine line;
        line.appendDecimal(value);
        EXPECT_EQ(line.text(), expected) << value;
    }
}

} // namespace
} // namespace cadenzio
