// One opened output device, as a back end offers it to the output driver: its
// properties (nominal rate, buffer size, stream format, latency), each read and
// set on its own, and an I/O callback that the device calls on its own
// real-time thread once per buffer.
#pragma once

#include "audio/device/AudioBufferList.hpp"
#include "audio/device/AudioStreamDescription.hpp"
#include "audio/device/AudioTimeStamp.hpp"

#include <cstdint>
#include <optional>

namespace cadenzio {

class AudioDevice {
public:
    /// Fills `output` for the buffer that plays at `outputTime`; runs on the device's thread.
    using IOProc = void (*)(void* clientData, const AudioTimeStamp& outputTime, const AudioBufferList& output);
    /// Called once, from any thread, when the device goes away under a running callback.
    using LostHandler = void (*)(void* clientData);

    virtual ~AudioDevice() = default;

    virtual std::optional<double> nominalSampleRate() const = 0;
    /// False when the device refuses; the read-back tells what it runs at.
    virtual bool setNominalSampleRate(double rate) = 0;
    virtual std::optional<std::uint32_t> bufferFrameSize() const = 0;
    virtual bool setBufferFrameSize(std::uint32_t frames) = 0;
    /// The buffer size belongs to a server that other programs play through too,
    /// so that changing it changes theirs.
    virtual bool sharesBufferSizeWithOtherClients() const = 0;
    virtual std::optional<AudioStreamDescription> outputStreamFormat() const = 0;
    virtual bool setOutputStreamFormat(const AudioStreamDescription& format) = 0;
    virtual std::optional<std::uint32_t> outputLatencyFrames() const = 0;

    /// Installs the callback; 0 on success, else a status code.
    virtual int createIOProc(IOProc proc, LostHandler lost, void* clientData) = 0;
    virtual void destroyIOProc() = 0;
    /// Starts calling the installed callback; 0 on success, else a status code.
    virtual int start() = 0;
    /// Once this returns, the callback is not running and will not run again.
    virtual void stop() = 0;
    /// Started, the device calls back on a clock of its own (its server's, its
    /// card's), so that one that stops calling has stopped running. A device that
    /// something else drives cycle by cycle does not.
    virtual bool runsOnItsOwnClock() const { return true; }
};

} // namespace cadenzio
