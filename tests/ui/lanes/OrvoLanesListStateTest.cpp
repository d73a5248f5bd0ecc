/*
 * Drives the list state without a window: inputs go in through setInputs or setTransport,
 * rowInputs returns what one row shows, and the callbacks of that row lead back to the recorders.
 * Both setters return the indexes of the rows whose values changed. Scrolling to the current song
 * is posted to a manual queue, so a follow appears only after runDue. A drag lives in the state
 * between onChanged and onEnded, and while it lasts it blocks scrolling and following.
 */
#include "ui/lanes/OrvoLanesListState.hpp"

#include "core/text/Format.hpp"
#include "ui/lanes/LaneFixtures.hpp"
#include "ui/support/ManualMainQueue.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace cadenzio {
namespace {

using test::sampleLane;
using Move = std::pair<int, int>;

/// `count` lanes with ids and titles of their own.
std::vector<OrvoLane> lanes(int count) {
    std::vector<OrvoLane> result;
    for (int i = 0; i < count; ++i) {
        // The sample has the same id each time, so a random one is needed for selection and
        // callbacks to tell the lanes apart.
        OrvoLane lane = sampleLane();
        lane.id = Uuid::random();
        lane.title = "Song " + std::to_string(i + 1);
        result.push_back(std::move(lane));
    }
    return result;
}

/// A list state whose window callbacks record what they were called with.
struct RecordingList {
    // Has to stay above state: members are initialized in declaration order, and the initializer
    // of state calls queue.post().
    test::ManualMainQueue queue;
    OrvoLanesListState state{queue.post()};
    std::vector<std::string> calls;
    std::vector<Move> moves;
    std::vector<std::pair<std::vector<std::filesystem::path>, int>> drops;
    std::vector<std::tuple<int, std::optional<int>, int>> follows;
    std::vector<OrvoLanesListState::Changes> changes;

    RecordingList() {
        // These callbacks capture this, as do those from inputs(), so the list must stay at the
        // address where it was built.
        state.setFollow(
            [this](int current, std::optional<int> next, int rows) { follows.emplace_back(current, next, rows); });
        state.setOnChange([this](const OrvoLanesListState::Changes& change) { changes.push_back(change); });
    }

    // Leaves onSelect, onFade, selectHelp and selectedIDs unset. Several tests rely on that to see
    // the defaults and add the value themselves afterwards.
    OrvoLanesViewInputs inputs(int count) {
        OrvoLanesViewInputs in;
        in.lanes = lanes(count);
        const auto record = [this](std::string name) {
            // The inner lambda copies name because the parameter is gone once record returns, long
            // before a row calls back.
            return [this, name](int index) { calls.push_back(name + " " + std::to_string(index)); };
        };
        in.onPlay = record("play");
        in.onRemove = record("remove");
        in.onToggleSkipped = record("toggleSkipped");
        in.onToggleSelected = record("toggleSelected");
        in.onSelectRange = record("selectRange");
        in.onVolume = [this](const Uuid& id, double volume) {
            calls.push_back("volume " + id.string() + " " + formatFixed(volume, 2));
        };
        in.onRename = [this](const Uuid& id, const std::string& name) {
            calls.push_back("rename " + id.string() + " " + name);
        };
        in.onMove = [this](int from, int to) { moves.emplace_back(from, to); };
        in.onDropFiles = [this](const std::vector<std::filesystem::path>& files, int index) {
            drops.emplace_back(files, index);
        };
        in.onAddFiles = [this] { calls.push_back("addFiles"); };
        return in;
    }
};

// The current row takes precedence over the other roles: if it is also preselected or outgoing, it
// is told neither. The crossfade flag is different, being set on every tested row as soon as an
// outgoing index exists, even on row 3 while 1 fades into 2.
TEST(OrvoLanesListStateTest, EveryRowIsToldWhereItStandsInThePlaylist) {
    struct Case {
        const char* name;
        std::optional<int> current, preselected, outgoing;
        bool isPlaying;
        int row;
        bool isCurrent, isPreselected, rowPlaying;
        std::optional<double> outgoingSeconds;
        bool isCrossfading;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"current and playing", 1, std::nullopt, std::nullopt, true, 1, true, false, true, std::nullopt, false},
             {"another row while playing", 1, std::nullopt, std::nullopt, true, 2, false, false, false, std::nullopt,
              false},
             {"preselected", 1, 3, std::nullopt, false, 3, false, true, false, std::nullopt, false},
             {"preselected is current", 1, 1, std::nullopt, false, 1, true, false, false, std::nullopt, false},
             {"preselected without current", std::nullopt, 0, std::nullopt, false, 0, false, true, false, std::nullopt,
              false},
             {"outgoing row", 2, std::nullopt, 1, true, 1, false, false, false, 40.0, true},
             {"outgoing is current", 1, std::nullopt, 1, true, 1, true, false, true, std::nullopt, true},
             {"a row apart during a crossfade", 2, std::nullopt, 1, true, 3, false, false, false, std::nullopt, true},
         }) {
        SCOPED_TRACE(c.name);
        RecordingList list;
        OrvoLanesViewInputs in = list.inputs(4);
        in.currentIndex = c.current;
        in.preselectedIndex = c.preselected;
        in.outgoingIndex = c.outgoing;
        // Given in all cases, so a row without outgoing seconds shows that the state withheld
        // them. Only row 1 in the "outgoing row" case receives the 40.
        in.outgoingSeconds = 40;
        in.isPlaying = c.isPlaying;
        in.playheadSeconds = 17;
        list.state.setInputs(in);
        const OrvoLaneRowInputs row = list.state.rowInputs(c.row);
        EXPECT_EQ(row.lane, in.lanes[static_cast<std::size_t>(c.row)]);
        EXPECT_EQ(row.index, c.row);
        EXPECT_EQ(row.isCurrent, c.isCurrent);
        EXPECT_EQ(row.isPreselected, c.isPreselected);
        EXPECT_EQ(row.isPlaying, c.rowPlaying);
        EXPECT_EQ(row.outgoingSeconds, c.outgoingSeconds);
        EXPECT_EQ(row.isCrossfading, c.isCrossfading);
        EXPECT_EQ(row.playheadSeconds, 17);
        EXPECT_EQ(row.songCount, 4);
        EXPECT_FALSE(row.selection.has_value());
    }
}

