/*
 * Turns the bytes of a MIDI file into channel messages timed in seconds. readFile checks the
 * header and passes each track chunk to readTrack, which gathers messages and tempo changes in
 * ticks from all tracks. The TickClock is built only after the last track, because a tempo change
 * in one track governs the others too. Anything malformed throws up to read, so a partial result
 * never gets out.
 */
#include "audio/midi/StandardMIDIFile.hpp"

#include <algorithm>
#include <string_view>

namespace cadenzio::StandardMIDIFile {
namespace {

constexpr std::uint32_t defaultMicrosecondsPerQuarter = 500000; // 120 beats per minute

/// A malformed file; caught at the top and read as "not a MIDI file".
struct Malformed {};

/// Reads big-endian numbers and variable-length quantities within a byte range.
class ByteReader {
public:
    // Keeps a view, not a copy, so the bytes must outlive the reader.
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool atEnd() const { return position_ == bytes_.size(); }
    std::size_t remaining() const { return bytes_.size() - position_; }

    std::uint8_t peek() const {
        if (atEnd()) throw Malformed{};
        return bytes_[position_];
    }
    std::uint8_t byte() {
        const std::uint8_t value = peek();
        ++position_;
        return value;
    }
    std::uint32_t bigEndian(int count) {
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i) value = value << 8 | byte();
        return value;
    }
    /// At most four bytes, seven bits each.
    std::uint32_t variableLength() {
        // The high bit says that another byte follows: 0x81 0x48 gives 1 * 128 + 72 = 200.
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint8_t b = byte();
            value = value << 7 | (b & 0x7Fu);
            if ((b & 0x80) == 0) return value;
        }
        throw Malformed{};
    }
    std::span<const std::uint8_t> take(std::size_t count) {
        // Comparing with what is left, instead of adding to the position, cannot overflow for a
        // huge count.
        if (count > remaining()) throw Malformed{};
        const auto part = bytes_.subspan(position_, count);
        position_ += count;
        return part;
    }
    bool startsWith(std::string_view tag) const {
        if (remaining() < tag.size()) return false;
        return std::equal(tag.begin(), tag.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(position_),
                          [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
    }

private:
    std::span<const std::uint8_t> bytes_;
    // Never passes bytes_.size(), since byte() and take() check before they advance; remaining()
    // therefore cannot wrap.
    std::size_t position_ = 0;
};

struct TickedMessage {
    std::uint64_t tick = 0;
    std::uint8_t bytes[3] = {};
    std::uint8_t length = 0;
};

struct TempoChange {
    std::uint64_t tick = 0;
    std::uint32_t microsecondsPerQuarter = defaultMicrosecondsPerQuarter;
};

/// How ticks become seconds: quarter notes at the tempo in force, or a fixed
/// number of ticks per second with an SMPTE time base.
class TickClock {
public:
    TickClock(std::uint16_t division, std::vector<TempoChange> changes) {
        if (division & 0x8000) {
            // The high byte is the negated frame rate: 0xE728 has 0xE7 = -25, so 25 frames of 0x28
            // = 40 ticks, or 1000 ticks per second.
            const int frames = -static_cast<std::int8_t>(division >> 8);
            const int ticksPerFrame = division & 0xFF;
            if (frames != 24 && frames != 25 && frames != 29 && frames != 30) throw Malformed{};
            if (ticksPerFrame == 0) throw Malformed{};
            // 29 stands for the 29.97 frames per second of NTSC video.
            const double framesPerSecond = frames == 29 ? 30000.0 / 1001.0 : frames;
            ticksPerSecond_ = framesPerSecond * ticksPerFrame;
            // Tempo changes have no effect on this time base; segments_ stays empty and seconds()
            // returns before using it.
            return;
        }
        if (division == 0) throw Malformed{};
        ticksPerQuarter_ = division;
        // Stable, so that of several changes at one tick the one read last wins below.
        std::stable_sort(changes.begin(), changes.end(),
                         [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
        // The default tempo holds until the first change. This segment at tick 0 also guarantees
        // that seconds() finds a segment at or before any tick.
        segments_.push_back({0, 0, defaultMicrosecondsPerQuarter});
        for (const auto& change : changes) {
            Segment& last = segments_.back();
            if (change.tick == last.tick) {
                last.microsecondsPerQuarter = change.microsecondsPerQuarter;
                continue;
            }
            // Each segment stores the seconds at which it starts. With 480 ticks per quarter and a
            // change to 250000 at tick 960, the new segment starts at 960 * 500000 / (480 * 1e6) =
            // 1.0 s, and tick 1440 falls at 1.25 s.
            segments_.push_back({change.tick, secondsWithin(last, change.tick), change.microsecondsPerQuarter});
        }
    }

    double seconds(std::uint64_t tick) const {
        if (ticksPerSecond_ > 0) return static_cast<double>(tick) / ticksPerSecond_;
        // Finds the first segment starting after the tick; the one before it is in force.
        const auto after = std::upper_bound(segments_.begin(), segments_.end(), tick,
                                            [](std::uint64_t t, const Segment& s) { return t < s.tick; });
        return secondsWithin(*(after - 1), tick);
    }

private:
    struct Segment {
        std::uint64_t tick;
        double seconds;
        std::uint32_t microsecondsPerQuarter;
    };

    double ticksPerSecond_ = 0;
    double ticksPerQuarter_ = 0;
    std::vector<Segment> segments_;

    double secondsWithin(const Segment& segment, std::uint64_t tick) const {
        // The tick must not lie before the segment's start, or the unsigned difference would wrap.
        const double ticks = static_cast<double>(tick - segment.tick);
        return segment.seconds + ticks * segment.microsecondsPerQuarter / (ticksPerQuarter_ * 1e6);
    }
};

int dataByteCount(std::uint8_t status) {
    const int kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

/// Reads one track chunk's events into `messages` and `tempos`.
void readTrack(ByteReader track, std::vector<TickedMessage>& messages, std::vector<TempoChange>& tempos) {
    // Times in a track are deltas; this sum is the absolute tick, starting from 0 in each track.
    std::uint64_t tick = 0;
    std::uint8_t runningStatus = 0;
    while (!track.atEnd()) {
        tick += track.variableLength();
        std::uint8_t status = track.peek();
        // Running status: a byte below 0x80 is already the first data byte, so it is only peeked
        // at and the last channel status is used again. After the time bytes, 90 3C 40 00 3E 40
        // holds two note-ons, the second without a status.
        if (status < 0x80) {
            if (runningStatus == 0) throw Malformed{};
            status = runningStatus;
        } else {
            track.byte();
        }

        if (status < 0xF0) {
            runningStatus = status;
            TickedMessage message{tick, {status, 0, 0}, static_cast<std::uint8_t>(1 + dataByteCount(status))};
            for (int i = 1; i < message.length; ++i) {
                message.bytes[i] = track.byte();
                if (message.bytes[i] >= 0x80) throw Malformed{};
            }
            // Only the stored message changes; runningStatus keeps 0x90, so following notes are
            // still read as note-ons. MIDITimeline moves only real note-offs ahead of a restarted
            // note, which this makes possible.
            if ((status & 0xF0) == 0x90 && message.bytes[2] == 0) message.bytes[0] = 0x80 | (status & 0x0F);
            messages.push_back(message);
            continue;
        }

        // System exclusive and meta events cancel running status, so a data byte directly after
        // one is malformed.
        runningStatus = 0;
        if (status == 0xF0 || status == 0xF7) {
            track.take(track.variableLength());
        } else if (status == 0xFF) {
            const std::uint8_t type = track.byte();
            const auto data = track.take(track.variableLength());
            // Whatever is left in the chunk is ignored. A track without this event ends with its
            // chunk.
            if (type == 0x2F) return; // end of track
            if (type == 0x51 && data.size() == 3)
                tempos.push_back({tick, static_cast<std::uint32_t>(data[0] << 16 | data[1] << 8 | data[2])});
        } else {
            throw Malformed{}; // no other system message has a place in a file
        }
    }
}

std::vector<ScheduledMIDIEvent> readFile(std::span<const std::uint8_t> bytes) {
    ByteReader file(bytes);
    if (!file.startsWith("MThd")) throw Malformed{};
    file.take(4);
    const std::uint32_t headerLength = file.bigEndian(4);
    // A longer header is accepted; its extra bytes are consumed with the chunk and not looked at.
    if (headerLength < 6) throw Malformed{};
    ByteReader header(file.take(headerLength));
    const std::uint32_t format = header.bigEndian(2);
    const std::uint32_t trackCount = header.bigEndian(2);
    const auto division = static_cast<std::uint16_t>(header.bigEndian(2));
    if (format > 1) throw Malformed{};

    std::vector<TickedMessage> messages;
    std::vector<TempoChange> tempos;
    // Skipped chunks do not count as tracks. Each pass consumes at least eight bytes or throws, so
    // a track count larger than the file holds ends as malformed.
    for (std::uint32_t tracksRead = 0; tracksRead < trackCount;) {
        const bool isTrack = file.startsWith("MTrk");
        file.take(4);
        ByteReader chunk(file.take(file.bigEndian(4)));
        if (!isTrack) continue; // an unknown chunk is skipped
        readTrack(chunk, messages, tempos);
        ++tracksRead;
    }

    const TickClock clock(division, std::move(tempos));
    std::vector<ScheduledMIDIEvent> events;
    events.reserve(messages.size());
    for (const auto& m : messages)
        events.push_back({std::max(clock.seconds(m.tick), 0.0), {m.bytes, m.bytes + m.length}});
    // Stable, so messages at one time stay in track order, and in file order within a track.
    std::stable_sort(events.begin(), events.end(), [](const ScheduledMIDIEvent& a, const ScheduledMIDIEvent& b) {
        return a.timeSeconds < b.timeSeconds;
    });
    return events;
}

} // namespace

std::optional<std::vector<ScheduledMIDIEvent>> read(std::span<const std::uint8_t> bytes) {
    try {
        // Only Malformed becomes an empty result; other exceptions, such as running out of memory,
        // pass through to the caller.
        return readFile(bytes);
    } catch (const Malformed&) {
        return std::nullopt;
    }
}

} // namespace cadenzio::StandardMIDIFile
