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

const QFontMetricsF& QtTextMetrics::metrics(const DrawFont& font) {
    const auto key = std::make_tuple(font.size, font.weight, font.design);
    auto found = metrics_.find(key);
    if (found == metrics_.end()) found = metrics_.emplace(key, QFontMetricsF(toQFont(font))).first;
    return found->second;
}

double QtTextMetrics::width(std::string_view text, const DrawFont& font) {
    return metrics(font).horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

TextMetrics::Line QtTextMetrics::line(const DrawFont& font) {
    const QFontMetricsF& m = metrics(font);
    return {m.ascent(), m.descent()};
}

} // namespace cadenzio
