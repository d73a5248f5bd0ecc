// The facts of the running system that the pre-show check takes from the output
// driver and from Linux: the selected sound card (its name, its outputs, whether
// it runs, its sample rate), the buffer size, the dropouts and the load, and the
// application's share of the computer's memory.
//
// What cannot be read stays unknown as the environment allows: no card name
// without a selected card; a card that is selected but no longer listed (a JACK
// server that stopped, an unplugged card) goes by its UID, does not run and has
// no channel count; no sample rate where the card does not tell one; a memory
// share of 0, which raises no finding, where /proc cannot be read.
#pragma once

#include "audio/device/AudioOutputEngine.hpp"
#include "core/preflight/PreflightEnvironment.hpp"

namespace cadenzio::PreflightDeviceFacts {

/// Fills the sound-card fields and the performance figures of `environment`.
/// `audioPeak` is the highest render load the host measured (as a fraction).
/// Reads the device list; call it where the driver is controlled.
void fill(PreflightEnvironment& environment, const AudioOutputEngine& output, double audioPeak);

} // namespace cadenzio::PreflightDeviceFacts
