// A popover that holds a large fader panel beside the small control that opened
// it. It closes like any popup (a click outside, Escape) and then tells its
// owner, who deletes it.
#pragma once

#include "ui/faders/qt/LargeVolumeFaderPanel.hpp"

#include <QFrame>

#include <functional>

namespace cadenzio {

class FaderPopover : public QFrame {
    Q_OBJECT
public:
    /// Where the popover stands against its anchor.
    enum class Edge { trailing, bottom };

    FaderPopover(LargeVolumeFaderPanel::Options options, const DesignTokens& tokens, std::function<void()> onClosed,
                 QWidget* anchor);

    LargeVolumeFaderPanel& panel() { return *panel_; }
    /// Shows the popover against the anchor's bounds.
    void showAt(QWidget* anchor, Edge edge);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    LargeVolumeFaderPanel* panel_;
    std::function<void()> onClosed_;
};

} // namespace cadenzio
