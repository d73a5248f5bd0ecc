// The short text by which the diagnostics log names a transport command, such as
// "seek 48000", "cueIndex 3" or "trackMix 1A2B3C4D vol=0.5 pan=- mute=-".
// Built into a diagnostics line, so the render thread can call it.
#pragma once

#include "audio/diagnostics/DiagnosticsLine.hpp"
#include "core/transport/TransportCommand.hpp"

namespace cadenzio::TransportCommandSummary {

/// Appends the command's summary to the line.
void append(DiagnosticsLine& line, const TransportCommand& command);

/// Whether the log writes a line for the command: the frequent mix and
/// automation commands are left out.
bool isLogged(const TransportCommand& command);

} // namespace cadenzio::TransportCommandSummary
