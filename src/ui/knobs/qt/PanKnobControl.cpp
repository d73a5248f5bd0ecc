/*
 * Runs a pan knob whose position is also shown in a callout, a separate overlay below it. Mouse
 * handlers feed drags and hovering into a PanKnobInteraction and then call refresh, which brings
 * the tooltip, the accessible text and the callout into line with that state and schedules a
 * repaint. Positions leave through the callback and come back through setPan; during a drag the
 * knob draws the drag's position instead of pan_. The callout reads the knob's size and tokens
 * through a reference, so it must not outlive the knob.
 */
#include "ui/knobs/qt/PanKnobControl.hpp"

#include "core/localization/Localization.hpp"
#include "ui/knobs/qt/KnobPainter.hpp"
#include "ui/theme/qt/QtColor.hpp"
#include "ui/theme/qt/ViewFont.hpp"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace cadenzio {
namespace {

constexpr double calloutGap = 6;
constexpr double paddingX = 6;
constexpr double paddingY = 3;
constexpr double cornerRadius = 4;
/// Room around the callout for its shadow (radius 4, 2 pt down).
constexpr int shadowMargin = 6;
// The callout: a soft shadow 2 pt down, fading out over its 4 pt radius.
constexpr WindowOverlay::PanelLook calloutLook{.cornerRadius = cornerRadius,
                                               .surfaceOpacity = 0.96,
                                               .shadowRadius = 4,
                                               .shadowStep = 1,
                                               .shadowDrop = 2,
                                               .ringOpacity = 0.25 * 0.25};

QFont calloutFont() { return viewFont(10, QFont::DemiBold, FontDesign::monospaced); }

} // namespace

/// The position under the knob, over the neighbouring strips.
class PanKnobControl::Callout : public WindowOverlay {
public:
    explicit Callout(PanKnobControl& knob) : WindowOverlay(knob), knob_(knob) {}

    void present(const QString& text) {
        text_ = text;
        const QFontMetricsF metrics(calloutFont());
        box_ = QSizeF(metrics.horizontalAdvance(text) + 2 * paddingX, metrics.height() + 2 * paddingY);
        // The margin is added on both sides, since a widget cannot paint its shadow outside its
        // own bounds: a 60 by 18 box needs an overlay of 72 by 30.
        resize(static_cast<int>(std::ceil(box_.width())) + 2 * shadowMargin,
               static_cast<int>(std::ceil(box_.height())) + 2 * shadowMargin);
        const double knobSize = knob_.size_;
        // Takes the margin off again, so that the box rather than the overlay is centred below the
        // knob. For a 22 knob and a 60 wide box, x is 11 - 30 - 6 = -25 and y is 28 - 6 = 22.
        showAt(QPoint(static_cast<int>(std::lround(knobSize / 2 - box_.width() / 2)) - shadowMargin,
                      static_cast<int>(std::lround(knobSize + calloutGap)) - shadowMargin));
        // A new text of the same width changes neither size nor place, so the repaint is requested
        // explicitly.
        update();
    }

