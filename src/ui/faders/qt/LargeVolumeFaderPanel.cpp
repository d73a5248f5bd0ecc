/*
 * Paints the large fader and turns mouse, keyboard and button input into calls on a
 * LargeVolumeFader, which holds the position and reports gains through the callback it gets at
 * construction. The geometry comes from LargeVolumeFaderLayout, built anew from the number of
 * meter levels wherever it is needed, so painting, hit tests and tooltips agree. Its coordinates
 * start at faderRowOrigin: points are shifted by that origin before a test, and the painter before
 * the row is drawn. The buttons are child widgets placed by hand in layOut, which must run again
 * when a button appears or disappears or the number of meters changes.
 */
#include "ui/faders/qt/LargeVolumeFaderPanel.hpp"

#include "core/levels/MeterScale.hpp"
#include "core/localization/Localization.hpp"
#include "ui/controls/qt/ControlModifiersFromQt.hpp"
#include "ui/controls/qt/PointToolTip.hpp"
#include "ui/faders/LargeVolumeFaderLayout.hpp"
#include "ui/geometry/qt/QtGeometry.hpp"
#include "ui/meters/qt/LEDMeterPainter.hpp"
#include "ui/meters/qt/MeterScaleTicks.hpp"
#include "ui/theme/qt/QtColor.hpp"
#include "ui/theme/qt/TokenPalette.hpp"
#include "ui/theme/qt/ViewFont.hpp"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace cadenzio {
namespace {

constexpr double padding = 14;
constexpr double rowSpacing = 10;
constexpr double headerWidth = 132;
constexpr double buttonSpacing = 6;
/// The handle's drop shadow.
constexpr RgbaColor shadow{0, 0, 0, 0.3};

QFont titleFont() { return viewFont(TextStyle::subheadline, QFont::DemiBold); }
QFont readoutFont() { return viewFont(22, QFont::DemiBold, FontDesign::monospaced); }

// The 2 pixels below the title belong to its height, so without a title the readout moves up to
// the top padding.
double titleHeight(const std::string& title) { return title.empty() ? 0 : QFontMetricsF(titleFont()).height() + 2; }

} // namespace

// options_ is declared before fader_ and linearGain_, so both are initialised from the stored
// options and not from the parameter, which has been moved from by then.
LargeVolumeFaderPanel::LargeVolumeFaderPanel(Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), fader_(options_.scale,
                                                            [this](double gain) {
                                                                update();
                                                                if (options_.onChange) options_.onChange(gain);
                                                            }),
      linearGain_(options_.linearGain) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setAccessibleName(QString::fromStdString(L("Volume")));
    minusButton_ = addButton(L("\u22121 dB"), [this] { fader_.stepDecibels(-1); });
    plusButton_ = addButton(L("+1 dB"), [this] { fader_.stepDecibels(1); });
    unityButton_ = addButton(L("0 dB"), [this] { fader_.setToUnity(); });
    silenceButton_ = addButton("\u2212\u221E", [this] { fader_.setToSilence(); });
    silenceButton_->setToolTip(QString::fromStdString(L("Fader all the way down")));
    muteButton_ = addButton(L("Mute"), [this] {
        if (options_.onToggleMute) options_.onToggleMute();
    });
    applyTokenPalette(*this, tokens_);
    fader_.appear(linearGain_);
    fader_.setFocused(false);
    // This order matters: layOut skips hidden buttons, so their visibility must be decided first.
    refreshButtons();
    layOut();
}

QPushButton* LargeVolumeFaderPanel::addButton(const std::string& title, std::function<void()> action) {
    auto* button = new QPushButton(QString::fromStdString(title), this);
    button->setFont(viewFont(TextStyle::subheadline));
    // A click on a button leaves the keyboard focus with the panel, so the arrow keys go on moving
    // the fader.
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QPushButton::clicked, this, [action = std::move(action)] { action(); });
    return button;
}

void LargeVolumeFaderPanel::refreshButtons() {
    silenceButton_->setVisible(options_.scale.minimumIsSilence);
    // Mute needs both a state to show and a handler to call; with only one of them the button
    // stays hidden.
    muteButton_->setVisible(options_.isMuted.has_value() && static_cast<bool>(options_.onToggleMute));
    QPalette colours = muteButton_->palette();
    colours.setColor(QPalette::ButtonText,
                     toQColor(options_.isMuted.value_or(false) ? tokens_.danger() : tokens_.textPrimary()));
    muteButton_->setPalette(colours);
}

