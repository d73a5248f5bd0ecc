/*
 * Sends MIDI messages to ALSA sequencer ports at given host times, lists the ports that can
 * receive them and reports changes among clients and ports. openRoutes gives each port name a
 * lasting number, and send looks up the current address under it, so a port that returns at
 * another address keeps its route once it is opened again. Messages already due bypass the queue;
 * later ones wait in it, placed by the host time setUp recorded for its start. A watcher thread
 * waits for announcements until stopWatching wakes it through an event file.
 */
#include "audio/midi/alsa/AlsaMIDIBackEnd.hpp"

#include "audio/device/HostClock.hpp"
#include "audio/midi/MIDIOutputError.hpp"

#include <alsa/asoundlib.h>

#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <vector>

namespace cadenzio {
namespace {

constexpr std::uint64_t nanosecondsPerSecond = 1000000000;

bool isSetupChange(int type) {
    switch (type) {
    case SND_SEQ_EVENT_CLIENT_START:
    case SND_SEQ_EVENT_CLIENT_EXIT:
    case SND_SEQ_EVENT_CLIENT_CHANGE:
    case SND_SEQ_EVENT_PORT_START:
    case SND_SEQ_EVENT_PORT_EXIT:
    case SND_SEQ_EVENT_PORT_CHANGE: return true;
    default: return false;
    }
}

} // namespace

std::unique_ptr<AlsaMIDIBackEnd> AlsaMIDIBackEnd::open(const std::string& clientName) {
    snd_seq_t* seq = nullptr;
    // Non-blocking, so that send does not wait for room in the sequencer and the watcher's read
    // loop ends once no event is left.
    if (const int status = snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK); status < 0)
        throw MIDIOutputError::clientCreationFailed(status);
    snd_midi_event_t* encoder = nullptr;
    if (const int status = snd_midi_event_new(maximumMessageSize, &encoder); status < 0) {
        snd_seq_close(seq);
        throw MIDIOutputError::clientCreationFailed(status);
    }
    // From here the object owns both handles, so when setUp throws, its destructor releases them.
    std::unique_ptr<AlsaMIDIBackEnd> backEnd(new AlsaMIDIBackEnd(seq, encoder));
    backEnd->setUp(clientName);
    return backEnd;
}

AlsaMIDIBackEnd::AlsaMIDIBackEnd(snd_seq_t* seq, snd_midi_event_t* encoder) : seq_(seq), encoder_(encoder) {}

AlsaMIDIBackEnd::~AlsaMIDIBackEnd() {
    // The watcher uses seq_ and stopFile_, so it has to be joined before either is closed.
    stopWatching();
    if (stopFile_ >= 0) ::close(stopFile_);
    snd_midi_event_free(encoder_);
    snd_seq_close(seq_);
}

