// The setlist strip: one horizontal, scrolling row of song and pause tiles, one
// per playlist item whose song exists, followed by the add-song, add-pause and
// import buttons, 92 points high. It marks the current and the next item, lets
// the operator select, choose the next song, skip, rename, remove and drag tiles
// into a new order and set a pause's length, and scrolls by itself to keep the
// current and the next item in view. It changes no document: every action goes
// to a closure, and the owner passes new values back.
//
// A tile is kept for as long as its item stays in the list, so a drag goes on
// while the owner changes the list under it. The lifted tile and its shadow stay
// within the strip.
#pragma once

#include "ui/drawing/qt/QtTextMetrics.hpp"
#include "ui/setlist/SetlistSongTilesState.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <QWidget>

#include <array>
#include <map>
#include <utility>

class QScrollArea;
class QVariantAnimation;

namespace cadenzio {

class PauseLengthPopover;
class SetlistTileView;
class SetlistTrailingButtonView;

class SetlistSongTilesView final : public QWidget {
    Q_OBJECT
public:
    SetlistSongTilesView(SetlistSongTilesCallbacks callbacks, SetlistSongTilesValues values, QWidget* parent = nullptr);
    ~SetlistSongTilesView() override;

    /// New inputs. A change of the current or the next item makes the strip follow playback.
    void setValues(SetlistSongTilesValues values);
    void setCallbacks(SetlistSongTilesCallbacks callbacks);
    void setTokens(const DesignTokens& tokens);

    const SetlistSongTilesState& state() const { return state_; }
    SetlistTileView* tileView(const Uuid& itemID) const;
    SetlistTrailingButtonView* trailingButton(SetlistTrailingButton::Kind kind) const;
    QScrollArea* scrollArea() const { return scroll_; }
    /// The open pause length popover; null while none is open.
    PauseLengthPopover* pauseLengthPopover() const;
    /// The horizontal scroll the strip is moving to, while its follow animation runs.
    std::optional<int> scrollAnimationTarget() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// Lays out the row and every tile from the state.
    void refresh();
    void followPlayback();
    void scrollToItem(const Uuid& itemID);
    /// Opens, keeps or closes the pause length popover as the state says.
    void syncPopover();
    SetlistTileView* tileOfSong(const Uuid& songID) const;

    SetlistSongTilesState state_;
    DesignTokens tokens_;
    QtTextMetrics metrics_;
    QScrollArea* scroll_;
    QWidget* row_;
    /// Tiles by item id and the how-manieth item with that id.
    std::map<std::pair<Uuid, int>, SetlistTileView*> tiles_;
    std::array<SetlistTrailingButtonView*, 3> buttons_{};
    QVariantAnimation* scrollAnimation_;
    PauseLengthPopover* popover_ = nullptr;
    std::optional<Uuid> popoverSongID_;
    bool tearingDown_ = false;
};

} // namespace cadenzio
