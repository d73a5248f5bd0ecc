#include "audio/device/jack/JackConnection.hpp"

#include "audio/device/HostClock.hpp"

#include <cerrno>
#include <condition_variable>

namespace cadenzio {
namespace {

/// A client that took part in the server's cycles and had none for this long has stopped running.
constexpr std::uint64_t kStalledTicks = static_cast<std::uint64_t>(1.0 / HostClock::ticksToSeconds);

/// The clients this process opened.
struct Registry {
    std::mutex mutex;
    std::condition_variable closed;
    std::weak_ptr<JackConnection> current;
    /// The gone flag of the connection whose client is open; none once it closed.
    std::shared_ptr<const std::atomic<bool>> openClientGone;
    /// That client's close was handed over and has not returned.
    bool closing = false;
    /// ... nor did it within the limit: its server does not answer.
    bool closeLate = false;
};

/// Never destroyed: connections may close while the process ends.
Registry& registry() {
    static auto* made = new Registry;
    return *made;
}

} // namespace

std::shared_mutex& JackConnection::callLock() {
    static auto* lock = new std::shared_mutex;
    return *lock;
}

std::shared_ptr<JackConnection> JackConnection::open(const std::string& serverName, const std::string& clientName) {
    Registry& open = registry();
    // Declared before the lock: when this turns out to be the last holder, the
    // connection closes its client, which takes the lock.
    std::shared_ptr<JackConnection> current;
    std::unique_lock lock(open.mutex);
    while (open.openClientGone) {
        if (open.closing) {
            // A client that is closing is still open; one whose server does not
            // answer may stay so for good.
            if (open.closeLate) return nullptr;
            open.closed.wait(lock);
            continue;
        }
        if (open.openClientGone->load()) break;
        current = open.current.lock();
        if (current) return current->serverName_ == serverName ? current : nullptr;
        // Its last holder let go of it and is about to close it.
        open.closed.wait(lock);
    }
    {
        // The open frees the clients whose server went away: no call may still be inside one.
        std::unique_lock calls(callLock());
    }
    jack_status_t status{};
    jack_client_t* client =
        jack_client_open(clientName.c_str(), static_cast<jack_options_t>(JackNoStartServer | JackServerName), &status,
                         serverName.c_str());
    if (!client) return nullptr;
    std::shared_ptr<JackConnection> made(new JackConnection(client, serverName));
    open.current = made;
    open.openClientGone = made->gone_;
    return made;
}

bool JackConnection::read(const std::string& serverName, const std::string& clientName,
                          const std::function<void(jack_client_t*)>& read) {
    const std::shared_ptr<JackConnection> connection = open(serverName, clientName);
    return connection && !connection->stalled() && connection->use(read);
}

JackConnection::JackConnection(jack_client_t* client, std::string serverName)
    : client_(client), serverName_(std::move(serverName)), clientName_(jack_get_client_name(client)) {
    jack_set_process_callback(client_, &JackConnection::process, this);
    jack_on_info_shutdown(client_, &JackConnection::shutDown, this);
    jack_set_port_registration_callback(client_, &JackConnection::portRegistered, this);
    jack_set_port_rename_callback(client_, &JackConnection::portRenamed, this);
    jack_set_graph_order_callback(client_, &JackConnection::graphOrderChanged, this);
}

JackConnection::~JackConnection() {
    Registry& open = registry();
    {
        std::lock_guard lock(open.mutex);
        if (open.openClientGone == gone_) open.closing = true;
    }
    const bool closed = releases_->run(
        [client = client_, gone = gone_] {
            {
                std::shared_lock calls(callLock());
                if (!gone->load()) jack_client_close(client);
            }
            Registry& open = registry();
            std::lock_guard lock(open.mutex);
            if (open.openClientGone == gone) {
                open.openClientGone.reset();
                open.closing = open.closeLate = false;
            }
            open.closed.notify_all();
        },
        releaseLimit);
    if (closed) return;
    std::lock_guard lock(open.mutex);
    if (open.openClientGone == gone_) open.closeLate = true;
    open.closed.notify_all();
}

bool JackConnection::release(std::function<void(jack_client_t*)> call) const {
    return releases_->run(
        [client = client_, gone = gone_, call = std::move(call)] {
            std::shared_lock calls(callLock());
            if (!gone->load()) call(client);
        },
        releaseLimit);
}

bool JackConnection::attach(Part& part) {
    std::lock_guard guard(parts_);
    for (Slot& slot : slots_) {
        if (slot.part.load()) continue;
        slot.part.store(&part);
        slot.gate.open();
        return true;
    }
    return false;
}

void JackConnection::detach(Part& part) {
    std::lock_guard guard(parts_);
    for (Slot& slot : slots_) {
        if (slot.part.load() != &part) continue;
        slot.gate.close();
        slot.part.store(nullptr);
    }
}

int JackConnection::activate() {
    std::lock_guard guard(activation_);
    if (active_.load()) return 0;
    int status = -EPIPE;
    use([&](jack_client_t* client) { status = jack_activate(client); });
    if (status != 0) return status;
    lastCycle_.store(HostClock::now());
    active_.store(true);
    return 0;
}

bool JackConnection::stalled() const {
    return active_.load() && !serverGone() && HostClock::now() - lastCycle_.load() > kStalledTicks;
}

int JackConnection::process(jack_nframes_t frames, void* self) {
    auto& connection = *static_cast<JackConnection*>(self);
    connection.lastCycle_.store(HostClock::now(), std::memory_order_relaxed);
    for (Slot& slot : connection.slots_) {
        if (!slot.gate.enter()) continue;
        slot.part.load()->process(connection.client_, frames);
        slot.gate.leave();
    }
    return 0;
}

void JackConnection::shutDown(jack_status_t, const char*, void* self) {
    auto& connection = *static_cast<JackConnection*>(self);
    // The next open frees this client and ends this thread: it waits until the parts were told.
    std::shared_lock calls(callLock());
    connection.gone_->store(true);
    connection.tellParts(&Part::serverGone);
}

void JackConnection::portRegistered(jack_port_id_t, int, void* self) {
    static_cast<JackConnection*>(self)->tellParts(&Part::graphChanged);
}

void JackConnection::portRenamed(jack_port_id_t, const char*, const char*, void* self) {
    static_cast<JackConnection*>(self)->tellParts(&Part::graphChanged);
}

int JackConnection::graphOrderChanged(void* self) {
    static_cast<JackConnection*>(self)->tellParts(&Part::graphChanged);
    return 0;
}

void JackConnection::tellParts(void (Part::*notice)()) {
    std::lock_guard guard(parts_);
    for (Slot& slot : slots_)
        if (Part* part = slot.part.load()) (part->*notice)();
}

} // namespace cadenzio
