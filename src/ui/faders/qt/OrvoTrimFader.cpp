/*
 * Paints the caption and the dB readout itself and leaves the thumb to a child slider, with a
 * one-pixel mark laid over it. Slider signals go to `interaction_`, whose reports reach the caller
 * through `onChange_`. The displayed trim, `decibels_`, changes when the caller answers through
 * `setDecibels`, which also brings the accessible description and an open large fader up to date.
 * The large fader reports straight to `onChange_`, past `interaction_`, after its gain has been
 * turned into dB.
 */
#include "ui/faders/qt/OrvoTrimFader.hpp"

#include "core/localization/Localization.hpp"
#include "ui/controls/qt/ControlModifiersFromQt.hpp"
#include "ui/controls/qt/QtMainQueue.hpp"
#include "ui/theme/qt/QtColor.hpp"
#include "ui/theme/qt/ViewFont.hpp"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace cadenzio {
namespace {

constexpr double spacing = 2;
constexpr double sliderWidth = 20;

QFont captionFont() { return viewFont(10, QFont::DemiBold); }
QFont readoutFont() { return viewFont(8, QFont::Medium, FontDesign::monospaced); }
// Rounded up to whole pixels so that no text row is cut. `sizeHint`, `layOut` and `paintEvent` all
// build on this height and must go on using the same sum, or the text and the slider would
// overlap.
int lineHeight(const QFont& font) { return static_cast<int>(std::ceil(QFontMetricsF(font).height())); }

} // namespace

/// The 0 dB mark over the slider; it takes no clicks.
class OrvoTrimFader::UnityMark : public QWidget {
public:
    explicit UnityMark(OrvoTrimFader& fader) : QWidget(&fader), fader_(fader) {
        // The mark is raised above the slider, so without this it would swallow presses on the
        // pixels it covers.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(QRectF(rect()), toQColor(fader_.tokens_.textSecondary().fadedTo(0.65)));
    }

private:
    OrvoTrimFader& fader_;
};

// `interaction_` reads the trim through a callback into `decibels_`, which is declared, and so
// initialised, before it. Keep that order when adding members.
OrvoTrimFader::OrvoTrimFader(double decibels, std::function<void(double)> onChange, QWidget* parent)
    : QWidget(parent), decibels_(decibels), onChange_(std::move(onChange)), interaction_([this] { return decibels_; },
                                                                                         [this](double trim) {
                                                                                             if (onChange_)
                                                                                                 onChange_(trim);
                                                                                         },
                                                                                         qtMainQueuePost(this)),
      slider_(new VerticalSystemSlider(this)), unityMark_(new UnityMark(*this)) {
    setToolTip(QString::fromStdString(L("Output trim for the whole playlist (\u221224 to +12 dB). Drag \u00B7 Shift = "
                                        "fine \u00B7 Ctrl-click = 0 dB \u00B7 double-click = large fader")));
    setAccessibleName(QString::fromStdString(L("Trim")));
    slider_->setTokens(tokens_);
    slider_->setPosition(interaction_.thumbPosition());
    // When this runs, the slider has already put back the position from before the first click, so
    // the large fader opens after that change has been reported.
    slider_->setOnDoubleClick([this] {
        interaction_.doubleClicked();
        openLargeFader();
    });
    // Goes through the tolerant setter, which does not report, so a thumb moved by `interaction_`
    // does not come back as a user edit.
    interaction_.setOnThumbMove([this] { slider_->setValueFromCaller(interaction_.thumbPosition()); });
    connect(slider_, &SystemSlider::positionEdited, this,
            [this](double raw) { interaction_.sliderChanged(raw, controlModifiers(slider_->inputModifiers())); });
    // A press on the resting thumb changes no value and so gives no `positionEdited`; this second
    // path lets a modifier click there still have an effect.
    connect(slider_, &SystemSlider::pressedInPlace, this,
            [this] { interaction_.pressedInPlace(slider_->position(), controlModifiers(slider_->inputModifiers())); });
    setFixedWidth(controlWidth);
    layOut();
    setDecibels(decibels);
}