TEST(OrvoLanesListStateTest, RowCallbacksReportTheEntrysIndexOrTheLanesID) {
    RecordingList list;
    OrvoLanesViewInputs in = list.inputs(3);
    // Kept because volume and rename report the lane's id, which still names the same lane after
    // indexes shift. The other callbacks report the index.
    const Uuid second = in.lanes[1].id;
    list.state.setInputs(in);
    OrvoLaneRowInputs row = list.state.rowInputs(1);

    // Without onSelect the number button plays, and its help says so.
    row.onSelect();
    EXPECT_EQ(row.selectHelp, "Play now");
    row.onRemove();
    row.onToggleSkipped();
    row.onVolume(0.5);
    row.onRename("Encore");
    EXPECT_EQ(list.calls,
              (std::vector<std::string>{"play 1", "remove 1", "toggleSkipped 1", "volume " + second.string() + " 0.50",
                                        "rename " + second.string() + " Encore"}));
    // Without onFade the row's fades cannot be edited.
    EXPECT_FALSE(row.hasFadeCallback());

    // A row that was given its callbacks earlier reaches the window's callbacks of now.
    std::vector<int> selected;
    in.onSelect = [&](int index) { selected.push_back(index); };
    in.selectHelp = "Choose as next song";
    in.onFade = [](const Uuid&, std::optional<double>, std::optional<double>) {};
    list.state.setInputs(in);
    row.onSelect();
    EXPECT_EQ(selected, (std::vector<int>{1}));
    // Help text and the fade flag are read from fresh row inputs, unlike the callback above, which
    // was called on the old ones.
    EXPECT_EQ(list.state.rowInputs(1).selectHelp, "Choose as next song");
    EXPECT_TRUE(list.state.rowInputs(1).hasFadeCallback());
}

TEST(OrvoLanesListStateTest, TheDefaultHelpOfTheNumberButtonFollowsTheInterfaceLanguage) {
    // Set before the inputs are given. They carry no selectHelp, so the text comes from the
    // default, which is "Play now" in the test above.
    const test::InterfaceLanguage czech(AppLanguage::czech);
    RecordingList list;
    list.state.setInputs(list.inputs(1));
    EXPECT_EQ(list.state.rowInputs(0).selectHelp, "Přehrát hned");
}

TEST(OrvoLanesListStateTest, SelectionModeTellsEveryRowWhetherItIsSelectedAndStopsRowMoves) {
    RecordingList list;
    OrvoLanesViewInputs in = list.inputs(3);
    in.selectedIDs = std::unordered_set<Uuid>{in.lanes[2].id};
    list.state.setInputs(in);
    // Comparing with false also requires a value to be there: an empty optional is unequal to
    // false. Outside selection mode the row gets the empty one.
    EXPECT_EQ(list.state.rowInputs(0).selection, false);
    EXPECT_EQ(list.state.rowInputs(2).selection, true);
    EXPECT_FALSE(list.state.rowMovesEnabled());
    // Outside selection mode this would report a move from 0 to 2, so the empty list proves that
    // the call was ignored and not merely disabled in the view.
    list.state.rowsMoved({0}, 3);
    EXPECT_TRUE(list.moves.empty());
}

