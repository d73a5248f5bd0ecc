// The show edition's library screen: on the left the show's playlists (the one
// being played highlighted), each renamed in place, duplicated or deleted from its
// hover buttons, with a button for a new playlist; on the right the songs of the
// played playlist, where a click chooses one, and all songs of the show with the
// playlists each is in and a button that adds it to the played playlist. It
// changes no document: every action goes to a closure, and the owner passes new
// values back. Its own state is which row is renamed and which is hovered.
#pragma once

#include "ui/library/PlaylistLibraryContent.hpp"
#include "ui/library/PlaylistLibraryState.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <QWidget>

#include <vector>

class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace cadenzio {

class LibraryEmptyHintView;
class LibrarySectionHeaderView;
class LibrarySongListView;
class PlaylistRowView;

class PlaylistLibraryView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int playlistsColumnWidth = 230;

    PlaylistLibraryView(PlaylistLibraryCallbacks callbacks, PlaylistLibraryValues values, QWidget* parent = nullptr);

    void setValues(PlaylistLibraryValues values);
    void setCallbacks(PlaylistLibraryCallbacks callbacks);
    void setTokens(const DesignTokens& tokens);

    const PlaylistLibraryState& state() const { return state_; }
    const PlaylistLibraryContent& content() const { return content_; }
    PlaylistRowView* playlistRow(std::size_t index) const;
    QToolButton* newButton() const { return newButton_; }
    LibrarySectionHeaderView* playlistSongsHeader() const { return songsHeader_; }
    LibrarySongListView* itemList() const { return itemList_; }
    LibrarySongListView* poolList() const { return poolList_; }
    LibraryEmptyHintView* itemsHint() const { return itemsHint_; }
    LibraryEmptyHintView* poolHint() const { return poolHint_; }

    QSize sizeHint() const override { return {860, 560}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// Derives the content from the values and the state and shows it.
    void refresh();

    PlaylistLibraryCallbacks callbacks_;
    PlaylistLibraryValues values_;
    PlaylistLibraryState state_;
    PlaylistLibraryContent content_;
    DesignTokens tokens_;

    LibrarySectionHeaderView* playlistsHeader_;
    QToolButton* newButton_;
    QScrollArea* playlistsScroll_;
    QVBoxLayout* playlistRows_;
    std::vector<PlaylistRowView*> rows_;
    QLabel* caption_;
    QWidget* divider_;
    LibrarySectionHeaderView* songsHeader_;
    LibrarySongListView* itemList_;
    LibraryEmptyHintView* itemsHint_;
    LibrarySectionHeaderView* poolHeader_;
    LibrarySongListView* poolList_;
    LibraryEmptyHintView* poolHint_;
};

} // namespace cadenzio
