/*
 * Feeds hand-built Standard MIDI Files to StandardMIDIFile::read and checks the timed channel
 * events that come back. Small helpers assemble the bytes: chunk frames a body with its tag and
 * length, header builds the MThd chunk from it, and typeOneFile joins several tracks into one
 * larger example. That example serves the exact timing test, is the starting point for random
 * damage, and is written to disk to check that MIDIScheduler gives the same events. Further tests
 * cover the ways a header can state its time base and a list of files that must be rejected as a
 * whole.
 */
#include "audio/midi/StandardMIDIFile.hpp"
#include "audio/midi/MIDIScheduler.hpp"

#include "core/io/AtomicFile.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace cadenzio {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The left side is taken by value and grown, so a chain of pluses builds one sequence from left to
// right. A brace list cannot be an operand, which is why the callers write Bytes{...}.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The length is four bytes, highest first, and counts the body alone, without the eight bytes of
// tag and length. A six-byte body gives 00 00 00 06. The tag must have four characters, as nothing
// here pads or cuts it.
Bytes chunk(const std::string& tag, const Bytes& body) {
    const auto n = body.size();
    return Bytes(tag.begin(), tag.end()) +
           Bytes{static_cast<std::uint8_t>(n >> 24), static_cast<std::uint8_t>(n >> 16),
                 static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)} +
           body;
}

// The high bytes of format and track count are fixed at 0, so only values up to 255 come through.
// The division stays as two raw bytes because the top bit decides its meaning: 01 E0 is 480 ticks
// per quarter note, while E7 28 is a negative frame rate followed by ticks per frame.
Bytes header(std::uint16_t format, std::uint16_t tracks, std::uint8_t divisionHigh, std::uint8_t divisionLow) {
    return chunk("MThd", {0, static_cast<std::uint8_t>(format), 0, static_cast<std::uint8_t>(tracks), divisionHigh,
                          divisionLow});
}

// A delta of zero, then the end-of-track meta event with an empty body.
const Bytes endOfTrack = {0x00, 0xFF, 0x2F, 0x00};

// Type 1, 480 ticks per quarter note. The tempo track starts at 120 bpm
// (500000 µs per quarter), changes to 400000 at tick 960 (1.0 s) and to 750000 at
// tick 1440 (1.0 + 0.4 = 1.4 s). Deltas are variable-length: 240 = 81 70,
// 480 = 83 60, 720 = 85 50, 960 = 87 40, 1200 = 89 30, 2400 = 92 60.
Bytes typeOneFile() {
    const Bytes tempoTrack = Bytes{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,       //
                                   0x87, 0x40, 0xFF, 0x51, 0x03, 0x06, 0x1A, 0x80, //
                                   0x83, 0x60, 0xFF, 0x51, 0x03, 0x0B, 0x71, 0xB0} +
                             endOfTrack;
    // The system exclusive and text events cancel running status, so a full status byte follows
    // each of them. The exclusive's length of 3 includes the closing F7.
    const Bytes first = Bytes{0x00, 0xC0, 0x05,                             // tick 0
                              0x81, 0x70, 0x90, 0x3C, 0x64,                 // tick 240
                              0x81, 0x70, 0x3C, 0x00,                       // tick 480, running status, velocity 0
                              0x00, 0xF0, 0x03, 0x01, 0x02, 0xF7,           // system exclusive
                              0x85, 0x50, 0xB0, 0x07, 0x64,                 // tick 1200
                              0x00, 0x0A, 0x40,                             // running status
                              0x00, 0xFF, 0x01, 0x04, 't',  'e',  'x', 't', // text
                              0x83, 0x60, 0xD0, 0x30,                       // tick 1680
                              0x00, 0x31,                                   // running status, one data byte
                              0x01, 0x80, 0x3C, 0x40} +                     // tick 1681
                        endOfTrack;
    // Its first events share tick 1200 with the first track, which tests the order of simultaneous
    // events. The last delta of 2400 has no status byte, so 00 41 is another pitch bend (E1).
    const Bytes second = Bytes{0x89, 0x30, 0x91, 0x40, 0x50, // tick 1200
                               0x00, 0xE1, 0x00, 0x40,       //
                               0x92, 0x60, 0x00, 0x41} +     // tick 3600, running status
                         endOfTrack;
    // The XFIH chunk is no track: the reader has to step over it by its length, and the header's
    // count of 3 leaves it out.
    return header(1, 3, 0x01, 0xE0) + chunk("MTrk", tempoTrack) + chunk("XFIH", {0xAA, 0xBB}) + chunk("MTrk", first) +
           chunk("MTrk", second);
}

