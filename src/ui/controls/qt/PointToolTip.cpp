/*
 * Turns one help event into a shown or hidden tooltip; an ignored event is what Qt offers to the
 * parent widget.
 */
#include "ui/controls/qt/PointToolTip.hpp"

#include <QHelpEvent>
#include <QToolTip>

namespace cadenzio {

void showPointToolTip(QWidget& widget, QHelpEvent& help, const QString& text) {
    if (text.isEmpty()) {
        QToolTip::hideText();
        help.ignore();
        return;
    }
    QToolTip::showText(help.globalPos(), text, &widget);
}

} // namespace cadenzio
