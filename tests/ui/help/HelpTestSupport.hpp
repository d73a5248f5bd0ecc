// Shared helpers of the help view tests: a text measure that needs no fonts, the
// colour a translucent token gives over a background, and the language switch.
#pragma once

#include "core/localization/Localization.hpp"
#include "ui/help/FigureDrawing.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QColor>

#include <string>

namespace cadenzio::test {

/// Every character 0.6 of the font size wide, lines 1.2 of it high.
inline FigureTextMeasure fakeMeasure() {
    return [](const std::string& text, const DrawFont& font) {
        std::size_t characters = 0;
        for (const unsigned char byte : text) characters += (byte & 0xC0) != 0x80;
        return DrawSize{0.6 * font.size * static_cast<double>(characters), 1.2 * font.size};
    };
}

/// The colour of `top` painted over the opaque `bottom`.
inline QColor over(const RgbaColor& top, const QColor& bottom) {
    const QColor colour = toQColor(top);
    const double a = colour.alphaF();
    return QColor::fromRgbF(static_cast<float>(colour.redF() * a + bottom.redF() * (1 - a)),
                            static_cast<float>(colour.greenF() * a + bottom.greenF() * (1 - a)),
                            static_cast<float>(colour.blueF() * a + bottom.blueF() * (1 - a)));
}

/// Sets the interface language for the life of the value, then goes back to English.
class LanguageScope {
public:
    explicit LanguageScope(AppLanguage language) { Loc::setLanguageForTesting(language); }
    ~LanguageScope() { Loc::setLanguageForTesting(AppLanguage::english); }
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;
};

} // namespace cadenzio::test