OrvoTrimFader::~OrvoTrimFader() {
    // Deleted in the destructor body, while `interaction_` and the other members still exist,
    // because the close callback uses them. `popover_` is cleared first, so a callback run during
    // the deletion finds null and does not schedule a second one.
    FaderPopover* popover = popover_.data();
    popover_ = nullptr;
    delete popover;
}

QSize OrvoTrimFader::sizeHint() const {
    return {controlWidth, lineHeight(captionFont()) + lineHeight(readoutFont()) + 2 * static_cast<int>(spacing) +
                              static_cast<int>(TrimFaderInteraction::sliderHeight)};
}

void OrvoTrimFader::layOut() {
    const int top = lineHeight(captionFont()) + lineHeight(readoutFont()) + 2 * static_cast<int>(spacing);
    // Centres the slider: (52 - 20) / 2 = 16, so it spans x 16 to 36. The 12-pixel mark then
    // starts at 16 + 10 - 6 = 20 and shares the centre line x = 26.
    const QRect area((controlWidth - static_cast<int>(sliderWidth)) / 2, top, static_cast<int>(sliderWidth),
                     static_cast<int>(TrimFaderInteraction::sliderHeight));
    slider_->setGeometry(area);
    // The mark's centre stands 8.667 pt above the slider's centre; it covers the pixel row it falls on.
    const double markCentreY = area.top() + area.height() / 2.0 - TrimFaderInteraction::unityMarkOffset;
    // Rounding down picks the row that contains the centre: 70.33 gives row 70.
    unityMark_->setGeometry(area.left() + area.width() / 2 - 6, static_cast<int>(std::floor(markCentreY)), 12, 1);
    unityMark_->raise();
}

void OrvoTrimFader::setDecibels(double decibels) {
    // Stored before `interaction_` is told, since its callback reads `decibels_` and must not see
    // the old trim.
    decibels_ = decibels;
    interaction_.decibelsChanged(decibels);
    setAccessibleDescription(QString::fromStdString(TrimFaderInteraction::readout(decibels)));
    if (popover_) popover_->panel().setLinearGain(TrimFaderInteraction::largeFaderGain(decibels));
    update();
}

void OrvoTrimFader::setTokens(const DesignTokens& tokens) {
    tokens_ = tokens;
    slider_->setTokens(tokens);
    unityMark_->update();
    update();
}

void OrvoTrimFader::openLargeFader() {
    // A double-click while the large fader is open keeps the one that is there. The `QPointer`
    // also turns null if the popover is destroyed some other way, so it can be opened again.
    if (popover_) return;
    LargeVolumeFaderPanel::Options panel;
    panel.title = L("Trim");
    panel.linearGain = TrimFaderInteraction::largeFaderGain(decibels_);
    panel.onChange = [this](double gain) {
        if (onChange_) onChange_(TrimFaderInteraction::decibelsOfLargeFaderGain(gain));
    };
    panel.scale = FaderScale::outputTrim();
    popover_ = new FaderPopover(
        std::move(panel), tokens_,
        [this] {
            interaction_.largeClosed();
            // Deletion waits for the event loop because this callback can be running inside the
            // popover's own code. Clearing the pointer at once lets the next double-click open a
            // new popover before the old one is gone.
            if (popover_) popover_->deleteLater();
            popover_ = nullptr;
        },
        this);
    popover_->showAt(this, FaderPopover::Edge::bottom);
}

void OrvoTrimFader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setPen(toQColor(tokens_.textSecondary()));
    painter.setFont(captionFont());
    const int captionHeight = lineHeight(captionFont());
    painter.drawText(QRect(0, 0, controlWidth, captionHeight), Qt::AlignCenter, QString::fromStdString(L("Trim")));
    painter.setFont(readoutFont());
    painter.drawText(QRect(0, captionHeight + static_cast<int>(spacing), controlWidth, lineHeight(readoutFont())),
                     Qt::AlignCenter, QString::fromStdString(TrimFaderInteraction::readout(decibels_)));
}

void OrvoTrimFader::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Positions follow from the fonts and constants, not from the new size, so a taller widget
    // keeps the slider directly under the readout.
    layOut();
}

} // namespace cadenzio
