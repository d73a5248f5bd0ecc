/*
 * Keeps the caller's gain in `options_.linearGain` and passes slider signals to `interaction_`,
 * which reports new gains through `options_.onChange`. The caller answers with `setLinearGain`.
 * Whenever `interaction_` signals a state change, `showState` copies its position, tooltip and
 * readout to the widgets and opens the large fader if asked for. Double-clicks on the slider come
 * from `watcher_`, which runs from the pointer's entry until it leaves or the control is hidden or
 * destroyed.
 */
#include "ui/faders/qt/VolumeFaderControl.hpp"

#include "core/localization/Localization.hpp"
#include "ui/controls/qt/ControlModifiersFromQt.hpp"
#include "ui/controls/qt/QtMainQueue.hpp"
#include "ui/faders/qt/ApplicationMouseDownMonitor.hpp"
#include "ui/theme/qt/QtColor.hpp"
#include "ui/theme/qt/ViewFont.hpp"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace cadenzio {
namespace {

constexpr double stackSpacing = 3;
constexpr double unityMarkOpacity = 0.65;

QFont readoutFont() { return viewFont(8, QFont::Medium, FontDesign::monospaced); }

double readoutHeight() { return std::ceil(QFontMetricsF(readoutFont()).height()); }

} // namespace

/// Draws over the slider without taking clicks: the unity mark and, in a row, the floating readout.
class VolumeFaderControl::Overlay : public QWidget {
public:
    explicit Overlay(VolumeFaderControl& control) : QWidget(&control), control_(control) {
        // The overlay spans the whole control and lies on top, so without this the slider would
        // receive no clicks.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        const QRectF sliderArea = QRectF(control_.slider_->geometry());
        const double markHeight = std::min(sliderArea.height(), 12.0);
        // The slider starts at x = 0 in each layout, so its width alone gives the place: at 88
        // wide the mark covers 65.5 to 66.5, centred on 66. Its height is 12 at most and shrinks
        // with a lower slider.
        painter.fillRect(
            QRectF(sliderArea.width() * 0.75 - 0.5, sliderArea.center().y() - markHeight / 2, 1, markHeight),
            toQColor(control_.tokens_.textSecondary().fadedTo(unityMarkOpacity)));
        // In the stacked layout the separate `Readout` widget draws the text, so drawing it here
        // as well would show it twice.
        if (control_.options_.layout != VolumeFaderLayout::centeredInRow || !control_.options_.showDecibelLabel) return;
        const QString text = QString::fromStdString(control_.interaction_.readout());
        const QFontMetricsF metrics(readoutFont());
        // The text's own width, so that the readout rides above the thumb yet never leaves the control.
        const QSizeF size(std::ceil(metrics.horizontalAdvance(text)) + 1, metrics.height());
        // The horizontal centre depends on the text's width as well as the thumb, so the width is
        // measured first. Vertically the text is centred 14 above the middle: a height of 44 gives
        // y = 22 - 10 - 4 = 8.
        const QPointF centre(VolumeFaderInteraction::rowReadoutCentreX(
                                 sliderArea.width(), control_.interaction_.sliderPosition(), size.width()),
                             sliderArea.height() * 0.5 - 10 - 4);
        painter.setFont(readoutFont());
        painter.setPen(toQColor(control_.tokens_.textSecondary()));
        painter.drawText(
            QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height()),
            Qt::AlignCenter, text);
    }

private:
    VolumeFaderControl& control_;
};

/// The readout above the slider in the stacked layout; a double-click on it opens the large fader.
class VolumeFaderControl::Readout : public QWidget {
public:
    explicit Readout(VolumeFaderControl& control) : QWidget(&control), control_(control) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.setFont(readoutFont());
        painter.setPen(toQColor(control_.tokens_.textSecondary()));
        painter.drawText(QRectF(rect()), Qt::AlignCenter, QString::fromStdString(control_.interaction_.readout()));
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        control_.interaction_.readoutDoubleClicked();
        // Called directly so that the popover opens now; if `interaction_` has already triggered
        // `showState`, the check on `popover_` there keeps a second one from opening.
        control_.showState();
    }