QPoint LargeVolumeFaderPanel::faderRowOrigin() const {
    const LargeVolumeFaderLayout row(static_cast<int>(options_.meterLevels.size()));
    // The same sum opens the height in sizeHint, and paintEvent derives the header's height from
    // it. A change to the spacing here must be made there too, or the row and the buttons no
    // longer fit the panel.
    const double top = padding + titleHeight(options_.title) + QFontMetricsF(readoutFont()).height() + rowSpacing;
    const double left = (width() - row.size().width) / 2;
    return QPoint(static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)));
}

QString LargeVolumeFaderPanel::toolTipAt(QPointF point) const {
    // The layout has no meter area when there are no meters, which leaves the tooltip empty.
    const auto meters = LargeVolumeFaderLayout(static_cast<int>(options_.meterLevels.size())).meterArea();
    if (!meters || !meters->contains(toViewPoint(point - QPointF(faderRowOrigin())))) return {};
    return QString::fromStdString(L("Post-fader meter: the level after this fader. The group meter at the bottom "
                                    "shows the level before the fader (pre)."));
}

bool LargeVolumeFaderPanel::event(QEvent* event) {
    // The text depends on the point under the pointer, so the tooltip event is answered here
    // instead of through one fixed tooltip for the whole widget.
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    showPointToolTip(*this, *help, toolTipAt(help->pos()));
    return true;
}

QSize LargeVolumeFaderPanel::sizeHint() const {
    const LargeVolumeFaderLayout row(static_cast<int>(options_.meterLevels.size()));
    auto rowWidth = [](std::initializer_list<QPushButton*> buttons) {
        double width = 0;
        int shown = 0;
        for (QPushButton* button : buttons) {
            // The test is isHidden and not isVisible, because the size is also needed before the
            // panel is on screen, when none of its children is visible yet.
            if (button->isHidden()) continue;
            width += button->sizeHint().width();
            ++shown;
        }
        // Gaps lie only between shown buttons: three add 12, one adds nothing, and the maximum
        // keeps an empty row from counting as -6.
        return width + buttonSpacing * std::max(shown - 1, 0);
    };
    // The widest of the header and the three rows decides. The header's 132 is the least, so with
    // the padding the panel asks for at least 160.
    const double contentWidth = std::max({headerWidth, row.size().width, rowWidth({minusButton_, plusButton_}),
                                          rowWidth({unityButton_, silenceButton_, muteButton_})});
    const double buttonHeight = minusButton_->sizeHint().height();
    const double height = padding + titleHeight(options_.title) + QFontMetricsF(readoutFont()).height() + rowSpacing +
                          row.size().height + rowSpacing + buttonHeight + rowSpacing + buttonHeight + padding;
    return QSize(static_cast<int>(std::ceil(contentWidth + 2 * padding)), static_cast<int>(std::ceil(height)));
}

void LargeVolumeFaderPanel::layOut() {
    // The width must be set before anything is placed, since faderRowOrigin and placeRow both
    // centre within the current width.
    resize(sizeHint());
    const QPoint origin = faderRowOrigin();
    const LargeVolumeFaderLayout row(static_cast<int>(options_.meterLevels.size()));
    int y = origin.y() + static_cast<int>(row.size().height + rowSpacing);
    // Centres the shown buttons of one row at the current y, then moves y below the tallest of
    // them, so the calls must come in order from top to bottom. Buttons 60 and 50 wide take 116
    // with their gap; in a panel 160 wide they start at x 22 and 88.
    auto placeRow = [&](std::initializer_list<QPushButton*> buttons) {
        int width = 0, shown = 0;
        for (QPushButton* button : buttons) {
            if (button->isHidden()) continue;
            width += button->sizeHint().width();
            ++shown;
        }
        width += static_cast<int>(buttonSpacing) * std::max(shown - 1, 0);
        int x = (this->width() - width) / 2;
        int height = 0;
        for (QPushButton* button : buttons) {
            if (button->isHidden()) continue;
            button->setGeometry(x, y, button->sizeHint().width(), button->sizeHint().height());
            x += button->sizeHint().width() + static_cast<int>(buttonSpacing);
            height = std::max(height, button->sizeHint().height());
        }
        y += height + static_cast<int>(rowSpacing);
    };
    placeRow({minusButton_, plusButton_});
    placeRow({unityButton_, silenceButton_, muteButton_});
}

