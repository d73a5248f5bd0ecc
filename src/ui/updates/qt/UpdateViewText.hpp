// Small building blocks the update views share: plain-text labels at a pixel size
// and a font at a pixel size and weight.
#pragma once

#include <QFont>

class QLabel;
class QWidget;

namespace cadenzio {

QFont updateViewFont(QFont font, int pixels, QFont::Weight weight = QFont::Normal);

/// A label that shows its text as it stands (never as rich text).
QLabel* updateViewLabel(QWidget* parent, const char* name, int pixels, QFont::Weight weight = QFont::Normal);

} // namespace cadenzio
