/*
 * Looks a text up under its own context first and, for the icon provider's alone, again under the
 * file dialog's.
 */
#include "app/window/qt/QtBaseTranslator.hpp"

#include <QByteArrayView>

namespace cadenzio {

QString QtBaseTranslator::translate(const char* context, const char* sourceText, const char* disambiguation,
                                    int n) const {
    QString text = QTranslator::translate(context, sourceText, disambiguation, n);
    // Null means not found; a translation found but empty is kept.
    if (text.isNull() && QByteArrayView(context) == "QAbstractFileIconProvider")
        text = QTranslator::translate("QFileDialog", sourceText, disambiguation, n);
    return text;
}

} // namespace cadenzio
