/*
 * Drives the lanes list as a real offscreen widget and checks scrolling, row upkeep, rendering,
 * file drops, row moves and clicks. The tests share one pattern: edit `inputs` of a RecordedList,
 * hand it over with update(), then read the view's state, its pixels or what its callbacks
 * recorded. Scrolling to the current song runs through the manual queue, so a test that expects it
 * must call settle() before reading the position. Drags are built as events and sent straight to
 * the viewport, while presses and clicks go to the child widgets.
 */
#include "ui/lanes/qt/OrvoLanesView.hpp"

#include "ui/lanes/LaneFixtures.hpp"
#include "ui/lanes/OrvoDropLaneLook.hpp"
#include "ui/lanes/qt/LanePopover.hpp"
#include "ui/lanes/qt/OrvoLaneHeaderView.hpp"
#include "ui/lanes/qt/OrvoLaneRow.hpp"
#include "ui/support/ManualMainQueue.hpp"
#include "ui/support/PixelProbes.hpp"
#include "ui/support/ViewProbe.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace cadenzio {
namespace {

using Files = std::vector<std::filesystem::path>;
using Move = std::pair<int, int>;

// Height of a row in pixels; row i spans i * 64 up to (i + 1) * 64 in the content, and the drop
// lane follows the last row at the same height.
constexpr int lane = 64;
const char* themeName(AppTheme theme) { return theme == AppTheme::dark ? "dark" : "light"; }

// Each entry gets a fresh random id, so the results of two calls can be mixed in one list and
// still be told apart. Titles count from 1 while indices count from 0: index 3 is "Song 4".
std::vector<OrvoLane> lanes(int count) {
    std::vector<OrvoLane> result;
    const auto waveform = test::steadyWaveform();
    for (int i = 0; i < count; ++i) {
        OrvoLane lane = test::sampleLane(waveform);
        lane.id = Uuid::random();
        lane.title = "Song " + std::to_string(i + 1);
        result.push_back(std::move(lane));
    }
    return result;
}

/// A list 1000 × 640 (ten lanes in view) whose callbacks record what they report.
struct RecordedList {
    // Must stay declared before the view, which takes queue.post() in its initializer; members are
    // built in this order and destroyed in reverse, so the queue also outlives the view.
    test::ManualMainQueue queue;
    OrvoLanesView view{queue.post(), nullptr};
    OrvoLanesViewInputs inputs;
    std::vector<Move> moves;
    std::vector<std::pair<Files, int>> drops;
    int addFilesClicks = 0;

    // The callbacks capture `this`, so the object has to stay at the address where it was built.
    explicit RecordedList(int count, AppTheme theme = AppTheme::dark) {
        inputs.lanes = lanes(count);
        inputs.onPlay = [](int) {};
        inputs.onMove = [this](int from, int to) { moves.emplace_back(from, to); };
        inputs.onDropFiles = [this](const Files& files, int index) { drops.emplace_back(files, index); };
        inputs.onAddFiles = [this] { ++addFilesClicks; };
        view.setTokens(DesignTokens(theme));
        view.resize(1000, 640);
    }
    void update() { view.setInputs(inputs); }
    void show() {
        update();
        view.show();
        // Work posted to the queue waits until it is run by hand; running it here gets the first
        // layout's posted work done before a test looks at the list.
        queue.runDue();
    }
    int scrolled() const { return view.verticalScrollBar()->value(); }
    /// Runs the follow step and waits for the scrolling it started to end.
    void settle() {
        queue.runDue();
        // Waits by processing events, which the scrolling needs to advance. A failed ASSERT leaves
        // only settle(), not the calling test, which goes on with the failure recorded.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !view.isScrolling(); })) << "still scrolling";
    }
    /// Whether the row is wholly inside the visible area.
    bool inView(int index) const {
        // Both edges count as inside: scrolled to 120 * 64 = 7680 with 640 px visible, row 129
        // ends exactly at 8320 and is in view, row 130 is not.
        return index * lane >= scrolled() && (index + 1) * lane <= scrolled() + view.viewport()->height();
    }
    QImage render(const DesignTokens& tokens) { return test::renderWidget(view, test::opaque(tokens.background())); }

