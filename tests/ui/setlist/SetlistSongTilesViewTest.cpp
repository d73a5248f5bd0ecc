/*
 * Builds a strip of five setlist items and drives it with synthetic mouse and key events, then
 * checks the reported calls, the rendered pixels and the view's own state. The fixture plays the
 * owner: its callbacks write each request down as a short text, and by default change nothing, so
 * a test can tell what the strip asks for from what it shows. Where an owner's answer matters, a
 * test either turns on `applies` or hands the view a changed copy of the values through setValues.
 * Language, view clock and override cursor are shared by the whole process, so tests that touch
 * them also check or restore them.
 */
#include "ui/setlist/qt/SetlistSongTilesView.hpp"

#include "core/localization/Localization.hpp"
#include "ui/drawing/ViewClock.hpp"
#include "ui/setlist/BlinkingBadgePhase.hpp"
#include "ui/setlist/SetlistFixtures.hpp"
#include "ui/setlist/qt/PauseDurationEditor.hpp"
#include "ui/setlist/qt/SetlistGlyphButton.hpp"
#include "ui/setlist/qt/SetlistReorderDragHandle.hpp"
#include "ui/setlist/qt/SetlistStateMarkView.hpp"
#include "ui/setlist/qt/SetlistTileView.hpp"
#include "ui/setlist/qt/SetlistTrailingButtonView.hpp"
#include "ui/setlist/qt/SongTitleInteractiveLabel.hpp"
#include "ui/support/PixelProbes.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/support/ViewProbe.hpp"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace cadenzio {
namespace {

using test::colorsClose;
using test::itemFor;
using test::opaque;
using test::pauseSong;
using test::songWithMedia;

/// Runs with the interface in Czech and puts English back.
struct CzechInterface {
    // The language is set for the whole process, so this object has to be created before the view
    // whose texts are checked. The destructor also runs when a failed ASSERT leaves the test
    // early, so later tests still start in English.
    CzechInterface() { Loc::setLanguageForTesting(AppLanguage::czech); }
    ~CzechInterface() { Loc::setLanguageForTesting(AppLanguage::english); }
};

/// A strip of five: Intro (current, playing), a pause (next in order), Verse
/// (skipped), Chorus (shared with another playlist, a note), and a song with a long
/// title; with the calls it made.
struct Strip {
    // Song ids count from 1 while places in the strip count from 0: Chorus is song 4 but tile 3,
    // and the recorded calls name it by 3. Lengths are in seconds, so the pause of 90 shows as
    // 1:30.
    std::vector<Song> songs{songWithMedia(1, "Intro", 95), pauseSong(2, 90, "Breather"), songWithMedia(3, "Verse", 200),
                            songWithMedia(4, "Chorus", 180),
                            songWithMedia(5, "The song with the much too long title", 61)};
    // The owner's list. Tests that pass the view an altered copy leave this one as it was, and
    // tile(k) goes on counting in this one.
    SetlistSongTilesValues values;
    std::vector<std::string> calls;
    /// The owner applies moves and removals at once, inside the strip's calls.
    bool applies = false;
    // Declared last, so it is destroyed first: its callbacks reach into `calls`, `values` and
    // `songs`, which must still exist while the view goes away.
    std::unique_ptr<SetlistSongTilesView> view;

