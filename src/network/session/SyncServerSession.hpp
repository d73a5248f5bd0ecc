// The protocol state machine of one device connection on the sync server. It runs
// the handshake (hello, challenge, auth, auth result) that pairs a new device by
// the PIN of its role or resumes a trusted one by its device secret, then filters
// the commands and edits of the device by its role. It does no I/O and owns no
// thread: the server hands it one envelope at a time and acts on each output.
#pragma once

#include "core/model/NetworkSettings.hpp"
#include "network/pairing/SyncServerSecurity.hpp"
#include "network/session/SyncSessionOutput.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace cadenzio {

class SyncServerSession {
public:
    using Role = NetworkSettings::Role;

    /// A challenge was sent; what the hello asked for is kept for the auth.
    struct AwaitingAuth {
        std::vector<std::uint8_t> nonce;
        Role role = Role::companion;
        std::string clientName;
        friend bool operator==(const AwaitingAuth&, const AwaitingAuth&) = default;
    };
    struct Authenticated {
        Role role = Role::companion;
        std::string deviceID;
        friend bool operator==(const Authenticated&, const Authenticated&) = default;
    };
    struct AwaitingHello {
        friend bool operator==(const AwaitingHello&, const AwaitingHello&) = default;
    };
    /// Nothing more is accepted but pings.
    struct Closed {
        friend bool operator==(const Closed&, const Closed&) = default;
    };
    using State = std::variant<AwaitingAuth, Authenticated, AwaitingHello, Closed>;

    /// Device IDs longer than this many user-perceived characters are refused.
    static constexpr std::size_t maxDeviceIDLength = 128;

    /// `security` is shared by every session of a server; `peerKey` names the remote
    /// host under which failed proofs are counted; `protocolVersion` is the only
    /// version a hello may carry.
    SyncServerSession(std::shared_ptr<SyncServerSecurity> security, std::string peerKey, std::int64_t protocolVersion);

    /// One protocol step. Never throws: every problem becomes a reply and a flag.
    SyncSessionOutput handle(const SyncEnvelope& envelope);

    const State& state() const { return state_; }
    const std::string& peerKey() const { return peerKey_; }
    std::int64_t protocolVersion() const { return protocolVersion_; }

private:
    void handleHello(const SyncEnvelope& envelope, SyncSessionOutput& output);
    void handleAuth(const SyncEnvelope& envelope, const AwaitingAuth& pending, SyncSessionOutput& output);
    void handleAuthenticated(const SyncEnvelope& envelope, Role role, SyncSessionOutput& output);
    /// An error reply, then the connection closes.
    void fail(std::string_view message, SyncSessionOutput& output);
    /// A refused auth result, then the connection closes.
    void reject(Role requestedRole, std::string_view reason, SyncSessionOutput& output);
    void accept(Role role, std::string deviceID, std::optional<std::vector<std::uint8_t>> sealed,
                SyncSessionOutput& output);

    State state_ = AwaitingHello{};
    std::shared_ptr<SyncServerSecurity> security_;
    std::string peerKey_;
    std::int64_t protocolVersion_;
};

} // namespace cadenzio