// The destination is a gap between rows, counted before the row is taken out. Moving down
// therefore loses one: row 2 to gap 5 ends at index 4. Moving up does not: row 5 to gap 1 ends at
// index 1. An empty set of rows reports nothing.
TEST(OrvoLanesListStateTest, ARowMoveReportsTheFirstMovedRowAndWhereItEndsUp) {
    struct Case {
        std::vector<int> rows;
        int destination;
        std::optional<Move> reported;
    };
    for (const Case& c : std::initializer_list<Case>{
             {{2}, 5, Move{2, 4}},
             {{5}, 1, Move{5, 1}},
             {{3}, 3, Move{3, 3}}, // no filter for moves that leave the entry where it was
             {{3}, 4, Move{3, 3}},
             {{0}, 10, Move{0, 9}},
             {{4, 2}, 0, Move{2, 0}}, // the smallest of the moved rows
             {{}, 2, std::nullopt},
         }) {
        RecordingList list;
        list.state.setInputs(list.inputs(10));
        list.state.rowsMoved(c.rows, c.destination);
        EXPECT_EQ(list.moves, c.reported ? std::vector<Move>{*c.reported} : std::vector<Move>{})
            << "to gap " << c.destination;
    }
}

// The offsets imply lanes 64 high: 95 / 64 = 1.48 and 96 / 64 = 1.5. The rounded number of lanes
// is added to the source row and the sum is held within 0 to 9.
TEST(OrvoLanesListStateTest, ADragThroughTheHooksTargetsWholeLanesAndMovesOnItsEnd) {
    struct Case {
        double offset;
        int target;
        std::optional<Move> reported;
    };
    for (const Case& c : std::initializer_list<Case>{
             {95, 3, Move{2, 3}},    // 1.48 lanes round to 1
             {96, 4, Move{2, 4}},    // 1.5 rounds away from zero
             {-32, 1, Move{2, 1}},   // -0.5 too
             {-31, 2, std::nullopt}, // back on its own row: nothing
             {1000, 9, Move{2, 9}},  // held at the last row
             {-1000, 0, Move{2, 0}},
         }) {
        SCOPED_TRACE(c.offset);
        RecordingList list;
        list.state.setInputs(list.inputs(10));
        EXPECT_FALSE(list.state.reorderTarget());
        const OrvoReorderHooks hooks = list.state.rowInputs(2).reorder;
        // Offsets are totals since the start of the drag, not steps. If they were added up, 47.5 +
        // 95 = 142.5 would be 2.23 lanes and give target 4 instead of 3.
        hooks.onChanged(c.offset / 2);
        hooks.onChanged(c.offset);
        EXPECT_EQ(list.state.reorderIndex(), 2);
        EXPECT_EQ(list.state.reorderTarget(), c.target);
        EXPECT_FALSE(list.state.canScroll());
        EXPECT_TRUE(list.state.rowInputs(2).reorder.isSource);
        for (int row = 0; row < 10; ++row) {
            std::optional<VerticalEdge> edge;
            // The insertion line sits on the far side of the target as seen from the source: below
            // it when dragging down, above it when dragging up. On the source row itself there is
            // none.
            if (row == c.target && c.target != 2) edge = c.target > 2 ? VerticalEdge::bottom : VerticalEdge::top;
            EXPECT_EQ(list.state.rowInputs(row).reorder.insertion, edge) << "row " << row;
        }
        // The rows whose feedback changed were named.
        ASSERT_FALSE(list.changes.empty());
        // Row 2 must be named even if the target stays put, as from 47.5 to 95, where both round
        // to one lane, because its own offset has changed.
        const std::vector<int>& touched = list.changes.back().rows;
        EXPECT_NE(std::find(touched.begin(), touched.end(), 2), touched.end());

        hooks.onEnded();
        // Ending on the source row reports no move here, whereas rowsMoved passes on a move from 3
        // to 3.
        EXPECT_EQ(list.moves, c.reported ? std::vector<Move>{*c.reported} : std::vector<Move>{});
        EXPECT_FALSE(list.state.reorderIndex());
        EXPECT_EQ(list.state.reorderOffset(), 0);
        EXPECT_TRUE(list.state.canScroll());
    }
}

