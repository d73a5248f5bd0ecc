#include "ui/drawing/qt/QtTextMetrics.hpp"

#include "support/CollidingStringKeys.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cadenzio {
namespace {

TEST(QtTextMetrics, TextsThatHashAlikeAreMeasuredAndRemembered) {
    // The texts come from files (titles, names, the words of lyrics): these all
    // hash alike in the standard library's string hash, as many as are remembered.
    // Remembered in a hash table, measuring them took quadratic time on the
    // window's thread.
    const std::vector<std::string> texts = testing::keysOfOneStringHash(QtTextMetrics::rememberedWidthLimit);
    QtTextMetrics metrics;
    const DrawFont font;
    std::vector<double> widths;
    for (const std::string& text : texts) widths.push_back(metrics.width(text, font));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        ASSERT_GT(widths[i], 0) << i;
        ASSERT_EQ(metrics.width(texts[i], font), widths[i]) << i;
    }
}

} // namespace
} // namespace cadenzio
