/*
 * Checks how dragging a clip along its lane becomes a new media offset. The steps of a drag only
 * move a preview delta; its end reports the resulting offset once, or nothing if the clip did not
 * really move. After a report the delta stays while the clip settles, until the host finishes it
 * or a timer on the hand-driven queue runs out. The remaining tests cover what is derived from
 * offset and delta: the badge, the preview duration and drawing scale, and which tracks can be
 * dragged at all.
 */
#include "ui/showtimeline/ClipOffsetDrag.hpp"

#include "support/SongFixtures.hpp"
#include "ui/support/ManualMainQueue.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace cadenzio {
namespace {

/// Clips on a 200 s timeline 1000 pt wide (0.2 s per point).
struct Dragging {
    // Must be declared before drag, whose initialiser takes post() from it. Time passes only when
    // a test calls advance, so the settling limit is tested without waiting.
    test::ManualMainQueue queue;
    ClipOffsetDrag drag{queue.post()};
    // The reported number is the new absolute offset, not the distance: 0.0006 s dragged from an
    // offset of 3 arrives as 3.0006.
    std::vector<std::pair<Uuid, double>> sent;
    // Counts the notifications a drag sends on its own account. Neither the steps nor the end of a
    // drag raise it; the end of settling does.
    int changes = 0;

