// Small operations on a device stream format.
#pragma once

#include "audio/device/AudioBufferList.hpp"
#include "audio/device/AudioStreamDescription.hpp"
#include "audio/diagnostics/DiagnosticsLine.hpp"

#include <cstddef>
#include <optional>
#include <string>

namespace cadenzio {

class AudioDevice;

namespace AudioStreamFormat {

/// As "48000 Hz float 8bpf 32bit ch=2 interleaved".
std::string summary(const AudioStreamDescription& format);
/// The same text added to a line, without touching the heap.
void appendSummary(DiagnosticsLine& line, const AudioStreamDescription& format);
/// The device's output format; none without a device or when it cannot be read.
std::optional<AudioStreamDescription> readOutputStreamFormat(const AudioDevice* device);
/// Frames in the first buffer; 0 without a buffer, data or bytes per frame.
std::size_t frameCount(const AudioBufferList& buffers, const AudioStreamDescription& format);
/// Channels of the stream: per frame when interleaved, summed over the buffers when not.
std::size_t logicalChannelCount(const AudioBufferList& buffers, const AudioStreamDescription& format);

} // namespace AudioStreamFormat
} // namespace cadenzio