    // Any type other than DragEnter and DragMove is sent as a drop. Events are delivered
    // synchronously to the viewport, and `at` is in its coordinates, which equal content
    // coordinates only while the list is scrolled to 0.
    void sendDrag(QEvent::Type type, const QMimeData& data, QPoint at) {
        QWidget* target = view.viewport();
        if (type == QEvent::DragEnter) {
            QDragEnterEvent event(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &event);
        } else if (type == QEvent::DragMove) {
            QDragMoveEvent event(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &event);
        } else {
            QDropEvent event(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &event);
        }
    }
    // Keeps the order of a real drag, so the view has seen the data enter and move before it is
    // asked to take the drop.
    void dropAt(const QMimeData& data, QPoint at) {
        sendDrag(QEvent::DragEnter, data, at);
        sendDrag(QEvent::DragMove, data, at);
        sendDrag(QEvent::Drop, data, at);
    }
};

TEST(OrvoLanesViewTest, AFiveHundredSongListKeepsTheCurrentAndTheNextSongInView) {
    RecordedList list(500);
    list.inputs.currentIndex = 0;
    list.inputs.nextIndex = 1;
    list.show();
    list.settle();
    EXPECT_EQ(list.scrolled(), 0);

    // `scrolled` is the scroll bar value expected once the step has settled.
    struct Step {
        const char* name;
        int current;
        std::optional<int> next;
        int scrolled;
    };
    int furthest = 0;
    // The steps share one list and each starts where the previous one ended, so their order
    // matters. In the third, rows 120 to 129 are visible and row 130 is just below, so row 129
    // goes to the top at 8256. In the last, 500 songs and the drop lane make 501 * 64 = 32064 px,
    // so scrolling stops at 31424, short of row 499's own top at 31936.
    for (const Step& step : std::initializer_list<Step>{
             {"the current song far down comes to the top", 120, 121, 120 * lane},
             {"both in view: nothing moves", 121, 122, 120 * lane},
             {"the next song just below the view", 129, 130, 129 * lane},
             {"a next song above the current one comes first", 300, 5, 5 * lane},
             {"the last song: as far as the list scrolls", 499, std::nullopt, 501 * lane - 640},
         }) {
        SCOPED_TRACE(step.name);
        list.inputs.currentIndex = step.current;
        list.inputs.nextIndex = step.next;
        list.update();
        list.settle();
        EXPECT_EQ(list.scrolled(), step.scrolled);
        // The current song may be out of view only when the next one lies above it, as with 300
        // and 5, which cannot both fit in ten lanes.
        EXPECT_TRUE(list.inView(step.current) || (step.next && *step.next < step.current));
        if (step.next) {
            EXPECT_TRUE(list.inView(*step.next));
        }
        // The rows in view exist and show their entries, the current one as current.
        const int top = list.scrolled() / lane;
        // Capped at 500 because the end of the list shows fewer songs: scrolled to 31424 the top
        // row is 491, and the tenth lane is the drop lane.
        for (int index = top; index < std::min(top + 10, 500); ++index) {
            ASSERT_NE(list.view.row(index), nullptr) << index;
            const OrvoLaneRowInputs& shown = list.view.row(index)->state().inputs();
            EXPECT_EQ(shown.lane.id, list.inputs.lanes[static_cast<std::size_t>(index)].id);
            EXPECT_EQ(shown.isCurrent, index == step.current);
        }
        // Rows never near the visible area were never made (a scroll's frames
        // make the rows they pass, as many as the machine's pace gives).
        furthest = std::max(furthest, step.scrolled);
        // Row 250 starts at 16000, and the check leaves two view heights of slack. It holds up to
        // a furthest position of 8256 (8256 + 1280 = 9536) and is skipped after the jump to the
        // end, which may have passed the row. Keeping the maximum matters, since a later step back
        // up does not undo that.
        if (furthest + 2 * 640 < 250 * lane) {
            EXPECT_EQ(list.view.row(250), nullptr);
        }
    }

    // Other changes do not scroll.
    list.view.verticalScrollBar()->setValue(0);
    // The current song is still 499, at the far end, so a follow triggered by these changes would
    // visibly pull the list away from 0.
    list.inputs.playheadSeconds = 80;
    list.inputs.preselectedIndex = 3;
    list.update();
    list.settle();
    EXPECT_EQ(list.scrolled(), 0);
}

// A row that was made once is kept when it scrolls away, but its inputs are refreshed only on its
// return.
TEST(OrvoLanesViewTest, RowsAreBroughtUpToDateWhenTheyComeIntoView) {
    RecordedList list(200);
    list.show();
    ASSERT_NE(list.view.row(3), nullptr);
    // 50 lanes down is 3200 px, which leaves row 3 (192 to 256) far outside the visible area when
    // the inputs change.
    list.view.verticalScrollBar()->setValue(50 * lane);
    list.inputs.lanes[3].title = "Renamed while out of view";
    list.inputs.currentIndex = 3;
    list.update();
    EXPECT_EQ(list.view.row(3)->state().inputs().lane.title, "Song 4");
    // The refresh happens within the scroll itself: no queue run or event processing comes between
    // this and the checks.
    list.view.verticalScrollBar()->setValue(0);
    EXPECT_EQ(list.view.row(3)->state().inputs().lane.title, "Renamed while out of view");
    EXPECT_TRUE(list.view.row(3)->state().inputs().isCurrent);

    // A shorter list lets its last rows go.
    list.inputs.lanes.resize(2);
    list.update();
    EXPECT_EQ(list.view.row(3), nullptr);
    // Row 1 stays in view across the shrink, so it must already carry the new song count.
    EXPECT_EQ(list.view.row(1)->state().inputs().songCount, 2);
}

TEST(OrvoLanesViewTest, RendersTheRowsAndTheDropLaneOnTheTimelineBackground) {
    for (const AppLanguage language : {AppLanguage::english, AppLanguage::czech}) {
        const test::InterfaceLanguage interfaceLanguage(language);
        for (const AppTheme theme : {AppTheme::dark, AppTheme::light}) {
            SCOPED_TRACE(themeName(theme));
            const DesignTokens tokens(theme);
            RecordedList list(4, theme);
            list.inputs.lanes[2].isSkipped = true;
            list.inputs.currentIndex = 1;
            list.inputs.isPlaying = true;
            list.inputs.playheadSeconds = 100;
            list.inputs.preselectedIndex = 3;
            list.inputs.nextIndex = 3;
            list.view.resize(1000, 400);
            list.show();
            const QImage image = list.render(tokens);
            test::saveRender(image,
                             std::string("lanes-list-") + themeName(theme) + "-" + std::string(language.rawValue()));

            // The trailing margin is the last 18 px of the 1000 px width, so x = 995 lies inside
            // it; y = 32 is the middle of the first row.
            const QColor background = test::opaque(tokens.timelineBackground());
            // The trailing margin of every row and the space under the drop lane show the background.
            EXPECT_TRUE(test::colorsClose(image.pixelColor(995, 32), background));
            // Four rows and the drop lane end at 5 * 64 = 320, so y = 390 is below all content in
            // the 400 px view.
            EXPECT_TRUE(test::colorsClose(image.pixelColor(500, 390), background));
            // The drop lane: its leading space is clear, its zone edged in the secondary text colour.
            const int dropTop = 4 * lane;
            EXPECT_TRUE(test::colorsClose(image.pixelColor(150, dropTop + 32), background));
            // The edge is translucent, so the expected pixel is its colour blended over the
            // background, not the token itself.
            const QColor edge = test::over(background, tokens.textSecondary().fadedTo(0.35));
            EXPECT_TRUE(test::regionHolds(image, QRect(330, dropTop + 8, 60, 1), edge, 6));
            // Accent colour in the zone would mean the drop lane is drawn as targeted, though no
            // drag is going on.
            EXPECT_FALSE(test::regionHolds(image, QRect(330, dropTop + 20, 60, 1), test::opaque(tokens.accent()), 6));
        }
    }
}

TEST(OrvoLanesViewTest, DroppedFilesArriveSortedByNameWithTheirInsertionIndex) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::filesystem::path root = folder.path().toStdString();
    // Names that tell the sort orders apart: a plain byte order would put "Track 10" before "track
    // 2", while the expected order compares numbers by value and ignores case.
    for (const char* name : {"Track 10.wav", "track 2.wav", "Track 1.wav"}) std::ofstream(root / name) << "x";
    std::filesystem::create_directory(root / "More songs");
    // Has the right extension but is a named pipe, not a regular file, so the name alone must not
    // get it into the result.
    ASSERT_EQ(::mkfifo((root / "pipe.wav").c_str(), 0600), 0);
    QMimeData data;
    QList<QUrl> urls;
    // Deliberately unsorted; "missing.wav" was never created, and the pipe, the missing file and
    // the web address below must all be left out. The folder is kept.
    for (const char* name : {"Track 10.wav", "pipe.wav", "missing.wav", "track 2.wav", "More songs", "Track 1.wav"})
        urls.push_back(QUrl::fromLocalFile(QString::fromStdString((root / name).string())));
    urls.push_back(QUrl("https://example.org/song.wav"));
    data.setUrls(urls);
    const Files loaded{root / "More songs", root / "Track 1.wav", root / "track 2.wav", root / "Track 10.wav"};

