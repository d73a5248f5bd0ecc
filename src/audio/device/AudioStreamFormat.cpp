/*
 * Turns a format description into readable text and derives frame and channel counts from it,
 * where the interleaving flag decides how bytes and buffers are counted.
 */
#include "audio/device/AudioStreamFormat.hpp"

#include "audio/device/AudioDevice.hpp"

namespace cadenzio::AudioStreamFormat {

void appendSummary(DiagnosticsLine& line, const AudioStreamDescription& format) {
    // Stays for a format that is not linear PCM or has neither flag set; one with both flags reads
    // as float, which is tested first.
    const char* kind = "pcm?";
    if (format.isLinearPCM() && format.hasFlags(AudioStreamDescription::isFloat))
        kind = "float";
    else if (format.isLinearPCM() && format.hasFlags(AudioStreamDescription::isSignedInteger))
        kind = "int";
    const char* layout = format.hasFlags(AudioStreamDescription::isNonInterleaved) ? "non-interleaved" : "interleaved";
    line.appendFixed(format.sampleRate, 0).append(" Hz ").append(kind).append(" ");
    line.append(format.bytesPerFrame).append("bpf ").append(format.bitsPerChannel).append("bit ch=");
    line.append(format.channelsPerFrame).append(" ").append(layout);
}

std::string summary(const AudioStreamDescription& format) {
    DiagnosticsLine line;
    appendSummary(line, format);
    return std::string(line.text());
}

std::optional<AudioStreamDescription> readOutputStreamFormat(const AudioDevice* device) {
    if (!device) return std::nullopt;
    return device->outputStreamFormat();
}

std::size_t frameCount(const AudioBufferList& buffers, const AudioStreamDescription& format) {
    // The first buffer is enough for both layouts: 4096 bytes of interleaved stereo float at 8 per
    // frame are 512 frames, and so are 2048 bytes of one channel at 4.
    if (buffers.count == 0 || !buffers.buffers[0].data || format.bytesPerFrame == 0) return 0;
    return buffers.buffers[0].dataByteSize / format.bytesPerFrame;
}

std::size_t logicalChannelCount(const AudioBufferList& buffers, const AudioStreamDescription& format) {
    if (!format.hasFlags(AudioStreamDescription::isNonInterleaved)) return format.channelsPerFrame;
    // Two buffers of one channel give 2; an empty list gives 0, whatever channelsPerFrame says.
    std::size_t channels = 0;
    for (const AudioBuffer& buffer : buffers) channels += buffer.numberChannels;
    return channels;
}

} // namespace cadenzio::AudioStreamFormat
