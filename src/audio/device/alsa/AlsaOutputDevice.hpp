// An ALSA playback PCM as an output device. The PCM is held open while the
// device is selected; each property set installs a whole configuration (rate,
// period, sample format, access, channels) and a refused one leaves the
// previous configuration in place. While running, a thread of its own calls
// the driver's callback once per period and writes the period to the PCM.
#pragma once

#include "audio/device/AudioDevice.hpp"

#include <alsa/asoundlib.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace cadenzio {

class AlsaOutputDevice final : public AudioDevice {
public:
    /// Opens the PCM (such as "hw:CARD=PCH,DEV=0") for playback; nullptr when it cannot be opened or set up.
    static std::unique_ptr<AlsaOutputDevice> open(const std::string& pcmName);
    ~AlsaOutputDevice() override;

    /// The channels the device offers, at most 64.
    unsigned channelCount() const { return channelCount_; }
    /// Channel names from the PCM's channel map, such as "Front Left"; empty without a map.
    std::vector<std::string> channelNames() const;

    std::optional<double> nominalSampleRate() const override;
    bool setNominalSampleRate(double rate) override;
    std::optional<std::uint32_t> bufferFrameSize() const override;
    bool setBufferFrameSize(std::uint32_t frames) override;
    /// The period belongs to this program alone.
    bool sharesBufferSizeWithOtherClients() const override { return false; }
    std::optional<AudioStreamDescription> outputStreamFormat() const override;
    /// Accepts 32-bit float and 16-bit signed integer, interleaved or not, when the PCM does.
    bool setOutputStreamFormat(const AudioStreamDescription& format) override;
    std::optional<std::uint32_t> outputLatencyFrames() const override;

    int createIOProc(IOProc proc, LostHandler lost, void* clientData) override;
    void destroyIOProc() override;
    int start() override;
    void stop() override;

private:
    struct Setup {
        snd_pcm_format_t format = SND_PCM_FORMAT_UNKNOWN;
        snd_pcm_access_t access = SND_PCM_ACCESS_RW_INTERLEAVED;
        unsigned channels = 0;
        unsigned rate = 0;
        snd_pcm_uframes_t periodFrames = 0;
        snd_pcm_uframes_t bufferFrames = 0;
    };

    AlsaOutputDevice(snd_pcm_t* pcm, unsigned channelCount);

    /// Installs the setup (rate and period as near as the PCM allows); false leaves the old one.
    bool install(Setup wanted);
    /// Installs the setup and updates it to what the PCM took.
    bool tryInstall(Setup& wanted);
    bool installNative();
    void run();
    /// Writes one period; false when the device went away.
    bool writePeriod(std::size_t bytesPerSample, std::uint64_t& sampleTime);

    snd_pcm_t* const pcm_;
    const unsigned channelCount_;
    Setup setup_;

    IOProc proc_ = nullptr;
    void* clientData_ = nullptr;
    LostHandler lost_ = nullptr;
    std::thread thread_;
    std::atomic<bool> stopRequested_{false};

    // Period memory, sized by start(); one block, split per channel when not interleaved.
    std::vector<unsigned char> period_;
    std::vector<AudioBuffer> buffers_;
    std::vector<void*> writePointers_;
};

} // namespace cadenzio