TEST(OrvoLanesListStateTest, TheEndOfAnotherRowsDragStillClearsItButMovesNothing) {
    RecordingList list;
    list.state.setInputs(list.inputs(10));
    list.state.rowInputs(2).reorder.onChanged(200);
    // Measured from row 2: -500 / 64 is about -7.8, which rounds to -8, and 2 - 8 = -6 is held at
    // 0. The first call had put the target at 2 + 3 = 5.
    list.state.rowInputs(7).reorder.onChanged(-500); // the drag is row 2's: only the offset changes
    EXPECT_EQ(list.state.reorderIndex(), 2);
    EXPECT_EQ(list.state.reorderTarget(), 0);
    list.state.rowInputs(7).reorder.onEnded();
    EXPECT_TRUE(list.moves.empty());
    EXPECT_FALSE(list.state.reorderIndex());
}

TEST(OrvoLanesListStateTest, ADragWhoseRowLosesItsEntryIsOverSoThatTheListScrollsAgain) {
    RecordingList list;
    OrvoLanesViewInputs in = list.inputs(5);
    list.state.setInputs(in);
    // 70 is 1.09 lanes, so a move to row 4 is pending. It has to be dropped without a report,
    // since its source index would now name the wrong song.
    list.state.rowInputs(3).reorder.onChanged(70);
    in.lanes.erase(in.lanes.begin() + 1); // row 3 now shows another entry
    list.state.setInputs(in);
    EXPECT_FALSE(list.state.reorderIndex());
    EXPECT_TRUE(list.state.canScroll());
    EXPECT_TRUE(list.moves.empty());
}

// A gap between rows is reported as it is, up to the present number of rows. The drop lane stands
// for the end of the list, so with 4 rows it gives 4 and with none it gives 0.
TEST(OrvoLanesListStateTest, DroppedFilesGoWhereTheyWereDroppedWithinTheRowsThereAreNow) {
    const std::vector<std::filesystem::path> files{"/music/a.wav", "/music/b.wav"};
    RecordingList list;
    OrvoLanesViewInputs in = list.inputs(4);
    list.state.setInputs(in);
    using Target = OrvoLanesListState::DropTarget;
    list.state.filesDropped(files, Target::betweenRows(0));
    list.state.filesDropped(files, Target::betweenRows(2));
    list.state.filesDropped(files, Target::dropLane());
    list.state.filesDropped({}, Target::dropLane()); // nothing loaded is reported too
    in.lanes.resize(1);
    list.state.setInputs(in);
    // Gap 3 was valid with four rows, but one row is left, so the files go to index 1, the end.
    list.state.filesDropped(files, Target::betweenRows(3)); // the list shrank while the files loaded
    ASSERT_EQ(list.drops.size(), 5u);
    EXPECT_EQ(list.drops[0], std::make_pair(files, 0));
    EXPECT_EQ(list.drops[1], std::make_pair(files, 2));
    EXPECT_EQ(list.drops[2], std::make_pair(files, 4));
    EXPECT_EQ(list.drops[3], std::make_pair(std::vector<std::filesystem::path>{}, 4));
    EXPECT_EQ(list.drops[4], std::make_pair(files, 1));

    RecordingList empty;
    empty.state.setInputs(empty.inputs(0));
    empty.state.filesDropped(files, Target::dropLane());
    EXPECT_EQ(empty.drops.at(0).second, 0);
    EXPECT_FALSE(empty.state.reorderTarget());
    empty.state.dropLaneClicked();
    EXPECT_EQ(empty.calls, (std::vector<std::string>{"addFiles"}));
}

