/*
 * Checks how a list of timed MIDI messages is condensed into counts, labels, help text and an
 * activity curve. The summary tests pass events through analyze and compare either the resulting
 * fields or the texts derived from them; the setup checklist is built from the same summary. Those
 * texts depend on a global language setting, so these tests share a fixture that sets English
 * before and after each one. The peak test reads no text and stands outside that fixture.
 */
#include "audio/midi/GuitarAmpMIDINotes.hpp"
#include "audio/midi/MIDIContentSummary.hpp"
#include "audio/midi/MIDIPreview.hpp"

#include "core/localization/Localization.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cadenzio {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct SummaryTest : ::testing::Test {
    void SetUp() override { Loc::setLanguageForTesting(AppLanguage::english); }
    void TearDown() override { Loc::setLanguageForTesting(AppLanguage::english); }
};

// Times rise across all kinds and start at 0.1, because t is raised before it is stored: kinds {a,
// 2} and {b, 1} put a at 0.1 and 0.2 and b at about 0.3.
std::vector<ScheduledMIDIEvent> repeated(const std::vector<std::pair<Bytes, int>>& kinds) {
    std::vector<ScheduledMIDIEvent> events;
    double t = 0;
    for (const auto& [bytes, count] : kinds)
        for (int i = 0; i < count; ++i) events.push_back({t += 0.1, bytes});
    return events;
}

// Without a newline, find returns npos and substr yields the whole text.
std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

TEST_F(SummaryTest, CountsEveryKind) {
    // The status byte alone decides the kind, so a note-on with velocity 0 still counts as a
    // note-on. The bare 0xB3 and 0xC0 are counted without adding a number, though 0xC0 still adds
    // channel 1. The clock byte, the stray data byte and the empty message are the three others:
    // 1+1+3+2+1+2+3 = 13.
    const auto summary = MIDIContentSummary::analyze(std::vector<ScheduledMIDIEvent>{
        {0, {0x90, 60, 0}}, {0, {0x80, 60, 0}}, {0, {0xB3, 7, 1}}, {0, {0xB3, 0, 1}}, {0, {0xB3}}, {0, {0xC9, 12}},
        {0, {0xC0}},        {0, {0xE0, 0, 64}}, {0, {0xA0, 1, 1}}, {0, {0xD2, 5}},    {0, {0xF8}}, {0, {0x40}},
        {0, {}}});
    MIDIContentSummary expected;
    expected.eventCount = 13;
    expected.noteOnCount = 1;
    expected.noteOffCount = 1;
    expected.controlChangeCount = 3;
    expected.programChangeCount = 2;
    expected.pitchBendCount = 1;
    expected.aftertouchCount = 2;
    expected.otherCount = 3;
    expected.controlNumbers = {0, 7};
    expected.programNumbers = {12};
    expected.programChangeChannels = {1, 10};
    EXPECT_EQ(summary, expected);
}

TEST_F(SummaryTest, TypesLabel) {
    // A label names at most three kinds, the most frequent first: 20 note-ons, 12 CCs and 5
    // program changes read in that order. On a tie a fixed order decides, whatever the order of
    // events: preset, CC, notes, pitch, aftertouch, other.
    const struct {
        std::vector<ScheduledMIDIEvent> events;
        std::string label;
    } cases[] = {
        {{}, "Empty"},
        {repeated({{{0xF8}, 3}}), "Other"},
        {repeated({{{0xC0, 1}, 5}, {{0xB0, 7, 1}, 12}, {{0x90, 60, 90}, 20}, {{0x80, 60, 0}, 20}}),
         "Notes \u00B7 CC \u00B7 Preset (PC)"},
        {repeated({{{0xD0, 1}, 2}, {{0xE0, 0, 1}, 2}, {{0x90, 1, 1}, 2}, {{0xB0, 1, 1}, 2}, {{0xC0, 1}, 2}}),
         "Preset (PC) \u00B7 CC \u00B7 Notes"},
        {repeated({{{0xF8}, 1}, {{0xD0, 1}, 1}, {{0xE0, 0, 1}, 1}}), "Pitch \u00B7 Aftertouch \u00B7 Other"},
    };
    for (const auto& c : cases) EXPECT_EQ(MIDIContentSummary::analyze(c.events).typesLabel(), c.label);

    // Events without a counted kind are not "Empty"; the label falls back to the plain word.
    MIDIContentSummary countedButUnsorted;
    countedButUnsorted.eventCount = 2;
    EXPECT_EQ(countedButUnsorted.typesLabel(), "MIDI");

    Loc::setLanguageForTesting(AppLanguage::czech);
    EXPECT_EQ(MIDIContentSummary().typesLabel(), "Prázdné");
}

