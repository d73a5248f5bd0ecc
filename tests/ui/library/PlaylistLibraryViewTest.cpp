/*
 * Drives the real playlist library widget with simulated mouse and key input and checks what it
 * reports and paints. A fixture shows the view over a small library and plays its owner: callbacks
 * write a line of text into a shared list, and the tests compare that list with the expected
 * calls. Changed values reach the view through setValues, so a test that edits the fixture's
 * values has to pass them on before it clicks. Rendered images are saved, and in the theme test
 * also probed for the tints.
 */
#include "ui/library/qt/PlaylistLibraryView.hpp"

#include "core/localization/Localization.hpp"
#include "ui/library/qt/LibraryPieces.hpp"
#include "ui/library/qt/LibrarySongListView.hpp"
#include "ui/library/qt/PlaylistRowView.hpp"
#include "ui/setlist/SetlistFixtures.hpp"
#include "ui/support/PixelProbes.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/support/ViewProbe.hpp"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace cadenzio {
namespace {

using test::colorsClose;
using test::idNumber;
using test::itemFor;
using test::opaque;
using test::pauseSong;
using test::songWithMedia;
using Kind = PlaylistRowContent::ButtonKind;

// Switches the interface language for its own lifetime. The destructor sets English, not the
// language found before, so it fits tests that otherwise run in English.
struct CzechInterface {
    CzechInterface() { Loc::setLanguageForTesting(AppLanguage::czech); }
    ~CzechInterface() { Loc::setLanguageForTesting(AppLanguage::english); }
};

Playlist playlist(int n, std::string name, std::vector<PlaylistItem> items) {
    Playlist p;
    p.id = idNumber(n, 3);
    p.name = std::move(name);
    p.items = std::move(items);
    return p;
}

/// A library of three playlists over a few songs, whose owner takes every rename
/// and records every call.
struct Library {
    std::vector<Song> songs{songWithMedia(1, "Intro", 125), pauseSong(2, 30), songWithMedia(3, "Verse", 200),
                            songWithMedia(4, "Ballad in the late evening", 90), songWithMedia(5, "Encore", 240)};
    PlaylistLibraryValues values;
    std::vector<std::string> calls;
    // Declared last and so destroyed first, while the values and calls that its callbacks use
    // still exist.
    std::unique_ptr<PlaylistLibraryView> view;

