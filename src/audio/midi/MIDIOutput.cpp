/*
 * Routes messages to a back end through a table that maps unique IDs and endpoints to opened
 * routes. Construction registers for setup changes and then fills the table; each later change
 * rebuilds it and tells the handler if the port list differs. A rebuild does its slow work under
 * refreshLock_ alone and takes lock_ just to swap the finished table in, so sends wait only
 * briefly.
 */
#include "audio/midi/MIDIOutput.hpp"

#include "audio/midi/MIDIUniqueID.hpp"

#include <algorithm>
#include <array>

namespace cadenzio {

MIDIOutput::MIDIOutput() : MIDIOutput(MIDIBackEnd::openDefault()) {}

MIDIOutput::MIDIOutput(std::unique_ptr<MIDIBackEnd> backEnd) : backEnd_(std::move(backEnd)) {
    // Watching starts before the first listing, so a change that arrives in between still leads to
    // a rebuild; refreshLock_ keeps the two apart.
    backEnd_->watchSetup([this] { setupChanged(); });
    refreshDestinations();
}

// The callback captures this, so watching has to end before the members are destroyed.
MIDIOutput::~MIDIOutput() { backEnd_->stopWatching(); }

bool MIDIOutput::send(std::int32_t destinationUniqueID, std::uint8_t status, std::uint8_t data1, std::uint8_t data2,
                      int length, std::uint64_t hostTime) {
    const std::array<std::uint8_t, 3> bytes{status, data1, data2};
    const auto count = static_cast<std::size_t>(std::clamp(length, 1, 3));
    const std::lock_guard guard(lock_);
    const auto found = table_.routeByUniqueID.find(destinationUniqueID);
    if (found == table_.routeByUniqueID.end()) return false;
    return backEnd_->send(found->second, std::span(bytes).first(count), hostTime);
}

void MIDIOutput::sendTo(std::uint32_t endpoint, std::span<const std::uint8_t> bytes) {
    if (endpoint == 0 || bytes.empty()) return;
    const std::lock_guard guard(lock_);
    const auto found = table_.byEndpoint.find(endpoint);
    if (found != table_.byEndpoint.end()) backEnd_->send(found->second.route, bytes, 0);
}

bool MIDIOutput::isDestinationAvailable(std::int32_t uniqueID) const {
    const std::lock_guard guard(lock_);
    return table_.routeByUniqueID.contains(uniqueID);
}

std::int32_t MIDIOutput::uniqueIDForEndpoint(std::uint32_t endpoint) const {
    const std::lock_guard guard(lock_);
    const auto found = table_.byEndpoint.find(endpoint);
    return found == table_.byEndpoint.end() ? 0 : found->second.uniqueID;
}

void MIDIOutput::refreshDestinations() { rebuild(); }

bool MIDIOutput::rebuild() {
    const std::lock_guard refreshing(refreshLock_);
    auto listed = backEnd_->destinations();
    const auto routes = backEnd_->openRoutes(listed);
    Table table;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        // routes runs parallel to listed. A port without a route stays out of the table, so sends
        // to it find nothing.
        if (!routes[i]) continue;
        const std::int32_t uniqueID = MIDIUniqueID::forPortName(listed[i].portName);
        // A later destination with the same ID replaces the earlier one.
        table.routeByUniqueID.insert_or_assign(uniqueID, *routes[i]);
        table.byEndpoint.insert_or_assign(listed[i].endpoint, Destination{uniqueID, *routes[i]});
    }
    {
        const std::lock_guard guard(lock_);
        std::swap(table_, table);
    }
    // The old table is freed here, outside the lock.
    const bool changed = listed != listed_;
    // listed_ is guarded by refreshLock_ and is the baseline for the next comparison, including
    // after refreshDestinations().
    listed_ = std::move(listed);
    return changed;
}

void MIDIOutput::setupChanged() {
    if (!rebuild()) return;
    // onSetupChanged() returns a copy and releases handlerLock_, so the handler may itself call
    // setOnSetupChanged() without deadlock.
    if (const auto handler = onSetupChanged()) handler();
}

std::function<void()> MIDIOutput::onSetupChanged() const {
    const std::lock_guard guard(handlerLock_);
    return onSetupChanged_;
}

void MIDIOutput::setOnSetupChanged(std::function<void()> handler) {
    const std::lock_guard guard(handlerLock_);
    onSetupChanged_ = std::move(handler);
}

} // namespace cadenzio
