/*
 * Runs a single service lookup. Once the connection reports a running client, clientChanged()
 * creates the resolver, whose callback turns the address found into a host and port. Every outcome
 * goes through answer(), which passes on the first and ignores the rest. If no client can be made,
 * the handler already runs inside the constructor.
 */
#include "network/bonjour/BonjourResolver.hpp"

#include "network/bonjour/AvahiConnection.hpp"

#include <avahi-client/lookup.h>
#include <avahi-common/address.h>
#include <avahi-common/error.h>

namespace cadenzio {

struct BonjourResolver::Impl {
    Impl(ServiceEndpoint service, Handler handler)
        : service(std::move(service)), handler(std::move(handler)),
          connection([this](AvahiClient* client, AvahiClientState state, int error) {
              clientChanged(client, state, error);
          }) {}

    ~Impl() { connection.stop(); }

    void clientChanged(AvahiClient* client, AvahiClientState state, int error) {
        if (answered) return;
        if (state == AVAHI_CLIENT_FAILURE) return answer(NetworkError::serviceDiscovery(error));
        // Without a daemon the lookup goes on waiting, with no time limit. A repeated running
        // state must not create a second resolver.
        if (state != AVAHI_CLIENT_S_RUNNING || resolver) return;
        resolver =
            avahi_service_resolver_new(client, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, service.name.c_str(),
                                       service.type.c_str(), service.domain.empty() ? nullptr : service.domain.c_str(),
                                       AVAHI_PROTO_UNSPEC, AvahiLookupFlags(0), &resolverCallback, this);
        if (!resolver) answer(NetworkError::serviceDiscovery(avahi_client_errno(client)));
    }

    static void resolverCallback(AvahiServiceResolver* resolver, AvahiIfIndex interface, AvahiProtocol,
                                 AvahiResolverEvent event, const char*, const char*, const char*, const char*,
                                 const AvahiAddress* address, std::uint16_t port, AvahiStringList*,
                                 AvahiLookupResultFlags, void* context) {
        auto* self = static_cast<Impl*>(context);
        // May be called again for another interface or protocol; answer() lets only the first
        // result through.
        if (event != AVAHI_RESOLVER_FOUND || !address)
            return self->answer(
                NetworkError::serviceDiscovery(avahi_client_errno(avahi_service_resolver_get_client(resolver))));
        char text[AVAHI_ADDRESS_STR_MAX] = {};
        avahi_address_snprint(text, sizeof text, address);
        std::string host = text;
        // A link-local IPv6 address needs its interface.
        if (address->proto == AVAHI_PROTO_INET6 && host.starts_with("fe80:")) host += "%" + std::to_string(interface);
        self->answer(HostPortEndpoint{host, port});
    }

    void answer(std::variant<HostPortEndpoint, NetworkError> result) {
        if (answered) return;
        // Set before the handler runs, so nothing it triggers can answer twice. The handler must
        // not destroy the resolver: that would stop the poll thread from within itself.
        answered = true;
        handler(std::move(result));
    }

    const ServiceEndpoint service;
    Handler handler;
    bool answered = false;
    AvahiServiceResolver* resolver = nullptr;
    AvahiConnection connection; // last: its handler uses the fields above
};

BonjourResolver::BonjourResolver(ServiceEndpoint service, Handler handler)
    : impl_(std::make_unique<Impl>(std::move(service), std::move(handler))) {}

BonjourResolver::~BonjourResolver() = default;

} // namespace cadenzio
