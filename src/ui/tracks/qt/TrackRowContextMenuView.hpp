// The overlay laid over a track row's header that gives it its context menu. It
// draws nothing and lets every mouse event reach the controls beneath it, except
// right clicks and Control-clicks inside it: those open the menu (made afresh
// from the latest values) and go no further. Scrolling, hovering and plain clicks
// and drags are never taken.
#pragma once

#include "ui/theme/DesignTokens.hpp"
#include "ui/tracks/TrackRowContextMenu.hpp"

#include <QMenu>
#include <QPointer>
#include <QWidget>

namespace cadenzio {

class TrackRowContextMenuView final : public QWidget {
    Q_OBJECT
public:
    explicit TrackRowContextMenuView(QWidget* parent = nullptr);
    ~TrackRowContextMenuView() override;

    /// Takes the caller's latest values and callbacks.
    void setMenu(TrackRowContextMenu menu) { menu_ = std::move(menu); }
    const TrackRowContextMenu& menu() const { return menu_; }
    void setTokens(const DesignTokens& tokens) { tokens_ = tokens; }

    /// The menu while it is open, else null.
    QMenu* openMenu() const { return openMenu_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Whether an event for `receiver` at the global position lies in the overlay's reach.
    bool covers(const QWidget* receiver, const QPointF& globalPosition) const;
    void present(const QPoint& globalPosition);

    TrackRowContextMenu menu_;
    DesignTokens tokens_;
    QPointer<QMenu> openMenu_;
};

} // namespace cadenzio
