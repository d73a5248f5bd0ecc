/*
 * Checks how TrackDefinition is read from JSON, written back, compared, duplicated and asked for
 * its automation lanes, and pins the case tables of TrackKind and the timecode enums. Most read
 * tests start from one minimal object, change a single member through minimalWith, and look either
 * at the resulting field or at the error kind and coding path. fullTrack and kFullTrackJson
 * describe the same track as a value and as text, so a change to one must be matched in the other.
 * Numbers given to testId appear as the last digits of the ids in the JSON texts.
 */
#include "core/model/TrackDefinition.hpp"

#include "support/JsonTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace cadenzio {
namespace {

using testing::readJson;
using testing::testId;
using testing::writeJson;

// Holds only id, name, kind, routing and mix, so every other member of a track read from it comes
// from a default.
constexpr std::string_view kMinimal =
    R"({"id":"00000000-0000-0000-0000-000000000001","name":"Bass","kind":"audio_mono",)"
    R"("routing":{"outputChannelStart":0},"mix":{"volume":1,"pan":0,"isMuted":false}})";

/// The minimal track with one member replaced, added or (for an empty value) removed.
std::string minimalWith(std::string_view key, std::string_view valueText) {
    // The value is JSON text, not a plain string: a text member needs its own quotes, as in
    // R"("LTC")", and "null" stores a null member instead of removing it.
    JsonValue json = parseJsonText(kMinimal);
    if (valueText.empty())
        json.erase(std::string(key));
    else
        json[std::string(key)] = parseJsonText(valueText);
    return writeJsonText(json);
}

// Gives each optional track member a value and avoids the defaults of the minimal track (mix
// volume 0.5 instead of 1, timecode offset -10 instead of 0), so a field lost in writing or
// reading shows up as a difference. The ids run from 1 to 7 without repeats, which makes swapped
// ids visible too.
TrackDefinition fullTrack() {
    AutomationLane lane(testId(3), AutomatableParameter::pan, AutomationInterpolation::step, {{testId(4), 1, -1}});
    ClickSettings click(120, 6, 8, ClickSound::cowbell, 1, 0.5, 2, 0.25, 0, true, testId(5));
    // The events cover both optional tails: the program change has bank 3 and no raw bytes, the
    // raw event has no bank and three bytes. 0xA0 is written to JSON as decimal 160.
    std::vector<MIDIControlEvent> events{
        MIDIControlEvent(testId(6), 1.5, MIDIControlEvent::Kind::programChange, 2, 5, 0, 0.2, 3),
        MIDIControlEvent(testId(7), 2, MIDIControlEvent::Kind::raw, 1, 0, 0, 0.2, std::nullopt,
                         std::vector<std::uint8_t>{0xA0, 60, 100}),
    };
    // The arguments are positional and several neighbours share a type, so the two media paths and
    // the numbers differ from each other; an exchanged pair would no longer match the expected
    // text.
    return TrackDefinition(testId(1), "Click", TrackKind::click, testId(2), {"jack:default", 2}, {0.5, -0.25, true},
                           "media/click.wav", "media/take.mov", 12.5, {lane}, {true, true, AutomatableParameter::pan},
                           "-12345", TimecodeFrameRate::fps2997DF, -10, TimecodeOutputMode::both, click, 0.5, events);
}

// Compared character by character, so it fixes the member order, the slash escaped as \/ and whole
// numbers without a decimal point. Optional members without a value are left out instead of
// written as null: the first event has no rawBytes and the second no bankMSB.
constexpr std::string_view kFullTrackJson =
    R"({"id":"00000000-0000-0000-0000-000000000001","name":"Click","kind":"click",)"
    R"("groupID":"00000000-0000-0000-0000-000000000002",)"
    R"("routing":{"deviceUID":"jack:default","outputChannelStart":2},)"
    R"("mix":{"volume":0.5,"pan":-0.25,"isMuted":true},)"
    R"("mediaRelativePath":"media\/click.wav","videoSourceRelativePath":"media\/take.mov",)"
    R"("mediaDurationSeconds":12.5,)"
    R"("automation":[{"id":"00000000-0000-0000-0000-000000000003","parameter":"pan","interpolation":"step",)"
    R"("points":[{"id":"00000000-0000-0000-0000-000000000004","timeSeconds":1,"value":-1}]}],)"
    R"("automationVisibility":{"showVolume":true,"showPan":true,"editFocus":"pan"},)"
    R"("midiDestinationID":"-12345","timecodeFrameRate":"29.97df","timecodeStartOffsetSeconds":-10,)"
    R"("timecodeMode":"both",)"
    R"("click":{"bpm":120,"beatsPerBar":6,"beatUnit":8,"sound":"cowbell","accentLevel":1,"beatLevel":0.5,)"
    R"("subdivision":2,"subdivisionLevel":0.25,"firstBeatSeconds":0,"fromFileStart":true,)"
    R"("referenceTrackID":"00000000-0000-0000-0000-000000000005"},)"
    R"("mediaOffsetSeconds":0.5,)"
    R"("midiEvents":[{"id":"00000000-0000-0000-0000-000000000006","timeSeconds":1.5,"kind":"programChange",)"
    R"("channel":2,"data1":5,"data2":0,"lengthSeconds":0.2,"bankMSB":3},)"
    R"({"id":"00000000-0000-0000-0000-000000000007","timeSeconds":2,"kind":"raw","channel":1,"data1":0,)"
    R"("data2":0,"lengthSeconds":0.2,"rawBytes":[160,60,100]}]})";

// Writing is not the exact reverse of reading here: automation, automationVisibility and
// timecodeStartOffsetSeconds are written even at their defaults, so the text grows by three
// members. Optional members without a value, and a media offset of zero, stay out.
TEST(TrackDefinition, MinimalObjectReadsWithTheDefaultsAndWritesThemBack) {
    const auto track = readJson<TrackDefinition>(kMinimal);
    // The constructor call omits the trailing arguments, so the reader's defaults and the
    // constructor's defaults must agree for this to hold.
    EXPECT_EQ(track,
              TrackDefinition(testId(1), "Bass", TrackKind::audioMono, std::nullopt, {std::nullopt, 0}, {1, 0, false}));
    // Equality alone would still pass if both sets of defaults changed together, so the important
    // ones are spelled out.
    EXPECT_TRUE(track.automation.empty());
    EXPECT_EQ(track.automationVisibility, TrackAutomationDisplayState::hidden);
    EXPECT_FALSE(track.midiEvents);
    EXPECT_EQ(writeJson(track),
              R"({"id":"00000000-0000-0000-0000-000000000001","name":"Bass","kind":"audio_mono",)"
              R"("routing":{"outputChannelStart":0},"mix":{"volume":1,"pan":0,"isMuted":false},"automation":[],)"
              R"("automationVisibility":{"showVolume":false,"showPan":false,"editFocus":"volume"},)"
              R"("timecodeStartOffsetSeconds":0})");
}

// Writing is checked against fixed text and reading against a fixed value. A plain round trip
// would miss a member that is misnamed in the same way on both sides.
TEST(TrackDefinition, EveryFieldIsWrittenInOrderAndReadBack) {
    EXPECT_EQ(writeJson(fullTrack()), kFullTrackJson);
    EXPECT_EQ(readJson<TrackDefinition>(kFullTrackJson), fullTrack());
}

// The floor at zero belongs to the two ways of building a track, the reader and the constructor. A
// later assignment bypasses it.
TEST(TrackDefinition, MediaOffsetIsNeverBelowZeroAndWrittenOnlyWhenNotZero) {
    EXPECT_EQ(readJson<TrackDefinition>(minimalWith("mediaOffsetSeconds", "-2.5")).mediaOffsetSeconds, 0);
    // NaN needs its own case because it compares false with every number, so a simple "less than
    // zero" test would let it through. It goes through the constructor since JSON has no way to
    // spell it.
    for (double given : {-2.5, std::nan("")}) {
        const TrackDefinition track(testId(1), "Bass", TrackKind::audioMono, std::nullopt, {}, {}, {}, {}, {}, {},
                                    TrackAutomationDisplayState::hidden, {}, {}, 0, {}, {}, given);
        EXPECT_EQ(track.mediaOffsetSeconds, 0) << given;
    }

    auto track = readJson<TrackDefinition>(kMinimal);
    track.mediaOffsetSeconds = 0.5;
    EXPECT_NE(writeJson(track).find(R"("mediaOffsetSeconds":0.5)"), std::string::npos);
    track.mediaOffsetSeconds = -1; // assigned values are stored as given
    EXPECT_EQ(track.mediaOffsetSeconds, -1);

    // The timecode start offset has no such floor: -10 survives reading and is written back
    // unchanged.
    const auto late = readJson<TrackDefinition>(minimalWith("timecodeStartOffsetSeconds", "-10"));
    EXPECT_EQ(late.timecodeStartOffsetSeconds, -10);
    EXPECT_NE(writeJson(late).find(R"("timecodeStartOffsetSeconds":-10)"), std::string::npos);
}

// An empty list and no list are two states. "[]" reads as a present but empty vector and is
// written as "[]", while null reads like an absent member and leaves the key out when written.
TEST(TrackDefinition, AnEmptyEventListIsKeptApartFromNone) {
    const auto empty = readJson<TrackDefinition>(minimalWith("midiEvents", "[]"));
    // Asserted instead of expected because the next line dereferences the optional.
    ASSERT_TRUE(empty.midiEvents);
    EXPECT_TRUE(empty.midiEvents->empty());
    EXPECT_NE(writeJson(empty).find(R"("midiEvents":[])"), std::string::npos);

    const auto none = readJson<TrackDefinition>(minimalWith("midiEvents", "null"));
    EXPECT_FALSE(none.midiEvents);
    EXPECT_EQ(writeJson(none).find("midiEvents"), std::string::npos);
    EXPECT_NE(empty, none);
}

TEST(TrackDefinition, TheMixIsReadWithinTheFadersRangeAndNothingElseIsClamped) {
    // Volume is limited to 0 through 3.1622776601683795 and pan to -1 through 1, each on its own:
    // volume 5 with pan -3 becomes the upper volume limit with pan -1. Values inside the range
    // pass untouched, even one as small as 0.0005, which must not be rounded to silence.
    const std::pair<std::string, TrackMixState> mixes[] = {
        {R"({"volume":5,"pan":-3,"isMuted":true})", {3.1622776601683795, -1, true}},
        {R"({"volume":3e38,"pan":1e308,"isMuted":false})", {3.1622776601683795, 1, false}},
        {R"({"volume":-1e308,"pan":-0.5,"isMuted":false})", {0, -0.5, false}},
        {R"({"volume":0.0005,"pan":0.25,"isMuted":false})", {0.0005, 0.25, false}},
    };
    for (const auto& [json, mix] : mixes) {
        const auto track = readJson<TrackDefinition>(minimalWith("mix", json));
        EXPECT_EQ(track.mix, mix) << json;
    }
    // Routing is taken as read: channel start 4 stays 4, and a missing deviceUID becomes an empty
    // optional instead of an error.
    EXPECT_EQ(readJson<TrackDefinition>(minimalWith("routing", R"({"outputChannelStart":4})")).routing,
              (OutputRouting{std::nullopt, 4}));
}

// The path leads to the bad value, but for a missing key it stops at the object that should
// contain it. A missing name therefore gives an empty path, and a missing outputChannelStart gives
// "routing". Array positions appear in brackets, as in automation[0].points[0].
TEST(TrackDefinition, BadInputFailsWithTheCodingPath) {
    using K = JsonErrorKind;
    // Each of these texts has a single defect, here a point without its value, so no other error
    // can be reported first.
    const std::string badPoint =
        R"([{"id":"00000000-0000-0000-0000-000000000003","parameter":"volume","interpolation":"linear",)"
        R"("points":[{"id":"00000000-0000-0000-0000-000000000004","timeSeconds":1}]}])";
    const std::string badParameter =
        R"([{"id":"00000000-0000-0000-0000-000000000003","parameter":"gain","interpolation":"linear","points":[]}])";
    const std::string badEvent = R"([{"id":"00000000-0000-0000-0000-000000000006","timeSeconds":0,"kind":"sysex",)"
                                 R"("channel":1,"data1":0,"data2":0,"lengthSeconds":0.2}])";
    // The kinds separate four situations: typeMismatch for the wrong JSON type, dataCorrupted for
    // the right type with an unusable value (an unknown text, or 1.5 for an integer),
    // valueNotFound for null where a value is required, and keyNotFound for an absent member. Raw
    // texts must match exactly, including case and separator, so both "Audio_Mono" and
    // "audio-mono" fail.
    testing::expectReadErrors<TrackDefinition>({
        {minimalWith("kind", R"("Audio_Mono")"), K::dataCorrupted, "kind"},
        {minimalWith("kind", R"("audio-mono")"), K::dataCorrupted, "kind"},
        {minimalWith("kind", "3"), K::typeMismatch, "kind"},
        {minimalWith("name", ""), K::keyNotFound, ""},
        {minimalWith("id", R"("not an id")"), K::dataCorrupted, "id"},
        {minimalWith("groupID", "7"), K::typeMismatch, "groupID"},
        {minimalWith("routing", "{}"), K::keyNotFound, "routing"},
        {minimalWith("routing", R"({"outputChannelStart":1.5})"), K::dataCorrupted, "routing.outputChannelStart"},
        {minimalWith("mix", R"({"volume":1,"pan":0})"), K::keyNotFound, "mix"},
        {minimalWith("mix", R"({"volume":null,"pan":0,"isMuted":false})"), K::valueNotFound, "mix.volume"},
        {minimalWith("mix", "null"), K::valueNotFound, "mix"},
        {minimalWith("timecodeFrameRate", R"("29.97")"), K::dataCorrupted, "timecodeFrameRate"},
        {minimalWith("timecodeMode", R"("LTC")"), K::dataCorrupted, "timecodeMode"},
        {minimalWith("mediaOffsetSeconds", R"("1")"), K::typeMismatch, "mediaOffsetSeconds"},
        {minimalWith("automation", badPoint), K::keyNotFound, "automation[0].points[0]"},
        {minimalWith("automation", badParameter), K::dataCorrupted, "automation[0].parameter"},
        {minimalWith("automationVisibility", R"({"showVolume":true})"), K::keyNotFound, "automationVisibility"},
        {minimalWith("click", R"({"bpm":120})"), K::keyNotFound, "click"},
        {minimalWith("midiEvents", badEvent), K::dataCorrupted, "midiEvents[0].kind"},
        {"[]", K::typeMismatch, ""},
    });
}

TEST(TrackDefinition, ANumberThatIsNotFiniteCannotBeWritten) {
    auto track = fullTrack();
    // Set by assignment because the reader would limit the volume to the fader's range.
    track.mix.volume = std::numeric_limits<double>::infinity();
    // Caught by hand because the test needs the path carried by the exception. The failure line is
    // reached only if writing returns normally.
    try {
        writeJson(track);
        ADD_FAILURE() << "writing succeeded";
    } catch (const JsonEncodingError& error) {
        EXPECT_EQ(error.codingPath(), "mix.volume");
    }
}

TEST(TrackDefinition, DuplicateForPasteRenewsTrackLaneAndPointIdsOnly) {
    auto source = fullTrack();
    source.name = "Bass";
    // A second lane with two points makes sure that renewal goes beyond the first lane and the
    // first point.
    source.automation.emplace_back(testId(8), AutomatableParameter::volume, AutomationInterpolation::linear,
                                   std::vector<AutomationPoint>{{testId(9), 0, 1}, {testId(10), 4, 0.5}});
    // The suffix is appended as it stands, so the space between "Bass" and "copy" has to come from
    // the caller.
    const auto copy = source.duplicateForPaste(" copy");

    EXPECT_EQ(copy.name, "Bass copy");
    EXPECT_NE(copy.id, source.id);
    EXPECT_NE(copy, source);
    // The loops below index both tracks with the source's sizes, so a shorter copy must end the
    // test here instead of being read past its end.
    ASSERT_EQ(copy.automation.size(), source.automation.size());
    for (std::size_t l = 0; l < source.automation.size(); ++l) {
        const auto& from = source.automation[l];
        const auto& to = copy.automation[l];
        EXPECT_NE(to.id, from.id);
        EXPECT_EQ(to.parameter, from.parameter);
        EXPECT_EQ(to.interpolation, from.interpolation);
        ASSERT_EQ(to.points().size(), from.points().size());
        for (std::size_t p = 0; p < from.points().size(); ++p) {
            EXPECT_NE(to.points()[p].id, from.points()[p].id);
            EXPECT_EQ(to.points()[p].timeSeconds, from.points()[p].timeSeconds);
            EXPECT_EQ(to.points()[p].value, from.points()[p].value);
        }
    }
    // Everything else is the source's: put the renewed ids back and compare whole.
    auto restored = copy;
    // With these three members restored, any remaining difference would be a field that
    // duplication should have left alone, such as the group id, the event ids or the click's
    // reference track.
    restored.id = source.id;
    restored.name = source.name;
    restored.automation = source.automation;
    EXPECT_EQ(restored, source);
}

// Each copy differs from the original in one place only, so an inequality can come from nothing
// else. The places are a plain number, a flag inside a nested struct and the contents of an
// optional list.
TEST(TrackDefinition, EqualityTakesEveryField) {
    const auto track = fullTrack();
    auto offset = track;
    offset.mediaOffsetSeconds = 0.75;
    auto visibility = track;
    visibility.automationVisibility.showPan = false;
    auto events = track;
    // Clears the list but keeps the optional filled, so this compares an empty list with one of
    // two events.
    events.midiEvents->clear();
    EXPECT_NE(offset, track);
    EXPECT_NE(visibility, track);
    EXPECT_NE(events, track);
}

TEST(TrackDefinition, LaneAccessorsFollowTheDisplaySwitches) {
    const std::vector<AutomationPoint> points{{testId(20), 1, 0.5}};
    auto track = readJson<TrackDefinition>(kMinimal);
    // The order matters: two lanes automate pan, and the one without points (22) stands before the
    // one with points (24).
    track.automation = {
        AutomationLane(testId(21), AutomatableParameter::volume, AutomationInterpolation::linear, points),
        AutomationLane(testId(22), AutomatableParameter::pan, AutomationInterpolation::linear, {}),
        AutomationLane(testId(23), AutomatableParameter::mute, AutomationInterpolation::step, points),
        AutomationLane(testId(24), AutomatableParameter::pan, AutomationInterpolation::linear, points),
    };
    // activeLane is the number given to testId. A lane is active when its display switch is on and
    // it has points. Mute has no switch, so lane 23 is active even with both switches off.
    const struct {
        bool showVolume, showPan;
        AutomatableParameter parameter;
        std::optional<int> activeLane;
    } cases[] = {
        {false, false, AutomatableParameter::volume, std::nullopt},
        {true, false, AutomatableParameter::volume, 21},
        // Only the first pan lane counts, and it has no points.
        {true, true, AutomatableParameter::pan, std::nullopt},
        {false, false, AutomatableParameter::mute, 23},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameter.rawValue());
        // The edit focus stays on volume in all cases, so the results for pan and mute do not
        // depend on it.
        track.automationVisibility = {c.showVolume, c.showPan, AutomatableParameter::volume};
        const AutomationLane* active = track.activeAutomationLane(c.parameter);
        // Must agree before the block below, which dereferences both the pointer and the optional.
        ASSERT_EQ(active != nullptr, c.activeLane.has_value());
        if (active) {
            EXPECT_EQ(active->id, testId(*c.activeLane));
        }
    }

