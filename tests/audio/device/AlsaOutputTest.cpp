// Plays through ALSA's file plugin, which keeps the exact bytes the driver
// wrote: once as 16-bit integer (a linear plugin in front refuses float) and
// once as 32-bit float. The plugin takes any channel count, so the device
// offers the driver's largest, 64.
#include "audio/device/AudioOutputEngine.hpp"
#include "audio/device/alsa/AlsaOutputDevice.hpp"
#include "audio/diagnostics/AudioPlaybackDiagnostics.hpp"
#include "core/io/AtomicFile.hpp"

#include <alsa/asoundlib.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <thread>
#include <unistd.h>

namespace cadenzio {
namespace {

using namespace std::chrono_literals;

/// One device, "alsa:capture", opened on the PCM "cadenzio_capture".
class CaptureSystem final : public AudioDeviceSystem {
public:
    std::vector<AudioDeviceInfo> outputDevices() override {
        const auto device = AlsaOutputDevice::open("cadenzio_capture");
        if (!device) return {};
        return {AudioDeviceInfo{"alsa:capture", "capture", device->channelCount(), 1, device->channelNames()}};
    }
    std::unique_ptr<AudioDevice> open(const AudioDeviceInfo&) override {
        return AlsaOutputDevice::open("cadenzio_capture");
    }
};

class AlsaOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("cadenzio-alsa-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        ::unsetenv("ALSA_CONFIG_PATH");
        snd_config_update_free_global(); // the next test reads its configuration afresh
        std::filesystem::remove_all(folder);
    }

    /// An ALSA configuration of its own whose "cadenzio_capture" keeps what is played in `capture`.
    void configure(bool sixteenBitOnly) {
        const std::string file = "{ type file slave.pcm { type null } file \"" + capture().string() + "\" format raw }";
        const std::string pcm = sixteenBitOnly ? "{ type linear slave { pcm " + file + " format S16_LE } }" : file;
        writeFileAtomically(folder / "asound.conf", "pcm.cadenzio_capture " + pcm + "\n");
        ::setenv("ALSA_CONFIG_PATH", (folder / "asound.conf").c_str(), 1);
    }

    std::filesystem::path capture() const { return folder / "capture.raw"; }

    std::filesystem::path folder;
};

/// The mix is this sequence, sample after sample, over and over.
const float kPattern[] = {1.0f, 0.5f, -1.0f, -2.0f, std::numeric_limits<float>::quiet_NaN(), 0.25f, -0.25f, 0.0f};
const std::int16_t kPatternAs16Bit[] = {32767, 16383, -32767, -32767, 32767, 8191, -8191, 0};

/// Plays the pattern for at least 30 buffers, then lets go of the device. Letting
/// go drops what is still queued, at most a device buffer of three periods.
void play(AudioOutputEngine& engine) {
    std::atomic<int> buffers{0};
    std::size_t next = 0;
    engine.setRenderCallback([&](float* samples, std::size_t frames, std::size_t channels) {
        for (std::size_t i = 0; i < frames * channels; ++i) samples[i] = kPattern[next++ % std::size(kPattern)];
        // The null device keeps no time: hold back once enough is played.
        if (++buffers > 30) std::this_thread::sleep_for(1ms);
    });
    engine.selectDevice("alsa:capture");
    engine.start();
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (buffers < 30 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
    engine.selectDevice(std::nullopt); // closes the PCM, which flushes the file
    EXPECT_GE(buffers.load(), 30);
}

std::string lastDeviceLine() {
    AudioPlaybackDiagnostics::shared().waitUntilWritten();
    const std::string text = readWholeFile(AudioPlaybackDiagnostics::logFileURL()).value_or("");
    const auto at = text.rfind(" DEVICE ");
    return at == std::string::npos ? "" : text.substr(at + 1, text.find('\n', at) - at - 1);
}

TEST_F(AlsaOutputTest, SixteenBitWriteOutClipsEveryLoudSampleTo32767) {
    configure(true);
    CaptureSystem system;
    AudioOutputEngine engine(48000, 256, system);
    play(engine);
    EXPECT_EQ(lastDeviceLine(), "DEVICE native: 48000 Hz int 128bpf 16bit ch=64 interleaved")
        << "a device without float keeps its own format";

    const std::string bytes = readWholeFile(capture()).value_or("");
    ASSERT_GE(bytes.size(), 20u * 256 * 64 * 2);
    ASSERT_EQ(bytes.size() % (64 * 2), 0u);
    for (std::size_t n = 0; n < bytes.size() / 2; ++n) {
        std::int16_t sample = 0;
        std::memcpy(&sample, bytes.data() + 2 * n, 2);
        ASSERT_EQ(sample, kPatternAs16Bit[n % std::size(kPatternAs16Bit)]) << "sample " << n;
    }
}

TEST_F(AlsaOutputTest, FloatWriteOutKeepsTheMixBitForBit) {
    configure(false);
    CaptureSystem system;
    AudioOutputEngine engine(48000, 256, system);
    play(engine);
    EXPECT_EQ(lastDeviceLine(), "DEVICE after: 48000 Hz float 256bpf 32bit ch=64 interleaved");

    const std::string bytes = readWholeFile(capture()).value_or("");
    ASSERT_GE(bytes.size(), 20u * 256 * 64 * 4);
    for (std::size_t n = 0; n < bytes.size() / 4; ++n)
        ASSERT_EQ(std::memcmp(bytes.data() + 4 * n, &kPattern[n % std::size(kPattern)], 4), 0) << "sample " << n;
}

} // namespace
} // namespace cadenzio
