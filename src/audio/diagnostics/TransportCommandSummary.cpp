/*
 * Writes a transport command as short text by visiting the value it holds. A case without a
 * payload gives its case name, and the others go to appendCase, which picks the matching branch at
 * compile time. The two public functions are independent: append can describe the mix and
 * automation commands too, and it is the caller that asks isLogged first.
 */
#include "audio/diagnostics/TransportCommandSummary.hpp"

#include <type_traits>

namespace cadenzio::TransportCommandSummary {
namespace {

using TC = TransportCommand;

/// The identifier's first eight characters.
void appendShortID(DiagnosticsLine& line, const Uuid& id) {
    // The local variable keeps the characters alive while the view points into them.
    const auto text = id.characters();
    line.append(std::string_view(text.data(), 8));
}

void appendFullID(DiagnosticsLine& line, const Uuid& id) {
    const auto text = id.characters();
    line.append(std::string_view(text.data(), text.size()));
}

// A missing value becomes a dash, so each label is still followed by something and the fields keep
// their order.
void appendOptional(DiagnosticsLine& line, const std::optional<double>& value) {
    if (value)
        line.appendDecimal(*value);
    else
        line.append("-");
}

// This overload is needed although the one above would compile without it: an optional bool
// converts to an optional double, and a mute flag of true would then be written as "1.0".
void appendOptional(DiagnosticsLine& line, const std::optional<bool>& value) {
    if (value)
        line.appendBool(*value);
    else
        line.append("-");
}

std::string_view advanceModeName(PlaylistAdvanceMode mode) {
    // Every mode other than automatic is written as "manual", so a further mode needs its own
    // branch here.
    return mode == PlaylistAdvanceMode::automatic ? "automatic" : "manual";
}

// For each command type only the branch that matches is compiled, which lets a branch use fields
// that other types do not have. The order of the branches does not matter, since each tests for
// one exact type.
template <class C>
void appendCase(DiagnosticsLine& line, const C& c) {
    if constexpr (std::is_same_v<C, TC::SeekSamplePosition>) {
        line.append("seek ").append(c.samplePosition);
    } else if constexpr (std::is_same_v<C, TC::LoadPlaylistIndex>) {
        line.append("loadPlaylistIndex ").append(c.index);
    } else if constexpr (std::is_same_v<C, TC::SetMasterVolume>) {
        line.append("masterVol ").appendDecimal(c.volume);
    } else if constexpr (std::is_same_v<C, TC::UpdateTrackMix>) {
        line.append("trackMix ");
        appendShortID(line, c.trackID);
        // The label is written while the argument is evaluated, and append returns the same line,
        // so the value lands right behind it.
        appendOptional(line.append(" vol="), c.volume);
        appendOptional(line.append(" pan="), c.pan);
        appendOptional(line.append(" mute="), c.isMuted);
    } else if constexpr (std::is_same_v<C, TC::UpdateGroupMix>) {
        line.append("groupMix ");
        appendShortID(line, c.groupID);
        appendOptional(line.append(" mute="), c.isMuted);
    } else if constexpr (std::is_same_v<C, TC::AssignTrackGroup>) {
        line.append("assignTrack ");
        appendShortID(line, c.trackID);
        line.append(" → group ");
        appendShortID(line, c.groupID);
    } else if constexpr (std::is_same_v<C, TC::UpdateGroupRouting>) {
        line.append("groupRoute ");
        appendShortID(line, c.groupID);
        line.append(" ch=").append(c.outputChannelStart).append(" ").append(c.outputLayout.rawValue());
    } else if constexpr (std::is_same_v<C, TC::SetGroupOutputs>) {
        line.append("setGroupOutputs ");
        // The full identifier is written here, unlike in the other group commands.
        appendFullID(line, c.groupID);
        line.append(" [");
        for (std::size_t i = 0; i < c.channels.size(); ++i) {
            // The separator goes before each channel but the first: channels 1 and 2 give "[1,
            // 2]", and an empty list gives "[]".
            if (i > 0) line.append(", ");
            line.append(c.channels[i]);
        }
        line.append("]");
    } else if constexpr (std::is_same_v<C, TC::SetAutomationPoint>) {
        line.append("auto ");
        appendShortID(line, c.trackID);
        // A time of 12.5 and a value of 0.25 end the line with "@12.5=0.25".
        line.append(" ").append(c.parameter.rawValue()).append(" @").appendDecimal(c.timeSeconds);
        line.append("=").appendDecimal(c.value);
    } else if constexpr (std::is_same_v<C, TC::MoveAutomationPoint>) {
        line.append("autoMv ");
        appendShortID(line, c.trackID);
        line.append(" ").append(c.parameter.rawValue()).append(" ");
        appendShortID(line, c.pointID);
        line.append(" @").appendDecimal(c.timeSeconds).append("=").appendDecimal(c.value);
    } else if constexpr (std::is_same_v<C, TC::RemoveAutomationPoint>) {
        line.append("autoRm ");
        appendShortID(line, c.trackID);
        line.append(" ").append(c.parameter.rawValue()).append(" ");
        appendShortID(line, c.pointID);
    } else if constexpr (std::is_same_v<C, TC::SetPlaylistAdvanceMode>) {
        line.append("advanceMode ").append(advanceModeName(c.mode));
    } else if constexpr (std::is_same_v<C, TC::SetPlaylistLoops>) {
        line.append("playlistLoops ").appendBool(c.loops);
    } else if constexpr (std::is_same_v<C, TC::SelectPlaylist>) {
        line.append("selectPlaylist ");
        appendShortID(line, c.playlistID);
    } else if constexpr (std::is_same_v<C, TC::CueIndex>) {
        line.append("cueIndex ").append(c.index);
    } else if constexpr (std::is_same_v<C, TC::SetNextSong>) {
        line.append("setNextSong ");
        if (c.index)
            line.append(*c.index);
        else
            line.append("nil");
    } else if constexpr (std::is_same_v<C, TC::SetItemsSkipped>) {
        // Only the number of items is written, not their identifiers, so a long list cannot fill
        // the line.
        line.append("setItemsSkipped ").append(c.itemIDs.size()).append(" ").appendBool(c.skipped);
    } else if constexpr (std::is_same_v<C, TC::FadeOut>) {
        line.append("fadeOut ").appendDecimal(c.seconds).append("s then ").append(rawValue(c.then));
    } else if constexpr (std::is_same_v<C, TC::SetClickEnabled>) {
        line.append("setClickEnabled ").appendBool(c.isEnabled);
    } else if constexpr (std::is_same_v<C, TC::MovePlaylistItem>) {
        line.append("movePlaylistItem ").append(c.from).append("->").append(c.to);
    } else if constexpr (std::is_same_v<C, TC::SetStopAfterItem>) {
        line.append("stopAfter ");
        if (c.itemID)
            appendFullID(line, *c.itemID);
        else
            line.append("nil");
    } else {
        // The condition depends on C, so it is checked only for types that reach this branch. A
        // new command with a payload but no branch above stops the build here instead of being
        // logged without its data.
        static_assert(std::is_empty_v<C>, "every case with a payload has its summary above");
    }
}

} // namespace

void append(DiagnosticsLine& line, const TransportCommand& command) {
    // The lambda also captures the command itself, because the case name comes from there and not
    // from the visited value.
    std::visit(
        [&](const auto& c) {
            // play, pause, stop, cueNext and panic are summarised by their case name.
            if constexpr (std::is_empty_v<std::decay_t<decltype(c)>>)
                line.append(command.caseName());
            else
                appendCase(line, c);
        },
        command.value());
}

// Lists what is left out, so a new command is logged unless it is added here.
bool isLogged(const TransportCommand& command) {
    return !(command.as<TC::UpdateTrackMix>() || command.as<TC::UpdateGroupMix>() ||
             command.as<TC::SetAutomationPoint>() || command.as<TC::MoveAutomationPoint>() ||
             command.as<TC::RemoveAutomationPoint>());
}

} // namespace cadenzio::TransportCommandSummary
