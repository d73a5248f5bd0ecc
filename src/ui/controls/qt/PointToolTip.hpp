// A widget's own tooltip that depends on the point under the pointer.
#pragma once

#include <QString>

class QHelpEvent;
class QWidget;

namespace cadenzio {

/// Answers a tooltip event with the widget's text for its point: shown there; an
/// empty text hides any tooltip shown and leaves the event to the parent.
void showPointToolTip(QWidget& widget, QHelpEvent& help, const QString& text);

} // namespace cadenzio
