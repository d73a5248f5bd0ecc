/*
 * Sets up a PCM for playback and feeds it one period at a time from a thread. Opening and the
 * property setters go through install(), which takes a whole setup and keeps in setup_ what the
 * PCM really accepted. start() needs a registered callback and sizes the period memory from
 * setup_; the thread then has the callback fill that memory, writes it out and advances the sample
 * position. Underruns are recovered in place, while an error that cannot be recovered ends the
 * thread after the lost handler is told. stop() joins the thread before the PCM is dropped or
 * closed.
 */
#include "audio/device/alsa/AlsaOutputDevice.hpp"

#include "audio/device/HostClock.hpp"
#include "core/product/CadenzioConstants.hpp"

#include <algorithm>
#include <cerrno>
#include <pthread.h>
#include <sched.h>

namespace cadenzio {
namespace {

constexpr unsigned kOpeningRate = 48000;
constexpr snd_pcm_uframes_t kOpeningPeriod = CadenzioConstants::defaultAudioBufferFrames;
// One period plays while two wait: with periods of 512 frames the buffer asks for 1536.
constexpr snd_pcm_uframes_t kPeriodsPerBuffer = 3;
constexpr int kWaitMilliseconds = 100;
constexpr int kRealTimePriority = 70;

/// The sample formats the driver writes, in the order the device is first set up with.
constexpr snd_pcm_format_t kWrittenFormats[] = {SND_PCM_FORMAT_FLOAT_LE, SND_PCM_FORMAT_S16_LE};

std::optional<snd_pcm_format_t> alsaFormat(const AudioStreamDescription& format) {
    if (!format.isLinearPCM() || format.hasFlags(AudioStreamDescription::isBigEndian) || format.framesPerPacket != 1)
        return std::nullopt;
    if (format.hasFlags(AudioStreamDescription::isFloat) && format.bitsPerChannel == 32) return SND_PCM_FORMAT_FLOAT_LE;
    if (format.hasFlags(AudioStreamDescription::isSignedInteger) && format.bitsPerChannel == 16)
        return SND_PCM_FORMAT_S16_LE;
    return std::nullopt;
}

} // namespace

std::unique_ptr<AlsaOutputDevice> AlsaOutputDevice::open(const std::string& pcmName) {
    snd_pcm_t* pcm = nullptr;
    // Non-blocking, so a busy device fails at once instead of waiting; writes then return -EAGAIN
    // when the buffer is full, which writePeriod() handles.
    if (snd_pcm_open(&pcm, pcmName.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return nullptr;
    snd_pcm_hw_params_t* space = nullptr;
    snd_pcm_hw_params_alloca(&space);
    unsigned maxChannels = 0;
    if (snd_pcm_hw_params_any(pcm, space) < 0 || snd_pcm_hw_params_get_channels_max(space, &maxChannels) < 0 ||
        maxChannels < 1) {
        // No object owns the PCM yet, so it is closed by hand; from the constructor on, the
        // destructor does it.
        snd_pcm_close(pcm);
        return nullptr;
    }
    const unsigned channels = std::min<unsigned>(maxChannels, CadenzioConstants::maxPatchOutputChannels);
    std::unique_ptr<AlsaOutputDevice> device(new AlsaOutputDevice(pcm, channels));
    if (!device->installNative()) return nullptr;
    return device;
}

AlsaOutputDevice::AlsaOutputDevice(snd_pcm_t* pcm, unsigned channelCount) : pcm_(pcm), channelCount_(channelCount) {}

AlsaOutputDevice::~AlsaOutputDevice() {
    stop();
    snd_pcm_close(pcm_);
}

bool AlsaOutputDevice::installNative() {
    snd_pcm_hw_params_t* space = nullptr;
    snd_pcm_hw_params_alloca(&space);
    if (snd_pcm_hw_params_any(pcm_, space) < 0) return false;
    Setup native;
    native.channels = channelCount_;
    native.rate = kOpeningRate;
    native.periodFrames = kOpeningPeriod;
    native.access = snd_pcm_hw_params_test_access(pcm_, space, SND_PCM_ACCESS_RW_INTERLEAVED) == 0
                        ? SND_PCM_ACCESS_RW_INTERLEAVED
                        : SND_PCM_ACCESS_RW_NONINTERLEAVED;
    for (const snd_pcm_format_t format : kWrittenFormats) {
        native.format = format;
        // install() takes a copy, so values adjusted in a refused try do not carry over to the
        // next format.
        if (install(native)) return true;
    }
    // A device without a format we write still opens; it plays silence.
    if (snd_pcm_hw_params_set_format_first(pcm_, space, &native.format) < 0) return false;
    return install(native);
}

bool AlsaOutputDevice::install(Setup wanted) {
    if (tryInstall(wanted)) {
        setup_ = wanted;
        return true;
    }
    // The PCM may have dropped its configuration: put the previous one back.
    if (setup_.channels > 0) {
        // A copy, because tryInstall() writes into its argument; setup_ itself stays as it was.
        // During opening there is no previous setup and channels is still 0.
        Setup previous = setup_;
        tryInstall(previous);
    }
    return false;
}

bool AlsaOutputDevice::tryInstall(Setup& wanted) {
    snd_pcm_hw_params_t* hw = nullptr;
    snd_pcm_hw_params_alloca(&hw);
    snd_pcm_uframes_t bufferFrames = wanted.periodFrames * kPeriodsPerBuffer;
    // Each call narrows what the next may choose, so the order sets priority: access, format and
    // channels must match exactly, then the rate is settled before period and buffer size.
    // Resampling is off so that the rate is the hardware's own.
    const bool accepted =
        snd_pcm_hw_params_any(pcm_, hw) >= 0 && snd_pcm_hw_params_set_rate_resample(pcm_, hw, 0) >= 0 &&
        snd_pcm_hw_params_set_access(pcm_, hw, wanted.access) >= 0 &&
        snd_pcm_hw_params_set_format(pcm_, hw, wanted.format) >= 0 &&
        snd_pcm_hw_params_set_channels(pcm_, hw, wanted.channels) >= 0 &&
        snd_pcm_hw_params_set_rate_near(pcm_, hw, &wanted.rate, nullptr) >= 0 &&
        snd_pcm_hw_params_set_period_size_near(pcm_, hw, &wanted.periodFrames, nullptr) >= 0 &&
        snd_pcm_hw_params_set_buffer_size_near(pcm_, hw, &bufferFrames) >= 0 && snd_pcm_hw_params(pcm_, hw) >= 0;
    if (!accepted) return false;
    snd_pcm_hw_params_get_rate(hw, &wanted.rate, nullptr);
    snd_pcm_hw_params_get_period_size(hw, &wanted.periodFrames, nullptr);
    snd_pcm_hw_params_get_buffer_size(hw, &bufferFrames);
    wanted.bufferFrames = bufferFrames;

    snd_pcm_sw_params_t* sw = nullptr;
    snd_pcm_sw_params_alloca(&sw);
    if (snd_pcm_sw_params_current(pcm_, sw) >= 0) {
        // Playback starts by itself once the whole buffer is filled, so with three periods the
        // third write starts it.
        snd_pcm_sw_params_set_start_threshold(pcm_, sw, bufferFrames);
        snd_pcm_sw_params_set_avail_min(pcm_, sw, wanted.periodFrames);
        snd_pcm_sw_params(pcm_, sw);
    }
    return true;
}

std::vector<std::string> AlsaOutputDevice::channelNames() const {
    std::vector<std::string> names(channelCount_);
    snd_pcm_chmap_query_t** maps = snd_pcm_query_chmaps(pcm_);
    if (!maps) return names;
    for (snd_pcm_chmap_query_t** map = maps; *map; ++map) {
        if ((*map)->map.channels != channelCount_) continue;
        for (unsigned i = 0; i < channelCount_; ++i)
            if (const char* name = snd_pcm_chmap_long_name(static_cast<snd_pcm_chmap_position>((*map)->map.pos[i])))
                names[i] = name;
        break;
    }
    snd_pcm_free_chmaps(maps);
    return names;
}

std::optional<double> AlsaOutputDevice::nominalSampleRate() const { return static_cast<double>(setup_.rate); }

bool AlsaOutputDevice::setNominalSampleRate(double rate) {
    // Written as a negation so that NaN is refused too; the upper bound keeps the cast to unsigned
    // in range.
    if (!(rate >= 1 && rate <= 1e7)) return false;
    Setup wanted = setup_;
    wanted.rate = static_cast<unsigned>(rate);
    // install() counts a nearby rate as success, so 48000 in answer to 44100 has to be told apart
    // here.
    return install(wanted) && setup_.rate == wanted.rate;
}

std::optional<std::uint32_t> AlsaOutputDevice::bufferFrameSize() const {
    return static_cast<std::uint32_t>(setup_.periodFrames);
}

bool AlsaOutputDevice::setBufferFrameSize(std::uint32_t frames) {
    if (frames == 0) return false;
    Setup wanted = setup_;
    wanted.periodFrames = frames;
    // True also for a nearby size; bufferFrameSize() tells which one was taken.
    return install(wanted);
}

std::optional<AudioStreamDescription> AlsaOutputDevice::outputStreamFormat() const {
    // Physical width is the space a sample takes in memory, as opposed to its significant bits:
    // S24_LE takes 32, while bitsPerChannel reports 24.
    const int bits = snd_pcm_format_physical_width(setup_.format);
    if (bits <= 0) return std::nullopt;
    const bool interleaved = setup_.access == SND_PCM_ACCESS_RW_INTERLEAVED;
    const auto bytesPerSample = static_cast<std::uint32_t>(bits / 8);
    AudioStreamDescription format;
    format.sampleRate = setup_.rate;
    format.formatID = AudioStreamDescription::linearPCM;
    if (snd_pcm_format_float(setup_.format) == 1)
        format.formatFlags |= AudioStreamDescription::isFloat;
    else if (snd_pcm_format_signed(setup_.format) == 1)
        format.formatFlags |= AudioStreamDescription::isSignedInteger;
    if (snd_pcm_format_big_endian(setup_.format) == 1) format.formatFlags |= AudioStreamDescription::isBigEndian;
    format.formatFlags |= AudioStreamDescription::isPacked;
    if (!interleaved) format.formatFlags |= AudioStreamDescription::isNonInterleaved;
    // Stereo float gives 4 * 2 = 8 interleaved and 4 otherwise.
    format.bytesPerFrame = interleaved ? bytesPerSample * setup_.channels : bytesPerSample;
    format.bytesPerPacket = format.bytesPerFrame;
    format.framesPerPacket = 1;
    format.channelsPerFrame = setup_.channels;
    format.bitsPerChannel = static_cast<std::uint32_t>(snd_pcm_format_width(setup_.format));
    return format;
}

bool AlsaOutputDevice::setOutputStreamFormat(const AudioStreamDescription& format) {
    const auto sampleFormat = alsaFormat(format);
    if (!sampleFormat || format.channelsPerFrame == 0 || !(format.sampleRate >= 1 && format.sampleRate <= 1e7))
        return false;
    Setup wanted = setup_;
    wanted.format = *sampleFormat;
    wanted.access = format.hasFlags(AudioStreamDescription::isNonInterleaved) ? SND_PCM_ACCESS_RW_NONINTERLEAVED
                                                                              : SND_PCM_ACCESS_RW_INTERLEAVED;
    wanted.channels = format.channelsPerFrame;
    wanted.rate = static_cast<unsigned>(format.sampleRate);
    return install(wanted);
}

std::optional<std::uint32_t> AlsaOutputDevice::outputLatencyFrames() const {
    // Frames queued ahead of the period being written: the rest of the ring buffer.
    return static_cast<std::uint32_t>(setup_.bufferFrames - setup_.periodFrames);
}

int AlsaOutputDevice::createIOProc(IOProc proc, LostHandler lost, void* clientData) {
    if (!proc) return -EINVAL;
    proc_ = proc;
    lost_ = lost;
    clientData_ = clientData;
    return 0;
}

// Call stop() first: run() calls proc_ without testing it.
void AlsaOutputDevice::destroyIOProc() {
    proc_ = nullptr;
    lost_ = nullptr;
    clientData_ = nullptr;
}

int AlsaOutputDevice::start() {
    if (!proc_) return -EINVAL;
    if (thread_.joinable()) return 0;
    const auto format = outputStreamFormat();
    if (!format) return -EINVAL;
    // stop() drops the PCM, which has to be prepared again before it takes frames.
    if (const int status = snd_pcm_prepare(pcm_); status < 0) return status;

    const std::size_t bytesPerSample = static_cast<std::size_t>(snd_pcm_format_physical_width(setup_.format) / 8);
    // 512 frames of float are 2048 bytes per channel, 4096 for stereo in one block.
    const std::size_t channelBytes = setup_.periodFrames * bytesPerSample;
    period_.assign(channelBytes * setup_.channels, 0);
    // The buffers point into period_, so they are rebuilt after it may have moved.
    buffers_.clear();
    if (setup_.access == SND_PCM_ACCESS_RW_INTERLEAVED) {
        buffers_.push_back(AudioBuffer{setup_.channels, static_cast<std::uint32_t>(period_.size()), period_.data()});
    } else {
        for (unsigned channel = 0; channel < setup_.channels; ++channel)
            buffers_.push_back(
                AudioBuffer{1, static_cast<std::uint32_t>(channelBytes), period_.data() + channel * channelBytes});
    }
    // Sized here so that writePeriod() does not allocate on the playing thread.
    writePointers_.assign(setup_.channels, nullptr);
    stopRequested_.store(false);
    thread_ = std::thread([this] { run(); });
    return 0;
}

// Also joins a thread that ended by itself after losing the device, so start() can run again. It
// must not be called from the callback or the lost handler, which run on the thread being joined.
void AlsaOutputDevice::stop() {
    if (!thread_.joinable()) return;
    stopRequested_.store(true);
    thread_.join();
    snd_pcm_drop(pcm_);
}

void AlsaOutputDevice::run() {
    sched_param priority{};
    priority.sched_priority = kRealTimePriority;
    // Without the right to real-time scheduling the thread runs at normal priority.
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority);

    const std::size_t bytesPerSample = static_cast<std::size_t>(snd_pcm_format_physical_width(setup_.format) / 8);
    std::uint64_t sampleTime = 0;
    while (!stopRequested_.load()) {
        snd_pcm_sframes_t queued = 0;
        // Without a usable delay the period counts as playing now.
        if (snd_pcm_delay(pcm_, &queued) < 0 || queued < 0) queued = 0;
        AudioTimeStamp stamp;
        stamp.sampleTime = static_cast<double>(sampleTime);
        stamp.sampleTimeValid = true;
        // The period is heard after what is queued ahead of it: 1024 frames at 48000 Hz add about
        // 21333333 ns.
        stamp.hostTime = HostClock::now() + static_cast<std::uint64_t>(static_cast<double>(queued) / setup_.rate /
                                                                       HostClock::ticksToSeconds);
        // The memory is not cleared between periods, so samples the callback leaves alone go out
        // again.
        proc_(clientData_, stamp, AudioBufferList{buffers_.data(), buffers_.size()});
        if (!writePeriod(bytesPerSample, sampleTime)) {
            if (lost_) lost_(clientData_);
            return;
        }
        sampleTime += setup_.periodFrames;
    }
}

bool AlsaOutputDevice::writePeriod(std::size_t bytesPerSample, std::uint64_t& sampleTime) {
    const bool interleaved = setup_.access == SND_PCM_ACCESS_RW_INTERLEAVED;
    snd_pcm_uframes_t done = 0;
    // The PCM may take part of a period, so the loop continues at done; for stereo float, 256
    // frames in, that is byte 2048 interleaved, or byte 3072 for the second channel of a 512-frame
    // period otherwise.
    while (done < setup_.periodFrames && !stopRequested_.load()) {
        const snd_pcm_uframes_t left = setup_.periodFrames - done;
        snd_pcm_sframes_t written = 0;
        if (interleaved) {
            written = snd_pcm_writei(pcm_, period_.data() + done * bytesPerSample * setup_.channels, left);
        } else {
            for (unsigned channel = 0; channel < setup_.channels; ++channel)
                writePointers_[channel] = period_.data() + (channel * setup_.periodFrames + done) * bytesPerSample;
            written = snd_pcm_writen(pcm_, writePointers_.data(), left);
        }
        if (written >= 0) {
            done += static_cast<snd_pcm_uframes_t>(written);
        } else if (written == -EAGAIN) {
            // Ends on a timeout as well, and the loop then looks at the stop flag before trying
            // again, so a stalled device cannot hold up stop() here.
            snd_pcm_wait(pcm_, kWaitMilliseconds);
        } else if (written == -EPIPE || written == -ESTRPIPE || written == -EINTR) {
            // An underrun: the device played a buffer's worth of nothing.
            if (snd_pcm_recover(pcm_, static_cast<int>(written), 1) < 0) return false;
            // The position skips the buffer that ran dry: with 1536 frames of buffer and 512 of
            // period, the next callback sees a step of 2048.
            if (written == -EPIPE) sampleTime += setup_.bufferFrames;
        } else {
            // Any other error, such as -ENODEV after unplugging, makes run() report the loss.
            return false;
        }
    }
    // Reached on a stop request too, so a period cut short does not count as a lost device.
    return true;
}

} // namespace cadenzio
