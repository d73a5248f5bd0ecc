/*
 * Follows MIDI control events in both directions: from an event to timed wire bytes, and from the
 * messages of a file back to events, with the JSON form in between. The constructor brings values
 * into range, but decoding keeps stored ones as they are, so producing wire messages has to limit
 * them again. Reading a file also joins messages, pairing note-ons with note-offs and bank selects
 * with program changes. Helpers compare whole lists, since order and timing matter as much as
 * content.
 */
#include "core/model/MIDIControlEvent.hpp"
#include "core/model/MIDIControlEvents.hpp"

#include "support/JsonTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace cadenzio {
namespace {

using testing::readJson;
using testing::testId;
using testing::writeJson;
using Kind = MIDIControlEvent::Kind;
using Bytes = std::vector<std::uint8_t>;
using Messages = std::vector<TimedMIDIMessage>;

// Uses one fixed id, so events made from equal values compare equal.
MIDIControlEvent event(double time, Kind kind, int channel, int data1, int data2, double length = 0.2,
                       std::optional<int> bank = std::nullopt, std::optional<Bytes> raw = std::nullopt) {
    return MIDIControlEvent(testId(1), time, kind, channel, data1, data2, length, bank, std::move(raw));
}

void expectMessages(const Messages& actual, const Messages& expected) {
    // A failed ASSERT leaves just this helper, not the calling test, and keeps the loop from
    // reading past the shorter list. It also requires the function to return void.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_DOUBLE_EQ(actual[i].timeSeconds, expected[i].timeSeconds) << i;
        EXPECT_EQ(actual[i].bytes, expected[i].bytes) << i;
    }
}

/// Compares events made from a file, whose ids are random, with the expected ones.
void expectEventsIgnoringIds(std::vector<MIDIControlEvent> actual, const std::vector<MIDIControlEvent>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        // The list is taken by value, so replacing its random ids does not touch the caller's
        // events.
        actual[i].id = expected[i].id;
        // The text form shows readable differences but compares doubles exactly, so expected note
        // lengths are written as the same subtraction the code performs, for example 0.5 - 0.005.
        EXPECT_EQ(writeJson(actual[i]), writeJson(expected[i])) << i;
    }
}

TEST(MIDIControlEvent, MakingNormalizesIntoTheMIDIRanges) {
    // Channels run from 1 to 16, data bytes and bank from 0 to 127, and a length is at least 0.01
    // s. Pitch bend uses its first value as a 14-bit number up to 16383 and forces the second to
    // 0. NaN becomes 0 for a time and 0.01 for a length.
    const auto low = event(-1, Kind::controlChange, 0, 200, -5, 0, -3);
    EXPECT_EQ(low, event(0, Kind::controlChange, 1, 127, 0, 0.01, 0));
    const auto high = event(std::nan(""), Kind::pitchBend, 17, 20000, 64, std::nan(""), 200);
    EXPECT_EQ(high, event(0, Kind::pitchBend, 16, 16383, 0, 0.01, 127));

    // The limit depends on both kind and field: 20000 is cut to 16383 as the first value of a
    // pitch bend, while its second value is 0 whatever was asked.
    const struct {
        int value;
        Kind kind;
        int field, clamped;
    } cases[] = {
        {-5, Kind::controlChange, 1, 0},  {200, Kind::controlChange, 2, 127},
        {200, Kind::note, 7, 127},        {20000, Kind::pitchBend, 1, 16383},
        {8192, Kind::pitchBend, 1, 8192}, {64, Kind::pitchBend, 2, 0},
        {-1, Kind::pitchBend, 1, 0},      {90, Kind::raw, 1, 90},
    };
    for (const auto& c : cases) EXPECT_EQ(MIDIControlEvent::clamp(c.value, c.kind, c.field), c.clamped);
}

