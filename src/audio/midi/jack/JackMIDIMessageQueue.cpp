/*
 * Moves MIDI messages from one sender to the process callback as records of a header followed by
 * the message bytes. push() appends to a ring, and deliver() empties it, writing what is due in
 * the cycle and copying the rest into one of two carry buffers that swap roles each cycle. The
 * sender advances only written_ and the callback only read_, which is what makes the ring work
 * without a lock.
 */
#include "audio/midi/jack/JackMIDIMessageQueue.hpp"

#include "audio/midi/MIDIBackEnd.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace cadenzio {
void JackMIDIMessageQueue::Ring::copyIn(std::uint64_t at, const void* data, std::size_t count) {
    // A record may run past the end and continue at the front: with 16 bytes, position 30 starts
    // at 14, so 2 of 5 bytes go there and 3 to the front. The mask works only because the capacity
    // is a power of two.
    const std::size_t start = at & mask, first = std::min(count, mask + 1 - start);
    std::memcpy(bytes.get() + start, data, first);
    std::memcpy(bytes.get(), static_cast<const std::uint8_t*>(data) + first, count - first);
}

void JackMIDIMessageQueue::Ring::copyOut(std::uint64_t at, void* data, std::size_t count) const {
    const std::size_t start = at & mask, first = std::min(count, mask + 1 - start);
    std::memcpy(data, bytes.get() + start, first);
    std::memcpy(static_cast<std::uint8_t*>(data) + first, bytes.get(), count - first);
}

JackMIDIMessageQueue::JackMIDIMessageQueue(std::size_t capacityBytes)
    : capacity_(std::bit_ceil(std::max(capacityBytes, sizeof(Header) + MIDIBackEnd::maximumMessageSize))),
      queue_(capacity_), carry_{Ring(capacity_), Ring(capacity_)} {}

bool JackMIDIMessageQueue::push(std::uint32_t route, std::span<const std::uint8_t> bytes, std::uint64_t hostTime) {
    // deliver() relies on these limits: the route indexes lastHostTime_, and the message must fit
    // its fixed buffer.
    if (route >= maximumRoutes || bytes.empty() || bytes.size() > MIDIBackEnd::maximumMessageSize) return false;
    const std::size_t size = sizeof(Header) + bytes.size();
    const std::uint64_t written = written_.load(std::memory_order_relaxed);
    // Both counters are running totals that are not wrapped, so their difference is the fill:
    // 70,000 written and 10,000 read leave 5,536 of 65,536 bytes free. The acquire load ensures
    // the callback has finished with the space reused here.
    if (capacity_ - (written - read_.load(std::memory_order_acquire)) < size) return false;
    const Header header{hostTime, route, static_cast<std::uint32_t>(bytes.size())};
    queue_.copyIn(written, &header, sizeof header);
    queue_.copyIn(written + sizeof header, bytes.data(), bytes.size());
    // Published only once the whole record is in place, so the callback never sees half a message.
    written_.store(written + size, std::memory_order_release);
    return true;
}

double JackMIDIMessageQueue::offsetOf(const Cycle& cycle, std::uint64_t hostTime, std::uint32_t latency) {
    // Returning early also keeps the unsigned subtraction below from wrapping. A message 5,000,000
    // ns ahead at 48 kHz lies 240 frames on; a latency of 64 puts it at frame 176.
    if (hostTime <= cycle.firstFrameHostTime) return 0;
    const double frames =
        static_cast<double>(hostTime - cycle.firstFrameHostTime) * cycle.framesPerNanosecond - latency;
    return std::max(std::round(frames), 0.0);
}

void JackMIDIMessageQueue::deliver(const Cycle& cycle, Writer& writer) {
    const std::size_t next = 1 - current_;
    carried_[next] = 0;
    std::uint8_t bytes[MIDIBackEnd::maximumMessageSize];

    const auto place = [&](const Header& header) {
        const std::span<const std::uint8_t> message(bytes, header.size);
        const double offset = offsetOf(cycle, header.hostTime, writer.latencyFrames(header.route));
        // Compared as a double, so a time far ahead is not converted to a frame number it would
        // overflow.
        if (offset < cycle.frameCount) {
            writer.write(header.route, static_cast<std::uint32_t>(offset), message);
        } else if (carried_[next] + sizeof header + header.size <= capacity_) {
            carry_[next].copyIn(carried_[next], &header, sizeof header);
            carry_[next].copyIn(carried_[next] + sizeof header, bytes, header.size);
            carried_[next] += sizeof header + header.size;
        }
    };

    // Carried messages first: they were handed over before anything in the queue.
    for (std::size_t at = 0; at < carried_[current_];) {
        Header header;
        carry_[current_].copyOut(at, &header, sizeof header);
        carry_[current_].copyOut(at + sizeof header, bytes, header.size);
        at += sizeof header + header.size;
        place(header);
    }
    carried_[current_] = 0;
    // The lambda keeps writing to the buffer chosen at the start, so new messages that must wait
    // land behind the carried ones.
    current_ = next;

    std::uint64_t read = read_.load(std::memory_order_relaxed);
    const std::uint64_t written = written_.load(std::memory_order_acquire);
    while (read < written) {
        Header header;
        queue_.copyOut(read, &header, sizeof header);
        queue_.copyOut(read + sizeof header, bytes, header.size);
        read += sizeof header + header.size;
        // A message is due no earlier than the one before it on its route.
        std::uint64_t& last = lastHostTime_[header.route];
        // A note-off pushed with time 0 after a note-on for 2,000 gets 2,000 too. The raised time
        // is what is carried, so the loop above need not do this again.
        header.hostTime = std::max(header.hostTime, last);
        last = header.hostTime;
        place(header);
    }
    read_.store(read, std::memory_order_release);
}

} // namespace cadenzio
