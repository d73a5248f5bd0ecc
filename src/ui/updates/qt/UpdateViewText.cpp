/*
 * Makes a label owned by its parent and fixed to plain text, so markup characters in a text show
 * as typed.
 */
#include "ui/updates/qt/UpdateViewText.hpp"

#include "ui/theme/qt/ViewFont.hpp"

#include <QLabel>

namespace cadenzio {

QLabel* updateViewLabel(QWidget* parent, const char* name, double size, QFont::Weight weight) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setFont(viewFont(size, weight));
    return label;
}

} // namespace cadenzio