    /// The callout's box within the overlay.
    QRectF box() const { return {double(shadowMargin), double(shadowMargin), box_.width(), box_.height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        // Read at paint time, so new tokens reach the callout with its next repaint.
        const DesignTokens& tokens = knob_.tokens_;
        const QRectF frame = box();
        paintPanel(painter, frame, calloutLook, tokens);
        painter.setFont(calloutFont());
        painter.setPen(toQColor(tokens.textPrimary()));
        painter.drawText(frame, Qt::AlignCenter, text_);
    }

private:
    PanKnobControl& knob_;
    QString text_;
    QSizeF box_;
};

PanKnobControl::PanKnobControl(double pan, std::function<void(double)> onPanChange, double size, bool isEnabled,
                               QWidget* parent)
    : QWidget(parent), pan_(pan), size_(size), isEnabled_(isEnabled), interaction_(std::move(onPanChange)) {
    // Without tracking, Qt sends moves only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    setAccessibleName(QString::fromStdString(L("Pan")));
    setFixedSize(static_cast<int>(std::ceil(size_)), static_cast<int>(std::ceil(size_)));
    // Sets the texts only; the knob is not visible yet, so no callout is created.
    refresh();
}

// Deletes the callout while the members it refers to still exist. If it is already gone, the
// QPointer is null and delete does nothing.
PanKnobControl::~PanKnobControl() { delete callout_.data(); }

// A hidden callout is kept for reuse but counts as none here.
QWidget* PanKnobControl::callout() const { return callout_ && callout_->isVisible() ? callout_.data() : nullptr; }

QSize PanKnobControl::sizeHint() const {
    return {static_cast<int>(std::ceil(size_)), static_cast<int>(std::ceil(size_))};
}

bool PanKnobControl::onKnob(QPointF point) const {
    // The disc fills the widget from its top left corner, as the fixed size leaves no room around
    // it.
    const QPointF offset = point - QPointF(size_ / 2, size_ / 2);
    return std::hypot(offset.x(), offset.y()) <= size_ / 2;
}

void PanKnobControl::setPan(double pan) {
    pan_ = pan;
    refresh();
}

void PanKnobControl::setKnobEnabled(bool isEnabled) {
    isEnabled_ = isEnabled;
    // Drops the hover at once. After enabling again, the callout waits for the next pointer move
    // over the disc.
    if (!isEnabled) interaction_.hover(false, false);
    refresh();
}

void PanKnobControl::setTokens(const DesignTokens& tokens) {
    tokens_ = tokens;
    // A full refresh rather than update(), because a visible callout has to be repainted in the
    // new colours too.
    refresh();
}

void PanKnobControl::refresh() {
    const double shown = interaction_.displayed(pan_);
    setToolTip(QString::fromStdString(PanKnobInteraction::tooltip(shown, isEnabled_)));
    // Uses the owner's pan, not the drag's position, so during a drag it follows once setPan hands
    // the value back.
    setAccessibleDescription(QString::fromStdString(PanKnobInteraction::accessibilityValue(pan_, isEnabled_)));
    // The visibility test keeps a setter called on a hidden knob from bringing up a callout.
    if (interaction_.showsCallout(isEnabled_) && isVisible()) {
        // Created on first need, and again if the earlier one has been deleted, which resets the
        // QPointer.
        if (!callout_) callout_ = new Callout(*this);
        callout_->present(QString::fromStdString(PanKnobInteraction::calloutText(shown)));
    } else if (callout_) {
        callout_->hide();
    }
    update();
}

void PanKnobControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!isEnabled_) painter.setOpacity(PanKnobInteraction::disabledOpacity);
    const double shown = interaction_.displayed(pan_);
    KnobLook look;
    look.size = size_;
    look.face = tokens_.surfaceElevated();
    look.rim = tokens_.textSecondary().fadedTo(isEnabled_ ? 0.28 : 0.16);
    look.pointer = isEnabled_ ? tokens_.accent() : tokens_.textSecondary().fadedTo(0.35);
    look.pointerAngle = PanKnobInteraction::pointerAngle(shown, isEnabled_);
    if (PanKnobInteraction::showsCentreDot(shown, isEnabled_)) look.centreDot = tokens_.textSecondary().fadedTo(0.35);
    paintKnob(painter, look);
}

void PanKnobControl::mousePressEvent(QMouseEvent* event) {
    if (!isEnabled_ || event->button() != Qt::LeftButton || !onKnob(event->position())) {
        event->ignore();
        return;
    }
    pressedAt_ = event->position();
    // With no translation this fixes the drag's origin and marks the knob as dragged, so the
    // refresh below shows the callout before any move.
    interaction_.dragChanged(0, pan_, isEnabled_);
    refresh();
}

void PanKnobControl::mouseMoveEvent(QMouseEvent* event) {
    if (pressedAt_) {
        // Hovering is left alone during a drag, so the callout stays even when the pointer leaves
        // the disc.
        interaction_.dragChanged(event->position().x() - pressedAt_->x(), pan_, isEnabled_);
    } else {
        const bool wasHovering = interaction_.isHovering();
        interaction_.hover(onKnob(event->position()), isEnabled_);
        // Moves arrive continuously, but only crossing the disc's edge changes anything shown.
        if (wasHovering == interaction_.isHovering()) return;
    }
    refresh();
}

void PanKnobControl::mouseReleaseEvent(QMouseEvent* event) {
    if (!pressedAt_) return;
    pressedAt_.reset();
    interaction_.dragEnded();
    // Catches up on the hover state that the drag left untouched: the callout stays if the pointer
    // ended on the disc and goes otherwise.
    interaction_.hover(onKnob(event->position()), isEnabled_);
    refresh();
}

void PanKnobControl::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!isEnabled_ || event->button() != Qt::LeftButton || !onKnob(event->position())) {
        event->ignore();
        return;
    }
    // Takes the place of the second press, so pressedAt_ stays empty. The knob moves to the centre
    // when the owner answers with setPan.
    interaction_.doubleClicked(isEnabled_);
}

void PanKnobControl::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    // A drag still running keeps the callout, as showsCallout accepts either state.
    interaction_.hover(false, isEnabled_);
    refresh();
}

void PanKnobControl::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Needed because the callout is an overlay of its own; the hover and drag state stay as they
    // are.
    if (callout_) callout_->hide();
}

} // namespace cadenzio
