/*
 * Carries one device from its hello to filtered commands and edits. handle() picks a handler by
 * the current state, and the handler fills a single SyncSessionOutput with replies, flags and
 * decoded messages for the caller to act on. The nonce made in the hello step is kept in the
 * state, because the proof in the auth step is checked against it. A handshake step that goes
 * wrong ends in fail() or reject(), which close the session for good, while accept() opens it.
 * PINs, trusted devices and failure counts live in the shared security object, so they outlast the
 * session.
 */
#include "network/session/SyncServerSession.hpp"

#include "core/sync/SyncAuth.hpp"
#include "core/sync/SyncAuthResult.hpp"
#include "core/sync/SyncChallenge.hpp"
#include "core/sync/SyncCodec.hpp"
#include "core/sync/SyncErrorMessage.hpp"
#include "core/sync/SyncHello.hpp"
#include "core/text/Format.hpp"
#include "core/text/UnicodeText.hpp"
#include "network/pairing/SyncCrypto.hpp"

namespace cadenzio {
namespace {

constexpr std::string_view kExpectedHello = "Expected hello";
constexpr std::string_view kExpectedAuth = "Expected auth";
constexpr std::string_view kInternalError = "Internal error";
constexpr std::string_view kNotPermitted = "Not permitted for this device";
// Sent both for a locked host and for a PIN that has stopped pairing, so the device cannot tell
// the two apart.
constexpr std::string_view kTooManyAttempts = "Too many attempts, try again later";

/// Appends the record as a reply; a record that cannot be encoded is left out.
template <class T>
bool appendReply(SyncSessionOutput& output, SyncMessageKind kind, const T& record) {
    try {
        // Encoding finishes before push_back runs, so a failure leaves the earlier replies as they
        // were.
        output.replies.push_back(SyncEnvelope{kind, ByteData{SyncCodec::encode(record)}});
        return true;
    } catch (const JsonEncodingError&) {
        return false;
    }
}

/// Passes a decoded command or edit on when the role may send it, and answers with
/// an error when it may not; an undecodable one is dropped without a reply.
template <class T>
void passOn(std::optional<T> message, NetworkSettings::Role role, std::vector<T>& passed, SyncSessionOutput& output) {
    if (!message) return;
    if (message->isAllowed(role))
        passed.push_back(std::move(*message));
    else
        appendReply(output, SyncMessageKind::error, SyncErrorMessage{std::string(kNotPermitted)});
}

bool isAcceptableDeviceID(std::string_view deviceID) {
    // Every character takes at least one byte, so only long texts need counting.
    if (deviceID.empty()) return false;
    // The limit counts characters, not bytes: 100 two-byte letters take 200 bytes, fail the first
    // test and pass the second, while 129 ASCII letters fail both.
    return deviceID.size() <= SyncServerSession::maxDeviceIDLength ||
           graphemeCount(deviceID) <= SyncServerSession::maxDeviceIDLength;
}

} // namespace

// The handshake dereferences the security pointer without a check, so it must not be null.
SyncServerSession::SyncServerSession(std::shared_ptr<SyncServerSecurity> security, std::string peerKey,
                                     std::int64_t protocolVersion)
    : security_(std::move(security)), peerKey_(std::move(peerKey)), protocolVersion_(protocolVersion) {}

SyncSessionOutput SyncServerSession::handle(const SyncEnvelope& envelope) {
    SyncSessionOutput output;
    // Pings are answered before the state is looked at, so they work in every state and never
    // change it.
    if (envelope.kind == SyncMessageKind::ping) {
        output.replies.push_back(SyncEnvelope{SyncMessageKind::pong, {}});
        return output;
    }
    if (std::holds_alternative<AwaitingHello>(state_)) {
        handleHello(envelope, output);
    } else if (const auto* pending = std::get_if<AwaitingAuth>(&state_)) {
        // fail(), reject() and accept() assign state_, which would destroy the nonce, role and
        // name if the handler held a reference into it.
        const AwaitingAuth kept = *pending; // the step replaces the state
        handleAuth(envelope, kept, output);
    } else if (const auto* authenticated = std::get_if<Authenticated>(&state_)) {
        handleAuthenticated(envelope, authenticated->role, output);
    } else {
        // A closed session asks for the close again and sends no reply.
        output.shouldClose = true;
    }
    return output;
}

void SyncServerSession::handleHello(const SyncEnvelope& envelope, SyncSessionOutput& output) {
    if (envelope.kind != SyncMessageKind::hello) return fail(kExpectedHello, output);
    const auto hello = SyncCodec::decodedPayload<SyncHello>(envelope);
    if (!hello) return fail(kExpectedHello, output);
    if (hello->protocolVersion != protocolVersion_)
        return fail(format("Unsupported protocol version %ld", {hello->protocolVersion}), output);
    if (hello->requestedRole == Role::master) return fail("Role not available", output);

    auto nonce = SyncCrypto::makeNonce();
    // The nonce is copied into the challenge because the state takes over the original below. The
    // state moves on only once the challenge is in the output.
    if (!appendReply(output, SyncMessageKind::challenge, SyncChallenge{ByteData{nonce}}))
        return fail(kInternalError, output);
    state_ = AwaitingAuth{std::move(nonce), hello->requestedRole, hello->clientName};
}

void SyncServerSession::handleAuth(const SyncEnvelope& envelope, const AwaitingAuth& pending,
                                   SyncSessionOutput& output) {
    if (envelope.kind != SyncMessageKind::auth) return fail(kExpectedAuth, output);
    const auto auth = SyncCodec::decodedPayload<SyncAuth>(envelope);
    if (!auth || !isAcceptableDeviceID(auth->deviceID)) return fail(kExpectedAuth, output);

    PINAttemptLimiter& limiter = security_->limiter();
    // Checked before the method is chosen, so a locked host is refused even with a correct PIN or
    // device secret.
    if (limiter.isLocked(peerKey_)) return reject(pending.role, kTooManyAttempts, output);

    const auto& proof = auth->proof.bytes;
    switch (auth->method) {
    case SyncAuthMethod::resume: {
        const auto device = security_->store().device(auth->deviceID);
        // The role comes from the stored device, not from the hello: a device saved as companion
        // stays one whatever it requests. An unknown ID and a wrong proof get the same answer.
        if (device && SyncCrypto::isValid(proof, device->secret.bytes, auth->deviceID, pending.nonce)) {
            limiter.recordSuccess(peerKey_);
            return accept(device->role, auth->deviceID, std::nullopt, output);
        }
        limiter.recordFailure(peerKey_);
        return reject(pending.role, "Unknown device", output);
    }
    case SyncAuthMethod::pin: {
        const auto pin = security_->pin(pending.role);
        // A role without a PIN is refused without counting a failure against the host.
        if (!pin || pin->empty()) return reject(pending.role, "Pairing is not enabled on the master", output);
        // A PIN past its wrong proofs pairs no one; the proof is not even judged.
        if (security_->isPairingStopped(*pin)) return reject(pending.role, kTooManyAttempts, output);
        if (!SyncCrypto::isValid(proof, SyncCrypto::pinBytes(*pin), auth->deviceID, pending.nonce)) {
            // A wrong PIN counts twice, against the host and against the PIN itself, so changing
            // hosts does not reset the second count.
            limiter.recordFailure(peerKey_);
            output.stoppedPairing = security_->recordWrongPIN(*pin);
            return reject(pending.role, "Wrong PIN", output);
        }
        auto secret = SyncCrypto::makeDeviceSecret();
        auto sealed = SyncCrypto::seal(secret, *pin, pending.nonce);
        // Sealing comes before saving, so a failure here leaves no trusted device whose secret was
        // never delivered. Saving also moves the secret away.
        if (!sealed) return fail(kInternalError, output);
        security_->store().save(
            TrustedDevice{auth->deviceID, pending.clientName, pending.role, ByteData{std::move(secret)}});
        limiter.recordSuccess(peerKey_);
        return accept(pending.role, auth->deviceID, std::move(sealed), output);
    }
    }
}

void SyncServerSession::handleAuthenticated(const SyncEnvelope& envelope, Role role, SyncSessionOutput& output) {
    switch (envelope.kind) {
    // The payload is not decoded; the message only asks the caller to resync the device.
    case SyncMessageKind::showManifest: output.needsResync = true; return;
    case SyncMessageKind::edit:
        return passOn(SyncCodec::decodedPayload<ShowEdit>(envelope), role, output.edits, output);
    case SyncMessageKind::command:
        return passOn(SyncCodec::decodedPayload<TransportCommand>(envelope), role, output.commands, output);
    // Other kinds, such as a second hello, are ignored and the session stays open.
    default: return;
    }
}

void SyncServerSession::fail(std::string_view message, SyncSessionOutput& output) {
    appendReply(output, SyncMessageKind::error, SyncErrorMessage{std::string(message)});
    output.shouldClose = true;
    state_ = Closed{};
}

// Unlike fail(), this answers with an auth result. The assigned role merely repeats the requested
// one and grants nothing.
void SyncServerSession::reject(Role requestedRole, std::string_view reason, SyncSessionOutput& output) {
    SyncAuthResult result;
    result.accepted = false;
    result.assignedRole = requestedRole;
    result.reason = std::string(reason);
    appendReply(output, SyncMessageKind::authResult, result);
    output.shouldClose = true;
    state_ = Closed{};
}

void SyncServerSession::accept(Role role, std::string deviceID, std::optional<std::vector<std::uint8_t>> sealed,
                               SyncSessionOutput& output) {
    SyncAuthResult result;
    result.accepted = true;
    result.assignedRole = role;
    // Only pairing by PIN passes a sealed secret; a resuming device already holds its own.
    if (sealed) result.sealedDeviceSecret = ByteData{std::move(*sealed)};
    if (auto name = security_->serverName(); !name.empty()) result.masterName = std::move(name);
    appendReply(output, SyncMessageKind::authResult, result);
    output.didAuthenticate = true;
    state_ = Authenticated{role, std::move(deviceID)};
}

} // namespace cadenzio
