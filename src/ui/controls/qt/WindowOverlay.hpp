// A small panel that a control shows over its neighbours, outside its own bounds
// (a callout, a details panel): a child of the control's window, raised above the
// other children, placed against the control, and transparent for the mouse so
// that clicks and hovering reach whatever lies below.
#pragma once

#include <QPointer>
#include <QWidget>

namespace cadenzio {

class WindowOverlay : public QWidget {
    Q_OBJECT
public:
    /// Follows `anchor`: shown, moved and hidden through `showAt`, deleted with the anchor's owner.
    explicit WindowOverlay(QWidget& anchor);

    /// Shows the overlay with its top-left corner at `topLeft` in the anchor's coordinates.
    void showAt(QPoint topLeft);
    QWidget* anchor() const { return anchor_; }

private:
    QPointer<QWidget> anchor_;
};

} // namespace cadenzio
