// A transparent view laid over a time ruler that turns mouse work on it into
// scrub, trim, fade and marker reports; it draws nothing (the caller draws the
// ruler underneath). The mouse work itself is RulerScrubTracker's; this widget
// forwards Qt's events to it and hands its reports to the caller's callbacks on a
// later turn of the main loop, in the order they were made. The callbacks that
// get a report are those of the latest update before the mouse event, even when
// the view is updated or gone by the time the report arrives. Fade callbacks run
// at once, inside the mouse event.
#pragma once

#include "ui/lanes/RulerScrubTracker.hpp"
#include "ui/lanes/TimelineRulerScrubRouter.hpp"

#include <QWidget>

#include <memory>

namespace cadenzio {

class RulerScrubView final : public QWidget {
    Q_OBJECT

public:
    explicit RulerScrubView(QWidget* parent = nullptr);

    /// Takes the caller's current numbers, markers, fades and callbacks.
    void setRouter(const TimelineRulerScrubRouter& router);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void press(QMouseEvent* event, int clickCount);
    void updateToolTip(QMouseEvent* event);
    void postReports();

    RulerScrubTracker tracker_;
    std::shared_ptr<const RulerScrubCallbacks> callbacks_ = std::make_shared<RulerScrubCallbacks>();
};

} // namespace cadenzio
