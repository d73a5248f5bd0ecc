// The labels of the update views: plain text in the view font at a text style's size.
#pragma once

#include <QFont>

class QLabel;
class QWidget;

namespace cadenzio {

/// A label that shows its text as it stands (never as rich text).
QLabel* updateViewLabel(QWidget* parent, const char* name, double size, QFont::Weight weight = QFont::Normal);

} // namespace cadenzio