void AlsaMIDIBackEnd::setUp(const std::string& clientName) {
    snd_seq_set_client_name(seq_, clientName.c_str());
    clientID_ = snd_seq_client_id(seq_);
    if (clientID_ < 0) throw MIDIOutputError::clientCreationFailed(clientID_);
    outPort_ = snd_seq_create_simple_port(seq_, "Cadenzio Out", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                          SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (outPort_ < 0) throw MIDIOutputError::portCreationFailed(outPort_);
    // Receives the system's announcements; the no-export flag keeps it out of other programs' port
    // lists.
    setupPort_ = snd_seq_create_simple_port(seq_, "Cadenzio Setup", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_NO_EXPORT,
                                            SND_SEQ_PORT_TYPE_APPLICATION);
    if (setupPort_ < 0) throw MIDIOutputError::portCreationFailed(setupPort_);
    if (const int status = snd_seq_connect_from(seq_, setupPort_, SND_SEQ_CLIENT_SYSTEM, SND_SEQ_PORT_SYSTEM_ANNOUNCE);
        status < 0)
        throw MIDIOutputError::clientCreationFailed(status);

    queue_ = snd_seq_alloc_named_queue(seq_, clientName.c_str());
    if (queue_ < 0) throw MIDIOutputError::clientCreationFailed(queue_);
    snd_seq_start_queue(seq_, queue_, nullptr);
    // The start command sits in the output buffer until drained, and the queue's clock read below
    // would not be running yet.
    snd_seq_drain_output(seq_);
    snd_seq_queue_status_t* status = nullptr;
    snd_seq_queue_status_alloca(&status);
    if (const int result = snd_seq_get_queue_status(seq_, queue_, status); result < 0)
        throw MIDIOutputError::clientCreationFailed(result);
    const snd_seq_real_time_t* elapsed = snd_seq_queue_status_get_real_time(status);
    // The host time at which the queue stood at zero. With the host at 5000000000 ns and the queue
    // at 2 ms, that is 4998000000; send subtracts it to get queue time.
    queueStart_ = HostClock::now() - (elapsed->tv_sec * nanosecondsPerSecond + elapsed->tv_nsec);

    stopFile_ = ::eventfd(0, EFD_CLOEXEC);
    if (stopFile_ < 0) throw MIDIOutputError::clientCreationFailed(-errno);
}

std::vector<MIDIDestinationPort> AlsaMIDIBackEnd::destinations(snd_seq_t* seq) {
    std::vector<MIDIDestinationPort> list;
    const int own = snd_seq_client_id(seq);
    snd_seq_client_info_t* client = nullptr;
    snd_seq_port_info_t* port = nullptr;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    constexpr unsigned writable = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
    // The queries return the next number above the given one, so -1 starts at the first client,
    // and below at the first port.
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(seq, client) >= 0) {
        const int number = snd_seq_client_info_get_client(client);
        if (number == SND_SEQ_CLIENT_SYSTEM || number == own) continue;
        snd_seq_port_info_set_client(port, number);
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(seq, port) >= 0) {
            const unsigned capabilities = snd_seq_port_info_get_capability(port);
            // A port must allow both writing and write subscriptions, and must not be hidden.
            if ((capabilities & writable) != writable || (capabilities & SND_SEQ_PORT_CAP_NO_EXPORT)) continue;
            std::string name =
                std::string(snd_seq_client_info_get_name(client)) + ":" + snd_seq_port_info_get_name(port);
            // The client number goes above the low eight bits and the port into them: 128:1
            // becomes 0x8001. send takes them apart again.
            const auto address = static_cast<std::uint32_t>(number << 8 | snd_seq_port_info_get_port(port));
            list.push_back({address, name, name});
        }
    }
    return list;
}

std::vector<MIDIDestinationPort> AlsaMIDIBackEnd::destinations() { return destinations(seq_); }

std::vector<std::optional<std::uint32_t>>
AlsaMIDIBackEnd::openRoutes(std::span<const MIDIDestinationPort> destinations) {
    std::vector<std::optional<std::uint32_t>> routes(destinations.size());
    // Guards the name map between callers; send does not take this lock and relies on the atomics
    // instead.
    const std::lock_guard guard(routeLock_);
    for (std::size_t i = 0; i < destinations.size(); ++i) {
        auto known = routeByName_.find(destinations[i].portName);
        if (known == routeByName_.end()) {
            // Numbers run from 0 in order of first appearance. Once maximumRoutes names are known,
            // a new name gets no route, while known names still get theirs.
            const auto route = static_cast<std::uint32_t>(routeByName_.size());
            if (route == maximumRoutes) continue;
            known = routeByName_.emplace(destinations[i].portName, route).first;
        }
        routes_[known->second].address.store(destinations[i].endpoint, std::memory_order_relaxed);
        // The address is stored before the count is released, so a send that sees the new count
        // through its acquire load also sees the address.
        routeCount_.store(static_cast<std::uint32_t>(routeByName_.size()), std::memory_order_release);
        routes[i] = known->second;
    }
    return routes;
}

