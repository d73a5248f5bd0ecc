/*
 * Turns a DrawFont into a QFont and answers width and line queries from metrics built once per
 * distinct size, weight and design. Both queries go through font(), which adds an entry on first
 * use, and width() also stores what it measures there. Queries therefore change the object,
 * without a lock, so calls must not overlap.
 */
#include "ui/drawing/qt/QtTextMetrics.hpp"

#include "ui/drawing/DrawGeometry.hpp"

#include <QFontDatabase>
#include <QGuiApplication>

#include <algorithm>

namespace cadenzio {
namespace {

/// Far beyond any screen; keeps absurd sizes away from the font engine.
constexpr int kLargestPixelSize = 8192;

QFont::Weight qtWeight(DrawFont::Weight weight) {
    switch (weight) {
    case DrawFont::Weight::regular: return QFont::Normal;
    case DrawFont::Weight::medium: return QFont::Medium;
    case DrawFont::Weight::semibold: return QFont::DemiBold;
    case DrawFont::Weight::bold: return QFont::Bold;
    case DrawFont::Weight::heavy: return QFont::ExtraBold;
    }
    // Reached only by a value outside the listed weights.
    return QFont::Normal;
}

} // namespace

QFont toQFont(const DrawFont& font) {
    QFont qfont = font.design == DrawFont::Design::monospaced ? QFontDatabase::systemFont(QFontDatabase::FixedFont)
                                                              : QGuiApplication::font();
    // Pixels, whatever the device's resolution; Qt takes them whole.
    qfont.setPixelSize(std::clamp(wholePoints(font.size), 1, kLargestPixelSize));
    qfont.setWeight(qtWeight(font.weight));
    qfont.setKerning(true);
    return qfont;
}

// The reference stays valid while other fonts are added, since map entries do not move and none is
// erased.
QtTextMetrics::Font& QtTextMetrics::font(const DrawFont& font) {
    const auto key = std::make_tuple(font.size, font.weight, font.design);
    auto found = fonts_.find(key);
    if (found == fonts_.end()) found = fonts_.emplace(key, Font{QFontMetricsF(toQFont(font)), {}}).first;
    return found->second;
}

double QtTextMetrics::width(std::string_view text, const DrawFont& drawFont) {
    Font& entry = font(drawFont);
    if (const auto known = entry.widths.find(text); known != entry.widths.end()) return known->second;
    const double width =
        entry.metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    // The count runs over all fonts, so all their widths go together. The font entries themselves
    // stay, which keeps `entry` valid for the insertion below, and the new width becomes the first
    // one counted again.
    if (rememberedWidths_ >= rememberedWidthLimit) {
        for (auto& [key, other] : fonts_) other.widths.clear();
        rememberedWidths_ = 0;
    }
    entry.widths.emplace(text, width);
    ++rememberedWidths_;
    return width;
}

TextMetrics::Line QtTextMetrics::line(const DrawFont& drawFont) {
    const QFontMetricsF& metrics = font(drawFont).metrics;
    return {metrics.ascent(), metrics.descent()};
}

} // namespace cadenzio
