// The state mark in the bottom-trailing corner of a setlist tile: the play mark of
// the current tile, whose colour turns between selected and playing in 0.2 s, or
// the badge of the tile that plays next, which fades between bright and dim for as
// long as it is shown. It takes no clicks.
#pragma once

#include "ui/setlist/SetlistTileContent.hpp"

#include <QWidget>

#include <optional>

class QTimer;
class QVariantAnimation;

namespace cadenzio {

class SetlistStateMarkView final : public QWidget {
    Q_OBJECT
public:
    explicit SetlistStateMarkView(QWidget* parent = nullptr);

    void setMark(const SetlistStateMark& mark);
    const std::optional<SetlistStateMark>& mark() const { return mark_; }
    /// Seconds since the badge came on screen, on the view clock, as its blink reads them.
    double blinkSeconds() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateBlinking();

    std::optional<SetlistStateMark> mark_;
    /// The current tile's tint as drawn, while it turns to a new one.
    RgbaColor shownTint_;
    RgbaColor tintFrom_;
    QVariantAnimation* tintAnimation_;
    QTimer* blinkTimer_;
    /// When the badge came on screen, on the view clock; none while it is not shown.
    std::optional<double> blinkStartedAt_;
};

} // namespace cadenzio
