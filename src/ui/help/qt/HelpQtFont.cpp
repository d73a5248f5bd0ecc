/*
 * Maps help fonts to Qt fonts and measures text with those same fonts, so measured widths match
 * text drawn with them.
 */
#include "ui/help/qt/HelpQtFont.hpp"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace cadenzio {

QFont toQFont(const HelpFont& font) {
    QFont qfont = font.design == HelpFont::Design::monospaced ? QFontDatabase::systemFont(QFontDatabase::FixedFont)
                                                              : QGuiApplication::font();
    // Qt accepts only pixel sizes above zero, so a size of 0.3 rounds to 0 and is raised to 1;
    // 12.5 becomes 13.
    qfont.setPixelSize(std::max(1, static_cast<int>(std::lround(font.size))));
    switch (font.weight) {
    case HelpFont::Weight::regular: qfont.setWeight(QFont::Normal); break;
    case HelpFont::Weight::medium: qfont.setWeight(QFont::Medium); break;
    case HelpFont::Weight::semibold: qfont.setWeight(QFont::DemiBold); break;
    case HelpFont::Weight::bold: qfont.setWeight(QFont::Bold); break;
    }
    return qfont;
}

FigureTextMeasure qtFigureTextMeasure() {
    return [](const std::string& text, const HelpFont& font) {
        // The width is the advance, not the inked bounds; the height depends on the font alone.
        const QFontMetricsF metrics(toQFont(font));
        return DrawSize{metrics.horizontalAdvance(QString::fromStdString(text)), metrics.height()};
    };
}

} // namespace cadenzio