void LargeVolumeFaderPanel::setLinearGain(double linearGain) {
    // Kept beside the fader's own state, because showEvent starts the fader from this gain each
    // time the panel appears.
    linearGain_ = linearGain;
    fader_.linearGainChanged(linearGain);
    update();
}

void LargeVolumeFaderPanel::setMuted(std::optional<bool> isMuted) {
    options_.isMuted = isMuted;
    // Gaining or losing the mute state shows or hides the button, so its row has to be centred
    // again afterwards.
    refreshButtons();
    layOut();
    update();
}

void LargeVolumeFaderPanel::setMeterLevels(std::vector<double> levels) {
    // Only the number of bars affects the geometry; new levels for the same bars need no more than
    // a repaint.
    const bool resized = levels.size() != options_.meterLevels.size();
    options_.meterLevels = std::move(levels);
    if (resized) layOut();
    update();
}

void LargeVolumeFaderPanel::setTokens(const DesignTokens& tokens) {
    tokens_ = tokens;
    applyTokenPalette(*this, tokens);
    // Comes after the new tokens are stored and applied, because it takes the Mute label's colour
    // from them and sets it on top of the button's present palette.
    refreshButtons();
    update();
}

void LargeVolumeFaderPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    fader_.appear(linearGain_);
    setFocus(Qt::OtherFocusReason);
    update();
}

void LargeVolumeFaderPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.fillRect(rect(), toQColor(tokens_.surface()));
    const QPoint origin = faderRowOrigin();
    paintHeader(painter, QRectF((width() - headerWidth) / 2, padding, headerWidth, origin.y() - rowSpacing - padding));
    painter.save();
    painter.translate(origin);
    paintRow(painter);
    painter.restore();
}

void LargeVolumeFaderPanel::paintHeader(QPainter& painter, const QRectF& frame) {
    double y = frame.top();
    if (!options_.title.empty()) {
        painter.setFont(titleFont());
        painter.setPen(toQColor(tokens_.textPrimary()));
        const QFontMetricsF metrics(titleFont());
        // Cutting the middle keeps both the start and the end of a long title readable.
        const QString title =
            metrics.elidedText(QString::fromStdString(options_.title), Qt::ElideMiddle, frame.width());
        painter.drawText(QRectF(frame.left(), y, frame.width(), metrics.height()), Qt::AlignCenter, title);
        y += titleHeight(options_.title);
    }
    painter.setFont(readoutFont());
    painter.setPen(toQColor(options_.isMuted.value_or(false) ? tokens_.danger() : tokens_.textPrimary()));
    // The box reaches 40 past the header on either side, 212 wide in all, so that a long readout
    // in the large font is not cut off.
    painter.drawText(QRectF(frame.left() - 40, y, frame.width() + 80, QFontMetricsF(readoutFont()).height()),
                     Qt::AlignCenter, QString::fromStdString(fader_.readout()));
}

