/*
 * Turns Avahi's browser events into a name-sorted host list and a status text. Browse works on its
 * connection's poll thread, where it counts the services seen and passes on a full snapshot when
 * one comes or goes. The handlers set up by startBrowsing() wrap each snapshot or error in a task
 * for the main queue, which writes the public values there. A generation number raised by each
 * start and stop keeps tasks of an ended browse from being applied.
 */
#include "network/bonjour/BonjourDiscovery.hpp"

#include "core/localization/Localization.hpp"
#include "core/text/UnicodeText.hpp"
#include "network/bonjour/AvahiConnection.hpp"
#include "network/identity/SyncFlavor.hpp"

#include <avahi-client/lookup.h>
#include <avahi-common/error.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <map>
#include <tuple>

namespace cadenzio {
namespace {

/// The application's display name in the text about local-network access.
constexpr std::string_view kAppDisplayName = "Cadenzio";

// The casts matter: std::tolower is undefined for negative values, which bytes of non-ASCII UTF-8
// text are where char is signed.
bool containsIgnoringCase(std::string_view text, std::string_view part) {
    return std::search(text.begin(), text.end(), part.begin(), part.end(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           }) != text.end();
}

/// One browse: its own Avahi connection and browser, and the services seen so far,
/// each counted once per interface and protocol it was seen on.
class Browse {
public:
    using ResultsHandler = std::function<void(std::vector<DiscoveredHost>)>;
    /// A state change: none for ready, else the error of a failed or waiting browser.
    using StateHandler = std::function<void(std::optional<NetworkError>)>;

    Browse(std::string type, ResultsHandler onResults, StateHandler onState)
        : type_(std::move(type)), onResults_(std::move(onResults)), onState_(std::move(onState)),
          connection_([this](AvahiClient* client, AvahiClientState state, int error) {
              clientChanged(client, state, error);
          }) {}

    // Ends the poll thread before any field is destroyed, so no callback finds a half-destroyed
    // Browse. For the same reason a Browse must not be destroyed on that thread.
    ~Browse() { connection_.stop(); }

private:
    using Key = std::tuple<std::string, std::string, std::string>; // name, type, domain

    void clientChanged(AvahiClient* client, AvahiClientState state, int error) {
        switch (state) {
        case AVAHI_CLIENT_S_RUNNING:
            // The running state also returns after the daemon has re-registered its host name. The
            // browser outlives that, and a second one would count every service twice.
            if (browser_) return;
            browser_ = avahi_service_browser_new(client, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, type_.c_str(), nullptr,
                                                 AvahiLookupFlags(0), &browserCallback, this);
            if (browser_)
                onState_(std::nullopt);
            else
                onState_(NetworkError::serviceDiscovery(avahi_client_errno(client)));
            return;
        case AVAHI_CLIENT_CONNECTING: // the daemon is gone or not there yet: waiting for it
            // The client lives on in this state, so its browser has to be freed by hand. On a
            // failure it must not be: AvahiConnection frees the client and the browser with it, or
            // there was no client at all.
            if (browser_) avahi_service_browser_free(browser_);
            forgetAll();
            onState_(NetworkError::serviceDiscovery(AVAHI_ERR_NO_DAEMON));
            return;
        case AVAHI_CLIENT_FAILURE:
            browser_ = nullptr; // freed with the client
            forgetAll();
            onState_(NetworkError::serviceDiscovery(error));
            return;
        case AVAHI_CLIENT_S_REGISTERING:
        case AVAHI_CLIENT_S_COLLISION: return;
        }
    }

    void forgetAll() {
        browser_ = nullptr;
        // With nothing seen, no empty list is published, so repeated failed attempts to make a
        // client report only their error.
        if (seen_.empty()) return;
        seen_.clear();
        publishResults();
    }

    static void browserCallback(AvahiServiceBrowser*, AvahiIfIndex, AvahiProtocol, AvahiBrowserEvent event,
                                const char* name, const char* type, const char* domain, AvahiLookupResultFlags,
                                void* context) {
        auto* self = static_cast<Browse*>(context);
        switch (event) {
        // A new key starts at 0. A service seen on two interfaces over both IPv4 and IPv6 arrives
        // four times and counts 4; it leaves the list only after four removals.
        case AVAHI_BROWSER_NEW: ++self->seen_[Key{name, type, domain}]; break;
        case AVAHI_BROWSER_REMOVE: {
            const auto found = self->seen_.find(Key{name, type, domain});
            if (found != self->seen_.end() && --found->second == 0) self->seen_.erase(found);
            break;
        }
        case AVAHI_BROWSER_FAILURE:
            self->onState_(
                NetworkError::serviceDiscovery(avahi_client_errno(avahi_service_browser_get_client(self->browser_))));
            return;
        case AVAHI_BROWSER_ALL_FOR_NOW:
        case AVAHI_BROWSER_CACHE_EXHAUSTED: return;
        }
        self->publishResults();
    }

    void publishResults() {
        std::vector<DiscoveredHost> hosts;
        // One host for each key, whatever its count. The map's order also gives equal names a
        // fixed order, by type and then domain, which the stable sort keeps.
        for (const auto& [key, count] : seen_) {
            const auto& [name, type, domain] = key;
            hosts.push_back({name, ServiceEndpoint{name, type, domain}});
        }
        onResults_(std::move(hosts));
    }

