/*
 * Sorts a track's events into counts by kind in one pass, then words those counts for the
 * interface. The two text methods read only the stored summary, so they need no events and can be
 * called repeatedly. The detailed text ends with the setup checklist, which is chosen from the
 * same counts.
 */
#include "audio/midi/MIDIContentSummary.hpp"

#include "audio/midi/GuitarAmpMIDINotes.hpp"
#include "core/localization/Localization.hpp"

#include <algorithm>
#include <utility>
#include <vector>

namespace cadenzio {
namespace {

constexpr std::size_t listedControlNumbers = 12;

std::string joined(const std::set<int>& numbers, std::size_t limit = SIZE_MAX) {
    std::string text;
    std::size_t count = 0;
    for (int number : numbers) {
        // Tested before a number is added, so the ellipsis appears only when more remain: 12
        // numbers with a limit of 12 are listed in full, a 13th becomes the ellipsis.
        if (count == limit) return text + ", \u2026";
        if (count++ > 0) text += ", ";
        text += format("%d", {number});
    }
    return text;
}

template <class... Args>
void addLine(std::string& text, std::string_view english, Args&&... args) {
    if (!text.empty()) text += '\n';
    text += L(english, std::forward<Args>(args)...);
}

} // namespace

MIDIContentSummary MIDIContentSummary::analyze(std::span<const ScheduledMIDIEvent> events) {
    MIDIContentSummary summary;
    summary.eventCount = static_cast<std::int64_t>(events.size());
    for (const auto& event : events) {
        if (event.bytes.empty()) {
            ++summary.otherCount;
            continue;
        }
        const std::uint8_t status = event.bytes[0];
        const bool hasData = event.bytes.size() > 1;
        // Drops the channel from the status byte, so 0x93 counts as 0x90. Data bytes and system
        // messages become 0, which has no case and falls to the default.
        switch (status < 0x80 || status >= 0xF0 ? 0 : status & 0xF0) {
        case 0x80: ++summary.noteOffCount; break;
        // Judged by the status byte alone: a note-on with velocity 0, which MIDI treats as a
        // release, counts here.
        case 0x90: ++summary.noteOnCount; break;
        case 0xA0:
        case 0xD0: ++summary.aftertouchCount; break;
        case 0xB0:
            ++summary.controlChangeCount;
            if (hasData) summary.controlNumbers.insert(event.bytes[1]);
            break;
        case 0xC0:
            ++summary.programChangeCount;
            // A message cut off after its status byte is counted but gives no number, so the set
            // can be empty while the count is not.
            if (hasData) summary.programNumbers.insert(event.bytes[1]);
            // The low four bits hold the channel from 0: 0xC0 gives 1, 0xC9 gives 10.
            summary.programChangeChannels.insert(status % 16 + 1);
            break;
        case 0xE0: ++summary.pitchBendCount; break;
        default: ++summary.otherCount; break;
        }
    }
    return summary;
}

std::string MIDIContentSummary::typesLabel() const {
    std::vector<std::pair<std::string, std::int64_t>> kinds;
    const auto add = [&kinds](std::string label, std::int64_t count) {
        if (count > 0) kinds.emplace_back(std::move(label), count);
    };
    add(L("Preset (PC)"), programChangeCount);
    add("CC", controlChangeCount);
    add(L("Notes"), noteOnCount + noteOffCount);
    add(L("Pitch"), pitchBendCount);
    add(L("Aftertouch"), aftertouchCount);
    add(L("Other"), otherCount);
    if (kinds.empty()) return eventCount >= 1 ? "MIDI" : L("Empty");

    // Stable, so equal counts keep the order of the add() calls: 40 notes, 8 CC and 8 PC give
    // notes, then PC, then CC.
    std::stable_sort(kinds.begin(), kinds.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string label;
    for (std::size_t i = 0; i < std::min<std::size_t>(kinds.size(), 3); ++i) {
        if (i > 0) label += " \u00B7 ";
        label += kinds[i].first;
    }
    return label;
}

std::string MIDIContentSummary::detailText() const {
    if (eventCount < 1) return L("The file contains no recognised MIDI messages.");
    std::string text;
    addLine(text, "%ld messages in total", eventCount);
    if (controlChangeCount >= 1)
        addLine(text, "CC (knobs / controls): %ld\u00D7 \u2014 numbers %@", controlChangeCount,
                joined(controlNumbers, listedControlNumbers));
    if (noteOnCount + noteOffCount > 0) addLine(text, "Notes: %ld\u00D7", noteOnCount + noteOffCount);
    if (programChangeCount > 0) {
        addLine(text, "Program Change / preset (Fractal, Kemper, Cortex\u2026): %ld\u00D7", programChangeCount);
        if (!programNumbers.empty()) addLine(text, "Preset numbers (PC 0\u2013127): %@", joined(programNumbers));
        if (!programChangeChannels.empty()) addLine(text, "MIDI channels: %@", joined(programChangeChannels));
    }
    // Looks in the whole set, so controller 32 is noticed even when the list above was cut off
    // before it.
    if (controlChangeCount > 0 && (controlNumbers.contains(0) || controlNumbers.contains(32)))
        addLine(text, "CC 0 / 32 = bank select (important for Kemper Performance / Quad Cortex setlists)");
    if (pitchBendCount > 0) addLine(text, "Pitch bend: %ld\u00D7", pitchBendCount);
    if (aftertouchCount > 0) addLine(text, "Aftertouch: %ld\u00D7", aftertouchCount);
    if (otherCount > 0) addLine(text, "Other: %ld\u00D7", otherCount);
    return text + "\n\n" + GuitarAmpMIDINotes::setupChecklist(*this);
}

} // namespace cadenzio
