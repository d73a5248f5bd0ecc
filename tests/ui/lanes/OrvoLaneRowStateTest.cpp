/*
 * Drives the row's state object with no widget: a fixture feeds it inputs whose callbacks write
 * into vectors, the tests call its methods as a view would, and then compare the recorded calls
 * and the state it reports. Work the state puts off goes into a queue run by hand, so a test can
 * look at the row before and after the next turn. Two things wait for that turn: the focus of the
 * rename field and the clearing of drag previews. The ruler is reached through a router taken from
 * the state, whose callbacks act on the state itself.
 */
#include "ui/lanes/OrvoLaneRowState.hpp"

#include "ui/lanes/LaneFixtures.hpp"
#include "ui/support/ManualMainQueue.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cadenzio {
namespace {

using test::sampleLane;
using test::sampleRow;
using Pair = std::pair<std::optional<double>, std::optional<double>>;

/// A row state whose callbacks write what they were called with into `calls`.
struct RecordingRow {
    // Stands before `state`, since members are initialised in this order and `state` takes the
    // queue's post function in its initialiser.
    test::ManualMainQueue queue;
    std::vector<std::string> calls;
    // An empty side of a pair means that end was left alone: dragging the end handle to 190.125
    // arrives as {nullopt, 190.125}.
    std::vector<Pair> trims;
    std::vector<Pair> fades;
    // Apart from `fades`, so that a length set for one song cannot pass for one set for all.
    std::vector<Pair> fadesForAll;
    std::vector<TimelineScrubEvent> scrubs;
    std::vector<std::string> names;
    OrvoLaneRowState state{queue.post()};