    Strip() {
        // Has to come before the songs are copied into `values`; a note set afterwards would not
        // reach the view.
        songs[3].note = "Capo 2";
        values.songs = songs;
        for (int k = 0; k < 5; ++k) values.playlistItems.push_back(itemFor(k, songs[static_cast<std::size_t>(k)]));
        values.playlistItems[2].isSkipped = true;
        values.currentIndex = 0;
        values.nextInOrderIndex = 1;
        values.isTransportPlaying = true;
        values.canPreselectNext = true;
        // The callbacks capture `this`, so a Strip must stay at the address where it was built.
        view = std::make_unique<SetlistSongTilesView>(callbacks(), values);
        // At 900 points all five tiles fit without scrolling, since the last one starts at 588 and
        // ends at 728. The pixel probes and clicks rely on that.
        view->resize(900, 92);
        view->show();
        // Lets the pending show and layout events run, so that tile positions are final before a
        // test reads them.
        QApplication::processEvents();
    }
    SetlistSongTilesCallbacks callbacks() {
        SetlistSongTilesCallbacks c;
        // Makes a callback that logs its name and index, so record("select") called with 3 adds
        // "select 3". The inner lambda copies `name`, because the parameter is gone by the time
        // the view calls back.
        const auto record = [this](std::string name) {
            return [this, name](std::int64_t index) { calls.push_back(name + " " + std::to_string(index)); };
        };
        c.onSelectIndex = record("select");
        // The call is logged before anything is applied. With `applies` set, setValues re-enters
        // the view from inside its own callback, while the click that caused it is still being
        // handled.
        c.onRemoveItem = [this](std::int64_t index) {
            calls.push_back("remove " + std::to_string(index));
            if (!applies) return;
            values.playlistItems.erase(values.playlistItems.begin() + index);
            view->setValues(values);
        };
        c.onToggleSkipped = record("skip");
        c.onTogglePreselectedNext = record("next");
        c.onMakeIndependent = record("independent");
        // `to` is the place in the list after the item has been taken out, which is why the erase
        // comes before the insert. With 3→1, Intro, Breather, Verse, Chorus becomes Intro, Chorus,
        // Breather, Verse.
        c.onMovePlaylistItem = [this](std::int64_t from, std::int64_t to) {
            calls.push_back("move " + std::to_string(from) + "→" + std::to_string(to));
            if (!applies) return;
            // A copy rather than a reference, because the erase on the next line shifts the
            // elements.
            const PlaylistItem moved = values.playlistItems[static_cast<std::size_t>(from)];
            values.playlistItems.erase(values.playlistItems.begin() + from);
            values.playlistItems.insert(values.playlistItems.begin() + to, moved);
            view->setValues(values);
        };
        c.onRenameSong = [this](const Uuid&, const std::string& title) { calls.push_back("rename " + title); };
        // Any song other than the pause is logged as "?", so a length reported for the wrong id
        // fails the comparison. Seconds are cut to whole numbers: 85.0 gives "pause Breather 85".
        c.onSetPauseDuration = [this](const Uuid& id, double seconds) {
            calls.push_back("pause " + std::string(id == songs[1].id ? "Breather " : "? ") +
                            std::to_string(static_cast<int>(seconds)));
        };
        c.onAddPause = [this] { calls.push_back("add pause"); };
        // Chorus alone gets a name here, which is what its shared badge and tooltip are tested
        // with.
        c.otherPlaylistNames = [this](const Uuid& id) {
            return id == songs[3].id ? std::vector<std::string>{"Matinee"} : std::vector<std::string>{};
        };
        return c;
    }
    // Looks the tile up by item id, so it finds the right widget after a reorder too. The result
    // is null once the view has no tile for that item.
    SetlistTileView* tile(int k) const { return view->tileView(values.playlistItems[static_cast<std::size_t>(k)].id); }
    // Painted over the opaque surface colour, the same colour the background probe expects.
    QImage render(const DesignTokens& tokens) const { return test::renderWidget(*view, opaque(tokens.surface())); }
    /// A point of the strip's picture that lies `local` inside tile k.
    QPoint at(int k, QPoint local) const { return tile(k)->mapTo(view.get(), tile(k)->tileRect().topLeft() + local); }
};

TEST(SetlistSongTilesView, RendersTilesInBothThemesAndLanguages) {
    for (const bool czech : {false, true}) {
        // An optional lets the Czech setting last for one round of the outer loop, across all
        // themes, and be undone at the end of that round.
        std::optional<CzechInterface> language;
        if (czech) language.emplace();
        for (const AppTheme theme : allAppThemes) {
            SCOPED_TRACE(std::string(rawValue(theme)) + (czech ? " cs" : " en"));
            const DesignTokens tokens(theme);
            Strip strip;
            strip.view->setTokens(tokens);
            const QImage image = strip.render(tokens);
            test::saveRender(image,
                             std::string("setlist-strip-") + std::string(rawValue(theme)) + (czech ? "-cs" : "-en"));

            const QColor background = opaque(tokens.surface());
            // The first tile starts 16 points in, so (4, 4) lies in the margin and shows bare
            // background.
            EXPECT_TRUE(colorsClose(image.pixelColor(4, 4), background));
            // The current tile's 2 pt accent outline shows its inner point along its left edge.
            EXPECT_TRUE(colorsClose(image.pixelColor(strip.at(0, {0, 40})), opaque(tokens.accent()), 40));
            // Another tile: its fill, outlined by the faint border.
            EXPECT_TRUE(colorsClose(image.pixelColor(strip.at(4, {70, 64})), opaque(tokens.tileBackground()), 3));
            // The pause, next in order, carries the bright badge in the next song's colour.
            const QRect badge(strip.at(1, {112 - 21, 72 - 21}), QSize(16, 16));
            // The region is measured from the tile's bottom right corner. A pause is 112 wide and
            // 72 high, so the 16 point square starts at (91, 51) inside it.
            EXPECT_TRUE(test::regionHolds(image, badge, opaque(tokens.playlistNext()), 40));
            // The current tile's play mark is in the playing colour.
            const QRect playMark(strip.at(0, {140 - 21, 72 - 21}), QSize(16, 16));
            // The same corner on a song tile, which is 140 wide, so the square starts at (119,
            // 51).
            EXPECT_TRUE(test::regionHolds(image, playMark, opaque(tokens.meterYellow()), 40));
            // The skipped tile's skip chip is in the danger colour.
            const QRect skip(strip.at(2, {140 - 44, 72 - 23}), QSize(18, 18));
            // The chip sits left of that corner mark: its 18 point square starts at (96, 49) in
            // the tile.
            EXPECT_TRUE(test::regionHolds(image, skip, opaque(tokens.danger()), 50));
        }
    }
}

/// Threads that keep the processor busy while they live, as a loaded machine would.
class BusyThreads {
public:
    explicit BusyThreads(int count) {
        for (int i = 0; i < count; ++i)
            threads_.emplace_back([this] {
                // Spins without sleeping to use up processor time. Relaxed order is enough because
                // the flag guards no other data; being atomic is what makes the write in the
                // destructor visible here.
                while (!stop_.load(std::memory_order_relaxed)) {
                }
            });
    }
    ~BusyThreads() {
        // Must be set before the joins, which would otherwise wait forever.
        stop_ = true;
        for (std::thread& thread : threads_) thread.join();
    }

private:
    // The threads read this through `this`. An atomic member also makes the class impossible to
    // copy or move, so that pointer stays valid while they run.
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

TEST(SetlistSongTilesView, RendersTheSamePictureWhateverTheMomentOnlyTheViewClockMovesTheBlink) {
    // Created first and so destroyed last: the load lasts for the whole test, including the
    // strip's destruction.
    const BusyThreads busy(2);
    const DesignTokens tokens(AppTheme::dark);
    Strip strip;
    strip.view->setTokens(tokens);
    // The reference picture. Comparing whole images for exact equality only works if nothing
    // painted depends on the real time.
    const QImage first = strip.render(tokens);
    for (int run = 1; run < 20; ++run) {
        // The badge's timer repaints meanwhile, as the machine finds time for it.
        QTest::qWait(40);
        // The wait before this runs the event loop, so timers can fire and repaint. Nineteen
        // rounds of 40 ms give at least 760 ms in which a picture tied to the real clock could
        // drift.
        EXPECT_TRUE(strip.render(tokens) == first) << "render " << run << " differs from the first";
    }

    // Both offsets below count from this moment, at which the badge was bright. One half cycle on
    // it is dim; two make a full cycle and must bring back the identical picture.
    const double shown = ViewClock::seconds();
    ViewClock::holdForTesting(shown + BlinkingBadgePhase::halfCycleSeconds);
    const QImage dim = strip.render(tokens);
    test::saveRender(dim, "setlist-strip-badge-dim-dark");
    const QRect badge(strip.at(1, {112 - 21, 72 - 21}), QSize(16, 16));
    EXPECT_FALSE(test::regionHolds(dim, badge, opaque(tokens.playlistNext()), 40)) << "half a blink on, it is dim";
    ViewClock::holdForTesting(shown + 2 * BlinkingBadgePhase::halfCycleSeconds);
    EXPECT_TRUE(strip.render(tokens) == first) << "a whole blink on, it is bright again";
    // The clock is global, so it goes back to the moment the test found. The checks above are
    // EXPECTs, which do not leave the test, so this line is reached even when one fails.
    ViewClock::holdForTesting(shown);
}

TEST(SetlistSongTilesView, TheTextsFollowTheLanguage) {
    // Comes before the strip, so the view is built with Czech already set.
    CzechInterface czech;
    Strip strip;
    EXPECT_EQ(strip.view->trailingButton(SetlistTrailingButton::Kind::addPause)->toolTip().toStdString(),
              Loc::translate("Add a pause – a gap between songs of a set length", AppLanguage::czech));
    EXPECT_EQ(strip.tile(0)->stateMark()->accessibleName().toStdString(),
              Loc::translate("Playing now", AppLanguage::czech));
    // Builds the expected text by putting the playlist's name in place of the two characters "%@".
    // The position comes from a second translation of the same key, so the placeholder may stand
    // anywhere in the Czech sentence.
    EXPECT_EQ(
        strip.tile(3)->sharedBadge()->toolTip().toStdString(),
        Loc::translate("Also in: %@. Changes apply in all of them.", AppLanguage::czech)
                .replace(Loc::translate("Also in: %@. Changes apply in all of them.", AppLanguage::czech).find("%@"), 2,
                         "Matinee") +
            "\n" + Loc::translate("Click to make an independent copy in this playlist.", AppLanguage::czech));
}

TEST(SetlistSongTilesView, ClicksOnATileSelectItOrPressItsButtons) {
    Strip strip;
    // The point (90, 12) is on the tile but off its buttons, so the click counts as a selection.
    // The pause is narrower and has its own point.
    QTest::mouseClick(strip.tile(3), Qt::LeftButton, {}, strip.tile(3)->tileRect().topLeft() + QPoint(90, 12));
    QTest::mouseClick(strip.tile(1), Qt::LeftButton, {}, strip.tile(1)->tileRect().topLeft() + QPoint(40, 30));
    QTest::mouseClick(strip.tile(3)->titleLabel(), Qt::LeftButton);
    QTest::mouseClick(strip.tile(4)->chip(SetlistTileAction::removeItem), Qt::LeftButton);
    QTest::mouseClick(strip.tile(2)->chip(SetlistTileAction::toggleSkipped), Qt::LeftButton);
    QTest::mouseClick(strip.tile(4)->chip(SetlistTileAction::togglePreselectedNext), Qt::LeftButton);
    QTest::mouseClick(strip.tile(3)->sharedBadge(), Qt::LeftButton);
    QTest::mouseClick(strip.view->trailingButton(SetlistTrailingButton::Kind::addPause), Qt::LeftButton);
    // Eight clicks give exactly eight calls: pressing a chip or the badge does not select the tile
    // as well, whereas a click on the title does.
    EXPECT_EQ(strip.calls, (std::vector<std::string>{"select 3", "select 1", "select 3", "remove 4", "skip 2", "next 4",
                                                     "independent 3", "add pause"}));
    EXPECT_EQ(strip.tile(3)->textButton()->toolTip(), "Capo 2");

    strip.calls.clear();
    const auto menu = strip.tile(2)->makeContextMenu();
    std::vector<std::string> titles;
    for (QAction* action : menu->actions())
        if (!action->isSeparator()) titles.push_back(action->text().toStdString());
    // Tile 2 is the skipped one, so its last entry offers to put the song back. Triggering it must
    // report the same "skip 2" as the chip.
    EXPECT_EQ(titles, (std::vector<std::string>{"Remove from this playlist", "Delete from the show…",
                                                "Put the song back into the set"}));
    menu->actions().back()->trigger();
    EXPECT_EQ(strip.calls, (std::vector<std::string>{"skip 2"}));
}

TEST(SetlistSongTilesView, ATitleIsRenamedInPlaceAndSelectionWaitsMeanwhile) {
    Strip strip;
    SongTitleInteractiveLabel* title = strip.tile(3)->titleLabel();
    // The first press of the pair already selects the tile, hence the "select 3" expected further
    // down.
    test::doubleClick(title, title->rect().center());
    ASSERT_TRUE(title->state().isEditing());
    ASSERT_TRUE(title->editor()->isVisible());
    EXPECT_EQ(strip.view->state().editingSongID(), strip.songs[3].id);
    // A click elsewhere neither selects nor ends the renaming: the editor is still there to take
    // the text below.
    QTest::mouseClick(strip.tile(4), Qt::LeftButton, {}, strip.tile(4)->tileRect().topLeft() + QPoint(90, 12));
    // The surrounding spaces are dropped on Return, so the owner receives "Refrain".
    title->editor()->setText("  Refrain ");
    QTest::keyClick(title->editor(), Qt::Key_Return);
    EXPECT_FALSE(title->state().isEditing());
    EXPECT_FALSE(title->editor()->isVisible());
    EXPECT_FALSE(strip.view->state().editingSongID());
    EXPECT_EQ(strip.calls, (std::vector<std::string>{"select 3", "rename Refrain"}))
        << "the first click of the double click selects; the click on another tile while renaming does not";

    // A right click starts renaming with no menu; Escape abandons it.
    strip.calls.clear();
    QTest::mouseClick(title, Qt::RightButton);
    EXPECT_TRUE(title->state().isEditing());
    QTest::keyClick(title->editor(), Qt::Key_Escape);
    EXPECT_FALSE(title->state().isEditing());
    // Covers both halves: the right click did not select, and Escape sent no new title.
    EXPECT_TRUE(strip.calls.empty());
}

/// Drags the grip of tile k by `dx` points in `steps`, calling `midway` halfway, as the window system delivers it.
void dragGrip(Strip& strip, int k, int dx, const std::function<void()>& midway = {}, bool release = true) {
    SetlistReorderDragHandle* grip = strip.tile(k)->grip();
    // The path is fixed in screen coordinates and converted back for each event, so the pointer
    // keeps to it even when the grip moves along with its tile.
    const QPoint start = grip->mapToGlobal(grip->rect().center());
    QTest::mousePress(grip, Qt::LeftButton, {}, grip->rect().center());
    constexpr int steps = 6;
    for (int step = 1; step <= steps; ++step) {
        // Runs before the third of six moves, when a third of the way is done. For dx = -160 the
        // pointer is then at -53, since the integer division drops the fraction.
        if (step == steps / 2 && midway) midway();
        QTest::mouseMove(grip, grip->mapFromGlobal(start + QPoint(dx * step / steps, 3 * step)));
    }
    // Without the release the button stays down, and the caller has to end the drag itself.
    if (release) QTest::mouseRelease(grip, Qt::LeftButton, {}, grip->mapFromGlobal(start + QPoint(dx, 20)));
}

TEST(SetlistSongTilesView, DraggingATileByItsGripMovesIt) {
    Strip strip;
    SetlistTileView* dragged = strip.tile(3);
    const QPoint slot = dragged->pos();
    std::optional<QImage> during;
    // Tiles 2 and 3 start at 288 and 438, which is 150 apart, so 160 points to the left carry the
    // tile one place.
    dragGrip(strip, 3, -160, [&] {
        // An extra move, so that the drag is clearly under way when the state is checked and the
        // picture taken.
        QTest::mouseMove(dragged->grip(), dragged->grip()->rect().center() + QPoint(-40, 0));
        EXPECT_TRUE(strip.view->state().isDragUnderway());
        EXPECT_TRUE(dragged->content().isDragging);
        during = strip.render(DesignTokens());
    });
    ASSERT_TRUE(during);
    test::saveRender(*during, "setlist-strip-dragging-dark");
    EXPECT_EQ(strip.calls, (std::vector<std::string>{"move 3→2"}));
    EXPECT_FALSE(strip.view->state().isDragUnderway());
    EXPECT_EQ(dragged->pos(), slot) << "the owner did not move the item: the tile is back in its place";

    // Dragging a tile over its own place reports no move.
    strip.calls.clear();
    // Thirty points are a small part of the 150 between neighbouring songs, so the tile still
    // belongs to its own place.
    dragGrip(strip, 4, 30);
    EXPECT_TRUE(strip.calls.empty());

    // An owner that moves the item at once: the tile settles in its new place.
    strip.applies = true;
    // Remembered by id, because the item's index changes from 3 to 1 below.
    const Uuid chorus = strip.values.playlistItems[3].id;
    dragGrip(strip, 3, -300);
    EXPECT_EQ(strip.calls, (std::vector<std::string>{"move 3→1"}));
    EXPECT_EQ(strip.values.playlistItems[1].id, chorus);
    // Second place starts after the margin, Intro and one gap: 16 + 140 + 10 = 166.
    EXPECT_EQ(strip.view->tileView(chorus)->pos(), QPoint(166, 10));
    // And one that removes an item from inside the click on its delete button.
    strip.calls.clear();
    // The owner's setValues drops this tile while its chip's click is still being handled, so the
    // view must cope with losing the tile in mid-call.
    QTest::mouseClick(strip.view->tileView(chorus)->chip(SetlistTileAction::removeItem), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(strip.calls, (std::vector<std::string>{"remove 1"}));
    EXPECT_EQ(strip.view->tileView(chorus), nullptr);
}

TEST(SetlistSongTilesView, ADragGoesOnWithItsItemWhenTheListChangesMeanwhile) {
    Strip strip;
    // While Chorus is dragged one tile left, the owner inserts a new song at the front.
    dragGrip(strip, 3, -150, [&] {
        // A changed copy goes to the view while the strip's own list stays as it was. The new item
        // at the front pushes Chorus from 3 to 4, and the move must be reported in the new
        // numbering.
        SetlistSongTilesValues values = strip.values;
        values.songs.push_back(songWithMedia(9, "Opener", 30));
        values.playlistItems.insert(values.playlistItems.begin(), itemFor(9, values.songs.back()));
        strip.view->setValues(values);
    });
    EXPECT_EQ(strip.calls, (std::vector<std::string>{"move 4→3"})) << "Chorus, now at 4, goes one place left";
}

TEST(SetlistSongTilesView, ADragCutOffEndsWithoutAMove) {
    // The owner removes the dragged item: its tile goes, and the drag with it.
    {
        Strip strip;
        SetlistReorderDragHandle* grip = strip.tile(3)->grip();
        // The last argument leaves the button down. The remaining moves still go to the grip whose
        // item was removed, so that widget has to outlive the setValues call.
        dragGrip(
            strip, 3, -150,
            [&] {
                SetlistSongTilesValues values = strip.values;
                values.playlistItems.erase(values.playlistItems.begin() + 3);
                strip.view->setValues(values);
            },
            false);
        EXPECT_FALSE(strip.view->state().isDragUnderway());
        EXPECT_FALSE(grip->state().closedHandPushed()) << "the closed hand is given back";
        // The late release must not report a move either, and it clears the button QTest still
        // counts as pressed.
        QTest::mouseRelease(grip, Qt::LeftButton);
        EXPECT_TRUE(strip.calls.empty());
    }
    // The release went to another window: the next move comes without a button.
    {
        Strip strip;
        SetlistReorderDragHandle* grip = strip.tile(3)->grip();
        dragGrip(strip, 3, -300, {}, false);
        ASSERT_TRUE(strip.view->state().isDragUnderway());
        QTest::mouseRelease(strip.view.get(), Qt::LeftButton); // clears QTest's button state only
        // A move with no button held tells the grip that it missed the release, and the drag is
        // cancelled instead of completed.
        test::hover(grip, QPoint(2, 2));
        EXPECT_FALSE(strip.view->state().isDragUnderway());
        EXPECT_FALSE(grip->state().isDragActive());
        // Override cursors form an application-wide stack; a closed hand left on it would stay
        // over every window.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        QTest::mouseClick(strip.tile(4), Qt::LeftButton, {}, strip.tile(4)->tileRect().topLeft() + QPoint(90, 12));
        EXPECT_EQ(strip.calls, (std::vector<std::string>{"select 4"})) << "no move, and the strip selects again";
    }
}

TEST(SetlistSongTilesView, APauseLengthIsSetInItsPopover) {
    Strip strip;
    QTest::mouseClick(strip.tile(1)->chip(SetlistTileAction::showPauseLength), Qt::LeftButton);
    PauseLengthPopover* popover = strip.view->pauseLengthPopover();
    ASSERT_NE(popover, nullptr);
    EXPECT_EQ(popover->editor().lengthText(), "1:30");
    QTest::mouseClick(popover->editor().presetButtons().back(), Qt::LeftButton);
    QTest::mouseClick(popover->editor().stepDownButton(), Qt::LeftButton);
    // The step down gives 85, which is 90 - 5, and not 115: the owner has not applied the 120, and
    // the editor counts from the owner's value.
    EXPECT_EQ(strip.calls, (std::vector<std::string>{"pause Breather 120", "pause Breather 85"}));
    EXPECT_NE(strip.view->pauseLengthPopover(), nullptr) << "a change keeps the popover open";

    SetlistSongTilesValues values = strip.values;
    values.songs[1].durationSeconds = 120;
    strip.view->setValues(values);
    EXPECT_EQ(popover->editor().lengthText(), "2:00") << "the length shown is the owner's";
    test::saveRender(popover->grab().toImage(), "setlist-pause-popover-dark");

    // Hiding the popover is what closes it: the state forgets the song and the view gives up the
    // popover, so the pointer is not used after this.
    popover->hide();
    EXPECT_FALSE(strip.view->state().pauseSettingsSongID());
    EXPECT_EQ(strip.view->pauseLengthPopover(), nullptr);
}

TEST(SetlistSongTilesView, FollowsPlaybackWhenTheCurrentItemChanges) {
    Strip strip;
    // Narrower than the tiles together, so the strip has to scroll to show the last one.
    strip.view->resize(300, 92);
    QApplication::processEvents();
    QScrollBar* bar = strip.view->scrollArea()->horizontalScrollBar();
    EXPECT_EQ(bar->value(), 0);
    SetlistSongTilesValues values = strip.values;
    values.currentIndex = 4;
    // The last item has no successor. By the rule checked in SetlistStripFollowTest, a next index
    // left at 1 would be the earlier of the two and become the target.
    values.nextInOrderIndex.reset();
    strip.view->setValues(values);
    // Tile 4 starts at 16 + 140 + 112 + 140 + 140 + 40 = 588.
    ASSERT_EQ(strip.view->scrollAnimationTarget(), 588);
    // The scroll is animated, so the event loop must run for up to two seconds until the bar
    // arrives. The bar can reach 588 because the content goes on beyond the last tile's end at
    // 728.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->value() == 588; }, 2000));
    test::saveRender(strip.render(DesignTokens()), "setlist-strip-followed-dark");
}

} // namespace
} // namespace cadenzio
