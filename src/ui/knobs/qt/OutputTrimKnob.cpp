/*
 * Connects mouse input and painting to an OutputTrimKnobInteraction, which holds the drag state,
 * while the widget holds the owner's trim. A press on the disc starts a drag, moves pass on the
 * translation since that press, and a release ends it; pressedAt_ is set for as long as the drag
 * runs. New values leave through the callback and come back through setDecibels, which does not
 * disturb a running drag, as the drag's own value is drawn until the release.
 */
#include "ui/knobs/qt/OutputTrimKnob.hpp"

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

constexpr double spacing = 6;
// Fixed, so the size hint does not vary with the readout: a 22 knob asks for 22 + 6 + 44 = 72 in
// width.
constexpr double captionWidth = 44;

QFont captionFont() { return viewFont(9, QFont::Bold); }
QFont readoutFont() { return viewFont(10, QFont::DemiBold, FontDesign::monospaced); }

} // namespace

OutputTrimKnob::OutputTrimKnob(double decibels, std::function<void(double)> onChange, double size, bool isEnabled,
                               QWidget* parent)
    : QWidget(parent), decibels_(decibels), size_(size), isEnabled_(isEnabled), interaction_(std::move(onChange)) {
    setToolTip(QString::fromStdString(
        L("Output trim for all outputs (dB). Drag up or right to raise, double-click resets to 0 dB.")));
    setAccessibleName(QString::fromStdString(L("Output trim")));
    refresh();
}

QSize OutputTrimKnob::sizeHint() const {
    const double textHeight = QFontMetricsF(captionFont()).height() + QFontMetricsF(readoutFont()).height();
    return {static_cast<int>(std::ceil(size_ + spacing + captionWidth)),
            static_cast<int>(std::ceil(std::max(size_, textHeight)))};
}

// Shared by painting and hit testing, so that the two agree when the widget is taller than the
// knob.
QRectF OutputTrimKnob::knobRect() const { return {0, (height() - size_) / 2, size_, size_}; }

bool OutputTrimKnob::onKnob(QPointF point) const {
    const QRectF knob = knobRect();
    const QPointF offset = point - knob.center();
    // Tests the disc, not its square: at size 22 a corner lies about 15.6 from the centre, beyond
    // the radius of 11.
    return std::hypot(offset.x(), offset.y()) <= size_ / 2;
}

void OutputTrimKnob::setDecibels(double decibels) {
    decibels_ = decibels;
    refresh();
}

// Does not end a running drag: dragChanged ignores moves while disabled, and the last drag value
// stays drawn until the release.
void OutputTrimKnob::setKnobEnabled(bool isEnabled) {
    isEnabled_ = isEnabled;
    refresh();
}

void OutputTrimKnob::setTokens(const DesignTokens& tokens) {
    tokens_ = tokens;
    // Tokens affect colours alone, so the accessible text needs no renewal.
    update();
}

// Has to follow a change of decibels_ or of the drag state, as neither causes a repaint by itself.
void OutputTrimKnob::refresh() {
    setAccessibleDescription(
        QString::fromStdString(OutputTrimKnobInteraction::readout(interaction_.displayed(decibels_))));
    update();
}

void OutputTrimKnob::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    if (!isEnabled_) painter.setOpacity(OutputTrimKnobInteraction::disabledOpacity);
    const double value = interaction_.displayed(decibels_);

    KnobLook look;
    look.size = size_;
    look.face = tokens_.surfaceElevated();
    look.rim = tokens_.textSecondary().fadedTo(0.3);
    look.tickAngle = OutputTrimKnobInteraction::unityAngle();
    look.tick = tokens_.textSecondary().fadedTo(0.45);
    look.pointer = isEnabled_ ? tokens_.accent() : tokens_.textSecondary().fadedTo(0.35);
    look.pointerAngle = OutputTrimKnobInteraction::angle(value);
    // paintKnob draws at the painter's origin, so the origin moves to the knob and is put back for
    // the texts.
    painter.save();
    painter.translate(knobRect().topLeft());
    paintKnob(painter, look);
    painter.restore();

    const QFontMetricsF caption(captionFont()), readout(readoutFont());
    // Centres caption and readout as one block beside the knob.
    const double textTop = (height() - caption.height() - readout.height()) / 2;
    const double x = size_ + spacing;
    painter.setPen(toQColor(tokens_.textSecondary()));
    painter.setFont(captionFont());
    painter.drawText(QRectF(x, textTop, captionWidth, caption.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromStdString(L("Trim")));
    painter.setFont(readoutFont());
    painter.setPen(
        toQColor(OutputTrimKnobInteraction::readoutIsPrimary(value) ? tokens_.textPrimary() : tokens_.textSecondary()));
    painter.drawText(QRectF(x, textTop + caption.height(), captionWidth + 20, readout.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromStdString(OutputTrimKnobInteraction::readout(value)));
}

void OutputTrimKnob::mousePressEvent(QMouseEvent* event) {
    if (!isEnabled_ || event->button() != Qt::LeftButton || !onKnob(event->position())) {
        // An ignored press goes on to the parent widget, so clicks on the caption or readout are
        // not swallowed.
        event->ignore();
        return;
    }
    pressedAt_ = event->position();
    // Fixes the origin before the first move. This can already report a value: a trim of 1.3 dB
    // snaps to 1.5.
    interaction_.dragChanged(0, 0, decibels_, isEnabled_);
    refresh();
}

void OutputTrimKnob::mouseMoveEvent(QMouseEvent* event) {
    // Empty when the press was ignored, so such a press never turns into a drag.
    if (!pressedAt_) return;
    const QPointF translation = event->position() - *pressedAt_;
    interaction_.dragChanged(translation.x(), translation.y(), decibels_, isEnabled_);
    refresh();
}

// Does not ask whether the knob is enabled, so a knob disabled during a drag still leaves the drag
// state.
void OutputTrimKnob::mouseReleaseEvent(QMouseEvent*) {
    if (!pressedAt_) return;
    pressedAt_.reset();
    interaction_.dragEnded();
    refresh();
}

void OutputTrimKnob::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!isEnabled_ || event->button() != Qt::LeftButton || !onKnob(event->position())) {
        event->ignore();
        return;
    }
    // Qt sends this event in place of the second press, so no new drag starts. The reset shows
    // once the owner calls setDecibels.
    interaction_.doubleClicked(isEnabled_);
}

} // namespace cadenzio
