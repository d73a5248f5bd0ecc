/*
 * Drives one output device through selection, start, rendering and stop. Selecting opens the
 * device, asks it for a rate and a format, and keeps what the read-back reports. start() prepares
 * everything the callback reads before installing it; each ioProc call then lets the render
 * callback fill a float scratch mix, converts that into the device's buffers and updates the load
 * and dropout figures. While the device runs, the control and render threads share figures through
 * relaxed atomics, and the callback count lets watchForLostDevice() tell a stalled device from a
 * lost one.
 */
#include "audio/device/AudioOutputEngine.hpp"

#include "audio/device/AudioEngineError.hpp"
#include "audio/device/AudioStreamFormat.hpp"
#include "audio/diagnostics/AudioPlaybackDiagnostics.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace cadenzio {
namespace {

constexpr std::size_t kScratchFrames = 8192;
constexpr double kLoadWarmUpSeconds = 0.5;
constexpr double kRateTolerance = 0.5;
// The largest channel count whose interleaved float frame still fits 32 bits: 4 × (2^30 − 1) =
// 4294967292 bytes.
constexpr std::int64_t kMaxChannels = (std::int64_t{1} << 30) - 1;
// Adding 0.5 before the cast rounds to the nearest tick instead of down.
constexpr std::uint64_t hostTicks(double seconds) {
    return static_cast<std::uint64_t>(seconds / HostClock::ticksToSeconds + 0.5);
}
constexpr std::uint64_t kStalledTicks = hostTicks(AudioOutputEngine::stalledAfterSeconds);
constexpr std::uint64_t kLostTicks = hostTicks(AudioOutputEngine::lostAfterSeconds);
/// The most silence one watch adds to what the watches before it measured. A
/// watch held up longer (the whole process stopped, a debugger) may have held
/// the device's thread up with it, so the time beyond this is not the device's.
constexpr std::uint64_t kMostSilencePerWatchTicks = hostTicks(0.5);

std::int16_t toInt16(float sample) {
    // Written as a negated comparison because every comparison with NaN is false; the cast below
    // would be undefined for NaN. Scaling by 32767 on both sides maps -1 to -32767, and 0.5 gives
    // 16383.5, cut to 16383.
    if (!(sample < 1.0f)) return 32767; // also NaN
    return static_cast<std::int16_t>(std::max(sample, -1.0f) * 32767.0f);
}

void writeSample(float sample, float* destination) { *destination = sample; }
void writeSample(float sample, std::int16_t* destination) { *destination = toInt16(sample); }

/// Spreads the interleaved mix over the buffers: each takes the next channels of the mix.
template <class Sample>
void writeDeinterleaved(const float* mix, std::size_t frames, std::size_t channels, const AudioBufferList& output) {
    std::size_t channelsBefore = 0;
    for (const AudioBuffer& buffer : output) {
        const std::size_t width = buffer.numberChannels;
        if (buffer.data && width > 0 && channelsBefore < channels) {
            auto* destination = static_cast<Sample*>(buffer.data);
            const std::size_t bufferFrames = std::min(frames, buffer.dataByteSize / (width * sizeof(Sample)));
            const std::size_t used = std::min(width, channels - channelsBefore);
            for (std::size_t i = 0; i < bufferFrames; ++i)
                for (std::size_t j = 0; j < used; ++j)
                    writeSample(mix[i * channels + channelsBefore + j], destination + i * width + j);
        }
        // Counts a buffer without data too, so that the buffers after it still get their own
        // channels.
        channelsBefore += width;
    }
}

void writeSilence(const AudioBufferList& output) {
    for (const AudioBuffer& buffer : output)
        if (buffer.data) std::memset(buffer.data, 0, buffer.dataByteSize);
}

} // namespace

AudioOutputEngine::AudioOutputEngine(double sampleRate, std::uint32_t bufferFrameSize, AudioDeviceSystem& devices,
                                     HostTimeSource hostTime)
    : devices_(devices), hostTime_(hostTime), sampleRate_(sampleRate), bufferFrameSize_(bufferFrameSize) {}

// The device holds a raw pointer to this object as client data, so the callback must be gone
// before the members are destroyed.
AudioOutputEngine::~AudioOutputEngine() { stop(); }