// A failed ASSERT leaves only this helper, not the calling test, but it keeps the loop from
// indexing past the shorter list.
void expectEvents(const std::vector<ScheduledMIDIEvent>& actual, const std::vector<ScheduledMIDIEvent>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].timeSeconds, expected[i].timeSeconds, 1e-6) << "event " << i;
        EXPECT_EQ(actual[i].bytes, expected[i].bytes) << "event " << i;
    }
}

TEST(StandardMIDIFile, TimesFollowTheTempoMapAcrossTracks) {
    const auto events = StandardMIDIFile::read(typeOneFile());
    ASSERT_TRUE(events);
    // Each time counts from the last tempo change. Tick 1200 is 1.0 + 240/480 * 0.4 = 1.2 s, tick
    // 1680 is 1.4 + 240/480 * 0.75 = 1.775 s, and tick 3600 is 1.4 + 2160/480 * 0.75 = 4.775 s.
    // The note-on with velocity 0 comes out as a note-off (80), running status is written out in
    // full, and exclusive and meta events are dropped. At 1.2 s the earlier track's events come
    // first.
    expectEvents(*events, {
                              {0.0, {0xC0, 0x05}},
                              {0.25, {0x90, 0x3C, 0x64}},
                              {0.5, {0x80, 0x3C, 0x00}},
                              {1.2, {0xB0, 0x07, 0x64}},
                              {1.2, {0xB0, 0x0A, 0x40}},
                              {1.2, {0x91, 0x40, 0x50}},
                              {1.2, {0xE1, 0x00, 0x40}},
                              {1.775, {0xD0, 0x30}},
                              {1.775, {0xD0, 0x31}},
                              {1.7765625, {0x80, 0x3C, 0x40}},
                              {4.775, {0xE1, 0x00, 0x41}},
                          });
}

TEST(StandardMIDIFile, TypeZeroAndSMPTETimeBases) {
    // The tempo 0F 42 40 is 1000000 µs per quarter, or 60 bpm. The delta 83 74 is 3 * 128 + 116 =
    // 500 ticks.
    const Bytes track = Bytes{0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40, // a tempo, which a time base ignores
                              0x83, 0x74, 0x90, 0x3C, 0x64} +           // tick 500
                        endOfTrack;
    const struct {
        // In the frame-based rows the high byte is the negative frame rate in two's complement: E7
        // is -25, E8 is -24, and E3 is -29, which stands for 30000/1001 frames per second. With 25
        // frames of 40 ticks a second has 1000 ticks, so tick 500 falls at 0.5 s.
        std::uint8_t high, low;
        double seconds;
    } cases[] = {
        {0x00, 0x60, 500.0 / 96 * 1.0},            // 96 per quarter at 60 bpm
        {0xE7, 0x28, 0.5},                         // 25 frames of 40 ticks
        {0xE3, 0x50, 500 / (30000.0 / 1001 * 80)}, // 29.97 frames of 80 ticks
        {0xE8, 0x04, 500 / 96.0},                  // 24 frames of 4 ticks
    };
    for (const auto& c : cases) {
        const auto events = StandardMIDIFile::read(header(0, 1, c.high, c.low) + chunk("MTrk", track));
        ASSERT_TRUE(events);
        expectEvents(*events, {{c.seconds, {0x90, 0x3C, 0x64}}});
    }
}

