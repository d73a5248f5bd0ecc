// The grip of a setlist tile: a transparent widget over the grip symbol the tile
// draws. It shows an open hand while the pointer rests on it and a closed hand
// while it drags, and turns a press, drag and release into the reports of
// SetlistReorderDragHandleState. A press on it never reaches the tile.
//
// A drag is cut off, and reported cancelled, when the grip leaves the screen or is
// destroyed while the button is down, or when the pointer moves with the button
// already up (the release went elsewhere).
#pragma once

#include "ui/setlist/SetlistReorderDragHandleState.hpp"

#include <QWidget>

namespace cadenzio {

class SetlistReorderDragHandle final : public QWidget {
    Q_OBJECT
public:
    explicit SetlistReorderDragHandle(QWidget* parent = nullptr);
    ~SetlistReorderDragHandle() override;

    /// The tile's item and the latest closures.
    void setItem(const Uuid& playlistItemID, SetlistReorderDragHandleState::Reports reports);
    const SetlistReorderDragHandleState& state() const { return state_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    SetlistReorderDragHandleState state_;
};

} // namespace cadenzio