TEST_F(SummaryTest, DetailText) {
    EXPECT_EQ(MIDIContentSummary().detailText(), "The file contains no recognised MIDI messages.");

    std::vector<ScheduledMIDIEvent> events;
    // Sends controllers 32, 12, 11 down to 1, so the text has to sort them. Twelve numbers are
    // listed, and 32, the thirteenth, is hidden behind the ellipsis, yet it still brings up the
    // bank select line.
    for (int controller = 13; controller >= 1; --controller)
        events.push_back({0, {0xB0, static_cast<std::uint8_t>(controller == 13 ? 32 : controller), 1}});
    // Status 0xC1 is channel 2 and 0xC4 channel 5. The channel line comes from program changes
    // alone: the notes and CCs on channel 1 do not appear in it.
    events.push_back({0, {0xC1, 20}});
    events.push_back({0, {0xC4, 3}});
    events.push_back({0, {0x90, 60, 1}});
    events.push_back({0, {0xE0, 0, 1}});
    events.push_back({0, {0xA0, 0, 1}});
    events.push_back({0, {0xF8}});
    const auto summary = MIDIContentSummary::analyze(events);
    EXPECT_EQ(summary.detailText(),
              "19 messages in total\n"
              "CC (knobs / controls): 13\u00D7 \u2014 numbers 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, \u2026\n"
              "Notes: 1\u00D7\n"
              "Program Change / preset (Fractal, Kemper, Cortex\u2026): 2\u00D7\n"
              "Preset numbers (PC 0\u2013127): 3, 20\n"
              "MIDI channels: 2, 5\n"
              "CC 0 / 32 = bank select (important for Kemper Performance / Quad Cortex setlists)\n"
              "Pitch bend: 1\u00D7\n"
              "Aftertouch: 1\u00D7\n"
              "Other: 1\u00D7\n"
              "\n" +
                  GuitarAmpMIDINotes::setupChecklist(summary));

    const auto others = MIDIContentSummary::analyze(repeated({{{0xF8}, 2}}));
    EXPECT_EQ(others.detailText(), "2 messages in total\nOther: 2\u00D7\n\n" + GuitarAmpMIDINotes::setupChecklist(others));
}

TEST_F(SummaryTest, ChecklistStartsWithWhatTheTrackHolds) {
    const std::string fixedFirst =
        "Fractal / Kemper / Quad Cortex: presets are usually switched with Program Change (PC), not with a note.";
    const struct {
        // One program change outweighs nine notes, and the warning about notes needs a track
        // without any. A track with neither gets no line of its own, so the fixed text comes first
        // and there is one newline fewer.
        std::vector<ScheduledMIDIEvent> events;
        std::string firstLine;
    } cases[] = {
        {repeated({{{0x90, 60, 90}, 1}, {{0x80, 60, 0}, 1}}),
         "\u26A0\uFE0F This file mostly contains notes \u2014 Fractal/Kemper usually expect Program Change. Check the "
         "export from your show software."},
        {repeated({{{0x90, 60, 90}, 9}, {{0xC0, 1}, 1}}),
         "The file contains Program Change \u2014 suitable for preset switching on the processor."},
        {repeated({{{0xB0, 1, 1}, 3}}), fixedFirst},
    };
    for (const auto& c : cases) {
        const auto text = GuitarAmpMIDINotes::setupChecklist(MIDIContentSummary::analyze(c.events));
        EXPECT_EQ(firstLine(text), c.firstLine);
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), c.firstLine == fixedFirst ? 4 : 5);
    }
}

TEST(MIDIPreview, ActivityPeaks) {
    EXPECT_TRUE(MIDIPreview::activityPeaks({}, 10, 100).empty());

    const std::vector<ScheduledMIDIEvent> one = {{5, {0x90, 60, 90}}};
    // The 10 requested buckets are raised to 32. Half of the duration over 31 steps is 15.5, which
    // is cut to bucket 15.
    const auto single = MIDIPreview::activityPeaks(one, 10, 10);
    ASSERT_EQ(single.size(), 32u);
    for (std::size_t i = 0; i < single.size(); ++i) EXPECT_EQ(single[i], i == 15 ? 1.0f : 0.0f) << i;

    // A control change weighs 0.92, a program change 0.75 and an empty event 0.5;
    // an event after the duration stretches the span to its time.
    const std::vector<ScheduledMIDIEvent> mixed = {{0, {0xB0, 1, 1}}, {0, {0xC0, 1}}, {2, {}}, {20, {0x80, 1, 0}}};
    // The event at 20 s makes the span 20, so 2 s falls at 2/20 * 63 = 6.3, bucket 6. Bucket 0
    // adds up 0.92 + 0.75 = 1.67, the highest sum, and all buckets are divided by it.
    const auto peaks = MIDIPreview::activityPeaks(mixed, 10, 64);
    ASSERT_EQ(peaks.size(), 64u);
    EXPECT_FLOAT_EQ(peaks[0], 1.0f);
    EXPECT_FLOAT_EQ(peaks[6], static_cast<float>(0.5 / 1.67));
    EXPECT_FLOAT_EQ(peaks[63], static_cast<float>(1.0 / 1.67));
}

} // namespace
} // namespace cadenzio
