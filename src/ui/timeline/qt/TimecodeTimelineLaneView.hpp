// The lane of a timecode track as a widget of the lane's size. It only draws:
// it takes no mouse input, which reaches the views beneath it.
#pragma once

#include "ui/timeline/TimecodeTimelineLane.hpp"

#include <QWidget>

namespace cadenzio {

class TimecodeTimelineLaneView final : public QWidget {
    Q_OBJECT
public:
    explicit TimecodeTimelineLaneView(QWidget* parent = nullptr);

    /// Takes the caller's latest values and sizes the view to the lane.
    void setLane(const TimecodeTimelineLane& lane);
    const TimecodeTimelineLane& lane() const { return lane_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TimecodeTimelineLane lane_;
};

} // namespace cadenzio