TEST(StandardMIDIFile, MalformedFilesReadAsNone) {
    const Bytes note = {0x00, 0x90, 0x3C, 0x64};
    const Bytes valid = header(0, 1, 0x01, 0xE0) + chunk("MTrk", note + endOfTrack);
    // Shows that the base file reads, so the cases derived from it fail because of their one
    // change.
    ASSERT_TRUE(StandardMIDIFile::read(valid));

    Bytes longerThanFile = valid;
    // The header chunk takes 14 bytes, so index 21 is the lowest byte of the track's length. It
    // goes from 8 to 9, one more than the bytes that follow.
    longerThanFile[header(0, 1, 0, 0).size() + 7] += 1;
    const std::vector<Bytes> cases = {
        {},
        Bytes{'M', 'T', 'h', 'x'} + Bytes(valid.begin() + 4, valid.end()),
        header(2, 1, 0x01, 0xE0) + chunk("MTrk", note),       // type 2
        header(0, 1, 0x00, 0x00) + chunk("MTrk", note),       // no ticks per quarter
        header(0, 1, 0xE6, 0x28) + chunk("MTrk", note),       // 26 frames per second
        header(0, 1, 0xE7, 0x00) + chunk("MTrk", note),       // no ticks per frame
        chunk("MThd", {0, 0, 0, 1, 1}) + chunk("MTrk", note), // short header
        longerThanFile,
        header(0, 2, 0x01, 0xE0) + chunk("MTrk", note),               // a declared track is missing
        header(0, 1, 0x01, 0xE0) + chunk("MTrk", {0x00, 0x3C, 0x64}), // data before any status
        header(0, 1, 0x01, 0xE0) + chunk("MTrk", {0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x90, 0x3C, 0x64}), // delta
        header(0, 1, 0x01, 0xE0) + chunk("MTrk", {0x00, 0x90, 0x3C, 0x80}),                         // status as data
        header(0, 1, 0x01, 0xE0) + chunk("MTrk", {0x00, 0x90, 0x3C}),                               // cut short
        header(0, 1, 0x01, 0xE0) + chunk("MTrk", {0x00, 0xFF, 0x01, 0x10, 'a'}),                    // meta past the end
        header(0, 1, 0x01, 0xE0) + chunk("MTrk", {0x00, 0xF0, 0x81, 0x00}), // sysex past the end
        header(0, 1, 0x01, 0xE0) + chunk("MTrk", {0x00, 0xF2, 0x00, 0x00}), // song position
    };
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_FALSE(StandardMIDIFile::read(cases[i])) << "case " << i;
}

// Damaged files of every kind read without a fault and give only sound events.
TEST(StandardMIDIFile, DamagedBytesNeverBreakTheReader) {
    const Bytes original = typeOneFile();
    // A fixed seed gives the same damage in each run, so a failing round can be repeated.
    std::uint64_t state = 99;
    auto next = [&state] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // The low bits of such a generator repeat after short periods, so only the upper 31 are
        // used.
        return state >> 33;
    };
    for (int round = 0; round < 3000; ++round) {
        Bytes bytes = original;
        // One to four bytes are replaced. Two may hit the same place, or a byte may get its old
        // value, so a round can leave the file unchanged.
        for (int flips = 1 + static_cast<int>(next() % 4); flips > 0; --flips)
            bytes[next() % bytes.size()] = static_cast<std::uint8_t>(next());
        // Every third round also cuts the file to a random shorter length, which may be zero.
        if (round % 3 == 0) bytes.resize(next() % bytes.size());
        const auto events = StandardMIDIFile::read(bytes);
        // Rejecting a damaged file is a correct outcome; only accepted files are examined.
        if (!events) continue;
        for (const auto& e : *events) {
            ASSERT_TRUE(std::isfinite(e.timeSeconds) && e.timeSeconds >= 0);
            ASSERT_TRUE(e.bytes.size() == 2 || e.bytes.size() == 3);
            // This range holds the channel messages, so no meta or system status may get through.
            // The size check before it makes bytes[0] valid.
            ASSERT_TRUE(e.bytes[0] >= 0x80 && e.bytes[0] <= 0xEF);
        }
    }
}

TEST(StandardMIDIFile, ReadingFromFiles) {
    const auto folder = std::filesystem::path(::testing::TempDir()) / "cadenzio-smf-test";
    std::filesystem::create_directories(folder);
    const Bytes bytes = typeOneFile();
    writeFileAtomically(folder / "song.mid", std::string(bytes.begin(), bytes.end()));
    writeFileAtomically(folder / "notes.txt", "not a MIDI file");

    EXPECT_EQ(MIDIScheduler::events(folder / "song.mid"), *StandardMIDIFile::read(bytes));
    EXPECT_TRUE(MIDIScheduler::canLoadFile(folder / "song.mid"));
    // Wrong content, no file and a folder all give an empty list, not an error.
    for (const auto& unreadable : {folder / "notes.txt", folder / "missing.mid", folder}) {
        EXPECT_TRUE(MIDIScheduler::events(unreadable).empty()) << unreadable;
        EXPECT_FALSE(MIDIScheduler::canLoadFile(unreadable)) << unreadable;
    }
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace cadenzio
