/*
 * Keeps a copy of one button's description and paints it by hand. setButton stores the description
 * and colours, places the widget in its parent and asks for a repaint; paintEvent then works from
 * those stored copies alone. Clicks are left to QAbstractButton, and the button takes no keyboard
 * focus.
 */
#include "ui/setlist/qt/SetlistTrailingButtonView.hpp"

#include "ui/drawing/DrawGeometry.hpp"
#include "ui/drawing/TextBlock.hpp"
#include "ui/drawing/qt/DrawListPainter.hpp"
#include "ui/drawing/qt/QtTextMetrics.hpp"
#include "ui/setlist/SetlistTileMetrics.hpp"
#include "ui/setlist/qt/SetlistPainting.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QPainter>

namespace cadenzio {
namespace {

constexpr DrawFont symbolFont{13, DrawFont::Weight::regular};
constexpr DrawFont captionFont{10, DrawFont::Weight::regular};
constexpr double textPadding = 4;
constexpr double stackSpacing = 6;

} // namespace

SetlistTrailingButtonView::SetlistTrailingButtonView(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void SetlistTrailingButtonView::setButton(const SetlistTrailingButton& button, const DesignTokens& tokens) {
    button_ = button;
    tokens_ = tokens;
    setToolTip(QString::fromStdString(button.tooltip));
    setAccessibleName(QString::fromStdString(button.text));
    // The frame is in the parent's coordinates, rounded to whole points. An unchanged frame causes
    // no repaint by itself, so new text or colours depend on the update below.
    setGeometry(wholePoints(button.frame.x), wholePoints(button.frame.y), wholePoints(button.frame.width),
                wholePoints(button.frame.height));
    update();
}

void SetlistTrailingButtonView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect());
    const RgbaColor muted = tokens_.textSecondary();
    painter.fillPath(roundedRectPath(frame, SetlistTileMetrics::cornerRadius),
                     toQColor(tokens_.tileBackground().fadedTo(0.5)));
    paintDashedOutline(painter, frame, SetlistTileMetrics::cornerRadius, muted.fadedTo(0.25), 1, 4, 4);

    // The symbol over the caption, the two centred together.
    QtTextMetrics metrics;
    const double textWidth = frame.width() - 2 * textPadding;
    const TextBlock caption = TextBlock::make(button_.text, captionFont, textWidth, metrics, 2);
    const double symbol = glyphSide(symbolFont);
    // The free height is halved above and below the stack. With a height of 80, a symbol of 16 and
    // a caption of 24, top is (80 - 46) / 2 = 17 and the caption starts at 17 + 16 + 6 = 39.
    const double top = (frame.height() - (symbol + stackSpacing + caption.height())) / 2;
    paintGlyph(painter, button_.symbol, symbolFont, muted, QPointF(frame.center().x(), top + symbol / 2));
    DrawList list;
    caption.draw(list, textPadding, top + symbol + stackSpacing, textWidth, TextBlock::Alignment::center, muted);
    paintDrawList(painter, list);
}

} // namespace cadenzio