    Library() {
        values.songs = songs;
        values.playlists = {playlist(1, "Main set",
                                     {itemFor(1, songs[0]), itemFor(2, songs[1]), itemFor(3, songs[2], true),
                                      itemFor(4, songWithMedia(9, "Gone", 60)), itemFor(5, songs[3])}),
                            playlist(2, "Matinee", {itemFor(6, songs[2]), itemFor(7, songs[0])}),
                            playlist(3, "Rehearsal", {})};
        values.selectedPlaylistID = values.playlists[0].id;
        values.selectedPlaylistIndex = 1;
        // The callbacks capture the fixture by address, so it has to stay where it was built. They
        // read view when they run, which is why they can be created before view is assigned.
        view = std::make_unique<PlaylistLibraryView>(callbacks(), values);
        view->resize(860, 560);
        view->show();
        QApplication::processEvents();
    }
    PlaylistLibraryCallbacks callbacks() {
        PlaylistLibraryCallbacks c;
        c.onSelectPlaylist = [this](const Uuid& id) { calls.push_back("select " + name(id)); };
        c.onAddPlaylist = [this] { calls.push_back("new"); };
        c.onDeletePlaylist = [this](const Uuid& id) { calls.push_back("delete " + name(id)); };
        c.onDuplicatePlaylist = [this](const Uuid& id) { calls.push_back("duplicate " + name(id)); };
        // The new name goes into the values and straight back into the view, in the middle of the
        // keystroke that reported it. The other callbacks just record, so selecting or deleting
        // leaves the values as they were.
        c.onRenamePlaylist = [this](const Uuid& id, const std::string& text) {
            calls.push_back("rename «" + text + "»");
            for (Playlist& p : values.playlists)
                if (p.id == id) p.name = text;
            view->setValues(values);
        };
        c.onAddSongToPlaylist = [this](const Uuid& id, SongAddMode mode) {
            for (const Song& song : values.songs)
                if (song.id == id) calls.push_back("add " + song.title + " " + std::string(mode.rawValue()));
        };
        c.onSelectPlaylistItem = [this](std::int64_t position) { calls.push_back("item " + std::to_string(position)); };
        return c;
    }
    std::string name(const Uuid& id) const {
        for (const Playlist& p : values.playlists)
            if (p.id == id) return p.name;
        return "?";
    }
};

TEST(PlaylistLibraryView, RendersBothThemesAndLanguages) {
    for (const bool czech : {false, true}) {
        // Stays empty on the English pass. It outlives the Library of each inner pass, so a view
        // is built, rendered and destroyed under one language.
        std::optional<CzechInterface> language;
        if (czech) language.emplace();
        for (const AppTheme theme : allAppThemes) {
            SCOPED_TRACE(std::string(rawValue(theme)) + (czech ? " cs" : " en"));
            const DesignTokens tokens(theme);
            Library library;
            library.view->setTokens(tokens);
            test::enter(library.view->playlistRow(1), QPoint(20, 10));
            QApplication::processEvents();
            const QImage image = test::renderWidget(*library.view, opaque(tokens.surface()));
            test::saveRender(image,
                             std::string("playlist-library-") + std::string(rawValue(theme)) + (czech ? "-cs" : "-en"));

            // The played playlist's row: its accent tint over the surface, and its 1 pt border.
            PlaylistRowView* played = library.view->playlistRow(0);
            const QPoint inside = played->mapTo(library.view.get(), QPoint(played->width() - 20, 6));
            EXPECT_TRUE(colorsClose(image.pixelColor(inside),
                                    test::over(opaque(tokens.surface()), tokens.accent().withOpacity(0.14)), 3));
            // The current item's row is tinted.
            LibrarySongListView* items = library.view->itemList();
            // Row rectangles are relative to the list's viewport, so the mapping into the image
            // starts there. Row 1 is the item the fixture marks as current.
            const QPoint current =
                items->viewport()->mapTo(library.view.get(), items->rowRect(1).topLeft() + QPoint(200, 3));
            EXPECT_TRUE(colorsClose(image.pixelColor(current),
                                    test::over(opaque(tokens.surface()), tokens.accent().withOpacity(0.12)), 3));
            EXPECT_TRUE(library.view->playlistRow(1)->button(Kind::remove) != nullptr) << "the hovered row's buttons";
        }
    }
}

TEST(PlaylistLibraryView, RenamingReportsEveryEditAndEndsWithReturn) {
    Library library;
    // This pointer is used until the end of the test, although each typed letter leads to a
    // setValues call. The view must therefore update its row widgets in place; rebuilding them
    // would leave the pointer dangling and interrupt the typing.
    PlaylistRowView* row = library.view->playlistRow(1);
    test::enter(row, QPoint(20, 10));
    ASSERT_NE(row->button(Kind::rename), nullptr);
    QTest::mouseClick(row->button(Kind::rename), Qt::LeftButton);
    ASSERT_TRUE(row->renameField()->isVisible());
    EXPECT_EQ(row->button(Kind::duplicate), nullptr) << "no duplicating while renaming";
    EXPECT_NE(row->button(Kind::remove), nullptr);

    // With the old name selected, the first key replaces it, so the reports start at S and not at
    // Matinee with a letter added.
    row->renameField()->selectAll();
    QTest::keyClicks(row->renameField(), "Sun");
    EXPECT_EQ(library.calls, (std::vector<std::string>{"rename «S»", "rename «Su»", "rename «Sun»"}));
    EXPECT_EQ(row->renameField()->text(), "Sun");
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() / 2, 4));
    // Row 1 is still being renamed here. Three edits and this one selection make four calls, which
    // shows that the click before it added none.
    QTest::mouseClick(library.view->playlistRow(2), Qt::LeftButton);
    EXPECT_EQ(library.calls.back(), "select Rehearsal") << "a click on the renamed row selected nothing";
    EXPECT_EQ(library.calls.size(), 4u);
    QTest::keyClick(row->renameField(), Qt::Key_Return);
    EXPECT_FALSE(row->renameField()->isVisible());
    EXPECT_FALSE(library.view->state().renamingID());

    library.calls.clear();
    // Once renaming has ended, the buttons depend on hovering again. The fixture's delete removes
    // nothing, so the row survives and its name can still be looked up.
    test::enter(row, QPoint(20, 10));
    QTest::mouseClick(row->button(Kind::duplicate), Qt::LeftButton);
    QTest::mouseClick(row->button(Kind::remove), Qt::LeftButton);
    QTest::mouseClick(library.view->newButton(), Qt::LeftButton);
    EXPECT_EQ(library.calls, (std::vector<std::string>{"duplicate Sun", "delete Sun", "new"}));
}

