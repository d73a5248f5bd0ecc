// Shows the look of a track header's menu control: the symbol button that opens
// the menu (20 × 16 pt, all of it clickable) and, in the labelled look, the text
// beside it. The widths follow the look: fixed, shrinking (the text is cut) or
// filling the row. The group, MIDI port and frame-rate controls build on it.
#pragma once

#include "ui/theme/DesignTokens.hpp"
#include "ui/tracks/TrackRoutingControlLook.hpp"

#include <QMenu>
#include <QPointer>
#include <QWidget>

namespace cadenzio {

class DrawListButton;
class TrackElidedLabel;

class TrackRoutingControlView : public QWidget {
    Q_OBJECT
public:
    DrawListButton* menuButton() const { return button_; }
    TrackElidedLabel* label() const { return label_; }
    /// The menu while it is open, else null.
    QMenu* openMenu() const { return menu_; }
    const TrackRoutingControlLook& look() const { return look_; }

    void setTokens(const DesignTokens& tokens);

protected:
    explicit TrackRoutingControlView(QWidget* parent);
    /// The look of the control's latest inputs in the tokens' colours.
    virtual TrackRoutingControlLook makeLook(const DesignTokens& tokens) const = 0;
    /// Shows the look of the latest inputs; called by the controls on every update.
    void refresh();

private:
    void openTheMenu();

    DesignTokens tokens_;
    TrackRoutingControlLook look_;
    DrawListButton* button_;
    TrackElidedLabel* label_;
    QPointer<QMenu> menu_;
};

} // namespace cadenzio