    const DesignTokens tokens;
    RecordedList list(5);
    list.show();
    // Between rows 1 and 2, a little above the gap.
    list.sendDrag(QEvent::DragEnter, data, {500, 2 * lane - 20});
    EXPECT_EQ(list.view.dropGap(), 2);
    EXPECT_FALSE(list.view.state().isDropTargeted());
    test::saveRender(list.render(tokens), "lanes-list-drop-between-rows-dark");
    list.sendDrag(QEvent::Drop, data, {500, 2 * lane - 20});
    EXPECT_FALSE(list.view.dropGap());
    // The files may be reported only after the drop event has returned, so the test waits for the
    // entry instead of reading it at once.
    QTRY_COMPARE(list.drops.size(), std::size_t(1));
    EXPECT_EQ(list.drops[0], std::make_pair(loaded, 2));

    // Onto the drop lane, highlighted while the drag is over it: the end of the list.
    const QPoint onDropLane(150, 5 * lane + 30);
    list.sendDrag(QEvent::DragEnter, data, onDropLane);
    EXPECT_TRUE(list.view.state().isDropTargeted());
    EXPECT_FALSE(list.view.dropGap());
    const QImage targeted = list.render(tokens);
    test::saveRender(targeted, "lanes-list-drop-lane-targeted-dark");
    const QColor fill = test::over(test::opaque(tokens.timelineBackground()), tokens.accent().fadedTo(0.12));
    EXPECT_TRUE(test::colorsClose(targeted.pixelColor(330, 5 * lane + 16), fill, 4));
    list.sendDrag(QEvent::Drop, data, onDropLane);
    EXPECT_FALSE(list.view.state().isDropTargeted());
    QTRY_COMPARE(list.drops.size(), std::size_t(2));
    EXPECT_EQ(list.drops[1], std::make_pair(loaded, 5));

