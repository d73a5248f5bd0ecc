/*
 * Paints a segment as a path whose corners depend on its position in the row. Qt's checked and
 * down states choose the fills and the text colour, and the tokens supply the colours. The font
 * set in the constructor serves both sizeHint and the painter, so the measured width matches the
 * drawn text.
 */
#include "ui/tracks/qt/TrackSegmentButton.hpp"

#include "ui/drawing/qt/QtTextMetrics.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace cadenzio {
namespace {

constexpr DrawFont segmentFont{11, DrawFont::Weight::regular, DrawFont::Design::standard};
constexpr double textPadding = 10;

} // namespace

TrackSegmentButton::TrackSegmentButton(Position position, QWidget* parent)
    : QAbstractButton(parent), position_(position) {
    setCheckable(true);
    // Qt unchecks the other auto-exclusive buttons of the same parent, so each picker needs a
    // parent of its own for its segments.
    setAutoExclusive(true);
    setFont(toQFont(segmentFont));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TrackSegmentButton::setTokens(const DesignTokens& tokens) {
    tokens_ = tokens;
    update();
}

QSize TrackSegmentButton::sizeHint() const {
    const double text = QFontMetricsF(font()).horizontalAdvance(this->text());
    // Rounded up so that the text keeps its full padding: a text 31.2 wide needs 51.2 and gets 52.
    return {static_cast<int>(std::ceil(text + 2 * textPadding)), static_cast<int>(height)};
}

void TrackSegmentButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The outline is 1 wide and centred on the path; half a unit inward keeps it whole inside the
    // widget.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Rounded only at the row's outer ends.
    const double left = position_ == Position::leading ? cornerRadius : 0;
    const double right = position_ == Position::trailing ? cornerRadius : 0;
    QPainterPath shape;
    shape.moveTo(bounds.left() + left, bounds.top());
    shape.lineTo(bounds.right() - right, bounds.top());
    // With a radius of 0 the start, control and end points coincide, so the curve shrinks to a
    // point and the corner stays square.
    shape.quadTo(bounds.right(), bounds.top(), bounds.right(), bounds.top() + right);
    shape.lineTo(bounds.right(), bounds.bottom() - right);
    shape.quadTo(bounds.right(), bounds.bottom(), bounds.right() - right, bounds.bottom());
    shape.lineTo(bounds.left() + left, bounds.bottom());
    shape.quadTo(bounds.left(), bounds.bottom(), bounds.left(), bounds.bottom() - left);
    shape.lineTo(bounds.left(), bounds.top() + left);
    shape.quadTo(bounds.left(), bounds.top(), bounds.left() + left, bounds.top());
    if (isChecked()) painter.fillPath(shape, toQColor(tokens_.accent()));
    // Painted over the accent fill, so that a press also shows on the chosen segment.
    if (isDown()) painter.fillPath(shape, toQColor(tokens_.textPrimary().withOpacity(0.08)));
    painter.setPen(QPen(toQColor(tokens_.borderStrong()), 1));
    painter.drawPath(shape);
    painter.setPen(toQColor(isChecked() ? tokens_.textOnAccent() : tokens_.textPrimary()));
    painter.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace cadenzio
