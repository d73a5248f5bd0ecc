/*
 * Shows one mark, drawn as a chip, with two independent movements. An animation from 0 to 1 blends
 * shownTint_ when the current tile switches between selected and playing, and a repeating timer
 * repaints the blinking badge, whose strength is worked out from the time since it appeared.
 * setMark() and the show and hide events lead to updateBlinking(), which alone starts and stops
 * the timer.
 */
#include "ui/setlist/qt/SetlistStateMarkView.hpp"

#include "ui/drawing/DrawGeometry.hpp"
#include "ui/drawing/ViewClock.hpp"
#include "ui/setlist/BlinkingBadgePhase.hpp"
#include "ui/setlist/EaseInOut.hpp"
#include "ui/setlist/qt/SetlistPainting.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>

namespace cadenzio {
namespace {

// Blends each channel in a straight line: 0.2 to 0.6 at t = 0.25 gives 0.3. The easing is already
// in t.
RgbaColor mixed(const RgbaColor& from, const RgbaColor& to, double t) {
    const auto mix = [t](double a, double b) { return a + (b - a) * t; };
    return {mix(from.red, to.red), mix(from.green, to.green), mix(from.blue, to.blue), mix(from.opacity, to.opacity)};
}

} // namespace

SetlistStateMarkView::SetlistStateMarkView(QWidget* parent)
    : QWidget(parent), tintAnimation_(new QVariantAnimation(this)), blinkTimer_(new QTimer(this)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    tintAnimation_->setDuration(200);
    tintAnimation_->setStartValue(0.0);
    tintAnimation_->setEndValue(1.0);
    // About 30 repaints a second. The timer only triggers them; the phase comes from the clock, so
    // a late tick does not slow the blink.
    blinkTimer_->setInterval(33);
    connect(blinkTimer_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    connect(tintAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        // Reads the target from mark_ on each step, so a tint changed halfway is still the one
        // reached.
        if (mark_) shownTint_ = mixed(tintFrom_, mark_->tint, easeInOut(value.toDouble()));
        update();
    });
}

void SetlistStateMarkView::setMark(const SetlistStateMark& mark) {
    // Only a change between selected and playing turns the colour slowly; a new theme takes at once.
    const bool turnsTint = mark_ && mark_->kind == SetlistStateMark::Kind::current &&
                           mark.kind == SetlistStateMark::Kind::current && mark_->isPlaying != mark.isPlaying &&
                           isVisible();
    // Both comparisons need the old mark, so they stand before the assignment.
    const bool kindChanged = !mark_ || mark_->kind != mark.kind;
    mark_ = mark;
    if (turnsTint) {
        // From the colour shown now to the new one, eased in and out.
        tintAnimation_->stop();
        // Starting from the colour on screen lets a turn reversed halfway go back without a jump.
        tintFrom_ = shownTint_;
        tintAnimation_->start();
    } else if (tintAnimation_->state() != QAbstractAnimation::Running) {
        shownTint_ = mark.tint;
    }
    // Another kind of mark starts its blink anew; the same kind set again blinks on undisturbed.
    if (kindChanged) blinkStartedAt_.reset();
    setGeometry(wholePoints(mark.frame.x), wholePoints(mark.frame.y), wholePoints(mark.frame.width),
                wholePoints(mark.frame.height));
    setAccessibleName(QString::fromStdString(mark.accessibilityLabel));
    updateBlinking();
    update();
}

double SetlistStateMarkView::blinkSeconds() const {
    return blinkStartedAt_ ? std::max(ViewClock::seconds() - *blinkStartedAt_, 0.0) : 0;
}

void SetlistStateMarkView::updateBlinking() {
    const bool blinks = mark_ && mark_->kind == SetlistStateMark::Kind::nextInOrder && isVisible();
    // Set only when empty, so repeated calls while the badge is shown keep the phase.
    if (blinks && !blinkStartedAt_) blinkStartedAt_ = ViewClock::seconds();
    if (!blinks) blinkStartedAt_.reset();
    // Starting a QTimer that already runs would restart its interval, and frequent calls could
    // then hold back the ticks.
    if (blinks != blinkTimer_->isActive()) blinks ? blinkTimer_->start() : blinkTimer_->stop();
}

void SetlistStateMarkView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updateBlinking();
}

void SetlistStateMarkView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A badge that comes back starts bright again.
    updateBlinking();
}

void SetlistStateMarkView::paintEvent(QPaintEvent*) {
    if (!mark_) return;
    QPainter painter(this);
    const QRectF square = QRectF(rect());
    if (mark_->kind == SetlistStateMark::Kind::current) {
        SetlistGlyph glyph = mark_->glyph;
        glyph.color = shownTint_;
        paintChip(painter, square, mark_->background, glyph, shownTint_.fadedTo(0.35));
        return;
    }
    // Read once, so that glyph and ring show the same moment of the blink.
    const double seconds = blinkSeconds();
    SetlistGlyph glyph = mark_->glyph;
    glyph.color = mark_->tint.fadedTo(BlinkingBadgePhase::glyphOpacity(seconds));
    paintChip(painter, square, mark_->background, glyph, mark_->tint.fadedTo(BlinkingBadgePhase::ringOpacity(seconds)));
}

} // namespace cadenzio