TEST(PlaylistLibraryView, ItemsAreChosenAndSongsAddedFromThePool) {
    Library library;
    LibrarySongListView* items = library.view->itemList();
    QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, items->rowRect(3).center());
    EXPECT_EQ(library.calls, (std::vector<std::string>{"item 3"})) << "a missing song's row still reports";

    LibrarySongListView* pool = library.view->poolList();
    ASSERT_EQ(pool->rowCount(), 4u) << "the pause is not in the pool";
    // Without the pause the pool holds Intro, Verse, the ballad and Encore, so row 3 is Encore.
    // The second menu entry is the copy.
    const auto menu = pool->makeAddMenu(3);
    ASSERT_EQ(menu->actions().size(), 2);
    menu->actions()[1]->trigger();
    EXPECT_EQ(library.calls.back(), "add Encore copy");

    library.values.addSongPreference = SongAddPreference::link;
    library.view->setValues(library.values);
    QTest::mouseClick(pool->viewport(), Qt::LeftButton, {}, pool->addButtonRect(0).topLeft() + QPoint(4, 8));
    EXPECT_EQ(library.calls.back(), "add Intro link") << "a click adds at once with the preference";

    library.calls.clear();
    // The click is repeated at the same spot with the same preference, so its silence comes from
    // the cleared selection.
    library.values.selectedPlaylistID.reset();
    library.view->setValues(library.values);
    QTest::mouseClick(pool->viewport(), Qt::LeftButton, {}, pool->addButtonRect(0).topLeft() + QPoint(4, 8));
    EXPECT_TRUE(library.calls.empty()) << "no playlist selected: the add buttons are disabled";
    EXPECT_FALSE(library.view->itemList()->isVisible());
    EXPECT_EQ(library.view->itemsHint()->text().toStdString(), "The playlist is empty. Add songs from the list below.");
    EXPECT_EQ(library.view->playlistSongsHeader()->title().toStdString(), "Songs in playlist");
    EXPECT_TRUE(library.view->playlistSongsHeader()->countText().isEmpty());
}

TEST(PlaylistLibraryView, ThreeHundredSongsScrollInThePool) {
    Library library;
    // Numbers from 100 keep clear of the fixture's 1 to 5 and 9. Four pool songs and 300 new ones
    // make 304 rows, so row 303 is Song 299.
    for (int k = 0; k < 300; ++k)
        library.values.songs.push_back(songWithMedia(100 + k, "Song " + std::to_string(k), 180));
    library.view->setValues(library.values);
    LibrarySongListView* pool = library.view->poolList();
    EXPECT_EQ(pool->rowCount(), 304u);
    QScrollBar* bar = pool->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // Scrolling comes before the button's rectangle is asked for, because the click can hit row
    // 303 only once that row is inside the viewport.
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    const QImage image = test::renderWidget(*library.view, opaque(DesignTokens().surface()));
    test::saveRender(image, "playlist-library-300-songs-scrolled-dark");
    // Asking: a click opens the menu of the last song, whose entries add it.
    QTest::mouseClick(pool->viewport(), Qt::LeftButton, {}, pool->addButtonRect(303).center());
    // The simulated click has returned while the menu is still open, so the menu must not be run
    // in a blocking way; otherwise this line would not be reached.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    menu->actions()[0]->trigger();
    // Triggering an action from code does not close the popup, and one left open would stay the
    // active popup for later tests.
    menu->close();
    EXPECT_EQ(library.calls.back(), "add Song 299 link");
}

} // namespace
} // namespace cadenzio
