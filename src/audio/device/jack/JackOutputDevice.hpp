// A JACK server as an output device: a client with one output port per
// playback port of the server, connected to them in order while running. The
// server's rate is the device's rate; the stream is 32-bit float with one
// buffer per channel.
#pragma once

#include "audio/device/AudioDevice.hpp"
#include "audio/device/CallbackGate.hpp"

#include <jack/jack.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace cadenzio {

class JackOutputDevice final : public AudioDevice {
public:
    /// Connects to the named server; nullptr when it does not answer or offers no playback port.
    static std::unique_ptr<JackOutputDevice> open(const std::string& serverName, const std::string& clientName);
    ~JackOutputDevice() override;

    /// The client's name on the server; its ports are "<name>:out_1" and on.
    std::string clientName() const { return jack_get_client_name(client_); }

    std::optional<double> nominalSampleRate() const override;
    /// A JACK server runs at its own rate: only that rate is accepted.
    bool setNominalSampleRate(double rate) override;
    std::optional<std::uint32_t> bufferFrameSize() const override;
    /// Changes the server's buffer size, for every client of the server.
    bool setBufferFrameSize(std::uint32_t frames) override;
    bool sharesBufferSizeWithOtherClients() const override { return true; }
    std::optional<AudioStreamDescription> outputStreamFormat() const override;
    bool setOutputStreamFormat(const AudioStreamDescription& format) override;
    std::optional<std::uint32_t> outputLatencyFrames() const override;

    int createIOProc(IOProc proc, LostHandler lost, void* clientData) override;
    void destroyIOProc() override;
    int start() override;
    void stop() override;

private:
    JackOutputDevice(jack_client_t* client, std::vector<std::string> playbackPorts);

    static int process(jack_nframes_t frames, void* self);
    static void shutDown(jack_status_t code, const char* reason, void* self);
    AudioTimeStamp timeStamp();
    bool registerPorts();

    jack_client_t* const client_;
    const std::vector<std::string> playbackPorts_;
    std::vector<jack_port_t*> ports_;
    std::vector<AudioBuffer> buffers_;
    std::atomic<bool> serverGone_{false};
    bool active_ = false;

    CallbackGate gate_;
    IOProc proc_ = nullptr;
    void* clientData_ = nullptr;
    std::mutex lostMutex_;
    LostHandler lost_ = nullptr;
    void* lostClientData_ = nullptr;

    // Real-time thread only, reset by start(): the server's 32-bit frame time
    // widened to a sample time that does not wrap.
    bool haveFrameTime_ = false;
    jack_nframes_t lastFrameTime_ = 0;
    std::uint64_t sampleTime_ = 0;
    std::uint64_t latencyNanoseconds_ = 0;
};

} // namespace cadenzio
