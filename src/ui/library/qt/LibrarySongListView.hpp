// One of the two song lists of the playlist library, drawn row by row in a
// vertical scroll area: the items of the selected playlist (a click chooses one),
// or the pool of all songs with their add buttons. Only the rows in view are
// drawn, so hundreds of songs scroll smoothly.
#pragma once

#include "ui/drawing/qt/QtTextMetrics.hpp"
#include "ui/library/LibrarySongListLayout.hpp"
#include "ui/library/PlaylistLibraryContent.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <QAbstractScrollArea>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMenu;

namespace cadenzio {

class LibrarySongListView final : public QAbstractScrollArea {
    Q_OBJECT
public:
    struct Callbacks {
        /// An item row was clicked: its position.
        std::function<void(std::int64_t)> onSelectItem;
        /// A song of the pool is to be added in the mode.
        std::function<void(const Uuid&, SongAddMode)> onAddSong;
    };

    explicit LibrarySongListView(Callbacks callbacks, QWidget* parent = nullptr);

    /// Shows the items of the selected playlist.
    void setItems(std::vector<PlaylistItemRowContent> rows, std::string skippedTooltip);
    /// Shows the pool with its add buttons.
    void setPool(std::vector<PoolRowContent> rows, bool addEnabled, std::optional<SongAddMode> clickMode,
                 std::vector<std::pair<SongAddMode, std::string>> addMenu);
    void setTokens(const DesignTokens& tokens);

    std::size_t rowCount() const;
    /// The row's rectangle in the viewport, at the current scroll position.
    QRect rowRect(std::size_t row) const;
    /// The add button of a pool row, in the viewport.
    QRect addButtonRect(std::size_t row);
    /// The menu of a pool row's add button; its entries add the song.
    std::unique_ptr<QMenu> makeAddMenu(std::size_t row);

    QSize sizeHint() const override { return {360, 200}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    enum class Mode { items, pool };

    void relayout();
    LibrarySongListLayout layout();
    std::optional<std::size_t> rowAt(QPoint viewportPoint);
    void paintItemRow(QPainter& painter, const PlaylistItemRowContent& row, const ViewRect& frame);
    void paintPoolRow(QPainter& painter, const PoolRowContent& row, const ViewRect& frame);

    Callbacks callbacks_;
    Mode mode_ = Mode::items;
    std::vector<PlaylistItemRowContent> items_;
    std::string skippedTooltip_;
    std::vector<PoolRowContent> pool_;
    bool addEnabled_ = false;
    std::optional<SongAddMode> clickMode_;
    std::vector<std::pair<SongAddMode, std::string>> addMenu_;
    DesignTokens tokens_;
    mutable QtTextMetrics metrics_;
    std::optional<std::size_t> pressedRow_;
};

} // namespace cadenzio
