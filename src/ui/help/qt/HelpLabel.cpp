/*
 * Makes a wrapping label whose text is set as plain text, so that characters such as "<" are shown
 * as they are and not taken for mark-up. A caller that needs a single line turns wrapping off
 * afterwards.
 */
#include "ui/help/qt/HelpLabel.hpp"

#include "ui/drawing/qt/QtTextMetrics.hpp"
#include "ui/theme/qt/TokenPalette.hpp"

#include <QLabel>

namespace cadenzio {

QLabel* makeHelpLabel(const std::string& text, const DrawFont& font, const RgbaColor& color, QWidget* parent) {
    auto* label = new QLabel(QString::fromStdString(text), parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(toQFont(font));
    setTextColor(*label, color);
    return label;
}

} // namespace cadenzio
