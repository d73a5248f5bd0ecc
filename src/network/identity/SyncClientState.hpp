// The state of a device's sync client, as its owner shows it: not wanted,
// connecting, authenticating, connected, reconnecting after a number of losses in
// a row, or refused by the server with a reason.
#pragma once

#include <cstdint>
#include <string>

namespace cadenzio {

struct SyncClientState {
    enum class Kind { disconnected, connecting, authenticating, connected, reconnecting, authFailed };

    Kind kind = Kind::disconnected;
    /// Consecutive losses; only for `reconnecting`.
    std::int64_t attempt = 0;
    /// Why the device was refused; only for `authFailed`.
    std::string reason;

    static SyncClientState disconnected() { return {}; }
    static SyncClientState connecting() { return {Kind::connecting, 0, {}}; }
    static SyncClientState authenticating() { return {Kind::authenticating, 0, {}}; }
    static SyncClientState connected() { return {Kind::connected, 0, {}}; }
    static SyncClientState reconnecting(std::int64_t attempt) { return {Kind::reconnecting, attempt, {}}; }
    static SyncClientState authFailed(std::string reason) { return {Kind::authFailed, 0, std::move(reason)}; }

    /// Same case and payload.
    friend bool operator==(const SyncClientState&, const SyncClientState&) = default;
};

} // namespace cadenzio