void LargeVolumeFaderPanel::paintRow(QPainter& painter) {
    const LargeVolumeFaderLayout row(static_cast<int>(options_.meterLevels.size()));
    const double position = fader_.position();

    const QFont markFont = viewFont(9, QFont::Normal, FontDesign::monospaced);
    const QFont unityMarkFont = viewFont(9, QFont::Bold, FontDesign::monospaced);
    for (const FaderScaleMark& mark : row.marks(options_.scale)) {
        painter.fillRect(toQRectF(mark.tick), toQColor(tokens_.textSecondary().fadedTo(mark.isUnity ? 0.8 : 0.4)));
        painter.setFont(mark.isUnity ? unityMarkFont : markFont);
        painter.setPen(toQColor(mark.isUnity ? tokens_.textPrimary() : tokens_.textSecondary()));
        const double height = QFontMetricsF(painter.font()).height();
        // The anchor is the label's right edge and vertical middle. For an anchor at x 50 the box
        // runs from 10 to 50, and the text ends at 50 whatever its length.
        painter.drawText(QRectF(mark.labelAnchor.x - 40, mark.labelAnchor.y - height / 2, 40, height),
                         Qt::AlignRight | Qt::AlignVCenter, QString::fromStdString(mark.label));
    }

    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(tokens_.meterTrough()));
    painter.drawRoundedRect(toQRectF(row.track()), 3, 3);
    painter.setBrush(toQColor(tokens_.accent().fadedTo(LargeVolumeFaderLayout::fillOpacity)));
    painter.drawRoundedRect(toQRectF(row.fill(position)), 3, 3);

    const QRectF handle = toQRectF(row.handle(position));
    // Two rectangles, the first one pixel larger on each side, give the shadow a soft edge. Both
    // lie one pixel lower than the handle and must be painted before it, or they would cover it.
    painter.setBrush(toQColor(shadow.fadedTo(0.5)));
    painter.drawRoundedRect(handle.translated(0, 1).adjusted(-1, -1, 1, 1), 5, 5);
    painter.setBrush(toQColor(shadow));
    painter.drawRoundedRect(handle.translated(0, 1), 4, 4);
    painter.setBrush(toQColor(tokens_.surfaceElevated()));
    painter.drawRoundedRect(handle, 4, 4);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(toQColor(tokens_.textSecondary().fadedTo(0.5)), 1));
    // The inset of half a pixel keeps the one-pixel outline inside the handle's edge, and the
    // radius shrinks by the same half, from 4 to 3.5.
    painter.drawRoundedRect(handle.adjusted(0.5, 0.5, -0.5, -0.5), 3.5, 3.5);
    painter.setPen(Qt::NoPen);
    painter.fillRect(toQRectF(row.handleLine(position)), toQColor(tokens_.textPrimary()));

    const std::vector<ViewRect> meters = row.meters();
    // The tick scale and the caption belong to the meter, so without bars nothing more is drawn.
    if (meters.empty()) return;
    const LEDMeterColors colours = LEDMeterColors::from(tokens_);
    // Bar i shows meterLevels[i]; this relies on the layout, which was built from the size of that
    // vector, giving no more bars than there are levels.
    for (std::size_t i = 0; i < meters.size(); ++i)
        LEDMeterPainter::draw(painter, toQRectF(meters[i]), options_.meterLevels[i], colours);
    const ViewRect ticks = row.meterTicks();
    painter.save();
    painter.translate(ticks.x, ticks.y);
    paintMeterScaleTicks(painter, QSizeF(ticks.width, ticks.height), true, MeterScale::scaleDecibels, tokens_);
    painter.restore();
    const QFont captionFont = viewFont(8, QFont::Bold, FontDesign::monospaced);
    painter.setFont(captionFont);
    painter.setPen(toQColor(tokens_.textSecondary()));
    const ViewPoint corner = row.postCaptionBottomLeft();
    const double height = QFontMetricsF(captionFont).height();
    // The corner is the caption's bottom left, so the box starts one line height above it.
    painter.drawText(QRectF(corner.x, corner.y - height, 60, height), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("POST"));
}

void LargeVolumeFaderPanel::keyPressEvent(QKeyEvent* event) {
    // The base class ignores other keys, so they travel on to the parent; that is how Escape
    // reaches a popup that holds the panel.
    if (event->key() != Qt::Key_Up && event->key() != Qt::Key_Down) {
        QWidget::keyPressEvent(event);
        return;
    }
    fader_.arrowKey(event->key() == Qt::Key_Up, event->modifiers().testFlag(Qt::ShiftModifier));
    event->accept();
}

void LargeVolumeFaderPanel::mousePressEvent(QMouseEvent* event) {
    const LargeVolumeFaderLayout row(static_cast<int>(options_.meterLevels.size()));
    const QPointF local = event->position() - QPointF(faderRowOrigin());
    if (event->button() != Qt::LeftButton || !row.faderHitArea().contains(toViewPoint(local))) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    dragStartY_ = event->position().y();
    // A movement of zero starts the drag at once, so the modifiers held at the press take effect
    // before the pointer moves.
    fader_.dragChanged(0, controlModifiers(event->modifiers()));
    update();
}

void LargeVolumeFaderPanel::mouseMoveEvent(QMouseEvent* event) {
    if (!dragStartY_) return;
    // The distance is the total since the press, not the step since the last move: pressed at y
    // 200 and now at 180, it is -20. Upward movement is therefore negative.
    fader_.dragChanged(event->position().y() - *dragStartY_, controlModifiers(event->modifiers()));
    update();
}

void LargeVolumeFaderPanel::mouseReleaseEvent(QMouseEvent* event) {
    // dragStartY_ also marks that a drag is running. A release without one, such as after a press
    // outside the fader, is left to the base class.
    if (!dragStartY_) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    dragStartY_.reset();
    fader_.dragEnded();
    update();
}

} // namespace cadenzio
