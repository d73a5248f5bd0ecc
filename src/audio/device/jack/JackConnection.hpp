// The process's client of a JACK server, shared by the audio output, the MIDI
// output and whoever reads the server's ports. When a process opens a client
// after one of its clients saw its server go away, libjack closes and frees
// every client the process still has, without a word to them. So the process
// holds one client at most: a new one is opened only while none is open (one
// whose server went away no longer counts), and a client whose server went away
// is never called again.
//
// The connection installs the client's callbacks itself and hands them on to
// the parts attached to it: each process cycle on the client's real-time
// thread; the server going away and changes of its ports on libjack's
// notification thread. Calls into the client go through `use`, which skips
// them once the server is gone and lets no new client be opened meanwhile.
// Letting go of ports and closing the client are waited for a bounded time
// only (`release`): a server that stands still would hold them for good. A
// client counts as open until its close has returned.
#pragma once

#include "audio/device/CallbackGate.hpp"
#include "audio/device/jack/JackReleaseQueue.hpp"

#include <jack/jack.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>

namespace cadenzio {

class JackConnection final {
public:
    /// What takes part in the client's cycles and hears of its server.
    class Part {
    public:
        /// One process cycle, on the client's real-time thread.
        virtual void process(jack_client_t* client, jack_nframes_t frames) = 0;
        /// The server went away: nothing calls into the client any more.
        virtual void serverGone() {}
        /// Ports came or went, were renamed or connected.
        virtual void graphChanged() {}

    protected:
        ~Part() = default;
    };

    static constexpr std::size_t maximumParts = 4;

    /// How long letting go of ports or of the client is waited for.
    static constexpr std::chrono::milliseconds releaseLimit{2000};

    /// The open connection when it reaches this server (whatever client name it
    /// took), else a new one when none is open; nullptr when the server does not
    /// answer, while a connection to another server is open, or while a client
    /// whose close was not done in time is still closing.
    static std::shared_ptr<JackConnection> open(const std::string& serverName, const std::string& clientName);

    /// Calls `read` with a client of the server: the open connection's, else a
    /// short-lived one. False when the server cannot be read, also while the open
    /// connection's cycles have stopped (a server that stopped answering is not
    /// read as if it ran).
    static bool read(const std::string& serverName, const std::string& clientName,
                     const std::function<void(jack_client_t*)>& read);

    /// Closes the client unless its server went away (libjack frees it then),
    /// waiting for it at most `releaseLimit`.
    ~JackConnection();
    JackConnection(const JackConnection&) = delete;
    JackConnection& operator=(const JackConnection&) = delete;

    const std::string& serverName() const { return serverName_; }
    /// The client's name on the server, as it was when the client opened.
    const std::string& clientName() const { return clientName_; }

    /// Calls `call` with the client unless its server went away; false when it did.
    template <class Call>
    bool use(Call&& call) const {
        std::shared_lock lock(callLock());
        if (gone_->load()) return false;
        std::forward<Call>(call)(client_);
        return true;
    }

    /// Lets go of something the client holds on the server (ports) with `call`,
    /// after what was let go of before, and waits for it at most `releaseLimit`;
    /// while an earlier release is late, not at all. The call is skipped once the
    /// server went away, and must own what it uses: it may run after the caller
    /// has returned. False when it was not done in time.
    bool release(std::function<void(jack_client_t*)> call) const;

    /// Hands the client's cycles and notices to the part until `detach`; false
    /// when `maximumParts` are attached already.
    bool attach(Part& part);
    /// Once this returns, the part's `process` is not running and is not called again.
    void detach(Part& part);
    /// Makes the client take part in the server's cycles, from then until it
    /// closes; 0, or the status of the refusal.
    int activate();

    /// The server went away: nothing calls into the client any more.
    bool serverGone() const { return gone_->load(std::memory_order_relaxed); }
    /// The client takes part in the server's cycles, but none has run for about a second.
    bool stalled() const;

private:
    JackConnection(jack_client_t* client, std::string serverName);

    struct Slot {
        std::atomic<Part*> part{nullptr};
        CallbackGate gate;
    };

    static std::shared_mutex& callLock();
    static int process(jack_nframes_t frames, void* self);
    static void shutDown(jack_status_t code, const char* reason, void* self);
    static void portRegistered(jack_port_id_t, int, void* self);
    static void portRenamed(jack_port_id_t, const char*, const char*, void* self);
    static int graphOrderChanged(void* self);
    void tellParts(void (Part::*notice)());

    jack_client_t* const client_;
    const std::string serverName_;
    const std::string clientName_;
    /// Shared with the registry of open clients, which outlives the connection.
    const std::shared_ptr<std::atomic<bool>> gone_ = std::make_shared<std::atomic<bool>>(false);
    /// Outlives the connection while a release it handed over is not done.
    const std::shared_ptr<JackReleaseQueue> releases_ = JackReleaseQueue::make();
    std::atomic<bool> active_{false};
    std::mutex activation_;
    /// Host time of the last cycle (real-time thread), or of the activation.
    std::atomic<std::uint64_t> lastCycle_{0};

    std::array<Slot, maximumParts> slots_;
    /// Attaching, detaching and telling the parts of a notice.
    std::mutex parts_;
};

} // namespace cadenzio
