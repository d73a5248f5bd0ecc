// Helpers of the view tests: renders of widgets and painters on an opaque
// background, the colour a token shows there, and real Qt mouse sequences that
// QTest does not offer in one call (a full double-click, hovering, dragging).
#pragma once

#include "ui/theme/RgbaColor.hpp"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QWidget>

#include <functional>

class QPainter;
class QSlider;

namespace cadenzio::test {

/// `top` drawn over the opaque `base` (source-over compositing), in 8-bit channels as an image holds them.
QColor over(QColor base, const RgbaColor& top);
/// The colour at full opacity, in 8-bit channels.
QColor opaque(const RgbaColor& color);

/// The widget rendered onto `background` at its current size.
QImage renderWidget(QWidget& widget, QColor background);
/// An image of the size filled with `background`, painted by `paint`.
QImage renderPainter(QSize size, QColor background, const std::function<void(QPainter&)>& paint);

/// Press, release, double-click and release, as the window system delivers a double-click.
void doubleClick(QWidget* widget, QPoint position, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
/// The pointer enters the widget at the position.
void enter(QWidget* widget, QPoint position);
void leave(QWidget* widget);
/// A pointer movement without buttons (the widget must track the mouse).
void hover(QWidget* widget, QPoint position);
/// Press at `from`, move through the steps to `to`, release there.
void drag(QWidget* widget, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int steps = 4);

/// The centre of the slider's thumb where its style draws it, in the slider's coordinates.
QPoint sliderThumbCentre(const QSlider& slider);

} // namespace cadenzio::test