private:
    VolumeFaderControl& control_;
};

// The callbacks read `options_` when they are called, so `interaction_` sees gains stored later by
// `setLinearGain`. The widgets must exist before `layOut` and `showState` run at the end of the
// body, since both use the slider and the overlay.
VolumeFaderControl::VolumeFaderControl(Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), interaction_([this] { return options_.linearGain; },
                                                                  [this](double gain) {
                                                                      if (options_.onChange) options_.onChange(gain);
                                                                  },
                                                                  qtMainQueuePost(this)),
      watcher_(ApplicationMouseDownMonitor::installer(), qtMainQueuePost(this)),
      slider_(new SystemSlider(Qt::Horizontal, this)), overlay_(new Overlay(*this)) {
    // Stays null in the other cases; layout, size and repaints test this pointer instead of
    // repeating the condition.
    if (options_.layout == VolumeFaderLayout::stacked && options_.showDecibelLabel) readoutLabel_ = new Readout(*this);
    setAccessibleName(QString::fromStdString(L("Volume")));
    interaction_.setOnStateChange([this] { showState(); });
    connect(slider_, &SystemSlider::positionEdited, this,
            [this](double raw) { interaction_.sliderChanged(raw, controlModifiers(slider_->inputModifiers())); });
    connect(slider_, &SystemSlider::pressedInPlace, this,
            [this] { interaction_.pressedInPlace(controlModifiers(slider_->inputModifiers())); });
    // Pressing the thumb counts as drag movement before the pointer has moved, and the release
    // ends the drag.
    connect(slider_, &QSlider::sliderPressed, this, [this] { interaction_.dragMoved(); });
    connect(slider_, &QSlider::sliderMoved, this, [this] { interaction_.dragMoved(); });
    connect(slider_, &QSlider::sliderReleased, this, [this] { interaction_.dragEnded(); });
    slider_->setTokens(tokens_);
    setFixedWidth(static_cast<int>(std::lround(options_.sliderWidth)));
    layOut();
    showState();
}

VolumeFaderControl::~VolumeFaderControl() {
    // Stopped first, so that no double-click is delivered to a control that is being taken apart.
    watcher_.stop();
    FaderPopover* popover = popover_.data();
    // Cleared before the deletion, so that the close callback finds null and does not schedule
    // another one. Deleting here keeps `interaction_` alive for that callback.
    popover_ = nullptr;
    delete popover;
}

QWidget* VolumeFaderControl::readoutLabel() const { return readoutLabel_; }

QSize VolumeFaderControl::sizeHint() const {
    double height = slider_->sizeHint().height();
    // Must match the stacked branch of `layOut`: readout height plus a gap of 3 above the slider.
    if (readoutLabel_) height += readoutHeight() + stackSpacing;
    return {static_cast<int>(std::lround(options_.sliderWidth)), static_cast<int>(std::ceil(height))};
}

void VolumeFaderControl::layOut() {
    const int width = this->width();
    if (readoutLabel_) {
        const int top = static_cast<int>(readoutHeight());
        readoutLabel_->setGeometry(0, 0, width, top);
        slider_->setGeometry(0, top + static_cast<int>(stackSpacing), width, slider_->sizeHint().height());
    } else if (options_.layout == VolumeFaderLayout::centeredInRow) {
        // In a row the slider takes the full height, which puts its centre, and with it the mark
        // and the floating readout, at the middle of the row.
        slider_->setGeometry(0, 0, width, height());
    } else {
        // Stacked without a readout: the slider keeps its own height and is centred, so a height
        // of 40 and a hint of 20 give y = 10.
        slider_->setGeometry(0, (height() - slider_->sizeHint().height()) / 2, width, slider_->sizeHint().height());
    }
    overlay_->setGeometry(rect());
    // The stacked readout is created after the overlay and would otherwise lie above it.
    overlay_->raise();
}

