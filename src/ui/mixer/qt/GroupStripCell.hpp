// One channel strip of the group mixer row: header (select, rename), bus meter,
// volume fader, pan knob, mono/stereo chips, mute button and outputs caption.
// Made and fed only by the row: it shows a group's values, asks the row's query
// closures for the track count and the meters whenever it takes new values,
// and reports every action through the row's callbacks with the group's id.
// New values equal to the ones shown are ignored; when only the meters moved,
// only the meter is drawn again.
#pragma once

#include "ui/drawing/qt/QtTextMetrics.hpp"
#include "ui/mixer/GroupMeterChannel.hpp"
#include "ui/mixer/GroupStripLayout.hpp"
#include "ui/mixer/GroupStripValues.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace cadenzio {

class GroupStripNameField;
class PanKnobControl;
class VolumeFaderControl;

/// The row's query closures and callbacks, shared by its strips and replaced in place.
struct GroupStripCallbacks {
    std::function<int(const Uuid&)> memberCount;
    std::function<double(const Uuid&, GroupMeterChannel)> meterTravel;
    std::function<bool(const Uuid&, GroupMeterChannel)> meterIsClipping;
    std::function<void(const Uuid&)> onSelectGroup;
    std::function<void(const Uuid&, const std::string&)> onRenameGroup;
    std::function<void(const Uuid&, double)> onVolumeChange;
    std::function<void(const Uuid&, double)> onPanChange;
    std::function<void(const Uuid&, bool)> onMuteChange;
    std::function<void(const Uuid&, GroupOutputLayout)> onOutputLayoutChange;
};

class GroupStripCell : public QWidget {
    Q_OBJECT
public:
    GroupStripCell(std::shared_ptr<const GroupStripCallbacks> callbacks, const DesignTokens& tokens,
                   QWidget* parent = nullptr);
    ~GroupStripCell() override;

    /// Shows the values; does nothing and returns false when they equal the ones shown.
    bool setValues(const GroupStripValues& values);
    void setTokens(const DesignTokens& tokens);

    const std::optional<GroupStripValues>& values() const { return values_; }
    const GroupStripLayout& layout() const { return layout_; }
    /// What is drawn again when only the meters moved: the pixels of the meter's frame.
    QRect meterRegion() const;
    /// How many times the strip took new values (each a full or a meter-only redraw).
    int evaluationCount() const { return evaluations_; }

    GroupStripNameField* nameField() const { return nameField_; }
    VolumeFaderControl* fader() const { return fader_; }
    PanKnobControl* panKnob() const { return knob_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void evaluate(bool metersOnly);
    void placeChildren();
    void activate(GroupStripLayout::Part part);
    /// The strip's picture but the meter, drawn again only when its items or size changed.
    const QImage& picture();

    std::shared_ptr<const GroupStripCallbacks> callbacks_;
    DesignTokens tokens_;
    QtTextMetrics metrics_;
    std::optional<GroupStripValues> values_;
    GroupStripLayout::Inputs inputs_;
    GroupStripLayout layout_;
    int evaluations_ = 0;
    GroupStripLayout::Part pressed_ = GroupStripLayout::Part::none;
    GroupStripNameField* nameField_ = nullptr;
    VolumeFaderControl* fader_ = nullptr;
    /// What the fader was made with.
    bool faderCompact_ = false;
    std::string faderTitle_;
    PanKnobControl* knob_ = nullptr;
    QImage picture_;
    /// What the picture shows.
    DrawList pictureItems_;
};

} // namespace cadenzio
