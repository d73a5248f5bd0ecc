/*
 * Shows one group as a strip, partly drawn by itself and partly made of child widgets for name,
 * volume and pan. New values go from setValues to evaluate, which either refreshes just the meter
 * or rebuilds the layout, the children's state and their positions. Painting combines a cached
 * picture of the static parts with a meter drawn live on top. User actions change nothing here:
 * they go out through the shared callbacks, and the strip shows a result once new values come in.
 */
#include "ui/mixer/qt/GroupStripCell.hpp"

#include "ui/drawing/qt/DrawListPainter.hpp"
#include "ui/faders/qt/VolumeFaderControl.hpp"
#include "ui/knobs/qt/PanKnobControl.hpp"
#include "ui/mixer/GroupPostFaderLevels.hpp"
#include "ui/mixer/qt/GroupBusMeterView.hpp"
#include "ui/mixer/qt/GroupStripNameField.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <cmath>

namespace cadenzio {
namespace {

/// The whole pixels a rectangle touches.
QRect outward(const DrawRect& rect) {
    // Floors the near edges and ceils the far ones: x 10.4 with width 5.2 covers pixels 10 to 15,
    // a width of 6. Rounding instead could leave stale pixels at the meter's edges.
    const int left = static_cast<int>(std::floor(rect.x));
    const int top = static_cast<int>(std::floor(rect.y));
    return QRect(left, top, static_cast<int>(std::ceil(rect.maxX())) - left,
                 static_cast<int>(std::ceil(rect.maxY())) - top);
}

QRect rounded(const DrawRect& rect) {
    return QRect(wholePoints(rect.x), wholePoints(rect.y), wholePoints(rect.width), wholePoints(rect.height));
}

} // namespace

GroupStripCell::GroupStripCell(std::shared_ptr<const GroupStripCallbacks> callbacks, const DesignTokens& tokens,
                               QWidget* parent)
    : QWidget(parent), callbacks_(std::move(callbacks)), tokens_(tokens) {
    // Made once and kept for the strip's whole life, unlike the fader and knob, which evaluate()
    // may replace. The id is read from values_ when the name is committed, so it is that of the
    // group shown at that time.
    nameField_ = new GroupStripNameField(
        {},
        [this](const std::string& name) {
            if (values_ && callbacks_->onRenameGroup) callbacks_->onRenameGroup(values_->group.id, name);
        },
        this);
    nameField_->setTokens(tokens_);
}

GroupStripCell::~GroupStripCell() = default;

bool GroupStripCell::setValues(const GroupStripValues& values) {
    if (values_ && *values_ == values) return false;
    // True when only meterValues or clipValues differ. The first values are never meter-only,
    // since the layout and the children do not exist yet.
    const bool metersOnly = values_ && values_->group == values.group && values_->groupIndex == values.groupIndex &&
                            values_->stripWidth == values.stripWidth && values_->isSelected == values.isSelected &&
                            values_->memberCount == values.memberCount;
    // Stored first, because evaluate() and the children's closures read the group from values_.
    values_ = values;
    evaluate(metersOnly);
    return true;
}

QRect GroupStripCell::meterRegion() const { return outward(layout_.meterFrame()); }

void GroupStripCell::setTokens(const DesignTokens& tokens) {
    // Before the first values there is no layout, fader or knob, so the tokens are just kept.
    // Afterwards the layout has to be made again, as it was built with the old tokens.
    if (tokens == tokens_) return;
    tokens_ = tokens;
    nameField_->setTokens(tokens);
    if (fader_) fader_->setTokens(tokens);
    if (knob_) knob_->setTokens(tokens);
    if (values_) evaluate(false);
}

// Requires values_ to be set. The meter snapshots in values_ serve only to detect a change; the
// travels and clip flags drawn are asked from the closures again, and a missing closure counts as
// zero or not clipping.
void GroupStripCell::evaluate(bool metersOnly) {
    ++evaluations_;
    const TrackGroup& group = values_->group;
    const auto travel = [&](GroupMeterChannel channel) {
        return callbacks_->meterTravel ? callbacks_->meterTravel(group.id, channel) : 0.0;
    };
    const auto clipping = [&](GroupMeterChannel channel) {
        return callbacks_->meterIsClipping && callbacks_->meterIsClipping(group.id, channel);
    };
    // What the strip draws it asks for now, as its values are taken.
    inputs_.leftTravel = travel(GroupMeterChannel::left);
    inputs_.rightTravel = travel(GroupMeterChannel::right);
    inputs_.leftClipping = clipping(GroupMeterChannel::left);
    inputs_.rightClipping = clipping(GroupMeterChannel::right);
    // The short path leaves the layout's other items and the children untouched and repaints just
    // the meter's pixels, which keeps frequent level changes cheap.
    if (metersOnly) {
        layout_.updateMeter(inputs_.leftTravel, inputs_.rightTravel, inputs_.leftClipping, inputs_.rightClipping);
        update(meterRegion());
        return;
    }
    inputs_.group = group;
    inputs_.groupIndex = values_->groupIndex;
    inputs_.stripWidth = values_->stripWidth;
    // The height is read only here, so the strip should have its final height before it is given
    // values; a resize alone does not lay it out again.
    inputs_.height = height();
    inputs_.isSelected = values_->isSelected;
    inputs_.tracksOnBus = callbacks_->memberCount ? callbacks_->memberCount(group.id) : 0;

    const double faderWidth = GroupStripLayout::faderWidth(values_->stripWidth);
    const bool compact = GroupStripLayout::isCompact(values_->stripWidth);
    // The fader takes its width, readout and panel title when it is made.
    if (!fader_ || fader_->width() != wholePoints(faderWidth) || faderCompact_ != compact ||
        faderTitle_ != group.name) {
        delete fader_;
        VolumeFaderControl::Options options;
        options.linearGain = group.mix.volume;
        options.onChange = [this](double gain) {
            if (values_ && callbacks_->onVolumeChange) callbacks_->onVolumeChange(values_->group.id, gain);
        };
        options.sliderWidth = faderWidth;
        options.showDecibelLabel = !compact;
        options.layout = VolumeFaderLayout::stacked;
        options.largeFaderTitle = group.name;
        options.isMuted = group.mix.isMuted;
        options.onToggleMute = [this] {
            if (values_ && callbacks_->onMuteChange)
                callbacks_->onMuteChange(values_->group.id, !values_->group.mix.isMuted);
        };
        options.meterLevels = [this] {
            return values_ ? GroupPostFaderLevels::levels(values_->group, callbacks_->meterTravel)
                           : std::vector<double>{};
        };
        fader_ = new VolumeFaderControl(std::move(options), this);
        faderCompact_ = compact;
        faderTitle_ = group.name;
        fader_->setTokens(tokens_);
        fader_->show();
    } else {
        if (fader_->linearGain() != group.mix.volume) fader_->setLinearGain(group.mix.volume);
        fader_->setMuted(group.mix.isMuted);
    }
    // The layout depends on the fader's height, so the fader must exist before
    // GroupStripLayout::make runs.
    inputs_.faderHeight = fader_->sizeHint().height();

    const double knobSize = GroupStripLayout::knobSize * GroupStripLayout::knobScale(values_->stripWidth);
    const bool stereo = group.outputLayout == GroupOutputLayout::stereo;
    // The size is fixed when the knob is made, so a new width needs a new knob; a size of 30.4 is
    // compared as 31. Pan can be turned only for a stereo group.
    if (!knob_ || knob_->width() != static_cast<int>(std::ceil(knobSize))) {
        delete knob_;
        knob_ = new PanKnobControl(
            group.mix.pan,
            [this](double pan) {
                if (values_ && callbacks_->onPanChange) callbacks_->onPanChange(values_->group.id, pan);
            },
            knobSize, stereo, this);
        knob_->setTokens(tokens_);
        knob_->show();
    } else {
        knob_->setPan(group.mix.pan);
        knob_->setKnobEnabled(stereo);
    }

    layout_ = GroupStripLayout::make(inputs_, tokens_, metrics_);
    placeChildren();
    update();
}

// Called once the fader, the knob and the new layout all exist. The knob keeps its own size and is
// centred in its frame: a 31-wide knob in a 40-wide frame at x 10 goes to 14.5, rounded to 15.
void GroupStripCell::placeChildren() {
    nameField_->setBaseFont(GroupStripLayout::nameFont(values_->stripWidth));
    nameField_->setGeometry(rounded(layout_.nameField()));
    nameField_->setName(values_->group.name);
    fader_->setGeometry(rounded(layout_.fader()));
    const DrawRect& knobFrame = layout_.knobFrame();
    const QSize knobSize = knob_->size();
    knob_->move(static_cast<int>(std::lround(knobFrame.x + (knobFrame.width - knobSize.width()) / 2)),
                static_cast<int>(std::lround(knobFrame.y + (knobFrame.height - knobSize.height()) / 2)));
}

void GroupStripCell::paintEvent(QPaintEvent* event) {
    if (!values_) return;
    QPainter painter(this);
    const DrawRect& meterFrame = layout_.meterFrame();
    const QPointF meterOrigin(meterFrame.x, meterFrame.y);
    // A repaint that lies wholly within the meter skips the picture. The layout's first item must
    // be the background fill, since std::get throws for any other kind of item.
    if (meterRegion().contains(event->rect())) {
        // Only the meter moved: it lies well inside the rounded outline, on the plain background.
        const auto& background = std::get<DrawFill>(layout_.items().front());
        painter.fillRect(event->rect(), toQColor(background.color));
        paintGroupBusMeter(painter, meterOrigin, layout_.meter(), tokens_);
        return;
    }
    painter.drawImage(QPointF(0, 0), picture());
    paintGroupBusMeter(painter, meterOrigin, layout_.meter(), tokens_);
}

const QImage& GroupStripCell::picture() {
    const qreal scale = devicePixelRatioF();
    const QSize pixels(static_cast<int>(std::ceil(width() * scale)), static_cast<int>(std::ceil(height() * scale)));
    // The picture is reused while pixel size, scale and items all match, so a move to a screen
    // with another scale redraws it. At scale 1.5 a 68 × 228 strip takes 102 × 342 pixels.
    if (picture_.size() == pixels && picture_.devicePixelRatio() == scale && pictureItems_ == layout_.items())
        return picture_;
    picture_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    picture_.setDevicePixelRatio(scale);
    // A new QImage holds undefined pixels, and the corners outside the outline are never painted.
    picture_.fill(Qt::transparent);
    QPainter painter(&picture_);
    // Nothing spills over the rounded outline: the strip's background and border draw it.
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), GroupStripLayout::cornerRadius, GroupStripLayout::cornerRadius);
    painter.setClipPath(outline);
    paintDrawList(painter, layout_.items());
    pictureItems_ = layout_.items();
    return picture_;
}

