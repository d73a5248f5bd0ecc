// The level meter of one output group: one LED column for a mono group, two
// marked "L" and "R" for a stereo group, each with a clip dot, and an optional
// column of dB ticks. Given travels and clip flags as plain values; keeps
// nothing and reports nothing. The painting function serves the group strips,
// which draw their meters themselves.
#pragma once

#include "ui/mixer/GroupBusMeterLayout.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <QPainter>
#include <QWidget>

namespace cadenzio {

/// Paints the meter with its frame's top-left corner at `origin`, clipped to the frame.
void paintGroupBusMeter(QPainter& painter, QPointF origin, const GroupBusMeterLayout& meter,
                        const DesignTokens& tokens);

class GroupBusMeterView : public QWidget {
    Q_OBJECT
public:
    struct Values {
        GroupOutputLayout outputLayout = GroupOutputLayout::stereo;
        double leftLevelTravel = 0;
        double rightLevelTravel = 0;
        bool leftClipping = false;
        bool rightClipping = false;
        double width = 0;
        double height = 0;
        bool showScaleTicks = false;
    };

    explicit GroupBusMeterView(Values values, QWidget* parent = nullptr);

    void setValues(Values values);
    void setTokens(const DesignTokens& tokens);
    const GroupBusMeterLayout& meter() const { return meter_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void apply();

    Values values_;
    DesignTokens tokens_;
    GroupBusMeterLayout meter_;
};

} // namespace cadenzio