// An unlisted UID throws before device_ is touched: the former device stays selected, but stopped.
// Selecting none goes back to the default of 2 channels.
void AudioOutputEngine::selectDevice(const std::optional<std::string>& uid) {
    stop();
    deviceLost_.store(false, std::memory_order_relaxed);
    if (!uid) {
        device_.reset();
        selectedDeviceUID_.reset();
        deviceID_ = 0;
        outputChannelCount_ = 2;
        return;
    }
    const auto listed = devices_.outputDevices();
    const auto found =
        std::find_if(listed.begin(), listed.end(), [&](const AudioDeviceInfo& device) { return device.uid == *uid; });
    if (found == listed.end()) throw AudioEngineError::deviceNotFound();
    selectListedDevice(*found);
}

void AudioOutputEngine::selectListedDevice(const AudioDeviceInfo& listed) {
    stop();
    deviceLost_.store(false, std::memory_order_relaxed);
    // A hardware device can be open only once: let go of the old one first.
    device_.reset();
    device_ = devices_.open(listed);
    if (!device_) {
        selectedDeviceUID_.reset();
        deviceID_ = 0;
        outputChannelCount_ = 2;
        throw AudioEngineError::deviceNotFound();
    }
    deviceID_ = listed.deviceID;
    selectedDeviceUID_ = listed.uid;
    outputChannelCount_ = listed.outputChannelCount;

    // The rate comes first because the stream format requested below carries it. The result is
    // ignored, as the read-back decides: a device that stays at 44100 when asked for 48000 makes
    // 44100 the driver's rate.
    device_->setNominalSampleRate(sampleRate());
    if (const auto rate = device_->nominalSampleRate()) sampleRate_.store(*rate, std::memory_order_relaxed);
    configureStreamFormat();
    if (!device_->sharesBufferSizeWithOtherClients()) device_->setBufferFrameSize(bufferFrameSize_);
    if (const auto frames = device_->bufferFrameSize()) bufferFrameSize_ = *frames;
}

// Asks for packed 32-bit float, first interleaved, then with one channel per buffer, and otherwise
// settles for whatever format the device already has. Bytes per frame describe one buffer: 8 for
// interleaved stereo, but 4 for each buffer of a non-interleaved stream.
void AudioOutputEngine::configureStreamFormat() {
    const auto channels = static_cast<std::uint32_t>(std::clamp<std::int64_t>(outputChannelCount_, 1, kMaxChannels));
    if (const auto current = AudioStreamFormat::readOutputStreamFormat(device_.get()))
        storeStreamFormat(*current, "before");

    const std::uint32_t interleaved = AudioStreamDescription::isFloat | AudioStreamDescription::isPacked;
    if (trySetStreamFormat(interleaved, 4 * channels, channels)) return;
    if (trySetStreamFormat(interleaved | AudioStreamDescription::isNonInterleaved, 4, channels)) return;
    if (const auto native = AudioStreamFormat::readOutputStreamFormat(device_.get()))
        storeStreamFormat(*native, "native");
    else
        outputStreamFormat_.reset();
}

bool AudioOutputEngine::trySetStreamFormat(std::uint32_t flags, std::uint32_t bytesPerFrame, std::uint32_t channels) {
    AudioStreamDescription wanted;
    wanted.sampleRate = sampleRate();
    wanted.formatID = AudioStreamDescription::linearPCM;
    wanted.formatFlags = flags;
    wanted.bytesPerPacket = bytesPerFrame;
    wanted.framesPerPacket = 1;
    wanted.bytesPerFrame = bytesPerFrame;
    wanted.channelsPerFrame = channels;
    wanted.bitsPerChannel = 32;
    if (!device_->setOutputStreamFormat(wanted)) return false;
    // The format read back is the one stored, and it may differ from the wanted one;
    // writeScratch() goes by the stored format, so it follows what the device really took.
    const auto accepted = AudioStreamFormat::readOutputStreamFormat(device_.get());
    if (!accepted) return false;
    storeStreamFormat(*accepted, "after");
    return true;
}

void AudioOutputEngine::storeStreamFormat(const AudioStreamDescription& format, const char* phase) {
    outputStreamFormat_ = format;
    AudioPlaybackDiagnostics::shared().logDeviceStreamFormat(phase, AudioStreamFormat::summary(format));
}

