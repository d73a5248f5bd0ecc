// jack_rec as the peer that records what a JACK client played: the recorder's
// command line for a client's output ports, and the 32-bit WAV file it writes
// read back as channels of samples scaled to ±1.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace cadenzio::testing {

/// jack_rec recording `channels` output ports ("<client>:out_1" …) for `seconds`
/// into `file` as 32-bit integers.
std::vector<std::string> jackRecordCommand(const std::string& client, int channels, int seconds,
                                           const std::filesystem::path& file);

/// Channels of a 32-bit integer WAV file as jack_rec writes it, scaled to ±1.
std::vector<std::vector<double>> readJackRecording(const std::filesystem::path& file);

} // namespace cadenzio::testing
