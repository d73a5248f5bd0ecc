/*
 * Plays an IOProc's audio through output ports on the process's JACK client. `open` gets the
 * connection, lists the playback ports, registers one port for each and attaches the device last.
 * `createIOProc` has to come before `start`, which opens the gate, activates the client and
 * connects the ports. Each cycle then points the buffers at the ports' memory and calls the
 * IOProc, or writes silence while the gate is closed. The control methods reach the client through
 * `use`, so a server that went away shows as nullopt, false or an error status.
 */
#include "audio/device/jack/JackOutputDevice.hpp"

#include "audio/device/HostClock.hpp"
#include "audio/device/jack/JackServer.hpp"

#include <cerrno>
#include <cstring>
#include <string>

namespace cadenzio {
namespace {

constexpr int kStatusClosed = -EPIPE;

} // namespace

std::unique_ptr<JackOutputDevice> JackOutputDevice::open(const std::string& serverName, const std::string& clientName) {
    std::shared_ptr<JackConnection> connection = JackConnection::open(serverName, clientName);
    if (!connection) return nullptr;
    std::vector<std::string> playback;
    connection->use([&](jack_client_t* client) { playback = JackServer::playbackPorts(client); });
    // Also empty when the server went away after the connection was opened, since `use` then skips
    // the call.
    if (playback.empty()) return nullptr;
    std::unique_ptr<JackOutputDevice> device(new JackOutputDevice(std::move(connection), std::move(playback)));
    // Attaching comes last because `process` reads `ports_` without a lock, so the list must be
    // complete by then. On failure the destructor releases the ports registered so far.
    if (!device->registerPorts() || !device->connection_->attach(*device)) return nullptr;
    return device;
}

JackOutputDevice::JackOutputDevice(std::shared_ptr<JackConnection> connection, std::vector<std::string> playbackPorts)
    : connection_(std::move(connection)), playbackPorts_(std::move(playbackPorts)), buffers_(playbackPorts_.size()) {}

JackOutputDevice::~JackOutputDevice() {
    stop();
    // Has to come before the ports are released, because `process` may use them until `detach`
    // returns. The release gets its own copy of `ports_`, as it may run after the device is gone.
    connection_->detach(*this);
    // The client may stay open for others (the MIDI output): the ports go with the device.
    connection_->release([ports = ports_](jack_client_t* client) {
        for (jack_port_t* port : ports) jack_port_unregister(client, port);
    });
}

bool JackOutputDevice::registerPorts() {
    bool registered = false;
    connection_->use([&](jack_client_t* client) {
        for (std::size_t i = 0; i < playbackPorts_.size(); ++i) {
            const std::string name = "out_" + std::to_string(i + 1);
            jack_port_t* port = jack_port_register(client, name.c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
            if (!port) return;
            ports_.push_back(port);
        }
        registered = true;
    });
    return registered;
}

std::optional<double> JackOutputDevice::nominalSampleRate() const {
    std::optional<double> rate;
    connection_->use([&](jack_client_t* client) { rate = static_cast<double>(jack_get_sample_rate(client)); });
    return rate;
}

bool JackOutputDevice::setNominalSampleRate(double rate) {
    const auto current = nominalSampleRate();
    return current && *current == rate;
}

std::optional<std::uint32_t> JackOutputDevice::bufferFrameSize() const {
    std::optional<std::uint32_t> frames;
    connection_->use([&](jack_client_t* client) { frames = jack_get_buffer_size(client); });
    return frames;
}

bool JackOutputDevice::setBufferFrameSize(std::uint32_t frames) {
    bool set = false;
    if (frames == 0) return false;
    connection_->use([&](jack_client_t* client) {
        // The server is asked for a change only when the size differs, since a change affects its
        // other clients too.
        set = jack_get_buffer_size(client) == frames || jack_set_buffer_size(client, frames) == 0;
    });
    return set;
}

std::optional<AudioStreamDescription> JackOutputDevice::outputStreamFormat() const {
    const auto rate = nominalSampleRate();
    if (!rate) return std::nullopt;
    AudioStreamDescription format;
    format.sampleRate = *rate;
    format.formatID = AudioStreamDescription::linearPCM;
    format.formatFlags =
        AudioStreamDescription::isFloat | AudioStreamDescription::isPacked | AudioStreamDescription::isNonInterleaved;
    // With one buffer per channel, the sizes count a single channel: 4 bytes per frame, even with
    // 8 channels.
    format.bytesPerPacket = sizeof(float);
    format.framesPerPacket = 1;
    format.bytesPerFrame = sizeof(float);
    format.channelsPerFrame = static_cast<std::uint32_t>(ports_.size());
    format.bitsPerChannel = 32;
    return format;
}

bool JackOutputDevice::setOutputStreamFormat(const AudioStreamDescription& format) {
    const auto own = outputStreamFormat();
    return own && format == *own;
}

std::optional<std::uint32_t> JackOutputDevice::outputLatencyFrames() const {
    std::optional<std::uint32_t> frames;
    connection_->use([&](jack_client_t* client) {
        // The first playback port stands for the whole device; `open` refuses an empty list, so
        // there is one. The result stays nullopt if that port has gone.
        jack_port_t* port = jack_port_by_name(client, playbackPorts_.front().c_str());
        if (!port) return;
        jack_latency_range_t range{};
        jack_port_get_latency_range(port, JackPlaybackLatency, &range);
        const std::uint32_t latest = range.max;
        frames = latest;
    });
    return frames;
}

int JackOutputDevice::createIOProc(IOProc proc, LostHandler lost, void* clientData) {
    if (!proc) return -EINVAL;
    proc_ = proc;
    clientData_ = clientData;
    // The lock covers only the lost handler, which is called on the notification thread. `proc_`
    // and `clientData_` are read by `process` without it, so they may change only while the device
    // is stopped.
    std::lock_guard guard(lostMutex_);
    lost_ = lost;
    lostClientData_ = clientData;
    return 0;
}

void JackOutputDevice::destroyIOProc() {
    proc_ = nullptr;
    clientData_ = nullptr;
    // Waits for a lost handler that is running; after this returns, it is not called again.
    std::lock_guard guard(lostMutex_);
    lost_ = nullptr;
    lostClientData_ = nullptr;
}

int JackOutputDevice::start() {
    if (!proc_) return -EINVAL;
    if (started_) return 0;
    if (connection_->serverGone()) return kStatusClosed;
    // These fields are set while the gate is closed, as `process` reads them only after entering
    // it. Sample time starts afresh from the server's frame time.
    haveFrameTime_ = false;
    sampleTime_ = 0;
    const double rate = nominalSampleRate().value_or(0);
    // Frames become seconds, then host ticks: with ticks of one nanosecond, 1024 frames at 48000
    // Hz give 21,333,333.
    latencyNanoseconds_ =
        rate > 0 ? static_cast<std::uint64_t>(outputLatencyFrames().value_or(0) / rate / HostClock::ticksToSeconds) : 0;
    gate_.open();
    if (const int status = connection_->activate(); status != 0) {
        gate_.close();
        return status;
    }
    started_ = true;
    // Remains the result when the server goes away before the ports are connected, as `use` then
    // skips the call.
    int status = kStatusClosed;
    connection_->use([&](jack_client_t* client) {
        for (std::size_t i = 0; i < ports_.size(); ++i) {
            status = jack_connect(client, jack_port_name(ports_[i]), playbackPorts_[i].c_str());
            // Connections outlast `stop`, so a second `start` gets EEXIST for them. That counts as
            // success, and the status is set to 0 after the loop.
            if (status != 0 && status != EEXIST) return;
        }
        status = 0;
    });
    if (status != 0) stop();
    return status;
}

void JackOutputDevice::stop() {
    // The ports play silence from the next cycle on; no call reaches the server,
    // which may be one that stopped answering.
    gate_.close();
    started_ = false;
}

void JackOutputDevice::process(jack_client_t* client, jack_nframes_t frames) {
    if (!gate_.enter()) {
        // libjack does not clear an output port's buffer, so silence must be written in each
        // cycle.
        for (jack_port_t* port : ports_) std::memset(jack_port_get_buffer(port, frames), 0, frames * sizeof(float));
        return;
    }
    for (std::size_t i = 0; i < ports_.size(); ++i) {
        // Filled in place, without allocating on the real-time thread: `buffers_` got one entry
        // per playback port in the constructor. The port memory is fetched each cycle because it
        // can move.
        buffers_[i] =
            AudioBuffer{1, static_cast<std::uint32_t>(frames * sizeof(float)), jack_port_get_buffer(ports_[i], frames)};
    }
    proc_(clientData_, timeStamp(client), AudioBufferList{buffers_.data(), buffers_.size()});
    gate_.leave();
}

AudioTimeStamp JackOutputDevice::timeStamp(jack_client_t* client) {
    const jack_nframes_t frameTime = jack_last_frame_time(client);
    if (haveFrameTime_)
        sampleTime_ += static_cast<jack_nframes_t>(frameTime - lastFrameTime_);
    else
        sampleTime_ = frameTime;
    haveFrameTime_ = true;
    lastFrameTime_ = frameTime;

    AudioTimeStamp stamp;
    stamp.sampleTime = static_cast<double>(sampleTime_);
    stamp.sampleTimeValid = true;
    // This buffer is handed to the hardware when the next cycle begins, and heard one latency later.
    std::uint64_t untilOutput = latencyNanoseconds_;
    jack_nframes_t currentFrames = 0;
    jack_time_t currentMicros = 0, nextMicros = 0;
    float periodMicros = 0;
    if (jack_get_cycle_times(client, &currentFrames, &currentMicros, &nextMicros, &periodMicros) == 0) {
        const jack_time_t now = jack_get_time();
        // Only a difference on JACK's clock is added to the host clock: 3000 microseconds left add
        // 3,000,000. If the next cycle is already due, the latency alone counts.
        if (nextMicros > now) untilOutput += (nextMicros - now) * 1000;
    }
    stamp.hostTime = HostClock::now() + untilOutput;
    return stamp;
}

void JackOutputDevice::serverGone() {
    // Held during the handler, so the handler must not call `createIOProc` or `destroyIOProc`,
    // which take the same mutex.
    std::lock_guard guard(lostMutex_);
    if (lost_) lost_(lostClientData_);
}

} // namespace cadenzio