TEST(MIDIControlEvent, WireMessagesOfEachKind) {
    // Channels count from 1 here but from 0 in the status byte, so channel 2 sends 0xB1 and 0xC1.
    // A bank goes out first as controller 0, with the program 2 ms behind it so that the order
    // survives. A note with velocity 0 is sent with 1, since a note-on with velocity 0 means
    // note-off. Pitch bend is split into 7-bit halves, low one first: 8192 = 64 * 128 gives 0x00,
    // 0x40.
    const struct {
        MIDIControlEvent event;
        Messages messages;
    } cases[] = {
        {event(1.0, Kind::programChange, 2, 5, 0, 0.2, 3), {{1.0, {0xB1, 0, 3}}, {1.002, {0xC1, 5}}}},
        {event(0.5, Kind::programChange, 1, 127, 99), {{0.5, {0xC0, 127}}}},
        {event(0, Kind::controlChange, 10, 7, 100), {{0, {0xB9, 7, 100}}}},
        {event(2.0, Kind::note, 1, 60, 0, 0.5), {{2.0, {0x90, 60, 1}}, {2.5, {0x80, 60, 0}}}},
        {event(3, Kind::note, 3, 64, 90, 0.25), {{3, {0x92, 64, 90}}, {3.25, {0x82, 64, 0}}}},
        {event(0, Kind::pitchBend, 16, 8192, 0), {{0, {0xEF, 0x00, 0x40}}}},
        {event(0, Kind::pitchBend, 1, 16383, 0), {{0, {0xE0, 0x7F, 0x7F}}}},
        {event(4, Kind::raw, 5, 1, 2, 0.2, std::nullopt, Bytes{0xF0, 0x7E, 0xF7}), {{4, {0xF0, 0x7E, 0xF7}}}},
        {event(4, Kind::raw, 5, 1, 2, 0.2, std::nullopt, Bytes{}), {}},
        {event(4, Kind::raw, 5, 1, 2), {}},
    };
    for (const auto& c : cases) {
        // Failures are reported from inside the helper, so the trace is needed to tell which case
        // they belong to.
        SCOPED_TRACE(writeJson(c.event));
        expectMessages(c.event.wireMessages(), c.messages);
    }
}