    Dragging() {
        drag.setOnChange([this] { ++changes; });
    }
    // Runs a whole drag and ends it. The translations are measured from the start of the drag, not
    // from the step before, so {5, 10} means 10 pt in all. Alt is given separately for the first
    // step and the later ones because the two have different effects.
    void through(const TrackDefinition& track, const std::vector<double>& translations, bool altAtStart = false,
                 bool altLater = false) {
        for (std::size_t i = 0; i < translations.size(); ++i)
            drag.changed(track, translations[i], 1000, 200, i == 0 ? altAtStart : altLater);
        drag.ended(track, [this](const Uuid& id, double offset) { sent.emplace_back(id, offset); });
    }
};

// Always sets a media path, even for kinds that take no media file, so that a refusal to drag such
// a clip comes from its kind.
TrackDefinition clip(double offset = 0, TrackKind kind = TrackKind::audioStereo) {
    TrackDefinition track = testing::makeTrack(kind, "media/a.wav");
    track.mediaOffsetSeconds = offset;
    return track;
}

// At 0.2 s per point, 10 pt are 2 s. Alt at the first step makes that a tenth, 0.2 s, for the
// whole drag; Alt pressed later changes nothing. From 1.5 s, 25 pt left would give -3.5 s and is
// held at 0. A move of 0.0004 s counts as none, one of 0.0006 s is sent.
TEST(ClipOffsetDragTest, TheDistanceDraggedIsSentOnceAtTheEnd) {
    const struct {
        const char* title;
        double offset;
        std::vector<double> translations;
        bool altAtStart;
        bool altLater;
        // Empty where the drag must end without a report.
        std::optional<double> sent;
    } cases[] = {
        {"10 pt right", 0, {5, 10}, false, false, 2.0},
        {"Alt at the first step", 0, {5, 10}, true, false, 0.2},
        {"Alt only later", 0, {5, 10}, false, true, 2.0},
        {"left past the start", 1.5, {-5, -25}, false, false, 0.0},
        {"left from the start", 0, {-5, -10}, false, false, std::nullopt},
        {"0.0004 s", 3, {0.002}, false, false, std::nullopt},
        {"0.0006 s", 3, {0.003}, false, false, 3.0006},
        {"back to the start", 3, {10, 0}, false, false, std::nullopt},
    };
    for (const auto& c : cases) {
        Dragging dragging;
        const TrackDefinition track = clip(c.offset);
        dragging.through(track, c.translations, c.altAtStart, c.altLater);
        // A report leaves the clip settling at its new place. Without one there is nothing to wait
        // for, so the state must be idle at once.
        if (c.sent) {
            ASSERT_EQ(dragging.sent.size(), 1u) << c.title;
            EXPECT_NEAR(dragging.sent[0].second, *c.sent, 1e-12) << c.title;
            EXPECT_TRUE(dragging.drag.isSettling(track.id)) << c.title;
        } else {
            EXPECT_TRUE(dragging.sent.empty()) << c.title;
            EXPECT_TRUE(dragging.drag.isIdle()) << c.title << ": the preview goes";
        }
        EXPECT_FALSE(dragging.drag.isFine(track.id)) << c.title;
    }

    // While dragging left past the start, the preview stops at the start.
    Dragging held;
    // 25 pt left are 5 s, but only 1.5 s are available before the offset reaches 0, so the delta
    // is cut to -1.5 during the drag and not just at its end.
    const TrackDefinition early = clip(1.5);
    held.drag.changed(early, -25, 1000, 200, false);
    EXPECT_EQ(held.drag.delta(early.id), -1.5);
    EXPECT_EQ(held.drag.isFine(early.id), false);
}

// The track passed in keeps its old offset of 1 throughout, as it would before the host has
// answered. That is why the delta of 2 must outlive the drag: without it the clip would jump back
// and then forward again.
TEST(ClipOffsetDragTest, TheMovedClipSettlesUntilItsMediaEndChangesOrTwoSecondsPass) {
    Dragging dragging;
    const TrackDefinition track = clip(1);
    dragging.through(track, {10});
    EXPECT_EQ(dragging.drag.delta(track.id), 2.0) << "still drawn at its new place";
    EXPECT_EQ(dragging.drag.badgeSeconds(track), 1.0) << "the badge shows the stored offset meanwhile";
    dragging.queue.advance(1.9);
    EXPECT_TRUE(dragging.drag.isSettling(track.id));
    // Brings the clock to exactly 2 s, at which the timer is already due.
    dragging.queue.advance(0.1);
    EXPECT_FALSE(dragging.drag.isSettling(track.id));
    EXPECT_FALSE(dragging.drag.delta(track.id));
    EXPECT_EQ(dragging.changes, 1);

    // The host's new media end ends it first; the timer then finds nothing to do.
    Dragging early;
    early.through(track, {10});
    early.queue.advance(0.3);
    early.drag.finishSettling(track.id);
    EXPECT_TRUE(early.drag.isIdle());
    // Passes the time limit of the settling that was ended early; a second notification here would
    // bring the count to 2.
    early.queue.advance(2);
    EXPECT_EQ(early.changes, 1);

    // A new drag of a settling clip ends the settling without dropping its delta.
    Dragging again;
    again.through(track, {10});
    // The distance counts from the track's stored offset, so 20 pt give 4 s and not 6 s on top of
    // the settling 2 s.
    again.drag.changed(track, 20, 1000, 200, false);
    EXPECT_FALSE(again.drag.isSettling(track.id));
    EXPECT_EQ(again.drag.delta(track.id), 4.0);
}

TEST(ClipOffsetDragTest, TheBadgeShowsTheOffsetAndARunningDrag) {
    Dragging dragging;
    // Half a millisecond still counts as no offset and shows no badge; just above it, the text
    // rounds up to a full millisecond.
    EXPECT_FALSE(dragging.drag.badgeSeconds(clip(0.0005)));
    EXPECT_EQ(ClipOffsetDrag::badgeText(*dragging.drag.badgeSeconds(clip(0.0006))), "+0.001 s");
    const TrackDefinition track = clip(0.35);
    EXPECT_EQ(ClipOffsetDrag::badgeText(*dragging.drag.badgeSeconds(track)), "+0.350 s");
    // A running drag is added to the stored offset, 0.35 + 2 = 2.35 s, unlike the delta of a
    // settling clip.
    dragging.drag.changed(track, 10, 1000, 200, false);
    EXPECT_EQ(ClipOffsetDrag::badgeText(*dragging.drag.badgeSeconds(track)), "+2.350 s");
}

TEST(ClipOffsetDragTest, OnlyMediaClipsWithoutShownCurvesCanBeDraggedOrReset) {
    const TrackAutomationDisplayState hidden = TrackAutomationDisplayState::hidden;
    EXPECT_TRUE(ClipOffsetDrag::canDrag(clip(), hidden));
    // Either of the two flags is enough to block dragging, whichever parameter is chosen.
    EXPECT_FALSE(ClipOffsetDrag::canDrag(clip(), {true, false, AutomatableParameter::volume}));
    EXPECT_FALSE(ClipOffsetDrag::canDrag(clip(), {false, true, AutomatableParameter::pan}));
    EXPECT_FALSE(ClipOffsetDrag::canDrag(testing::makeTrack(TrackKind::audioMono), hidden)) << "no media";
    EXPECT_FALSE(ClipOffsetDrag::canDrag(clip(0, TrackKind::timecodeLTC), hidden));
    EXPECT_FALSE(ClipOffsetDrag::canDrag(clip(0, TrackKind::click), hidden));
    TrackDefinition midi = testing::makeTrack(TrackKind::midi);
    midi.midiEvents = std::vector<MIDIControlEvent>{
        MIDIControlEvent(Uuid::random(), 1, MIDIControlEvent::Kind::programChange, 1, 1, 0, 0.01)};
    EXPECT_TRUE(ClipOffsetDrag::canDrag(midi, hidden)) << "events are its media";
    // A list that exists but holds no events counts as no media.
    midi.midiEvents = std::vector<MIDIControlEvent>{};
    EXPECT_FALSE(ClipOffsetDrag::canDrag(midi, hidden));

    // Reset needs a clip that can be dragged and an offset beyond the same half millisecond that
    // the badge uses.
    EXPECT_FALSE(ClipOffsetDrag::offersReset(clip(0.0005), hidden));
    EXPECT_TRUE(ClipOffsetDrag::offersReset(clip(1), hidden));
    EXPECT_FALSE(ClipOffsetDrag::offersReset(clip(1), {true, false, AutomatableParameter::volume}));
}

TEST(ClipOffsetDragTest, ThePreviewDurationMakesRoomForTheMovedClip) {
    // A song of 180 s, media ending at 170 s and 175 s on tracks A and B.
    Dragging dragging;
    const TrackDefinition a = clip();
    const TrackDefinition b = clip();
    const std::unordered_map<Uuid, double> ends{{a.id, 170}, {b.id, 175}};
    EXPECT_FALSE(dragging.drag.previewDurationSeconds(180, ends)) << "nothing moved";
    dragging.drag.changed(a, 100, 1000, 200, false); // +20 s
    // The longest of the song (180 s), A's moved end (170 + 20 s) and B's end (175 s) decides.
    EXPECT_EQ(dragging.drag.previewDurationSeconds(180, ends), 190.0);
    EXPECT_DOUBLE_EQ(ClipOffsetDrag::mediaScale(200, 190.0), 200.0 / 190);
    // Uses the preview duration for the scale, so 20 s of 190 s on 1000 pt are about 105 pt, not
    // the 100 pt the pointer moved.
    EXPECT_DOUBLE_EQ(dragging.drag.offsetX(a.id, 1000, 190.0, 200), 1000 * 20.0 / 190);
    EXPECT_EQ(dragging.drag.offsetX(b.id, 1000, 190.0, 200), 0);

    Dragging left;
    left.drag.changed(b, -50, 1000, 200, false); // −10 s
    EXPECT_EQ(left.drag.previewDurationSeconds(180, ends), 180.0) << "never below the song";

    Dragging empty;
    empty.drag.changed(a, 10, 1000, 200, false);
    EXPECT_FALSE(empty.drag.previewDurationSeconds(0, {})) << "nothing to measure";
    // Without a preview duration the timeline's own 200 s set the scale, and the clip moves
    // exactly as far as the pointer.
    EXPECT_DOUBLE_EQ(empty.drag.offsetX(a.id, 1000, std::nullopt, 200), 10);
    EXPECT_EQ(ClipOffsetDrag::mediaScale(200, std::nullopt), 1);

    // A zero-width lane ignores the drag.
    Dragging narrow;
    // The seconds per point would be 200 divided by 0, so no drag may begin.
    narrow.drag.changed(a, 10, 0, 200, false);
    EXPECT_TRUE(narrow.drag.isIdle());
}

TEST(ClipOffsetDragTest, AnEmptyLaneSaysWhatToDrop) {
    EXPECT_EQ(ClipOffsetDrag::emptyMediaHint(TrackKind::audioMono), "Drop an audio file (WAV, AIFF\u2026)");
    EXPECT_EQ(ClipOffsetDrag::emptyMediaHint(TrackKind::audioStereo), "Drop an audio file (WAV, AIFF\u2026)");
    EXPECT_EQ(ClipOffsetDrag::emptyMediaHint(TrackKind::midi), "Drop a MIDI file or click to write the events");
    EXPECT_EQ(ClipOffsetDrag::emptyMediaHint(TrackKind::video), "Drop a video file (MOV, MP4\u2026)");
    // A click track takes no file, so its text invites no drop.
    EXPECT_EQ(ClipOffsetDrag::emptyMediaHint(TrackKind::click), "Empty track");
}

} // namespace
} // namespace cadenzio