    // A drag that leaves takes its highlight with it; a drop of nothing that loads reports an empty list.
    list.sendDrag(QEvent::DragEnter, data, onDropLane);
    QDragLeaveEvent leave;
    QApplication::sendEvent(list.view.viewport(), &leave);
    EXPECT_FALSE(list.view.state().isDropTargeted());
    QMimeData nothing;
    nothing.setUrls({QUrl::fromLocalFile(QString::fromStdString((root / "missing.wav").string()))});
    // y = 10 is in the upper half of row 0, hence index 0. The callback still runs when no file is
    // left, so a receiver must cope with an empty list.
    list.dropAt(nothing, {500, 10});
    QTRY_COMPARE(list.drops.size(), std::size_t(3));
    EXPECT_EQ(list.drops[2], std::make_pair(Files{}, 0));
}

TEST(OrvoLanesViewTest, ARowDroppedAtAGapIsMovedThereAndOnlyWithinItsOwnList) {
    RecordedList list(6);
    list.show();
    // The caller owns the returned data; the same object can be dropped several times because a
    // drop does not consume it.
    const std::unique_ptr<QMimeData> row1(list.view.rowDragData(1));
    list.dropAt(*row1, {500, 4 * lane + 5});  // the gap before row 4
    list.dropAt(*row1, {500, 6 * lane + 30}); // onto the drop lane: the end
    const std::unique_ptr<QMimeData> row5(list.view.rowDragData(5));
    list.dropAt(*row5, {500, 1 * lane - 10}); // the gap before row 1
    // The second number is the row's index after it has been taken out. Moving down, the gap
    // shrinks by one: row 1 to gap 4 gives 3, and to gap 6 gives 5. Moving up, it stays: row 5 to
    // gap 1 gives 1.
    EXPECT_EQ(list.moves, (std::vector<Move>{{1, 3}, {1, 5}, {5, 1}}));

    RecordedList other(6);
    other.show();
    // Both lists have a row 1, so the index alone cannot decide; the data must also show which
    // list it came from.
    const std::unique_ptr<QMimeData> foreign(other.view.rowDragData(1));
    list.dropAt(*foreign, {500, 4 * lane + 5});
    EXPECT_EQ(list.moves.size(), 3u);

    // Even an empty set of selected ids turns row moves off: the same data at the same gap gave a
    // move before.
    list.inputs.selectedIDs = std::unordered_set<Uuid>{};
    list.update();
    list.dropAt(*row1, {500, 4 * lane + 5});
    EXPECT_EQ(list.moves.size(), 3u);
}

