// A JACK server as an output device: one output port per playback port of the
// server, on the process's client of it, connected to them in order from the
// first start; while stopped they play silence. The server's rate is the
// device's rate; the stream is 32-bit float with one buffer per channel.
#pragma once

#include "audio/device/AudioDevice.hpp"
#include "audio/device/CallbackGate.hpp"
#include "audio/device/jack/JackConnection.hpp"

#include <jack/jack.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace cadenzio {

class JackOutputDevice final : public AudioDevice, private JackConnection::Part {
public:
    /// Connects to the named server; nullptr when it does not answer or offers no playback port.
    static std::unique_ptr<JackOutputDevice> open(const std::string& serverName, const std::string& clientName);
    ~JackOutputDevice() override;

    /// The client's name on the server; its ports are "<name>:out_1" and on.
    std::string clientName() const { return connection_->clientName(); }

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
    JackOutputDevice(std::shared_ptr<JackConnection> connection, std::vector<std::string> playbackPorts);

    void process(jack_client_t* client, jack_nframes_t frames) override;
    void serverGone() override;
    AudioTimeStamp timeStamp(jack_client_t* client);
    bool registerPorts();

    const std::shared_ptr<JackConnection> connection_;
    const std::vector<std::string> playbackPorts_;
    /// Fixed once the device is attached to the connection.
    std::vector<jack_port_t*> ports_;
    std::vector<AudioBuffer> buffers_;
    bool started_ = false;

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
