/*
 * Builds the advice in one pass: the summary's counts choose at most one opening line, then the
 * fixed lines follow, each passed through L() by itself. MIDIContentSummary::detailText() puts the
 * result at the end of its own text.
 */
#include "audio/midi/GuitarAmpMIDINotes.hpp"

#include "audio/midi/MIDIContentSummary.hpp"
#include "core/localization/Localization.hpp"

#include <string_view>

namespace cadenzio::GuitarAmpMIDINotes {
namespace {

constexpr std::string_view fixedLines[] = {
    "Fractal / Kemper / Quad Cortex: presets are usually switched with Program Change (PC), not with a note.",
    "On a Fractal: Setup \u2192 MIDI/Remote \u2192 enable Program Change (+ PC Mapping if needed).",
    "Kemper: in Browser mode assign a Rig to a PC number; in Performance mode use bank + PC.",
    "Quad Cortex: often CC#32 (setlist) + CC#0 (group) and then PC \u2014 the order in the file must match.",
    "The MIDI channel in the file must match the channel on the unit (typically 1). Two Fractals: different "
    "channels or different PCs.",
};

} // namespace

std::string setupChecklist(const MIDIContentSummary& summary) {
    std::string text;
    // A single program change rules out the warning: 1 note and no program change gives it, 500
    // notes and 1 program change give the second line. A track of controllers alone gets neither.
    if (summary.programChangeCount == 0 && summary.noteOnCount + summary.noteOffCount >= 1)
        text = L("\u26A0\uFE0F This file mostly contains notes \u2014 Fractal/Kemper usually expect Program Change. "
                 "Check the export from your show software.");
    else if (summary.programChangeCount >= 1)
        text = L("The file contains Program Change \u2014 suitable for preset switching on the processor.");
    for (std::string_view line : fixedLines) {
        // With no opening line the text is still empty here, so it does not start with a blank
        // line.
        if (!text.empty()) text += '\n';
        text += L(line);
    }
    return text;
}

} // namespace cadenzio::GuitarAmpMIDINotes