void AudioOutputEngine::configureBufferFrameSize(std::uint32_t frames) {
    bufferFrameSize_ = frames;
    if (!device_) return;
    // Read before the change, so that the log line below appears only when the server's size
    // really moved.
    const std::optional<std::uint32_t> before = device_->bufferFrameSize();
    device_->setBufferFrameSize(frames);
    const std::optional<std::uint32_t> accepted = device_->bufferFrameSize();
    if (accepted) bufferFrameSize_ = *accepted;
    if (device_->sharesBufferSizeWithOtherClients() && before && accepted && *before != *accepted) {
        DiagnosticsLine line;
        line.append("DEVICE buffer ")
            .append(*before)
            .append(" -> ")
            .append(*accepted)
            .append(" frames on the server, for every client of it");
        AudioPlaybackDiagnostics::shared().logPlaybackSession(line.text());
    }
}

std::uint32_t AudioOutputEngine::effectiveBufferFrameSize() const {
    if (device_)
        if (const auto frames = device_->bufferFrameSize()) return *frames;
    return bufferFrameSize_;
}

// Example: 256 latency frames plus a 512-frame buffer at 48000 Hz give 768 / 48000 = 0.016 s. An
// unreadable latency counts as 0, and a rate that is not above 0 gives 0 rather than a division by
// it.
double AudioOutputEngine::estimatedOutputLatencySeconds() const {
    const double rate = sampleRate();
    if (!(rate > 0)) return 0;
    const std::uint32_t latency = device_ ? device_->outputLatencyFrames().value_or(0) : 0;
    return (static_cast<double>(latency) + static_cast<double>(effectiveBufferFrameSize())) / rate;
}

std::optional<double> AudioOutputEngine::readDeviceSampleRate() const {
    if (!device_) return std::nullopt;
    const auto rate = device_->nominalSampleRate();
    if (!rate || !(*rate > 0)) return std::nullopt;
    return rate;
}

std::optional<double> AudioOutputEngine::adoptDeviceSampleRateIfChanged() {
    const auto rate = readDeviceSampleRate();
    const double previous = sampleRate();
    // Example: from 44100, a device now at 48000 is adopted and 44100 returned, while 44100.3 is
    // within the tolerance and changes nothing.
    if (!rate || !(std::fabs(*rate - previous) > kRateTolerance)) return std::nullopt;
    sampleRate_.store(*rate, std::memory_order_relaxed);
    // Only the control thread's format is renewed here; the render thread keeps the copy start()
    // made until the next start.
    if (const auto format = AudioStreamFormat::readOutputStreamFormat(device_.get())) outputStreamFormat_ = format;
    return previous;
}

std::string AudioOutputEngine::outputStreamFormatSummary() const {
    return outputStreamFormat_ ? AudioStreamFormat::summary(*outputStreamFormat_) : "unknown";
}

// Does nothing when already running. Everything the callback reads is set before createIOProc(),
// because the device's thread may call in as soon as the device starts.
void AudioOutputEngine::start() {
    if (deviceID_ == 0 || !device_) throw AudioEngineError::noDeviceSelected();
    if (ioProcInstalled_) return;
    // A negative time means no previous buffer, so the first one of a run cannot count as a
    // dropout.
    lastOutputSampleTime_ = -1;
    // Cycles in the first half second are left out of the load peak.
    measureLoadFromHostTime_ = hostTime_() + static_cast<std::uint64_t>(kLoadWarmUpSeconds / HostClock::ticksToSeconds);
    // Room for 8192 frames of at least two channels, 16384 floats for stereo, taken now so that
    // the render thread need not allocate. A larger scratch from an earlier run is kept.
    const std::size_t scratch =
        static_cast<std::size_t>(std::max<std::int64_t>(outputChannelCount_, 2)) * kScratchFrames;
    if (mixScratch_.size() < scratch) mixScratch_.assign(scratch, 0.0f);
    // The stream format is fixed while running; the render thread works on its own copy.
    renderFormat_ = outputStreamFormat_;
    // The log lines are composed here, so that reporting a loss, possibly from another thread,
    // only has to pass on finished text.
    lostLine_.clear();
    lostLine_.append("DEVICE lost: ").append(*selectedDeviceUID_);
    stalledLine_.clear();
    stalledLine_.append("DEVICE stalled: ").append(*selectedDeviceUID_);
    callsAgainLine_.clear();
    callsAgainLine_.append("DEVICE calls again: ").append(*selectedDeviceUID_);
    stalled_ = false;
    deviceLost_.store(false, std::memory_order_relaxed);
    // callbackCount_ is not reset between runs; taking its present value as the baseline keeps
    // calls of an earlier run from passing for a sign of life.
    watchedCallbackCount_ = callbackCount_.load(std::memory_order_relaxed);
    silentTicks_ = 0;
    lastWatchHostTime_ = hostTime_();

    if (const int status = device_->createIOProc(&ioProc, &deviceWentAway, this); status != 0)
        throw AudioEngineError::ioProcCreationFailed(status);
    ioProcInstalled_ = true;
    if (const int status = device_->start(); status != 0) {
        // Undoes the installation, so that isRunning() stays false and a later start() can try
        // again from the beginning.
        device_->destroyIOProc();
        ioProcInstalled_ = false;
        throw AudioEngineError::deviceStartFailed(status);
    }
}

