// A popover of a lane row: a popup panel holding one content widget, placed
// against a rectangle of the row (above it, or beside its trailing edge). It
// closes like any popup (a click outside it, Escape) and then tells its owner,
// who deletes it; it never closes because of its content's results.
#pragma once

#include "ui/theme/DesignTokens.hpp"

#include <QFrame>

#include <functional>

namespace cadenzio {

class LanePopover final : public QFrame {
    Q_OBJECT

public:
    /// Where the popover stands against its anchor rectangle.
    enum class Edge { top, trailing };

    LanePopover(QWidget* content, const DesignTokens& tokens, std::function<void()> onClosed, QWidget* owner);

    QWidget* content() const { return content_; }
    void setTokens(const DesignTokens& tokens);
    /// Shows the popover against `anchor`, a rectangle in `widget`'s coordinates.
    void showAgainst(QWidget* widget, QRect anchor, Edge edge);
    /// Closes without telling the owner (the owner closes it).
    void dismiss();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* content_;
    std::function<void()> onClosed_;
};

} // namespace cadenzio
