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
    jack_client_t* client = JackServer::openClient(serverName, clientName);
    if (!client) return nullptr;
    auto playback = JackServer::playbackPorts(client);
    if (playback.empty()) {
        jack_client_close(client);
        return nullptr;
    }
    std::unique_ptr<JackOutputDevice> device(new JackOutputDevice(client, std::move(playback)));
    if (!device->registerPorts()) return nullptr;
    return device;
}

JackOutputDevice::JackOutputDevice(jack_client_t* client, std::vector<std::string> playbackPorts)
    : client_(client), playbackPorts_(std::move(playbackPorts)), buffers_(playbackPorts_.size()) {
    jack_set_process_callback(client_, &JackOutputDevice::process, this);
    jack_on_info_shutdown(client_, &JackOutputDevice::shutDown, this);
}

JackOutputDevice::~JackOutputDevice() {
    stop();
    // Once its server is gone, libjack frees the client itself when the process
    // opens its next client; closing it here could free it twice.
    if (!serverGone_.load()) jack_client_close(client_);
}

bool JackOutputDevice::registerPorts() {
    for (std::size_t i = 0; i < playbackPorts_.size(); ++i) {
        const std::string name = "out_" + std::to_string(i + 1);
        jack_port_t* port = jack_port_register(client_, name.c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        if (!port) return false;
        ports_.push_back(port);
    }
    return true;
}

std::optional<double> JackOutputDevice::nominalSampleRate() const {
    if (serverGone_.load()) return std::nullopt;
    return static_cast<double>(jack_get_sample_rate(client_));
}

bool JackOutputDevice::setNominalSampleRate(double rate) {
    const auto current = nominalSampleRate();
    return current && *current == rate;
}

std::optional<std::uint32_t> JackOutputDevice::bufferFrameSize() const {
    if (serverGone_.load()) return std::nullopt;
    return jack_get_buffer_size(client_);
}

bool JackOutputDevice::setBufferFrameSize(std::uint32_t frames) {
    if (serverGone_.load() || frames == 0) return false;
    if (jack_get_buffer_size(client_) == frames) return true;
    return jack_set_buffer_size(client_, frames) == 0;
}

std::optional<AudioStreamDescription> JackOutputDevice::outputStreamFormat() const {
    const auto rate = nominalSampleRate();
    if (!rate) return std::nullopt;
    AudioStreamDescription format;
    format.sampleRate = *rate;
    format.formatID = AudioStreamDescription::linearPCM;
    format.formatFlags =
        AudioStreamDescription::isFloat | AudioStreamDescription::isPacked | AudioStreamDescription::isNonInterleaved;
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
    if (serverGone_.load()) return std::nullopt;
    jack_port_t* port = jack_port_by_name(client_, playbackPorts_.front().c_str());
    if (!port) return std::nullopt;
    jack_latency_range_t range{};
    jack_port_get_latency_range(port, JackPlaybackLatency, &range);
    const std::uint32_t frames = range.max;
    return frames;
}

int JackOutputDevice::createIOProc(IOProc proc, LostHandler lost, void* clientData) {
    if (!proc) return -EINVAL;
    proc_ = proc;
    clientData_ = clientData;
    std::lock_guard guard(lostMutex_);
    lost_ = lost;
    lostClientData_ = clientData;
    return 0;
}

void JackOutputDevice::destroyIOProc() {
    proc_ = nullptr;
    clientData_ = nullptr;
    std::lock_guard guard(lostMutex_);
    lost_ = nullptr;
    lostClientData_ = nullptr;
}

int JackOutputDevice::start() {
    if (!proc_) return -EINVAL;
    if (active_) return 0;
    if (serverGone_.load()) return kStatusClosed;
    haveFrameTime_ = false;
    sampleTime_ = 0;
    const double rate = jack_get_sample_rate(client_);
    latencyNanoseconds_ =
        rate > 0 ? static_cast<std::uint64_t>(outputLatencyFrames().value_or(0) / rate / HostClock::ticksToSeconds) : 0;
    gate_.open();
    if (const int status = jack_activate(client_); status != 0) {
        gate_.close();
        return status;
    }
    active_ = true;
    for (std::size_t i = 0; i < ports_.size(); ++i) {
        const int status = jack_connect(client_, jack_port_name(ports_[i]), playbackPorts_[i].c_str());
        if (status != 0 && status != EEXIST) {
            stop();
            return status;
        }
    }
    return 0;
}

void JackOutputDevice::stop() {
    gate_.close();
    if (!active_) return;
    active_ = false;
    if (!serverGone_.load()) jack_deactivate(client_);
}

int JackOutputDevice::process(jack_nframes_t frames, void* self) {
    auto& device = *static_cast<JackOutputDevice*>(self);
    if (!device.gate_.enter()) {
        for (jack_port_t* port : device.ports_)
            std::memset(jack_port_get_buffer(port, frames), 0, frames * sizeof(float));
        return 0;
    }
    for (std::size_t i = 0; i < device.ports_.size(); ++i) {
        device.buffers_[i] = AudioBuffer{1, static_cast<std::uint32_t>(frames * sizeof(float)),
                                         jack_port_get_buffer(device.ports_[i], frames)};
    }
    device.proc_(device.clientData_, device.timeStamp(),
                 AudioBufferList{device.buffers_.data(), device.buffers_.size()});
    device.gate_.leave();
    return 0;
}

AudioTimeStamp JackOutputDevice::timeStamp() {
    const jack_nframes_t frameTime = jack_last_frame_time(client_);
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
    if (jack_get_cycle_times(client_, &currentFrames, &currentMicros, &nextMicros, &periodMicros) == 0) {
        const jack_time_t now = jack_get_time();
        if (nextMicros > now) untilOutput += (nextMicros - now) * 1000;
    }
    stamp.hostTime = HostClock::now() + untilOutput;
    return stamp;
}

void JackOutputDevice::shutDown(jack_status_t, const char*, void* self) {
    auto& device = *static_cast<JackOutputDevice*>(self);
    device.serverGone_.store(true);
    std::lock_guard guard(device.lostMutex_);
    if (device.lost_) device.lost_(device.lostClientData_);
}

} // namespace cadenzio
