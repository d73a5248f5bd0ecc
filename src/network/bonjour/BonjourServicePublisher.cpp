/*
 * Keeps one service registered with the avahi-daemon through restarts and name collisions. Each
 * running state of the client leads to publish(), which fills an empty entry group and commits it.
 * A collision, reported at once or later through groupCallback(), replaces the name with an
 * alternative and adds the service again. The name in use can therefore differ from the one given.
 */
#include "network/bonjour/BonjourServicePublisher.hpp"

#include "network/bonjour/AvahiConnection.hpp"

#include <avahi-client/publish.h>
#include <avahi-common/alternative.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>

#include <mutex>
#include <optional>

namespace cadenzio {
namespace {

// A service name is a single DNS label, which is limited in bytes, not characters.
constexpr std::size_t kMaxServiceNameBytes = 63;

} // namespace

struct BonjourServicePublisher::Impl {
    Impl(std::string name, std::string type, std::uint16_t port)
        : name(std::move(name)), type(std::move(type)), port(port),
          connection([this](AvahiClient* client, AvahiClientState state, int) { onClientState(client, state); }) {}

    ~Impl() { connection.stop(); }

    void onClientState(AvahiClient* client, AvahiClientState state) {
        switch (state) {
        case AVAHI_CLIENT_S_RUNNING: publish(client); break;
        case AVAHI_CLIENT_S_COLLISION:
        case AVAHI_CLIENT_S_REGISTERING:
            // The host name is being (re)registered: the service follows once the server runs.
            if (group) avahi_entry_group_reset(group);
            break;
        case AVAHI_CLIENT_CONNECTING:
            if (group) avahi_entry_group_free(group);
            group = nullptr;
            break;
        case AVAHI_CLIENT_FAILURE: group = nullptr; break; // freed with the client
        }
    }

    static void groupCallback(AvahiEntryGroup* group, AvahiEntryGroupState state, void* context) {
        auto* self = static_cast<Impl*>(context);
        if (state != AVAHI_ENTRY_GROUP_COLLISION) return;
        self->takeAlternativeName();
        // The group still holds the entry under the old name, which has to go before the new one
        // is added.
        avahi_entry_group_reset(group);
        self->addService(group);
    }

    void publish(AvahiClient* client) {
        if (!group) group = avahi_entry_group_new(client, &groupCallback, this);
        // A group that is not empty already holds the service, so a repeated running state adds
        // nothing.
        if (!group || !avahi_entry_group_is_empty(group)) return;
        addService(group);
    }

    /// Adds the service under the current name and commits; a name taken by
    /// another service of this computer is replaced by the alternative at once.
    void addService(AvahiEntryGroup* target) {
        // Bounded so that a run of taken names cannot hold up the poll thread forever.
        for (int tries = 0; tries < 100; ++tries) {
            const std::string current = currentName();
            const int result =
                avahi_entry_group_add_service(target, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, AvahiPublishFlags(0),
                                              current.c_str(), type.c_str(), nullptr, nullptr, port, nullptr);
            if (result == AVAHI_ERR_COLLISION) {
                takeAlternativeName();
                continue;
            }
            // Nothing is announced before the commit. An error other than a collision ends the
            // attempt with the group uncommitted.
            if (result == AVAHI_OK) avahi_entry_group_commit(target);
            return;
        }
    }

    void takeAlternativeName() {
        std::lock_guard lock(mutex);
        // Avahi counts up: "Studio" becomes "Studio #2", then "Studio #3". The lock is needed
        // because name() may read from another thread meanwhile.
        if (char* alternative = avahi_alternative_service_name(name.c_str())) {
            name = validServiceName(alternative);
            avahi_free(alternative);
        }
    }

    // Returns a copy, so the lock is not held during the Avahi call that uses the text.
    std::string currentName() const {
        std::lock_guard lock(mutex);
        return name;
    }

    mutable std::mutex mutex;
    std::string name;
    const std::string type;
    const std::uint16_t port;
    AvahiEntryGroup* group = nullptr;
    AvahiConnection connection; // last: its handler uses the fields above
};

BonjourServicePublisher::BonjourServicePublisher(std::string name, std::string type, std::uint16_t port)
    : impl_(std::make_unique<Impl>(validServiceName(std::move(name)), std::move(type), port)) {}

BonjourServicePublisher::~BonjourServicePublisher() = default;

std::string BonjourServicePublisher::name() const { return impl_->currentName(); }
const std::string& BonjourServicePublisher::type() const { return impl_->type; }
std::uint16_t BonjourServicePublisher::port() const { return impl_->port; }

std::string BonjourServicePublisher::validServiceName(std::string name) {
    if (name.size() <= kMaxServiceNameBytes) return name;
    std::size_t end = kMaxServiceNameBytes;
    // Step back over continuation bytes so that no character is cut in two.
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    name.resize(end);
    return name;
}

} // namespace cadenzio