    // Replaces the callbacks listed here and leaves `reorder` as it came. They hold `this`, so the
    // returned inputs must not be used once the fixture is gone, nor may the fixture move.
    OrvoLaneRowInputs inputs(OrvoLaneRowInputs row = sampleRow()) {
        // The inner lambda keeps a copy of the name, as the outer one's parameter is gone when the
        // callback runs.
        const auto record = [this](std::string name) { return [this, name] { calls.push_back(name); }; };
        row.onPlay = record("play");
        row.onSelect = record("select");
        row.onRemove = record("remove");
        row.onToggleSkipped = record("toggleSkipped");
        row.onToggleSelected = record("toggleSelected");
        row.onSelectRange = record("selectRange");
        row.onTrim = [this](std::optional<double> start, std::optional<double> end) { trims.emplace_back(start, end); };
        row.onFade = [this](std::optional<double> in, std::optional<double> out) { fades.emplace_back(in, out); };
        row.onFadeAll = [this](std::optional<double> in, std::optional<double> out) {
            fadesForAll.emplace_back(in, out);
        };
        row.onScrub = [this](const TimelineScrubEvent& event) { scrubs.push_back(event); };
        row.onRename = [this](const std::string& name) { names.push_back(name); };
        return row;
    }
    // Wires the callbacks anew on each call, so an `onFade` the caller cleared comes back here; a
    // test that wants none has to call setInputs() itself.
    void show(OrvoLaneRowInputs row = sampleRow()) { state.setInputs(inputs(std::move(row))); }
    // At 600 pt the sample's 240 s give 2.5 pt a second. The geometry is fixed at the moment of
    // the call, so a test asks again to see a preview in it.
    TimelineRulerScrubRouter ruler() const { return state.router({600, 64}); }
};

// The kept length is the trim end less the start, never below 0. The fade-in takes what it can of
// it and the fade-out the rest: with 0…20 and lengths of 8 and 15, the result is 8 and 20 − 8 =
// 12.
TEST(OrvoLaneRowStateTest, FadesStayInsideTheKeptPartWithTheFadeInFirst) {
    struct Case {
        double trimStart, trimEnd, fadeIn, fadeOut;
        std::pair<double, double> fades;
    };
    for (const Case& testCase : std::initializer_list<Case>{
             {10, 10, 3, 3, {0, 0}},   // nothing kept
             {10, 5, 3, 3, {0, 0}},    // end before start
             {0, 20, 30, 0, {20, 0}},  // the fade-in takes all
             {0, 20, 8, 15, {8, 12}},  // the fade-out gets what is left
             {0, 20, -2, -1, {0, 0}},  // negative lengths count as 0
             {0, 12, 10, 10, {10, 2}}, // the fade-out covers only the last 2 s
         }) {
        RecordingRow row;
        OrvoLane lane = sampleLane();
        lane.trimStartSeconds = testCase.trimStart;
        lane.trimEndSeconds = testCase.trimEnd;
        lane.fadeInSeconds = testCase.fadeIn;
        lane.fadeOutSeconds = testCase.fadeOut;
        row.show(sampleRow(lane));
        EXPECT_EQ(row.state.fades(), testCase.fades) << testCase.trimStart << "…" << testCase.trimEnd;
    }
}

// The rules the table holds: Shift wins over Command, the playing entry can be selected by a plain
// click on its number but not marked, and the current entry cannot be skipped even when paused.
// While the list selects, a plain click marks, too.
TEST(OrvoLaneRowStateTest, ClicksFollowTheSelectionRules) {
    // The first flag is Shift, the second Command.
    const SelectionModifiers plain, command{false, true}, shift{true, false}, both{true, true};
    struct Case {
        const char* name;
        std::function<void(OrvoLaneRowInputs&)> setUp;
        std::function<void(OrvoLaneRowState&)> click;
        std::vector<std::string> calls;
    };
    const auto playing = [](OrvoLaneRowInputs& row) { row.isCurrent = row.isPlaying = true; };
    const auto paused = [](OrvoLaneRowInputs& row) { row.isCurrent = true; };
    // `selection` has three states: empty when the list does not select, else whether this entry
    // is marked. False thus means selecting, with the entry unmarked.
    const auto selecting = [](OrvoLaneRowInputs& row) { row.selection = false; };
    const std::vector<Case> cases = {
        {"number button, plain", {}, [&](auto& state) { state.numberButtonClicked(plain); }, {"select"}},
        {"number button, Command", {}, [&](auto& state) { state.numberButtonClicked(command); }, {"toggleSelected"}},
        {"number button, Shift", {}, [&](auto& state) { state.numberButtonClicked(shift); }, {"selectRange"}},
        {"number button, Shift-Command", {}, [&](auto& state) { state.numberButtonClicked(both); }, {"selectRange"}},
        {"number button of the playing entry, Command",
         playing,
         [&](auto& state) { state.numberButtonClicked(command); },
         {}},
        {"number button of the playing entry, plain",
         playing,
         [&](auto& state) { state.numberButtonClicked(plain); },
         {"select"}},
        {"name column, plain", {}, [&](auto& state) { state.nameColumnClicked(plain); }, {}},
        {"name column of the paused current entry, Command",
         paused,
         [&](auto& state) { state.nameColumnClicked(command); },
         {"toggleSelected"}},
        {"name column of the playing entry, Shift", playing, [&](auto& state) { state.nameColumnClicked(shift); }, {}},
        {"skip button", {}, [](auto& state) { state.skipButtonClicked(); }, {"toggleSkipped"}},
        {"skip button of the current entry", paused, [](auto& state) { state.skipButtonClicked(); }, {}},
        {"selection layer, plain",
         selecting,
         [&](auto& state) { state.selectionLayerClicked(plain); },
         {"toggleSelected"}},
        {"selection layer, Command",
         selecting,
         [&](auto& state) { state.selectionLayerClicked(command); },
         {"toggleSelected"}},
        {"selection layer, Shift",
         selecting,
         [&](auto& state) { state.selectionLayerClicked(shift); },
         {"selectRange"}},
        {"selection layer of the playing entry",
         [&](OrvoLaneRowInputs& row) {
             playing(row);
             selecting(row);
         },
         [&](auto& state) { state.selectionLayerClicked(plain); },
         {}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // A new row for each case, so the recorded calls start empty.
        RecordingRow row;
        OrvoLaneRowInputs inputs = sampleRow();
        // Calling an empty std::function throws, so a case without a set-up keeps the sample as it
        // is.
        if (testCase.setUp) testCase.setUp(inputs);
        row.show(inputs);
        testCase.click(row.state);
        EXPECT_EQ(row.calls, testCase.calls);
    }
}

// Goes through three states of one row: playing and skipped, paused with tags, and selecting. The
// playing entry can be neither skipped nor removed; pausing gives back the removal but not the
// skipping, because the entry is still current.
TEST(OrvoLaneRowStateTest, ContextMenuFollowsTheEntrysState) {
    using A = OrvoLaneRowState::MenuAction;
    using E = OrvoLaneRowState::MenuEntry;
    RecordingRow row;
    OrvoLaneRowInputs inputs = sampleRow();
    inputs.isCurrent = inputs.isPlaying = true;
    inputs.lane.isSkipped = true;
    row.show(inputs);
    // The entry made from {} is a separator and counts as one, so further down index 2 is the skip
    // entry, 3 the tags and 5 the removal.
    EXPECT_EQ(row.state.menu(), (std::vector<E>{
                                    {"Play now", true, A::play},
                                    {"Rename", true, A::rename},
                                    {"Put the song back into the set", false, A::toggleSkipped},
                                    {"No tags in the file", false, A::showTags},
                                    {},
                                    {"Remove from the playlist", false, A::remove},
                                }));
    // These choices reach the state with no menu in between, so it has to refuse a disabled action
    // by itself.
    row.state.choose(A::remove);
    row.state.choose(A::toggleSkipped);
    row.state.choose(A::showTags);
    EXPECT_TRUE(row.calls.empty()) << "disabled entries do nothing";
    EXPECT_FALSE(row.state.showsTags());

    inputs.isPlaying = false; // paused on it: it can be removed
    inputs.lane.isSkipped = false;
    inputs.lane.tags = {{"artist", "Anna"}};
    row.show(inputs);
    const std::vector<E> menu = row.state.menu();
    // The label turns with `isSkipped`, while the entry stays disabled for as long as the row is
    // current.
    EXPECT_EQ(menu[2], (E{"Skip the song in this set", false, A::toggleSkipped}));
    EXPECT_EQ(menu[3], (E{"Show tags…", true, A::showTags}));
    EXPECT_TRUE(menu[5].enabled);
    // Three choices but two calls: the tags concern the row's own state and reach no callback.
    row.state.choose(A::play);
    row.state.choose(A::remove);
    row.state.choose(A::showTags);
    EXPECT_EQ(row.calls, (std::vector<std::string>{"play", "remove"}));
    EXPECT_TRUE(row.state.showsTags());
    row.state.tagsClosed();
    EXPECT_FALSE(row.state.showsTags());

    inputs.selection = true;
    row.show(inputs);
    EXPECT_TRUE(row.state.menu().empty()) << "no menu while the list selects";
}

// One rename can be ended by several reports in a row, as when Return takes the field away and the
// focus goes with it. The first of them settles the result, and those after it must add no second
// name.
TEST(OrvoLaneRowStateTest, ARenameReportsOnceWhateverEndsIt) {
    struct Case {
        const char* name;
        std::function<void(OrvoLaneRowState&)> end;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {"Return, then the field loses its focus on the way out",
         [](auto& state) {
             state.submitRename();
             state.nameFocusChanged(false);
         },
         {"Sunrise (live)"}},
        {"Escape, then the focus goes",
         [](auto& state) {
             state.cancelRename();
             state.nameFocusChanged(false);
         },
         {}},
        {"a click into another control",
         [](auto& state) {
             // Losing the focus commits as Return does. The second loss and the late submit find
             // the rename over.
             state.nameFocusChanged(false);
             state.nameFocusChanged(false);
             state.submitRename();
         },
         {"Sunrise (live)"}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        RecordingRow row;
        row.show();
        row.state.startRenaming();
        EXPECT_TRUE(row.state.isRenaming());
        EXPECT_EQ(row.state.nameDraft(), "Sunrise");
        EXPECT_FALSE(row.state.nameFocused()) << "the focus is asked for on the next turn";
        row.queue.runDue();
        EXPECT_TRUE(row.state.nameFocused());
        // Reports the focus as gained, so that the false in the cases is a loss following a gain.
        row.state.nameFocusChanged(true);
        row.state.editName("Sunrise (live)");
        testCase.end(row.state);
        EXPECT_FALSE(row.state.isRenaming());
        EXPECT_EQ(row.names, testCase.names);
    }

    // Return commits here although no gained focus was reported. Whether an empty name will do is
    // left to whoever receives it.
    RecordingRow row;
    row.show();
    row.state.startRenaming();
    row.queue.runDue();
    row.state.editName("");
    row.state.submitRename();
    EXPECT_EQ(row.names, (std::vector<std::string>{""})) << "the text goes as typed, even empty";
}

// Gives an empty text for 0 times.
std::string repeated(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

TEST(OrvoLaneRowStateTest, RenamingStartsFromTheWholeTitleAndOnlyATypedNameRenames) {
    // Titles the row draws shortened: 300 characters, and a letter with nine
    // marks (alternating U+0301 and U+0316); and one of 64 KB of such marks,
    // which the field holds as far as the lanes' title cap.
    const std::string marks = repeated("\xCC\x81\xCC\x96", 16'384);
    // `draft` is the text the field opens with. The last title has 16,384 × 4 = 65,536 bytes of
    // marks after its letter; its draft keeps 32 × 4 = 128 bytes, which are 64 marks, and ends in
    // an ellipsis.
    const struct {
        const char* name;
        std::string title;
        std::string draft;
    } titles[] = {
        {"300 characters", repeated("Harbour Lights ", 20), repeated("Harbour Lights ", 20)},
        {"nine marks on a letter", "Cafe" + repeated("\xCC\x81\xCC\x96", 4) + "\xCC\x81 noir",
         "Cafe" + repeated("\xCC\x81\xCC\x96", 4) + "\xCC\x81 noir"},
        {"64 KB of marks on a letter", "a" + marks, "a" + repeated("\xCC\x81\xCC\x96", 32) + "…"},
    };
    const struct {
        const char* name;
        std::function<void(OrvoLaneRowState&)> end;
    } ends[] = {
        {"Return", [](auto& state) { state.submitRename(); }},
        {"leaving the field", [](auto& state) { state.nameFocusChanged(false); }},
    };
    for (const auto& title : titles) {
        for (const auto& end : ends) {
            SCOPED_TRACE(std::string(title.name) + ", " + end.name);
            RecordingRow row;
            OrvoLaneRowInputs inputs = sampleRow();
            inputs.lane.title = title.title;
            row.show(inputs);
            row.state.startRenaming();
            EXPECT_EQ(row.state.nameDraft(), title.draft);
            row.queue.runDue();
            row.state.nameFocusChanged(true);
            end.end(row.state);
            EXPECT_FALSE(row.state.isRenaming());
            EXPECT_EQ(row.names, std::vector<std::string>{}) << "nothing typed, nothing renamed";

            // The same row once more: the untyped rename before must leave nothing behind that
            // hinders or alters this one.
            row.state.startRenaming();
            row.queue.runDue();
            row.state.nameFocusChanged(true);
            // Built on the draft, so for the 64 KB title the new name holds the cut text with its
            // ellipsis and not the whole title.
            row.state.editName(title.draft + " (live)");
            end.end(row.state);
            EXPECT_EQ(row.names, std::vector<std::string>{title.draft + " (live)"}) << "a typed name renames";
        }
    }
}

// The drag callbacks write previews, the end of the drag reports them in one call, and the queue
// clears them a turn later. The owner's trims stay untouched until that one call.
TEST(OrvoLaneRowStateTest, TrimDragShowsAPreviewAndCommitsOnceAtTheEnd) {
    RecordingRow row;
    row.show();
    const TimelineRulerScrubRouter ruler = row.ruler();
    // 600 × 64 is the size passed in and 240 the song's length in seconds; the 12s and 228s come
    // from the sample's trims.
    EXPECT_EQ(ruler.geometry, (RulerScrubGeometry{600, 64, 240, 12, 12, 228, 12, 228}))
        << "a row that is not current gets its trim start as the playhead";

    EXPECT_FALSE(ruler.callbacks.onTrimDragBegan) << "a grab alone changes nothing";
    // The router was taken before the drag, yet its callbacks reach the live state. The second
    // value replaces the first.
    ruler.callbacks.onTrimEndDrag(200.25);
    ruler.callbacks.onTrimEndDrag(190.125);
    EXPECT_TRUE(row.trims.empty());
    // 190.125 is exact in binary, so plain equality can show that nothing was rounded.
    EXPECT_EQ(row.state.previews().trimEnd, 190.125) << "kept unrounded";
    EXPECT_EQ(row.state.times().trimEnd, 190.125);
    EXPECT_EQ(row.state.router({600, 64}).geometry.scrubMaxSeconds, 190.125) << "the ruler follows the preview";

    ruler.callbacks.onTrimDragEnded();
    EXPECT_EQ(row.trims, (std::vector<Pair>{{std::nullopt, 190.125}})) << "the start was not dragged";
    // Cleared at once, the row would fall back to 228 until the owner's new trims came in.
    EXPECT_EQ(row.state.previews().trimEnd, 190.125) << "still shown until the next turn";
    row.queue.runDue();
    EXPECT_EQ(row.state.previews(), OrvoLanePreviews{});

    // The queue has cleared the previews, so this second end has nothing to report.
    ruler.callbacks.onTrimDragEnded();
    EXPECT_EQ(row.trims.size(), 1u) << "a commit without previews calls nothing";
}

// Unlike trims, fade lengths are rounded while they are dragged, so the owner gets the very value
// that the preview showed.
TEST(OrvoLaneRowStateTest, FadeDragRoundsToTenthsAndCommitsOnceAtTheEnd) {
    RecordingRow row;
    row.show();
    // Copied out, because the router returned by ruler() is a temporary that ends with this
    // statement.
    const RulerFades fades = *row.ruler().fades;
    EXPECT_EQ(fades.fadeInTip, "Fade-in: drag to set the length, double-click to type it");
    EXPECT_EQ(fades.fadeOutTip, "Fade-out: drag to set the length, double-click to type it");
    // Below 0 counts as 0, and a half goes up: 1.24 gives 1.2, 1.25 gives 1.3. The last value, 8,
    // is the one committed below.
    for (const auto& [dragged, previewed] :
         std::initializer_list<std::pair<double, double>>{{-0.3, 0}, {1.24, 1.2}, {1.25, 1.3}, {7.96, 8}}) {
        fades.onFadeInDrag(dragged);
        EXPECT_DOUBLE_EQ(*row.state.previews().fadeIn, previewed) << dragged;
    }
    fades.onFadeOutDrag(2.04);
    // Both fades were dragged before this end, so one call carries them both.
    fades.onDragEnded();
    ASSERT_EQ(row.fades.size(), 1u);
    EXPECT_DOUBLE_EQ(*row.fades[0].first, 8);
    EXPECT_DOUBLE_EQ(*row.fades[0].second, 2);
    row.queue.runDue();
    EXPECT_EQ(row.state.previews(), OrvoLanePreviews{});

    // Passed to setInputs() directly, since show() would put the fade callback back.
    OrvoLaneRowInputs withoutFades = row.inputs();
    withoutFades.onFade = nullptr;
    row.state.setInputs(withoutFades);
    EXPECT_FALSE(row.ruler().fades) << "no fade handle can be grabbed";
}

// Rows that are not current get no scrub callback at all, so the ruler has none to call.
TEST(OrvoLaneRowStateTest, OnlyTheCurrentRowScrubs) {
    RecordingRow row;
    row.show();
    const TimelineRulerScrubRouter other = row.ruler();
    EXPECT_FALSE(other.callbacks.onScrub);

    OrvoLaneRowInputs current = sampleRow();
    current.isCurrent = true;
    current.playheadSeconds = 100;
    row.show(current);
    const TimelineRulerScrubRouter ruler = row.ruler();
    EXPECT_EQ(ruler.geometry.playheadSeconds, 100);
    ruler.callbacks.onScrub(TimelineScrubEvent::moved(50));
    EXPECT_EQ(row.scrubs, (std::vector<TimelineScrubEvent>{TimelineScrubEvent::moved(50)}));
}

// The editor's three ways out, one fade, all songs and cancel, each close it; the first two report
// through different callbacks.
TEST(OrvoLaneRowStateTest, FadeEditorSetsOneFadeOrAllAndCloses) {
    RecordingRow row;
    OrvoLane lane = sampleLane();
    lane.fadeInSeconds = 2;
    lane.fadeOutSeconds = 6;
    row.show(sampleRow(lane));

    // The flag says which fade was clicked: false the fade-out, true the fade-in.
    row.ruler().fades->onDoubleClick(false);
    ASSERT_EQ(row.state.fadeEditor(), OrvoFadeEdit{false});
    OrvoFadeEditorState::Inputs editor = row.state.fadeEditorInputs();
    EXPECT_FALSE(editor.isFadeIn);
    EXPECT_EQ(editor.seconds, 6);
    EXPECT_EQ(editor.songCount, 5);
    editor.onSet(4.5);
    EXPECT_EQ(row.fades, (std::vector<Pair>{{std::nullopt, 4.5}}));
    EXPECT_FALSE(row.state.fadeEditor());

    // Opened anew for the other fade, so the editor's inputs are fetched again; the ones above
    // belong to the fade-out.
    row.ruler().fades->onDoubleClick(true);
    editor = row.state.fadeEditorInputs();
    EXPECT_EQ(editor.seconds, 2);
    editor.onSetAll(3);
    EXPECT_EQ(row.fadesForAll, (std::vector<Pair>{{3, std::nullopt}}));
    EXPECT_FALSE(row.state.fadeEditor());

    row.ruler().fades->onDoubleClick(true);
    row.state.fadeEditorInputs().onCancel();
    EXPECT_FALSE(row.state.fadeEditor());
    // Still the one call from onSet: neither setting all songs nor cancelling added to it.
    EXPECT_EQ(row.fades.size(), 1u);
    EXPECT_TRUE(row.state.previews() == OrvoLanePreviews{}) << "a typed length goes straight, without a preview";
}

// What the user has under way belongs to the index. New values for the same index keep it, another
// index drops the preview, the rename and the editor.
TEST(OrvoLaneRowStateTest, AnotherIndexStartsAfreshAndLateCallbacksAreHarmless) {
    // On the heap, so that it can be destroyed while copies of its router live on.
    auto row = std::make_unique<RecordingRow>();
    row->show();
    const TimelineRulerScrubRouter ruler = row->ruler();
    ruler.callbacks.onTrimStartDrag(20);
    row->state.startRenaming();
    row->state.choose(OrvoLaneRowState::MenuAction::showTags); // disabled: no tags
    ruler.fades->onDoubleClick(true);

    OrvoLaneRowInputs same = sampleRow();
    same.lane.volume = 0.5; // a new value of the same entry keeps the state
    row->show(same);
    EXPECT_EQ(row->state.previews().trimStart, 20);
    EXPECT_TRUE(row->state.isRenaming());

    OrvoLaneRowInputs moved = same;
    moved.index = 3;
    row->show(moved);
    EXPECT_EQ(row->state.previews(), OrvoLanePreviews{});
    EXPECT_FALSE(row->state.isRenaming());
    EXPECT_FALSE(row->state.fadeEditor());

    // The ruler's reports can arrive after the row is gone.
    std::vector<std::function<void()>> late = {[&] { ruler.callbacks.onTrimStartDrag(30); },
                                               [&] { ruler.callbacks.onTrimDragEnded(); },
                                               [&] { ruler.fades->onDragEnded(); }};
    row.reset();
    // Nothing is compared: the calls have to return without touching the destroyed row.
    for (const auto& report : late) report();
}

// Offsets count from the press, not from where the threshold was passed: pressed at 30, a move to
// 20 gives −10 and one to 126 gives 96.
TEST(OrvoLaneRowStateTest, AHeaderDragReportsTheOffsetPastTheThreshold) {
    RecordingRow row;
    std::vector<double> offsets;
    int ended = 0;
    OrvoLaneRowInputs inputs = sampleRow();
    // Set on the inputs directly, as the fixture leaves `reorder` alone.
    inputs.reorder.onChanged = [&](double offset) { offsets.push_back(offset); };
    inputs.reorder.onEnded = [&] { ++ended; };
    row.show(inputs);

    row.state.reorderPressed(30);
    row.state.reorderReleased();
    EXPECT_EQ(ended, 0) << "a click is no drag";
    row.state.reorderPressed(30);
    // 2 pt from the press is still within the threshold, so no offset is reported for it.
    row.state.reorderMoved(32);
    row.state.reorderMoved(20);
    row.state.reorderMoved(126);
    row.state.reorderReleased();
    EXPECT_EQ(offsets, (std::vector<double>{-10, 96}));
    EXPECT_EQ(ended, 1);
}

} // namespace
} // namespace cadenzio
