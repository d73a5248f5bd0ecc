// A small panel that a control shows over its neighbours, outside its own bounds
// (a callout, a details panel): a child of the control's window, raised above the
// other children, placed against the control, and transparent for the mouse so
// that clicks and hovering reach whatever lies below.
#pragma once

#include "ui/theme/DesignTokens.hpp"

#include <QPointer>
#include <QWidget>

class QPainter;

namespace cadenzio {

class WindowOverlay : public QWidget {
    Q_OBJECT
public:
    /// Follows `anchor`: shown, moved and hidden through `showAt`, deleted with the anchor's owner.
    explicit WindowOverlay(QWidget& anchor);

    /// Shows the overlay with its top-left corner at `topLeft` in the anchor's coordinates.
    void showAt(QPoint topLeft);
    QWidget* anchor() const { return anchor_; }

    /// How the panel is drawn: a soft black shadow of rings below it, the elevated
    /// surface and a hairline border.
    struct PanelLook {
        double cornerRadius = 0;
        double surfaceOpacity = 1;
        /// The shadow: rings from `shadowRadius` pt in to 1 pt, `shadowStep` pt apart,
        /// each of black at `ringOpacity`, `shadowDrop` pt down.
        int shadowRadius = 0;
        int shadowStep = 1;
        double shadowDrop = 0;
        double ringOpacity = 0;
    };
    /// Paints the panel filling `frame`.
    static void paintPanel(QPainter& painter, const QRectF& frame, const PanelLook& look, const DesignTokens& tokens);

private:
    QPointer<QWidget> anchor_;
};

} // namespace cadenzio