void AudioOutputEngine::stop() {
    stalled_ = false;
    if (!device_ || !ioProcInstalled_) return;
    // The order matters: once stop() has returned no callback runs, and only then may the callback
    // be removed.
    device_->stop();
    device_->destroyIOProc();
    ioProcInstalled_ = false;
}

// Must be called regularly while the device runs, since silence is summed from watch to watch. As
// each watch adds at most half a second, a device needs about 40 silent watches to be lost, even
// if they come far apart.
bool AudioOutputEngine::watchForLostDevice() {
    if (deviceLost()) {
        stalled_ = false;
        return true;
    }
    if (!ioProcInstalled_ || !device_->runsOnItsOwnClock()) return false;
    const std::uint64_t now = hostTime_();
    const std::uint64_t calls = callbackCount_.load(std::memory_order_relaxed);
    const bool called = calls != watchedCallbackCount_;
    watchedCallbackCount_ = calls;
    // A late watch adds at most half a second, which leaves out the time it was
    // held up but keeps the silence measured before: a server that stands still
    // is lost on time however late the heartbeat came meanwhile.
    silentTicks_ = called ? 0 : silentTicks_ + std::min(now - lastWatchHostTime_, kMostSilencePerWatchTicks);
    lastWatchHostTime_ = now;
    if (silentTicks_ < kLostTicks) {
        // Silence below one second changes nothing. Only a callback seen since the last watch ends
        // a stall.
        if (called)
            noteStall(false);
        else if (silentTicks_ >= kStalledTicks)
            noteStall(true);
        return false;
    }
    stalled_ = false;
    noteLostDevice();
    return true;
}

void AudioOutputEngine::noteStall(bool stalled) {
    // Repeated watches in the same state return here, so the log gets one line for each change.
    if (stalled == stalled_) return;
    stalled_ = stalled;
    AudioPlaybackDiagnostics::shared().logPlaybackSession(stalled ? stalledLine_.text() : callsAgainLine_.text());
}

void AudioOutputEngine::deviceWentAway(void* clientData) {
    static_cast<AudioOutputEngine*>(clientData)->noteLostDevice();
}

void AudioOutputEngine::noteLostDevice() {
    // The device's own report and the watch may both arrive here; the exchange lets only the first
    // of them log.
    if (!deviceLost_.exchange(true, std::memory_order_relaxed))
        AudioPlaybackDiagnostics::shared().logPlaybackSession(lostLine_.text());
}

void AudioOutputEngine::ioProc(void* clientData, const AudioTimeStamp& outputTime, const AudioBufferList& output) {
    if (!clientData) return;
    auto& engine = *static_cast<AudioOutputEngine*>(clientData);
    // Counted before the check for empty buffers, because a call without data still shows that the
    // device is alive.
    engine.callbackCount_.fetch_add(1, std::memory_order_relaxed);
    if (output.count == 0 || !output.buffers[0].data) return;
    engine.currentBufferHostTime_.store(outputTime.hostTime, std::memory_order_relaxed);
    const std::uint64_t start = engine.hostTime_();
    engine.renderToDeviceOutput(output);
    const std::uint64_t end = engine.hostTime_();
    engine.noteRenderCycle(start, end, outputTime, output);
}

