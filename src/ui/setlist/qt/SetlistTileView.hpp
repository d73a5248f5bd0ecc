// One tile of the setlist strip: it paints the tile's shell, grip symbol and body
// texts from its SetlistTileContent and holds the parts that react to the mouse:
// the grip, the title label of a song, the body's glyph buttons, the corner
// chips and the state mark. A click on the body selects; a right click opens the
// tile's menu. While the tile is dragged, the widget grows by a margin on every
// side to hold the tile's shadow.
#pragma once

#include "ui/setlist/SetlistReorderDragHandleState.hpp"
#include "ui/setlist/SetlistTileContent.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMenu;

namespace cadenzio {

class SetlistGlyphButton;
class SetlistReorderDragHandle;
class SetlistStateMarkView;
class SongTitleInteractiveLabel;

class SetlistTileView final : public QWidget {
    Q_OBJECT
public:
    /// Room around a dragged tile for its shadow.
    static constexpr int shadowMargin = 16;

    struct Reports {
        /// A click on a part of the tile or a menu choice, with the tile's item position.
        std::function<void(SetlistTileAction, std::int64_t)> onAction;
        SetlistReorderDragHandleState::Reports grip;
        std::function<void(const Uuid& songID, bool isEditing)> onTitleEditingChanged;
        std::function<void(const Uuid& songID, const std::string& title)> onRename;
    };

    explicit SetlistTileView(QWidget* parent = nullptr);

    void setContent(const SetlistTileContent& content, const DesignTokens& tokens, Reports reports);
    const SetlistTileContent& content() const { return content_; }
    /// Where the tile itself lies in the widget.
    QRect tileRect() const;

    /// The tile's context menu; its entries report through `onAction`.
    std::unique_ptr<QMenu> makeContextMenu();

    SetlistReorderDragHandle* grip() const { return grip_; }
    SongTitleInteractiveLabel* titleLabel() const { return title_; }
    SetlistGlyphButton* textButton() const { return textButton_; }
    SetlistGlyphButton* sharedBadge() const { return sharedBadge_; }
    /// The corner chip that does `action`, when the tile shows it.
    SetlistGlyphButton* chip(SetlistTileAction action) const;
    SetlistStateMarkView* stateMark() const { return stateMark_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;

private:
    QPoint origin() const;
    QRectF bodyRect() const;
    void report(SetlistTileAction action);

    SetlistTileContent content_;
    DesignTokens tokens_;
    Reports reports_;
    bool bodyPressed_ = false;

    SetlistReorderDragHandle* grip_;
    SongTitleInteractiveLabel* title_;
    SetlistGlyphButton* textButton_;
    SetlistGlyphButton* sharedBadge_;
    std::vector<SetlistGlyphButton*> chips_;
    SetlistStateMarkView* stateMark_;
};

} // namespace cadenzio