TEST(OrvoLanesViewTest, APressOnARowsNumberThatMovesBecomesADragAndNeverAClick) {
    // The drag itself is the window system's (the offscreen platform ends it at once);
    // where it lands is the drop of the row's data, above.
    RecordedList list(6);
    std::vector<int> selected;
    list.inputs.onSelect = [&](int index) { selected.push_back(index); };
    list.show();
    QAbstractButton* number = list.view.row(1)->numberButton();
    const QPoint press = number->rect().center();
    QTest::mousePress(number, Qt::LeftButton, Qt::NoModifier, press);
    // Past the drag distance, still on the button.
    const QPoint moved = press + QPoint(0, QApplication::startDragDistance() + 1);
    // Releasing inside the button is what would normally count as a click, so the check below
    // means something only if the pointer is still there.
    ASSERT_TRUE(number->rect().contains(moved));
    QTest::mouseMove(number, moved);
    QTest::mouseRelease(number, Qt::LeftButton, Qt::NoModifier, moved);
    EXPECT_TRUE(selected.empty());
    EXPECT_FALSE(number->isDown());
    // A plain click afterwards must select again, which shows that the ended drag left nothing
    // behind that swallows clicks.
    QTest::mouseClick(number, Qt::LeftButton, Qt::NoModifier, press);
    EXPECT_EQ(selected, (std::vector<int>{1}));
}

