#include "network/bonjour/AvahiConnection.hpp"

#include <avahi-common/error.h>
#include <avahi-common/timeval.h>

#include <stdexcept>

namespace cadenzio {
namespace {

/// How long to wait before trying again when no client could be made (no system bus).
constexpr int kRetryMilliseconds = 2000;

} // namespace

AvahiConnection::AvahiConnection(StateHandler onState) : onState_(std::move(onState)) {
    poll_ = avahi_threaded_poll_new();
    if (!poll_) throw std::bad_alloc();
    makeClient();
    running_ = avahi_threaded_poll_start(poll_) == 0;
}

AvahiConnection::~AvahiConnection() {
    stop();
    if (client_) avahi_client_free(client_);
    avahi_threaded_poll_free(poll_);
}

void AvahiConnection::stop() {
    if (!running_) return;
    avahi_threaded_poll_stop(poll_);
    running_ = false;
}

void AvahiConnection::withLock(const std::function<void()>& work) {
    if (!running_) return work();
    avahi_threaded_poll_lock(poll_);
    try {
        work();
    } catch (...) {
        avahi_threaded_poll_unlock(poll_);
        throw;
    }
    avahi_threaded_poll_unlock(poll_);
}

void AvahiConnection::makeClient() {
    int error = 0;
    // Without the daemon the client waits for it; only a missing system bus fails here.
    AvahiClient* client =
        avahi_client_new(avahi_threaded_poll_get(poll_), AVAHI_CLIENT_NO_FAIL, &clientCallback, this, &error);
    client_ = client;
    if (!client) {
        onState_(nullptr, AVAHI_CLIENT_FAILURE, error);
        scheduleRetry(kRetryMilliseconds);
    }
}

void AvahiConnection::scheduleRetry(int milliseconds) {
    const AvahiPoll* api = avahi_threaded_poll_get(poll_);
    timeval when{};
    avahi_elapse_time(&when, static_cast<unsigned>(milliseconds), 0);
    if (retry_)
        api->timeout_update(retry_, &when);
    else
        retry_ = api->timeout_new(api, &when, &retryCallback, this);
}

void AvahiConnection::clientCallback(AvahiClient* client, AvahiClientState state, void* context) {
    auto* self = static_cast<AvahiConnection*>(context);
    if (state != AVAHI_CLIENT_FAILURE) {
        self->onState_(client, state, 0);
        return;
    }
    // The bus or the daemon went away for good: a new client is made outside this callback.
    self->onState_(client, state, avahi_client_errno(client));
    self->scheduleRetry(0);
}

void AvahiConnection::retryCallback(AvahiTimeout* timeout, void* context) {
    auto* self = static_cast<AvahiConnection*>(context);
    avahi_threaded_poll_get(self->poll_)->timeout_update(timeout, nullptr);
    if (self->client_) {
        avahi_client_free(self->client_);
        self->client_ = nullptr;
    }
    self->makeClient();
}

} // namespace cadenzio
