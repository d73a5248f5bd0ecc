#include "ui/help/qt/HelpLabel.hpp"

#include "ui/help/qt/HelpQtFont.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QLabel>

namespace cadenzio {

QLabel* makeHelpLabel(const std::string& text, const HelpFont& font, const RgbaColor& color, QWidget* parent) {
    auto* label = new QLabel(QString::fromStdString(text), parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(toQFont(font));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, toQColor(color));
    label->setPalette(palette);
    return label;
}

} // namespace cadenzio