// The encoder, the route's lastTime and the output buffer are used without a lock, so calls must
// not overlap.
bool AlsaMIDIBackEnd::send(std::uint32_t route, std::span<const std::uint8_t> bytes, std::uint64_t hostTime) {
    if (route >= routeCount_.load(std::memory_order_acquire) || bytes.empty() || bytes.size() > maximumMessageSize)
        return false;
    Route& target = routes_[route];
    const std::uint32_t address = target.address.load(std::memory_order_relaxed);
    const std::uint64_t now = HostClock::now();
    // Never ahead of a message given earlier for this destination and still waiting in the queue.
    const std::uint64_t due = std::max(hostTime == 0 ? now : hostTime, target.lastTime);
    // Remembered so that times per route never decrease: with a message waiting for 500 and the
    // clock at 400, a send with `hostTime` 0 is queued for 500, too.
    target.lastTime = due;

    // Drops any unfinished message or running status from the previous call.
    snd_midi_event_reset_encode(encoder_);
    bool encoded = false;
    // The encoder stops after each completed event and reports the bytes it used, so one call may
    // carry several messages.
    for (std::size_t at = 0; at < bytes.size();) {
        snd_seq_event_t event;
        snd_seq_ev_clear(&event);
        const long used =
            snd_midi_event_encode(encoder_, bytes.data() + at, static_cast<long>(bytes.size() - at), &event);
        if (used <= 0) return false;
        at += static_cast<std::size_t>(used);
        // These bytes did not complete an event yet.
        if (event.type == SND_SEQ_EVENT_NONE) continue;
        snd_seq_ev_set_source(&event, outPort_);
        snd_seq_ev_set_dest(&event, address >> 8, address & 0xFF);
        if (due <= now) {
            snd_seq_ev_set_direct(&event);
        } else {
            // A due time before the queue's start becomes 0 instead of wrapping. 1500000000 ns
            // after the start gives 1 s and 500000000 ns.
            const std::uint64_t queueTime = due > queueStart_ ? due - queueStart_ : 0;
            snd_seq_real_time_t time{static_cast<unsigned>(queueTime / nanosecondsPerSecond),
                                     static_cast<unsigned>(queueTime % nanosecondsPerSecond)};
            snd_seq_ev_schedule_real(&event, queue_, 0, &time);
        }
        // Through the library's preallocated output buffer: a direct write of a
        // system-exclusive message would allocate.
        if (snd_seq_event_output_buffer(seq_, &event) < 0) return false;
        encoded = true;
    }
    if (!encoded) return false;
    const int drained = snd_seq_drain_output(seq_);
    // With -EAGAIN the sequencer had no room; the events stay in the library's buffer for a later
    // drain, so the message counts as sent.
    return drained >= 0 || drained == -EAGAIN;
}

// `changed` is called on the watcher thread, not on the caller's.
void AlsaMIDIBackEnd::watchSetup(std::function<void()> changed) {
    watcher_ = std::thread([this, changed = std::move(changed)] { watch(changed); });
}

void AlsaMIDIBackEnd::watch(const std::function<void()>& changed) {
    const int count = snd_seq_poll_descriptors_count(seq_, POLLIN);
    // One slot more than the sequencer needs, for the stop file at the end.
    std::vector<pollfd> files(static_cast<std::size_t>(count) + 1);
    snd_seq_poll_descriptors(seq_, files.data(), static_cast<unsigned>(count), POLLIN);
    files.back() = {stopFile_, POLLIN, 0};
    while (true) {
        if (::poll(files.data(), files.size(), -1) < 0 && errno != EINTR) return;
        // Checked before events are read, so a stop request wins over pending announcements.
        if (files.back().revents != 0) return;
        bool setupChanged = false;
        // Reads everything waiting, so a burst of announcements leads to a single call of
        // `changed`.
        while (true) {
            snd_seq_event_t* event = nullptr;
            const int result = snd_seq_event_input(seq_, &event);
            if (result == -ENOSPC) {
                setupChanged = true; // announcements were lost
                continue;
            }
            // Usually -EAGAIN: nothing is left to read.
            if (result < 0) break;
            if (event && isSetupChange(event->type)) setupChanged = true;
        }
        if (setupChanged) changed();
    }
}

// Does nothing when no watcher runs, so it can be called again, as the destructor does. It must
// not be called from within `changed`, because the watcher would then join itself.
void AlsaMIDIBackEnd::stopWatching() {
    if (!watcher_.joinable()) return;
    // An event file takes writes of eight bytes; the non-zero count makes it readable and ends the
    // poll.
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(stopFile_, &one, sizeof one);
    watcher_.join();
}

} // namespace cadenzio
