/*
 * Builds the library screen and keeps its widgets in step with the values, the view's own state
 * and the tokens. The setters and the rows' hover, button and submit reports end in refresh(),
 * which makes the content anew and pushes it into the children. User actions leave through
 * callbacks_, and values_ changes only in setValues(), so an added, renamed or deleted playlist
 * shows once the owner passes new values.
 */
#include "ui/library/qt/PlaylistLibraryView.hpp"

#include "ui/library/qt/LibraryPieces.hpp"
#include "ui/library/qt/LibrarySongListView.hpp"
#include "ui/library/qt/PlaylistRowView.hpp"
#include "ui/theme/qt/QtColor.hpp"
#include "ui/theme/qt/TokenPalette.hpp"
#include "ui/theme/qt/ViewFont.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace cadenzio {
namespace {

using Kind = PlaylistRowContent::ButtonKind;

/// A column of a section: its header, then the list or the hint, the rest of its share left empty.
QVBoxLayout* sectionColumn(QWidget* header, QWidget* list, QWidget* hint) {
    auto* column = new QVBoxLayout;
    column->setSpacing(8);
    column->addWidget(header);
    column->addWidget(list, 1);
    column->addWidget(hint);
    // While the list is visible its stretch factor of 1 takes the free height. When it is hidden,
    // this stretch takes it instead, and the hint stays right below the header.
    column->addStretch(0);
    return column;
}

} // namespace

PlaylistLibraryView::PlaylistLibraryView(PlaylistLibraryCallbacks callbacks, PlaylistLibraryValues values,
                                         QWidget* parent)
    : QWidget(parent), callbacks_(std::move(callbacks)), values_(std::move(values)), newButton_(new QToolButton),
      playlistsScroll_(new QScrollArea), playlistRows_(new QVBoxLayout), caption_(new QLabel), divider_(new QWidget),
      itemList_(new LibrarySongListView({[this](std::int64_t position) {
                                             // The callback is looked up at the click, so one
                                             // replaced through setCallbacks() takes effect
                                             // without rebuilding the list.
                                             if (callbacks_.onSelectPlaylistItem)
                                                 callbacks_.onSelectPlaylistItem(position);
                                         },
                                         {}})),
      itemsHint_(new LibraryEmptyHintView),
      poolList_(new LibrarySongListView({{},
                                         [this](const Uuid& songID, SongAddMode mode) {
                                             if (callbacks_.onAddSongToPlaylist)
                                                 callbacks_.onAddSongToPlaylist(songID, mode);
                                         }})),
      poolHint_(new LibraryEmptyHintView) {
    // The header takes the button into its layout, so the button must exist by now; the
    // initializer list creates it.
    playlistsHeader_ = new LibrarySectionHeaderView(newButton_);
    songsHeader_ = new LibrarySectionHeaderView;
    poolHeader_ = new LibrarySectionHeaderView;

    auto* screen = new QHBoxLayout(this);
    screen->setContentsMargins(16, 16, 16, 16);
    screen->setSpacing(16);

    // The playlists column.
    auto* playlists = new QWidget;
    playlists->setFixedWidth(playlistsColumnWidth);
    auto* playlistsColumn = new QVBoxLayout(playlists);
    playlistsColumn->setContentsMargins(0, 0, 0, 0);
    playlistsColumn->setSpacing(10);
    newButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    newButton_->setAutoRaise(true);
    newButton_->setFont(viewFont(TextStyle::caption, QFont::DemiBold));
    newButton_->setIconSize(QSize(10, 10));
    connect(newButton_, &QToolButton::clicked, this, [this] {
        if (callbacks_.onAddPlaylist) callbacks_.onAddPlaylist();
    });
    playlistsColumn->addWidget(playlistsHeader_);
    auto* rowsHost = new QWidget;
    rowsHost->setAutoFillBackground(false);
    playlistRows_->setParent(nullptr);
    rowsHost->setLayout(playlistRows_);
    playlistRows_->setContentsMargins(0, 0, 0, 0);
    playlistRows_->setSpacing(6);
    // This stretch stays last, because rows are inserted in front of it; it keeps a few rows
    // together at the top.
    playlistRows_->addStretch();
    playlistsScroll_->setWidget(rowsHost);
    // The host follows the viewport's width; with the horizontal bar switched off, wider rows
    // could not be scrolled into view.
    playlistsScroll_->setWidgetResizable(true);
    playlistsScroll_->setFrameShape(QFrame::NoFrame);
    playlistsScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    playlistsScroll_->viewport()->setAutoFillBackground(false);
    playlistsColumn->addWidget(playlistsScroll_, 1);
    caption_->setWordWrap(true);
    caption_->setFont(viewFont(TextStyle::caption));
    playlistsColumn->addWidget(caption_);
    screen->addWidget(playlists);

    divider_->setFixedWidth(1);
    screen->addWidget(divider_);

    // The songs column: the played playlist's songs above all songs of the show.
    auto* songs = new QVBoxLayout;
    songs->setSpacing(16);
    songs->addLayout(sectionColumn(songsHeader_, itemList_, itemsHint_), 1);
    songs->addLayout(sectionColumn(poolHeader_, poolList_, poolHint_), 1);
    screen->addLayout(songs, 1);

    // Must come last: it colours the child widgets and runs the first refresh(), which needs all
    // of them.
    setTokens(tokens_);
}

PlaylistRowView* PlaylistLibraryView::playlistRow(std::size_t index) const {
    // An index past the end gives null, which the caller has to check.
    return index < rows_.size() ? rows_[index] : nullptr;
}