    const std::string type_;
    ResultsHandler onResults_;
    StateHandler onState_;
    AvahiServiceBrowser* browser_ = nullptr;
    std::map<Key, int> seen_;
    AvahiConnection connection_; // last: its handler uses the fields above
};

} // namespace

// Shared, so that queued tasks can hold a weak pointer and notice when the discovery is gone.
struct BonjourDiscovery::Impl {
    explicit Impl(MainQueue mainQueue) : mainQueue(std::move(mainQueue)) {}

    void willChange() {
        if (owner && owner->onWillChange) owner->onWillChange();
    }

    BonjourDiscovery* owner = nullptr;
    MainQueue mainQueue;
    std::vector<DiscoveredHost> hosts;
    std::optional<std::string> statusMessage;
    /// Raised by every start and stop: tasks of an earlier browse find another number.
    std::uint64_t generation = 0;
    std::unique_ptr<Browse> browse;
};

BonjourDiscovery::BonjourDiscovery(MainQueue mainQueue) : impl_(std::make_shared<Impl>(std::move(mainQueue))) {
    impl_->owner = this;
}

BonjourDiscovery::~BonjourDiscovery() {
    // The poll thread has to end while impl_ still holds the Impl. A handler on that thread locks
    // the weak pointer for a moment; if that were the last reference, Browse would be destroyed,
    // and its thread stopped, from within the thread itself.
    impl_->browse.reset();
    impl_->owner = nullptr;
}

const std::vector<DiscoveredHost>& BonjourDiscovery::hosts() const { return impl_->hosts; }
const std::optional<std::string>& BonjourDiscovery::statusMessage() const { return impl_->statusMessage; }

void BonjourDiscovery::startBrowsing() {
    stopBrowsing();
    // Read after stopBrowsing() has raised it, or the new browse's own tasks would be dropped.
    const std::uint64_t generation = impl_->generation;
    const std::weak_ptr<Impl> weak = impl_;
    // Each event is applied by its own task on the main thread, if the discovery and its browse still exist.
    const auto onMain = [weak, generation](std::function<void(Impl&)> apply) {
        const auto impl = weak.lock();
        if (!impl) return;
        impl->mainQueue([weak, generation, apply = std::move(apply)] {
            const auto current = weak.lock();
            if (current && current->owner && current->generation == generation) apply(*current);
        });
    };
    impl_->browse = std::make_unique<Browse>(
        SyncFlavor::serviceType(),
        [onMain](std::vector<DiscoveredHost> found) {
            onMain([found = std::move(found)](Impl& impl) {
                impl.willChange();
                impl.hosts = sortedByName(found);
            });
        },
        [onMain](std::optional<NetworkError> error) {
            onMain([error = std::move(error)](Impl& impl) {
                impl.willChange();
                impl.statusMessage = error ? std::optional(describe(*error)) : std::nullopt;
            });
        });
}

void BonjourDiscovery::stopBrowsing() {
    // Raised first to disown the tasks already queued; resetting the browse then ends the thread
    // that could queue more.
    ++impl_->generation;
    impl_->browse.reset();
    impl_->willChange();
    impl_->hosts.clear();
}

std::string BonjourDiscovery::describe(const NetworkError& error) {
    const std::string_view text = error.description;
    // Tested before the domain, so a denied permission gets its own text whatever kind of error
    // carries it. Errors outside the POSIX domain and codes not listed below end at the last text.
    if (text.find("PolicyDenied") != std::string_view::npos || text.find("-65570") != std::string_view::npos ||
        containsIgnoringCase(text, "not permitted"))
        return L("The app may not use the local network: iPhone Settings → %@ → Local Network → turn on.",
                 kAppDisplayName);
    if (error.domain == NetworkError::Domain::posix) {
        switch (error.code) {
        case EPIPE:
        case ECONNABORTED:
        case ECONNRESET:
            return L("The connection was cut – the computer went to sleep or the app was closed. Trying again…");
        case ENETDOWN:
        case ENETUNREACH:
        case ENOTCONN:
            return L("The phone is not on any network – turn on Wi-Fi or connect the computer to the phone's hotspot.");
        case ECONNREFUSED:
            return L("The computer was found, but Cadenzio is not running on it or the phone connection is turned "
                     "off.");
        default: break;
        }
    }
    return L("The computer is not answering – it may be asleep, the app may be closed, or it is on a different "
             "network (Wi-Fi or hotspot).");
}

std::vector<DiscoveredHost> BonjourDiscovery::sortedByName(std::vector<DiscoveredHost> hosts) {
    // Unsigned byte order of UTF-8 is code point order.
    std::vector<std::pair<std::string, DiscoveredHost>> keyed;
    // The key is made once per host, not in each comparison. std::move is only a cast here: the
    // host is moved when the pair is built, after nfc() has read its name.
    for (auto& host : hosts) keyed.emplace_back(nfc(host.name), std::move(host));
    // Only the keys are compared: "Zoe" comes before "anna", since upper-case letters have the
    // lower code points.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<DiscoveredHost> sorted;
    for (auto& [key, host] : keyed) sorted.push_back(std::move(host));
    return sorted;
}

} // namespace cadenzio
