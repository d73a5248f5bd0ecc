/*
 * Draws the panel's small widgets by hand with QPainter. Each constructor copies its colours and
 * flags and settles how the widget may be sized, and each paintEvent() draws from those copies
 * within the current bounds. Nothing here changes such a copy afterwards, so a new colour, fold
 * state or fraction needs a new widget. The title buttons measure their text in sizeHint() and
 * again while painting, so the two sums must stay in step. Clicks come from QAbstractButton; only
 * the look is defined here.
 */
#include "ui/preflight/qt/PreflightPanelPieces.hpp"

#include "ui/preflight/qt/PreflightSymbolPainter.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>

namespace cadenzio {
namespace {

/// Pixel sizes of the text styles (1 pt = 1 px).
int pixelSize(PreflightTextStyle style) {
    switch (style) {
    case PreflightTextStyle::title2: return 17;
    case PreflightTextStyle::title3: return 15;
    case PreflightTextStyle::headline: return 13;
    case PreflightTextStyle::subheadline: return 12;
    case PreflightTextStyle::body: return 13;
    case PreflightTextStyle::callout: return 12;
    case PreflightTextStyle::caption: return 11;
    }
    // Reached only by a value outside the enumerators, which then gets the body size.
    return 13;
}

// Used on both axes of the start button, so it sets that button's height as well as its least
// width.
constexpr int startButtonPadding = 14;
constexpr int capsulePaddingX = 10;
constexpr int capsulePaddingY = 5;
constexpr int symbolGap = 6;

} // namespace

// Normal means the style's own weight: a headline asked for in Normal comes back DemiBold, while
// Bold stays Bold. A headline in true Normal can't be had here.
QFont preflightFont(PreflightTextStyle style, QFont::Weight weight, bool monospaced) {
    QFont font = monospaced ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QFont();
    font.setPixelSize(pixelSize(style));
    // The headline style is semibold by nature.
    font.setWeight(style == PreflightTextStyle::headline && weight == QFont::Normal ? QFont::DemiBold : weight);
    return font;
}

PreflightSymbolView::PreflightSymbolView(PreflightSymbol symbol, RgbaColor color, int size, QWidget* parent)
    : QWidget(parent), symbol_(symbol), color_(color) {
    // A fixed square keeps a layout from stretching the symbol out of proportion.
    setFixedSize(size, size);
}

void PreflightSymbolView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintPreflightSymbol(painter, symbol_, QRectF(rect()), toQColor(color_));
}

PreflightCardFrame::PreflightCardFrame(Look look, QWidget* parent) : QWidget(parent), look_(look) {}

// Paints from back to front: the fill, then the outline, then the severity bar over both.
void PreflightCardFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(look_.fill));
    const QRectF bounds(rect());
    painter.drawRoundedRect(bounds, look_.radius, look_.radius);
    if (look_.outline) {
        // One point wide, inside the edge.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(toQColor(*look_.outline), 1));
        // A pen is centred on its path, so moving the path in by half a unit keeps the whole
        // stroke inside the widget. At a width of 100 the path runs from 0.5 to 99.5 and the
        // stroke covers 0 to 100. The radius shrinks by the same half so that both curves stay
        // concentric.
        painter.drawRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), look_.radius - 0.5, look_.radius - 0.5);
    }
    if (look_.severityBar) {
        // The outline may have left its pen set, which would draw a border around the bar.
        painter.setPen(Qt::NoPen);
        painter.setBrush(toQColor(*look_.severityBar));
        // The bar stops 6 short of the top and bottom, clear of most of the corner curve: in a
        // frame 60 high it runs from 6 to 54.
        painter.drawRoundedRect(QRectF(0, 6, 3, bounds.height() - 12), 2, 2);
    }
}