void GroupStripCell::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton ? layout_.hit({event->position().x(), event->position().y()})
                                                 : GroupStripLayout::Part::none;
    // An ignored press goes on to the parent widget.
    if (pressed_ == GroupStripLayout::Part::none) event->ignore();
}

void GroupStripCell::mouseReleaseEvent(QMouseEvent* event) {
    // Release of any button ends the press. The part is activated only when the left button is
    // released over the part where it went down, so dragging off cancels the click.
    const GroupStripLayout::Part pressed = std::exchange(pressed_, GroupStripLayout::Part::none);
    if (pressed == GroupStripLayout::Part::none || event->button() != Qt::LeftButton) return;
    if (layout_.hit({event->position().x(), event->position().y()}) == pressed) activate(pressed);
}

void GroupStripCell::activate(GroupStripLayout::Part part) {
    if (!values_) return;
    // A copy, because a callback may lead to setValues(), which replaces values_ while the id is
    // still in use.
    const TrackGroup group = values_->group;
    switch (part) {
    case GroupStripLayout::Part::header:
        if (callbacks_->onSelectGroup) callbacks_->onSelectGroup(group.id);
        return;
    case GroupStripLayout::Part::monoChip:
    case GroupStripLayout::Part::stereoChip: {
        const GroupOutputLayout chosen =
            part == GroupStripLayout::Part::monoChip ? GroupOutputLayout::mono : GroupOutputLayout::stereo;
        // Clicking the chip of the layout already in use reports nothing.
        if (chosen != group.outputLayout && callbacks_->onOutputLayoutChange)
            callbacks_->onOutputLayoutChange(group.id, chosen);
        return;
    }
    case GroupStripLayout::Part::muteButton:
        if (callbacks_->onMuteChange) callbacks_->onMuteChange(group.id, !group.mix.isMuted);
        return;
    case GroupStripLayout::Part::none: return;
    }
}

bool GroupStripCell::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const std::string text = layout_.toolTip(layout_.hit({double(help->pos().x()), double(help->pos().y())}));
        if (text.empty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), QString::fromStdString(text), this);
        }
        return true;
    }
    return QWidget::event(event);
}

} // namespace cadenzio