TEST(MIDIControlEvent, StoredValuesOutsideTheRangesNeverLeakIntoTheWireBytes) {
    const std::string head = R"({"id":"00000000-0000-0000-0000-000000000001","timeSeconds":-2,)";
    // The values pass through decoding unchanged and are limited when sent: channel 17 becomes 16
    // and gives 0x9F, time -2 becomes 0, and length -1 becomes 0.01, which puts the note-off
    // there. An unlimited data byte above 127 would be taken for a status byte.
    const struct {
        std::string rest;
        Messages messages;
    } cases[] = {
        {R"("kind":"controlChange","channel":0,"data1":200,"data2":-5,"lengthSeconds":0.2})", {{0, {0xB0, 127, 0}}}},
        {R"("kind":"note","channel":17,"data1":-1,"data2":300,"lengthSeconds":-1})",
         {{0, {0x9F, 0, 127}}, {0.01, {0x8F, 0, 0}}}},
        {R"("kind":"programChange","channel":-40,"data1":128,"data2":0,"lengthSeconds":0.2,"bankMSB":999})",
         {{0, {0xB0, 0, 127}}, {0.002, {0xC0, 127}}}},
        {R"("kind":"pitchBend","channel":1000,"data1":99999,"data2":7,"lengthSeconds":0.2})",
         {{0, {0xEF, 0x7F, 0x7F}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rest);
        const auto stored = readJson<MIDIControlEvent>(head + c.rest);
        EXPECT_EQ(stored.timeSeconds, -2); // decoding keeps what it reads
        expectMessages(stored.wireMessages(), c.messages);
    }
}

TEST(MIDIControlEvent, ListMessagesAreSortedStably) {
    // Ends at 0 + 1.0 s, the moment of the other two events, so three messages tie. Ties keep the
    // order of the list, as the reversed call below shows: there the note-off comes last.
    const auto note = event(0, Kind::note, 1, 60, 100, 1.0);
    const auto cc = event(1.0, Kind::controlChange, 1, 7, 1);
    const auto pc = event(1.0, Kind::programChange, 1, 9, 0);
    expectMessages(MIDIControlEvents::wireMessages(std::vector{note, cc, pc}),
                   {{0, {0x90, 60, 100}}, {1, {0x80, 60, 0}}, {1, {0xB0, 7, 1}}, {1, {0xC0, 9}}});
    expectMessages(MIDIControlEvents::wireMessages(std::vector{pc, cc, note}),
                   {{0, {0x90, 60, 100}}, {1, {0xC0, 9}}, {1, {0xB0, 7, 1}}, {1, {0x80, 60, 0}}});
    EXPECT_TRUE(MIDIControlEvents::wireMessages({}).empty());
}

TEST(MIDIControlEvent, JsonKeepsValuesAsReadAndLeavesAbsentOnesOut) {
    // Carries raw bytes although its kind is programChange; they are stored all the same, since
    // the JSON form does not depend on the kind.
    const auto withBank = MIDIControlEvent(testId(2), 1.5, Kind::programChange, 2, 5, 0, 0.2, 3, Bytes{1, 255});
    const std::string text = R"({"id":"00000000-0000-0000-0000-000000000002","timeSeconds":1.5,)"
                             R"("kind":"programChange","channel":2,"data1":5,"data2":0,"lengthSeconds":0.2,)"
                             R"("bankMSB":3,"rawBytes":[1,255]})";
    EXPECT_EQ(writeJson(withBank), text);
    EXPECT_EQ(readJson<MIDIControlEvent>(text), withBank);
    const auto plain = event(0, Kind::note, 1, 60, 100);
    EXPECT_EQ(readJson<MIDIControlEvent>(writeJson(plain)), plain);
    EXPECT_EQ(writeJson(plain).find("bankMSB"), std::string::npos);
    EXPECT_EQ(writeJson(plain).find("rawBytes"), std::string::npos);

    const std::string head = R"({"id":"00000000-0000-0000-0000-000000000002","timeSeconds":0,)";
    using K = JsonErrorKind;
    // Paths reach into arrays, so 256, which does not fit a byte, is reported as rawBytes[1].
    // Kinds are matched with their exact case, which makes "Note" corrupted data.
    testing::expectReadErrors<MIDIControlEvent>({
        {head + R"("kind":"note","channel":1,"data1":60,"data2":1})", K::keyNotFound, ""},
        {head + R"("kind":"Note","channel":1,"data1":60,"data2":1,"lengthSeconds":1})", K::dataCorrupted, "kind"},
        {head + R"("kind":"note","channel":"1","data1":60,"data2":1,"lengthSeconds":1})", K::typeMismatch, "channel"},
        {head + R"("kind":"raw","channel":1,"data1":0,"data2":0,"lengthSeconds":1,"rawBytes":[1,256]})",
         K::dataCorrupted, "rawBytes[1]"},
        {head + R"("kind":"raw","channel":1,"data1":0,"data2":0,"lengthSeconds":1,"bankMSB":"x"})", K::typeMismatch,
         "bankMSB"},
    });
}

TEST(MIDIControlEvents, BankSelectFoldsIntoTheProgramChangeThatFollowsSoon) {
    // A gap of 10 ms still folds, and the joined event takes the program change's time and the
    // bank as its own.
    expectEventsIgnoringIds(MIDIControlEvents::fromFile(Messages{{0.000, {0xB0, 0, 2}}, {0.010, {0xC0, 7}}}),
                            {event(0.010, Kind::programChange, 1, 7, 0, 0.2, 2)});
    // At 20 ms the two are unrelated, and the bank select survives as an ordinary change of
    // controller 0.
    expectEventsIgnoringIds(MIDIControlEvents::fromFile(Messages{{0.000, {0xB0, 0, 2}}, {0.020, {0xC0, 7}}}),
                            {event(0, Kind::controlChange, 1, 0, 2), event(0.020, Kind::programChange, 1, 7, 0)});
    // Interleaved on two channels: each program change takes its own channel's bank.
    expectEventsIgnoringIds(
        MIDIControlEvents::fromFile(Messages{{0, {0xB0, 0, 4}}, {0, {0xB1, 0, 5}}, {0, {0xC0, 1}}, {0, {0xC1, 2}}}),
        {event(0, Kind::programChange, 1, 1, 0, 0.2, 4), event(0, Kind::programChange, 2, 2, 0, 0.2, 5)});
    // A fold moves the open note of another channel down the list; its note-off still finds it.
    expectEventsIgnoringIds(
        MIDIControlEvents::fromFile(
            Messages{{0, {0xB0, 0, 1}}, {0.005, {0x91, 62, 80}}, {0.01, {0xC0, 3}}, {0.5, {0x81, 62, 0}}}),
        {event(0.005, Kind::note, 2, 62, 80, 0.5 - 0.005), event(0.01, Kind::programChange, 1, 3, 0, 0.2, 1)});
}

TEST(MIDIControlEvents, NotesAndOtherMessagesFromAFile) {
    // The messages are out of time order, while the resulting events are sorted. Data bytes above
    // 127 are limited, a time before 0 becomes 0, and a program change without its data byte reads
    // as program 0. Aftertouch (0xA0, 0xD5) is kept as raw bytes with the channel from its status.
    // No event comes from the unmatched note-off, the message without a status byte, the system
    // message or the empty one.
    const Messages messages{
        {2.0, {0x90, 64, 70}}, // never ends: keeps 0.2 s
        {1.0, {0x90, 60, 100}},
        {1.005, {0x80, 60, 0}}, // shorter than the shortest note
        {1.5, {0x92, 61, 90}},
        {2.5, {0x92, 61, 0}}, // velocity 0 ends a note
        {3.0, {0x80, 70, 0}}, // note-off without note-on
        {3.0, {0xE0, 0x00, 0x40}},
        {3.0, {0xB3, 200, 255}},
        {-1, {0xA0, 60, 50}},
        {4.0, {0xD5, 20}},
        {4.0, {0x40, 1}},
        {4.0, {0xF0, 0x7E, 0xF7}},
        {4.0, {}},
        {4.0, {0xC0}},
    };
    expectEventsIgnoringIds(MIDIControlEvents::fromFile(messages),
                            {
                                event(0, Kind::raw, 1, 0, 0, 0.2, std::nullopt, Bytes{0xA0, 60, 50}),
                                event(1.0, Kind::note, 1, 60, 100, 0.01),
                                event(1.5, Kind::note, 3, 61, 90, 2.5 - 1.5),
                                event(2.0, Kind::note, 1, 64, 70, 0.2),
                                event(3.0, Kind::pitchBend, 1, 8192, 0),
                                event(3.0, Kind::controlChange, 4, 127, 127),
                                event(4.0, Kind::raw, 6, 0, 0, 0.2, std::nullopt, Bytes{0xD5, 20}),
                                event(4.0, Kind::programChange, 1, 0, 0),
                            });
}

TEST(MIDIControlEvents, NoteNames) {
    // The octave is the note divided by 12, less 2: 60 gives 5 - 2 = 3, and 22 gives 1 - 2 = -1
    // with remainder 10, A#. Notes outside 0 to 127 take the name of the nearest limit.
    const struct {
        int note;
        std::string_view name;
    } cases[] = {{60, "C3"}, {61, "C#3"}, {0, "C-2"}, {-4, "C-2"}, {127, "G8"}, {200, "G8"}, {11, "B-2"}, {22, "A#-1"}};
    for (const auto& c : cases) EXPECT_EQ(MIDIControlEvents::nameOfNote(c.note), c.name) << c.note;
}

} // namespace
} // namespace cadenzio
