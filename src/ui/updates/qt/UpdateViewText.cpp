#include "ui/updates/qt/UpdateViewText.hpp"

#include <QLabel>

namespace cadenzio {

QFont updateViewFont(QFont font, int pixels, QFont::Weight weight) {
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

QLabel* updateViewLabel(QWidget* parent, const char* name, int pixels, QFont::Weight weight) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setFont(updateViewFont(label->font(), pixels, weight));
    return label;
}

} // namespace cadenzio
