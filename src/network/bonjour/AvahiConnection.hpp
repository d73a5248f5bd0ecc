// One connection to the avahi-daemon for a Bonjour advertiser or browser: a poll
// thread of its own and a client that waits for the daemon when it is not there
// yet, follows it through restarts and comes back when the system bus returns.
// Include only in .cpp files: it brings in the Avahi headers.
#pragma once

#include <avahi-client/client.h>
#include <avahi-common/thread-watch.h>

#include <functional>

namespace cadenzio {

class AvahiConnection {
public:
    /// Called on the poll thread with the client and each of its states. On
    /// `AVAHI_CLIENT_FAILURE` (with the Avahi error number; the client may be null
    /// when none could be made) and on `AVAHI_CLIENT_CONNECTING` the objects made
    /// with the client must be forgotten: a new client follows.
    using StateHandler = std::function<void(AvahiClient* client, AvahiClientState state, int error)>;

    /// Makes the client (the handler may run before this returns) and starts the poll thread.
    explicit AvahiConnection(StateHandler onState);
    /// Stops the poll thread and frees the client with everything made from it.
    ~AvahiConnection();
    AvahiConnection(const AvahiConnection&) = delete;
    AvahiConnection& operator=(const AvahiConnection&) = delete;

    /// Runs the work with the poll thread held off. Never call it on the poll thread.
    void withLock(const std::function<void()>& work);

    /// Stops the poll thread: no handler runs after it. Called from another thread.
    void stop();

private:
    static void clientCallback(AvahiClient* client, AvahiClientState state, void* context);
    static void retryCallback(AvahiTimeout* timeout, void* context);
    void makeClient();
    void scheduleRetry(int milliseconds);

    StateHandler onState_;
    AvahiThreadedPoll* poll_ = nullptr;
    AvahiClient* client_ = nullptr;
    AvahiTimeout* retry_ = nullptr;
    bool running_ = false;
};

} // namespace cadenzio
