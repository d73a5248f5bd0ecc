// Text measures from the fonts Qt draws with, and the Qt font of a DrawFont: the
// application's sans-serif family for the standard and rounded designs (no
// rounded family is installed here), the system's fixed-pitch family for the
// monospaced one. Fonts are set in whole pixels, so that 1 pt is one logical pixel
// on every device.
#pragma once

#include "ui/drawing/TextMetrics.hpp"

#include <QFont>
#include <QFontMetricsF>

#include <map>
#include <tuple>

namespace cadenzio {

QFont toQFont(const DrawFont& font);

class QtTextMetrics final : public TextMetrics {
public:
    double width(std::string_view text, const DrawFont& font) override;
    Line line(const DrawFont& font) override;

private:
    const QFontMetricsF& metrics(const DrawFont& font);

    std::map<std::tuple<double, DrawFont::Weight, DrawFont::Design>, QFontMetricsF> metrics_;
};

} // namespace cadenzio