void VolumeFaderControl::showState() {
    // The slider holds whole steps, so its position can differ from the exact one by half a step,
    // 0.000005. Smaller differences are rounding and need no move.
    if (std::fabs(slider_->position() - interaction_.sliderPosition()) > 0.5 / SystemSlider::resolution)
        slider_->setPosition(interaction_.sliderPosition());
    const QString tooltip = QString::fromStdString(interaction_.tooltip());
    slider_->setToolTip(tooltip);
    setAccessibleDescription(QString::fromStdString(interaction_.readout()));
    overlay_->update();
    if (readoutLabel_) readoutLabel_->update();
    // The test on `popover_` matters because this method runs on each state change while the large
    // fader is open.
    if (interaction_.showsLargeFader() && !popover_) openLargeFader();
}

void VolumeFaderControl::openLargeFader() {
    LargeVolumeFaderPanel::Options panel;
    panel.title = options_.largeFaderTitle;
    panel.linearGain = options_.linearGain;
    // The large fader reports straight to the caller, past `interaction_`; the compact slider
    // follows once the caller hands the gain back.
    panel.onChange = options_.onChange;
    panel.isMuted = options_.isMuted;
    panel.onToggleMute = options_.onToggleMute;
    // Calling an empty `std::function` throws, so a caller that cleared the default gets an empty
    // list of levels.
    panel.meterLevels = options_.meterLevels ? options_.meterLevels() : std::vector<double>{};
    panel.scale = FaderScale::volume();
    popover_ = new FaderPopover(
        std::move(panel), tokens_,
        [this] {
            // `popover_` is still set during this call, so a `showState` triggered by it cannot
            // open another popover. The deletion is deferred because the popover may still be
            // running the code that called back.
            interaction_.largeFaderClosed();
            if (popover_) popover_->deleteLater();
            popover_ = nullptr;
        },
        this);
    popover_->showAt(this, FaderPopover::Edge::trailing);
}

void VolumeFaderControl::setLinearGain(double linearGain) {
    // Stored before `interaction_` is told, because its callback reads the gain from here.
    options_.linearGain = linearGain;
    interaction_.linearGainChanged(linearGain);
    if (popover_) popover_->panel().setLinearGain(linearGain);
}

void VolumeFaderControl::setMuted(std::optional<bool> isMuted) {
    // The compact control shows no mute state itself; the value is kept for the next large fader
    // and passed to one that is open.
    options_.isMuted = isMuted;
    if (popover_) popover_->panel().setMuted(isMuted);
}

void VolumeFaderControl::setTokens(const DesignTokens& tokens) {
    tokens_ = tokens;
    slider_->setTokens(tokens);
    overlay_->update();
    if (readoutLabel_) readoutLabel_->update();
}

void VolumeFaderControl::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    interaction_.appear();
}

void VolumeFaderControl::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Stopped here as well, so that hiding the control under the pointer ends the watch without
    // relying on a leave event.
    watcher_.stop();
}

void VolumeFaderControl::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    // The gain is passed as a function, so the watcher can read the current value at a click
    // instead of the one from when the pointer entered.
    watcher_.start([this] { return options_.linearGain; },
                   [this](double gainBeforeFirstClick) { interaction_.doubleClicked(gainBeforeFirstClick); });
}

void VolumeFaderControl::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    watcher_.stop();
}

void VolumeFaderControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

void VolumeFaderControl::mousePressEvent(QMouseEvent* event) {
    // Event position and slider geometry are both in the control's coordinates. Other presses go
    // to the base class, which ignores them so that a parent can handle them.
    if (event->button() != Qt::MiddleButton || !slider_->geometry().contains(event->position().toPoint())) {
        QWidget::mousePressEvent(event);
        return;
    }
    interaction_.middleClicked();
}

} // namespace cadenzio