void PlaylistLibraryView::setValues(PlaylistLibraryValues values) {
    values_ = std::move(values);
    refresh();
}

void PlaylistLibraryView::setCallbacks(PlaylistLibraryCallbacks callbacks) {
    callbacks_ = std::move(callbacks);
    // Whether the duplicate and delete callbacks are set is part of what the content is made from,
    // so new callbacks can change the rows.
    refresh();
}

void PlaylistLibraryView::setTokens(const DesignTokens& tokens) {
    tokens_ = tokens;
    applyTokenPalette(*this, tokens);
    itemList_->setTokens(tokens);
    poolList_->setTokens(tokens);
    setTextColor(*caption_, tokens.textSecondary());
    // A plain widget fills itself with its palette's window colour only when this is on; without
    // it the one-pixel line would not show.
    divider_->setAutoFillBackground(true);
    QPalette dividerPalette = divider_->palette();
    dividerPalette.setColor(QPalette::Window, toQColor(tokens.separator()));
    divider_->setPalette(dividerPalette);
    newButton_->setIcon(symbolIcon("plus", 10, tokens.accent()));
    // The content is made with the tokens, so it has to be made again after they change.
    refresh();
    update();
}

void PlaylistLibraryView::refresh() {
    content_ = PlaylistLibraryContent::make(values_, state_, static_cast<bool>(callbacks_.onDuplicatePlaylist),
                                            static_cast<bool>(callbacks_.onDeletePlaylist), tokens_);
    playlistsHeader_->setHeader(content_.playlistsHeader, tokens_);
    newButton_->setText(QString::fromStdString(content_.newButtonTitle));
    newButton_->setToolTip(QString::fromStdString(content_.newButtonTooltip));
    caption_->setText(QString::fromStdString(content_.caption));

    // The handlers capture only the view and receive the ID from the row, so a row kept from an
    // earlier refresh needs no new ones when it comes to show another playlist.
    PlaylistRowView::Reports reports;
    reports.onClick = [this](const Uuid& id) {
        // While a row is renamed, clicking it does not select its playlist.
        if (state_.clickRow(id) && callbacks_.onSelectPlaylist) callbacks_.onSelectPlaylist(id);
    };
    reports.onEnter = [this](const Uuid& id) {
        state_.pointerEntered(id);
        refresh();
    };
    reports.onLeave = [this](const Uuid& id) {
        state_.pointerLeft(id);
        refresh();
    };
    reports.onButton = [this](const Uuid& id, Kind kind) {
        switch (kind) {
        case Kind::rename:
        // Pencil and checkmark share one toggle: on the row being renamed it ends the renaming, on
        // another row it moves the renaming there.
        case Kind::done: state_.pressRenameButton(id); break;
        case Kind::duplicate:
            if (callbacks_.onDuplicatePlaylist) callbacks_.onDuplicatePlaylist(id);
            break;
        case Kind::remove:
            if (callbacks_.onDeletePlaylist) callbacks_.onDeletePlaylist(id);
            break;
        }
        refresh();
    };
    reports.onRenameEdit = [this](const Uuid& id, const std::string& text) {
        // Only passes the text on; there is no refresh here, as neither the state nor the values
        // have changed yet.
        if (callbacks_.onRenamePlaylist) callbacks_.onRenamePlaylist(id, text);
    };
    reports.onRenameSubmit = [this](const Uuid&) {
        state_.submitRename();
        refresh();
    };
    // Rows are reused by place: going from 3 playlists to 5 adds two rows, going back to 3 drops
    // the last two, whichever playlists were removed.
    while (rows_.size() < content_.playlists.size()) {
        auto* row = new PlaylistRowView(reports);
        playlistRows_->insertWidget(static_cast<int>(rows_.size()), row);
        rows_.push_back(row);
    }
    while (rows_.size() > content_.playlists.size()) {
        PlaylistRowView* row = rows_.back();
        rows_.pop_back();
        // Hidden at once so that it leaves the layout, but deleted later, because refresh() can
        // run inside a report from this very row, such as its delete button.
        row->hide();
        row->deleteLater();
    }
    // Every row is filled again, since after an insertion or removal the same place can stand for
    // another playlist.
    for (std::size_t k = 0; k < rows_.size(); ++k)
        rows_[k]->setContent(content_.playlists[k], content_.renamePlaceholder, state_.renameFocused(), tokens_);

    songsHeader_->setHeader(content_.playlistSongsHeader, tokens_);
    itemList_->setItems(content_.items, content_.skippedTooltip);
    // The list and its hint are never shown together: the hint's presence decides which of the two
    // is visible.
    itemList_->setVisible(!content_.itemsEmptyHint);
    itemsHint_->setVisible(content_.itemsEmptyHint.has_value());
    if (content_.itemsEmptyHint) itemsHint_->setHint(*content_.itemsEmptyHint, tokens_);

    poolHeader_->setHeader(content_.poolHeader, tokens_);
    poolList_->setPool(content_.pool, content_.addButtonsEnabled, content_.addClickMode, content_.addMenu);
    // The pool follows the same rule; its rows are set even while it is hidden, so it is up to
    // date when it appears.
    poolList_->setVisible(!content_.poolEmptyHint);
    poolHint_->setVisible(content_.poolEmptyHint.has_value());
    if (content_.poolEmptyHint) poolHint_->setHint(*content_.poolEmptyHint, tokens_);
}

void PlaylistLibraryView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Paints the surface that shows through the scroll areas, whose viewports do not fill their
    // background.
    painter.fillRect(rect(), toQColor(tokens_.surface()));
}

} // namespace cadenzio