TEST(OrvoLanesListStateTest, TheListFollowsPlaybackWhenShownAndWhenTheCurrentOrNextSongChanges) {
    RecordingList list;
    OrvoLanesViewInputs in = list.inputs(500);
    in.currentIndex = 120;
    in.nextIndex = 121;
    list.state.setInputs(in);
    list.queue.runDue();
    EXPECT_TRUE(list.follows.empty()); // not shown yet

    list.state.shown();
    EXPECT_TRUE(list.follows.empty()); // on the next turn
    list.queue.runDue();
    // Being shown again with the same current and next song adds no second follow.
    list.state.shown();
    list.queue.runDue();
    using Follow = std::tuple<int, std::optional<int>, int>;
    EXPECT_EQ(list.follows, (std::vector<Follow>{{120, 121, 500}}));

    in.playheadSeconds = 30; // other changes do not scroll
    in.preselectedIndex = 7;
    // Neither the playhead nor the preselection counts as a change of song. The next two calls
    // change nextIndex and currentIndex, and each queues its own follow.
    list.state.setInputs(in);
    in.nextIndex = 7;
    list.state.setInputs(in);
    in.currentIndex = 121;
    list.state.setInputs(in);
    list.queue.runDue();
    // Both follows arrive in one run of the queue and are not merged: the first still carries 120,
    // the current song when it was posted.
    EXPECT_EQ(list.follows, (std::vector<Follow>{{120, 121, 500}, {120, 7, 500}, {121, 7, 500}}));

    in.currentIndex.reset(); // nothing to follow
    list.state.setInputs(in);
    list.queue.runDue();
    EXPECT_EQ(list.follows.size(), 3u);

    // Not while a row is dragged through its hooks.
    in.currentIndex = 300;
    // 10 / 64 rounds to no lane at all, yet the drag has begun, and that alone keeps the jump to
    // song 300 from scrolling.
    list.state.rowInputs(0).reorder.onChanged(10);
    list.state.setInputs(in);
    list.queue.runDue();
    EXPECT_EQ(list.follows.size(), 3u);
}

TEST(OrvoLanesListStateTest, TheTransportTellsTheRowWhoseSongIsBeingPrepared) {
    RecordingList list;
    OrvoLanesViewInputs in = list.inputs(4);
    in.currentIndex = 1;
    list.state.setInputs(in);
    // Has no lanes of its own. The four rows still answer below, so setTransport takes over the
    // playback values and leaves the lanes from setInputs in place.
    OrvoLanesViewInputs transport;
    transport.currentIndex = 2;
    transport.preparingIndex = 2;
    // Row 1 stops being current, and row 2 becomes current and preparing at once.
    EXPECT_EQ(list.state.setTransport(transport), (std::vector<int>{1, 2}));
    for (int row = 0; row < 4; ++row) EXPECT_EQ(list.state.rowInputs(row).isPreparing, row == 2) << row;
    transport.preparingIndex.reset();
    EXPECT_EQ(list.state.setTransport(transport), (std::vector<int>{2})) << "the song sounds";
    EXPECT_FALSE(list.state.rowInputs(2).isPreparing);

    // Another choice while the third song sounds: it keeps its row and playhead.
    transport.isPlaying = true;
    transport.playheadSeconds = 12;
    transport.preparingIndex = 0;
    // Row 0 starts preparing, while row 2 changes because it now plays and its playhead moved.
    // Choosing a song does not make it current, as the checks below show.
    EXPECT_EQ(list.state.setTransport(transport), (std::vector<int>{0, 2}));
    const OrvoLaneRowInputs sounding = list.state.rowInputs(2);
    EXPECT_TRUE(sounding.isPlaying && !sounding.isPreparing);
    EXPECT_EQ(sounding.playheadSeconds, 12);
    const OrvoLaneRowInputs chosen = list.state.rowInputs(0);
    EXPECT_TRUE(chosen.isPreparing && !chosen.isCurrent && !chosen.isPlaying);
}

// The returned indexes tell a caller which rows to refresh, so they must cover each visible change
// without naming rows that look the same. The first call names all six, and repeating it with
// equal inputs names none.
TEST(OrvoLanesListStateTest, OnlyTheRowsWhoseValuesChangedAreNamed) {
    RecordingList list;
    OrvoLanesViewInputs in = list.inputs(6);
    EXPECT_EQ(list.state.setInputs(in), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(list.state.setInputs(in).empty());

    in.currentIndex = 2;
    EXPECT_EQ(list.state.setInputs(in), (std::vector<int>{2}));
    // A moving playhead changes only the row that shows it, though every row is given it.
    in.playheadSeconds = 30;
    EXPECT_EQ(list.state.setInputs(in), (std::vector<int>{2}));
    EXPECT_EQ(list.state.rowInputs(4).playheadSeconds, 30);
    in.currentIndex = 3;
    in.lanes[5].volume = 0.5;
    // Row 2 is no longer current, row 3 now is, and row 5 has a new volume.
    EXPECT_EQ(list.state.setInputs(in), (std::vector<int>{2, 3, 5}));
    in.lanes.push_back(sampleLane()); // the song count changes on every row
    // Six existing rows plus the added one make 7, because songCount is part of each row's inputs.
    EXPECT_EQ(list.state.setInputs(in).size(), 7u);
    in.selectHelp = "Choose";
    EXPECT_EQ(list.state.setInputs(in).size(), 7u);
}

} // namespace
} // namespace cadenzio