void AudioOutputEngine::renderToDeviceOutput(const AudioBufferList& output) {
    if (!renderFormat_) return;
    const std::size_t frames = AudioStreamFormat::frameCount(output, *renderFormat_);
    if (frames < 1) return;
    const std::size_t channels = AudioStreamFormat::logicalChannelCount(output, *renderFormat_);
    if (channels < 1) return;
    const std::size_t samples = frames * channels;
    // Sized by start() for 8192 frames; only a larger device buffer gets here.
    if (mixScratch_.size() < samples) mixScratch_.assign(samples, 0.0f);
    // Cleared each cycle, so that silence plays without a render callback and samples a callback
    // leaves unwritten do not repeat the last buffer.
    std::fill_n(mixScratch_.begin(), samples, 0.0f);
    if (renderCallback_) renderCallback_(mixScratch_.data(), frames, channels);
    writeScratch(frames, channels, output);
}

// Handles 32-bit float and 16-bit signed integer, each interleaved or not; the scratch mix itself
// is always interleaved float.
void AudioOutputEngine::writeScratch(std::size_t frames, std::size_t channels, const AudioBufferList& output) const {
    const AudioStreamDescription& format = *renderFormat_;
    const bool nonInterleaved = format.hasFlags(AudioStreamDescription::isNonInterleaved);
    const float* mix = mixScratch_.data();
    if (format.isLinearPCM() && format.hasFlags(AudioStreamDescription::isFloat) && format.bitsPerChannel == 32) {
        if (nonInterleaved) {
            writeDeinterleaved<float>(mix, frames, channels, output);
        } else {
            const AudioBuffer& buffer = output.buffers[0];
            // The smaller size wins, so the copy never runs past the device's buffer.
            std::memcpy(buffer.data, mix,
                        std::min<std::size_t>(frames * channels * sizeof(float), buffer.dataByteSize));
        }
    } else if (format.isLinearPCM() && format.hasFlags(AudioStreamDescription::isSignedInteger) &&
               !format.hasFlags(AudioStreamDescription::isFloat) && format.bitsPerChannel == 16) {
        if (nonInterleaved) {
            writeDeinterleaved<std::int16_t>(mix, frames, channels, output);
        } else {
            AudioBuffer whole = output.buffers[0];
            // Giving one buffer the full channel count makes the deinterleaving loop a plain
            // interleaved conversion. The change is made on a copy of the descriptor, so the
            // device's own stays as it was.
            whole.numberChannels = static_cast<std::uint32_t>(channels);
            writeDeinterleaved<std::int16_t>(mix, frames, channels, AudioBufferList{&whole, 1});
        }
    } else {
        // In another sample format the mix would be heard as noise, so zeros are written instead.
        writeSilence(output);
    }
}

void AudioOutputEngine::noteRenderCycle(std::uint64_t startTicks, std::uint64_t endTicks,
                                        const AudioTimeStamp& outputTime, const AudioBufferList& output) {
    if (!renderFormat_) return;
    const double frames = static_cast<double>(AudioStreamFormat::frameCount(output, *renderFormat_));
    const double rate = sampleRate();
    if (rate > 0 && frames >= 1 && startTicks >= measureLoadFromHostTime_) {
        const double elapsed = HostClock::ticksToSeconds * static_cast<double>(endTicks - startTicks);
        // Example: 512 frames at 48000 Hz last 10.67 ms, so a render of 2 ms is a load of about
        // 0.19; above 1 the render took longer than the buffer plays.
        const double load = elapsed / (frames / rate);
        double peak = renderLoadPeak_.load(std::memory_order_relaxed);
        if (load > peak) renderLoadPeak_.store(load, std::memory_order_relaxed);
    }
    if (!outputTime.sampleTimeValid) return;
    if (lastOutputSampleTime_ >= 0) {
        // The gap is the distance from where the last buffer ended. After 512 frames at 1000, the
        // next should start at 1512: a start at 2024 leaves 512, more than half a buffer, and
        // counts as one dropout, while 1600 leaves 88 and does not. Buffers under two frames use a
        // limit of one frame.
        const double gap = outputTime.sampleTime - (lastOutputSampleTime_ + lastOutputFrames_);
        const double half = lastOutputFrames_ * 0.5;
        if (half >= 1 ? gap > half : gap > 1) {
            dropoutCount_.fetch_add(1, std::memory_order_relaxed);
            lastDropoutHostTime_.store(outputTime.hostTime, std::memory_order_relaxed);
        }
    }
    lastOutputSampleTime_ = outputTime.sampleTime;
    lastOutputFrames_ = frames;
}

} // namespace cadenzio