PreflightAccentButton::PreflightAccentButton(Shape shape, const QString& title, std::optional<PreflightSymbol> symbol,
                                             RgbaColor fill, RgbaColor text, QFont font, QWidget* parent)
    : QAbstractButton(parent), shape_(shape), symbol_(symbol), fill_(fill), text_(text) {
    // Title and font live in the base class, where sizeHint() and paintEvent() both read them.
    setText(title);
    setFont(font);
    setCursor(Qt::PointingHandCursor);
    // The wide shape takes all the width its layout offers; the capsule keeps the width of its
    // hint. Neither grows in height.
    setSizePolicy(shape == Shape::wideRoundedRect ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The symbol is a square as high as a text line. With a title 60 wide, a line height of 14 and a
// symbol, the capsule is 60 + 14 + 6 + 20 = 100 by 24, and the wide shape 108 by 42.
QSize PreflightAccentButton::sizeHint() const {
    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(text());
    const int symbolWidth = symbol_ ? metrics.height() + symbolGap : 0;
    if (shape_ == Shape::capsule)
        return {textWidth + symbolWidth + 2 * capsulePaddingX, metrics.height() + 2 * capsulePaddingY};
    return {textWidth + symbolWidth + 2 * startButtonPadding, metrics.height() + 2 * startButtonPadding};
}

void PreflightAccentButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // While pressed, the fill's own opacity is scaled rather than replaced, so a fill at 0.5 goes
    // to 0.4.
    painter.setBrush(toQColor(isDown() ? RgbaColor(fill_).withOpacity(fill_.opacity * 0.8) : fill_));
    const QRectF bounds(rect());
    // Half the height as radius turns the ends of the capsule into semicircles.
    const double radius = shape_ == Shape::capsule ? bounds.height() / 2 : 12;
    painter.drawRoundedRect(bounds, radius, radius);

    const QFontMetrics metrics(font());
    const int symbolSize = metrics.height();
    const int textWidth = metrics.horizontalAdvance(text());
    const int contentWidth = textWidth + (symbol_ ? symbolSize + symbolGap : 0);
    // Symbol, gap and title are centred as one block: in a width of 200, a block of 80 starts at
    // 60. A block wider than the button starts below zero and is cut equally at both ends.
    double x = (bounds.width() - contentWidth) / 2;
    if (symbol_) {
        paintPreflightSymbol(painter, *symbol_, QRectF(x, (bounds.height() - symbolSize) / 2, symbolSize, symbolSize),
                             toQColor(text_));
        x += symbolSize + symbolGap;
    }
    painter.setPen(toQColor(text_));
    // The spare unit of width keeps rounding in the measured text from clipping the last letter.
    painter.drawText(QRectF(x, 0, textWidth + 1, bounds.height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

PreflightCloseButton::PreflightCloseButton(RgbaColor circle, RgbaColor cross, QWidget* parent)
    : QAbstractButton(parent), circle_(circle), cross_(cross) {
    setFixedSize(26, 26);
    setCursor(Qt::PointingHandCursor);
}

void PreflightCloseButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(circle_));
    painter.drawEllipse(QRectF(rect()));
    // The cross at 12 points, bold.
    paintPreflightSymbol(painter, PreflightSymbol::xmark, QRectF(7.5, 7.5, 11, 11), toQColor(cross_));
}

// A click doesn't turn the chevron: `unfolded` is fixed here, so the owner has to build a new
// button to show the other state.
PreflightDisclosureButton::PreflightDisclosureButton(const QString& label, bool unfolded, RgbaColor color,
                                                     QWidget* parent)
    : QAbstractButton(parent), unfolded_(unfolded), color_(color) {
    setText(label);
    setFont(preflightFont(PreflightTextStyle::subheadline, QFont::DemiBold));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize PreflightDisclosureButton::sizeHint() const {
    const QFontMetrics metrics(font());
    // Two squares of the line height, for chevron and symbol, each with a gap after it, then the
    // label. A line height of 15 and a label 100 wide give 30 + 12 + 100 = 142.
    return {2 * metrics.height() + 2 * symbolGap + metrics.horizontalAdvance(text()), metrics.height() + 6};
}

void PreflightDisclosureButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = toQColor(color_);
    const QFontMetrics metrics(font());
    const double size = metrics.height();
    const double middle = height() / 2.0;

    // The chevron points right while folded and down while unfolded.
    QPainterPath chevron;
    // The chevron is twice as long as it is deep: at a size of 15, `half` is 3.3, so it measures
    // 6.6 by 3.3 in either direction.
    const double half = size * 0.22;
    const QPointF centre(size / 2, middle);
    if (unfolded_) {
        chevron.moveTo(centre + QPointF(-half, -half / 2));
        chevron.lineTo(centre + QPointF(0, half / 2));
        chevron.lineTo(centre + QPointF(half, -half / 2));
    } else {
        chevron.moveTo(centre + QPointF(-half / 2, -half));
        chevron.lineTo(centre + QPointF(half / 2, 0));
        chevron.lineTo(centre + QPointF(-half / 2, half));
    }
    painter.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(chevron);

    // These offsets follow the sum in sizeHint(): at a size of 15 the symbol starts at 21 and the
    // label at 42.
    const double symbolX = size + symbolGap;
    paintPreflightSymbol(painter, PreflightSymbol::checkmarkCircle, QRectF(symbolX, middle - size / 2, size, size),
                         color);
    painter.setPen(color);
    const double textX = symbolX + size + symbolGap;
    painter.drawText(QRectF(textX, 0, width() - textX, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

PreflightProgressBar::PreflightProgressBar(double fraction, RgbaColor track, RgbaColor tint, QWidget* parent)
    : QWidget(parent), fraction_(fraction), track_(track), tint_(tint) {
    setFixedHeight(6);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PreflightProgressBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF bounds(rect());
    const double radius = bounds.height() / 2;
    painter.setBrush(toQColor(track_));
    painter.drawRoundedRect(bounds, radius, radius);
    // At zero only the track shows. Above it the fill is at least as wide as the bar is high, so
    // its ends stay round: in a bar of 200 by 6, a fraction of 0.01 fills 6 instead of 2, and 0.5
    // fills 100.
    if (fraction_ > 0) {
        painter.setBrush(toQColor(tint_));
        painter.drawRoundedRect(QRectF(0, 0, std::max(bounds.height(), bounds.width() * fraction_), bounds.height()),
                                radius, radius);
    }
}

} // namespace cadenzio
