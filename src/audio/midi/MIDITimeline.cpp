/*
 * Puts a track's messages into playing order and finds a time in that order by bisection. The sort
 * is stable by time; after it, each run of equal times is split into the note-offs that end a note
 * sounding from before the run, then the rest in input order. The search relies on the ascending
 * times this leaves.
 */
#include "audio/midi/MIDITimeline.hpp"

#include <algorithm>
#include <bitset>

namespace cadenzio::MIDITimeline {
namespace {

bool isNoteOff(const PackedMIDIEvent& e) { return (e.status & 0xF0) == 0x80; }
bool isNoteOn(const PackedMIDIEvent& e) { return (e.status & 0xF0) == 0x90 && e.data2 > 0; }
bool endsNote(const PackedMIDIEvent& e) { return isNoteOff(e) || ((e.status & 0xF0) == 0x90 && e.data2 == 0); }
std::size_t noteKey(const PackedMIDIEvent& e) { return (e.status & 0x0Fu) * 128u + (e.data1 & 0x7Fu); }

} // namespace

std::vector<PackedMIDIEvent> sorted(std::vector<PackedMIDIEvent> events) {
    std::stable_sort(events.begin(), events.end(),
                     [](const PackedMIDIEvent& a, const PackedMIDIEvent& b) { return a.timeSeconds < b.timeSeconds; });

    // One bit per channel and key, carried from one run of equal times to the next.
    std::bitset<16 * 128> sounding;
    std::vector<PackedMIDIEvent> endingEarlierNotes, rest;
    for (std::size_t start = 0; start < events.size();) {
        std::size_t end = start + 1;
        while (end < events.size() && events[end].timeSeconds == events[start].timeSeconds) ++end;

        endingEarlierNotes.clear();
        rest.clear();
        for (std::size_t i = start; i < end; ++i) {
            const auto& e = events[i];
            if (isNoteOff(e) && sounding[noteKey(e)]) {
                sounding[noteKey(e)] = false;
                endingEarlierNotes.push_back(e);
            } else {
                rest.push_back(e);
            }
        }
        // The bits take in this run's note-ons only after the split, so a note that starts and
        // ends at one time keeps its note-on before its note-off.
        for (const auto& e : rest) {
            if (isNoteOn(e))
                sounding[noteKey(e)] = true;
            else if (endsNote(e))
                sounding[noteKey(e)] = false;
        }
        auto out = std::copy(endingEarlierNotes.begin(), endingEarlierNotes.end(), events.begin() + start);
        std::copy(rest.begin(), rest.end(), out);
        start = end;
    }
    return events;
}

// Everything before lo is below `seconds` and nothing from hi on is. Times 0, 1, 1, 2 and
// `seconds` 1 give index 1, the first of the equals.
std::size_t firstIndex(double seconds, std::span<const PackedMIDIEvent> events) noexcept {
    std::size_t lo = 0, hi = events.size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (events[mid].timeSeconds < seconds)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

} // namespace cadenzio::MIDITimeline
