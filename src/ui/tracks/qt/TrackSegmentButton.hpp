// One segment of a small segmented picker (the mono or stereo layout of a group
// card): a checkable button that fills itself with the accent colour while it is
// the chosen one; the row of segments draws the outline around them.
#pragma once

#include "ui/theme/DesignTokens.hpp"

#include <QAbstractButton>

namespace cadenzio {

class TrackSegmentButton final : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr double cornerRadius = 5;
    static constexpr double height = 20;

    enum class Position { leading, middle, trailing };

    TrackSegmentButton(Position position, QWidget* parent);

    void setTokens(const DesignTokens& tokens);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Position position_;
    DesignTokens tokens_;
};

} // namespace cadenzio