    // automationLane ignores the switches, which the last case left off, and does not require
    // points: for pan it returns the empty lane 22.
    EXPECT_EQ(track.automationLane(AutomatableParameter::volume).id, testId(21));
    EXPECT_EQ(track.automationLane(AutomatableParameter::pan).id, testId(22));
    track.automation.clear();
    // For a parameter without a lane the result is a new, empty, linear one. The track is not
    // changed by asking, so a caller that wants to keep the lane has to add it.
    const auto fresh = track.automationLane(AutomatableParameter::pan);
    EXPECT_EQ(fresh.parameter, AutomatableParameter::pan);
    EXPECT_EQ(fresh.interpolation, AutomationInterpolation::linear);
    EXPECT_TRUE(fresh.points().empty());
    EXPECT_TRUE(track.automation.empty());
}

TEST(TrackKind, CasesRawTextsAndMixingTests) {
    // Rows stand in the order of allCases, since the loop compares by index. Volume control and
    // audio mixing are separate answers: the timecode kinds have a volume but take no part in the
    // mix, and click is mixed without a stereo pan.
    const struct {
        TrackKind kind;
        std::string_view raw;
        bool stereoPan, audioMix, volumeControl;
    } cases[] = {
        {TrackKind::audioMono, "audio_mono", false, true, true},
        {TrackKind::audioStereo, "audio_stereo", true, true, true},
        {TrackKind::midi, "midi", false, false, false},
        {TrackKind::timecodeLTC, "timecode_ltc", false, false, true},
        {TrackKind::timecodeMTC, "timecode_mtc", false, false, true},
        {TrackKind::video, "video", true, true, true},
        {TrackKind::click, "click", false, true, true},
    };
    // A new kind fails here until it gets a row, and the assertion also keeps the indexing below
    // within both lists.
    ASSERT_EQ(TrackKind::allCases().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(TrackKind::allCases()[i], c.kind);
        EXPECT_EQ(c.kind.rawValue(), c.raw);
        EXPECT_EQ(TrackKind::fromRawValue(c.raw), c.kind);
        EXPECT_EQ(c.kind.supportsStereoPanControl(), c.stereoPan);
        EXPECT_EQ(c.kind.participatesInAudioMix(), c.audioMix);
        EXPECT_EQ(c.kind.supportsVolumeMixControl(), c.volumeControl);
    }
    // Lookup is exact: a capital letter or a hyphen in place of the underscore gives no value.
    EXPECT_FALSE(TrackKind::fromRawValue("Midi"));
    EXPECT_FALSE(TrackKind::fromRawValue("timecode-ltc"));
}

