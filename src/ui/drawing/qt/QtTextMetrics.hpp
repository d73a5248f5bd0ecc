// Text measures from the fonts Qt draws with, and the Qt font of a DrawFont: the
// application's sans-serif family for the standard and rounded designs (no
// rounded family is installed here), the system's fixed-pitch family for the
// monospaced one. Fonts are set in whole pixels, so that 1 pt is one logical pixel
// on every device. Widths are remembered per font, since shaping dominates the
// cost of a layout and the same words come back on every refresh. The texts come
// from files, so they are remembered in order: each lookup costs log n comparisons
// whatever the texts are, where a hash table takes quadratic time over texts
// chosen to hash alike.
#pragma once

#include "ui/drawing/TextMetrics.hpp"

#include <QFont>
#include <QFontMetricsF>

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

namespace cadenzio {

QFont toQFont(const DrawFont& font);

class QtTextMetrics final : public TextMetrics {
public:
    double width(std::string_view text, const DrawFont& font) override;
    Line line(const DrawFont& font) override;

    /// Widths remembered, over all fonts; past this many they are forgotten.
    static constexpr std::size_t rememberedWidthLimit = 100'000;

private:
    struct Font {
        QFontMetricsF metrics;
        std::map<std::string, double, std::less<>> widths;
    };

    Font& font(const DrawFont& font);

    std::map<std::tuple<double, DrawFont::Weight, DrawFont::Design>, Font> fonts_;
    std::size_t rememberedWidths_ = 0;
};

} // namespace cadenzio
