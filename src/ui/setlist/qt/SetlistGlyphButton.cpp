/*
 * Keeps copies of one glyph, its optional disc and ring, and an opacity, and paints from those
 * copies alone. Each of the two setters replaces this content together with the texts and the
 * geometry, then asks for a repaint. Whether a disc is set decides between painting a chip and
 * painting a bare glyph.
 */
#include "ui/setlist/qt/SetlistGlyphButton.hpp"

#include "ui/drawing/DrawGeometry.hpp"
#include "ui/geometry/qt/QtGeometry.hpp"
#include "ui/setlist/qt/SetlistPainting.hpp"

#include <QPainter>

namespace cadenzio {

SetlistGlyphButton::SetlistGlyphButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
}

void SetlistGlyphButton::setTexts(const std::string& tooltip, const std::string& accessibilityLabel) {
    setToolTip(QString::fromStdString(tooltip));
    setAccessibleName(QString::fromStdString(accessibilityLabel));
}

void SetlistGlyphButton::setChip(const SetlistChip& chip) {
    glyph_ = chip.glyph;
    background_ = chip.background;
    ring_ = chip.ring;
    opacity_ = chip.opacity;
    setTexts(chip.tooltip, chip.accessibilityLabel);
    // A chip that takes no clicks lets the mouse through to the widget below it.
    setAttribute(Qt::WA_TransparentForMouseEvents, !chip.takesClicks);
    setGeometry(wholePoints(chip.frame.x), wholePoints(chip.frame.y), wholePoints(chip.frame.width),
                wholePoints(chip.frame.height));
    update();
}

// Leaves mouse transparency alone: SetlistTileView::setContent sets it after this call.
void SetlistGlyphButton::setBodyButton(const SetlistBodyButton& button, double opacity) {
    glyph_ = button.glyph;
    // Without a disc paintEvent takes the bare glyph branch, which draws no ring either.
    background_.reset();
    ring_.reset();
    opacity_ = opacity;
    setTexts(button.tooltip, button.accessibilityLabel);
    setGeometry(wholePoints(button.frame.x), wholePoints(button.frame.y), wholePoints(button.frame.width),
                wholePoints(button.frame.height));
    update();
}

void SetlistGlyphButton::paintEvent(QPaintEvent*) {
    if (opacity_ <= 0) return;
    QPainter painter(this);
    painter.setOpacity(opacity_);
    const QRectF square = QRectF(rect());
    if (background_)
        paintChip(painter, square, *background_, glyph_, ring_);
    else
        paintGlyph(painter, glyph_, square.center());
}

} // namespace cadenzio