// The raw text is what the track JSON stores, while the label is for display only. They differ
// most for the drop-frame rate, "29.97df" against "29.97 drop".
TEST(TimecodeFrameRate, CasesRawTextsAndLabels) {
    const struct {
        TimecodeFrameRate rate;
        std::string_view raw, label;
    } cases[] = {
        {TimecodeFrameRate::fps24, "24", "24 fps"},
        {TimecodeFrameRate::fps25, "25", "25 fps"},
        {TimecodeFrameRate::fps2997DF, "29.97df", "29.97 drop"},
        {TimecodeFrameRate::fps30, "30", "30 fps"},
    };
    ASSERT_EQ(TimecodeFrameRate::allCases().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(TimecodeFrameRate::allCases()[i], cases[i].rate);
        EXPECT_EQ(cases[i].rate.rawValue(), cases[i].raw);
        EXPECT_EQ(cases[i].rate.pickerLabel(), cases[i].label);
        EXPECT_EQ(TimecodeFrameRate::fromRawValue(cases[i].raw), cases[i].rate);
    }
    // Without the "df" suffix the text names no rate, so it is not quietly taken as the drop-frame
    // one.
    EXPECT_FALSE(TimecodeFrameRate::fromRawValue("29.97"));
    EXPECT_EQ(TimecodeOutputMode::fromRawValue("both"), TimecodeOutputMode::both);
    EXPECT_FALSE(TimecodeOutputMode::fromRawValue("Both"));
}

} // namespace
} // namespace cadenzio