TEST(OrvoLanesViewTest, DraggingARowsHeaderMovesItByWholeLanesWithFeedbackOnTheRows) {
    for (const AppTheme theme : {AppTheme::dark, AppTheme::light}) {
        const DesignTokens tokens(theme);
        RecordedList list(8, theme);
        list.show();
        OrvoLaneHeaderView* header = list.view.row(2)->header();
        const QPoint from(150, 20);
        QTest::mousePress(header, Qt::LeftButton, Qt::NoModifier, from);
        // Moves in steps of 24 px up to 96, which is 1.5 lanes and rounds to 2, so row 2 targets
        // row 4.
        for (int dy = 24; dy <= 96; dy += 24) QTest::mouseMove(header, from + QPoint(0, dy));
        EXPECT_EQ(list.view.state().reorderIndex(), 2);
        EXPECT_EQ(list.view.state().reorderTarget(), 4);
        EXPECT_FALSE(list.view.verticalScrollBar()->isEnabled());
        const QImage image = list.render(tokens);
        test::saveRender(image, std::string("lanes-list-reorder-") + themeName(theme));
        // The dragged row is edged in the accent colour, the target row shows the bar at its bottom.
        const QColor accent = test::opaque(tokens.accent());
        EXPECT_TRUE(test::colorsClose(image.pixelColor(500, 2 * lane), accent, 6));
        // Row 4 ends at 5 * 64 = 320, so y = 318 hits the bar at its bottom. The next check, at y
        // = 257, makes sure that a downward drag draws none at its top.
        EXPECT_TRUE(test::colorsClose(image.pixelColor(500, 5 * lane - 2), accent, 6));
        EXPECT_FALSE(test::colorsClose(image.pixelColor(500, 4 * lane + 1), accent, 6));

        QTest::mouseRelease(header, Qt::LeftButton, Qt::NoModifier, from + QPoint(0, 96));
        // One move is reported, on release only, and its target is the index shown during the
        // drag, with no gap adjustment.
        EXPECT_EQ(list.moves, (std::vector<Move>{{2, 4}}));
        EXPECT_FALSE(list.view.state().reorderIndex());
        EXPECT_TRUE(list.view.verticalScrollBar()->isEnabled());
        EXPECT_FALSE(list.view.row(2)->state().inputs().reorder.isSource);
    }
}

TEST(OrvoLanesViewTest, ADragEndsWhenItsRowIsGivenAnotherEntryWhileTheListGrows) {
    RecordedList list(4);
    list.show();
    OrvoLaneHeaderView* header = list.view.row(2)->header();
    QTest::mousePress(header, Qt::LeftButton, Qt::NoModifier, {150, 20});
    QTest::mouseMove(header, {150, 90});
    ASSERT_EQ(list.view.state().reorderIndex(), 2);
    // A phone adds songs at the top meanwhile.
    const std::vector<OrvoLane> added = lanes(3);
    // The dragged song slides from index 2 to 5 and row 2 now shows an added one, so continuing
    // the drag by index would move the wrong song.
    list.inputs.lanes.insert(list.inputs.lanes.begin(), added.begin(), added.end());
    list.update();
    EXPECT_FALSE(list.view.state().reorderIndex());
    EXPECT_TRUE(list.view.verticalScrollBar()->isEnabled());
    EXPECT_EQ(list.view.row(6)->state().inputs().lane.id, list.inputs.lanes[6].id);
    // The button is still held when the drag is cancelled; the late release must not report a
    // move.
    QTest::mouseRelease(header, Qt::LeftButton, Qt::NoModifier, {150, 90});
    EXPECT_TRUE(list.moves.empty());
}

TEST(OrvoLanesViewTest, AClickOnTheDropLanesZoneAsksForFiles) {
    RecordedList list(0);
    list.show();
    QWidget* dropLane = list.view.dropLane();
    // With no songs the drop lane sits at the very top; its width leaves out the 18 px trailing
    // margin.
    EXPECT_EQ(dropLane->geometry(), QRect(0, 0, 1000 - 18, lane));
    QTest::mouseClick(dropLane, Qt::LeftButton, Qt::NoModifier, {150, 32}); // the clear space
    EXPECT_EQ(list.addFilesClicks, 0);
    // The drawn edge starts 8 px below the lane's top, so y = 4 is outside the outline yet still
    // counts as a click on the zone.
    QTest::mouseClick(dropLane, Qt::LeftButton, Qt::NoModifier, {305, 4}); // the zone's margin
    QTest::mouseClick(dropLane, Qt::LeftButton, Qt::NoModifier, {600, 32});
    EXPECT_EQ(list.addFilesClicks, 2);
}

} // namespace
} // namespace cadenzio
