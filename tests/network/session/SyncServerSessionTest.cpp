/*
 * Feeds messages straight into SyncServerSession, without a network, and checks the output it
 * returns and the state it moves to. A session waits for a hello, answers it with a challenge,
 * waits for an auth whose proof uses that challenge's nonce, and ends up authenticated or closed;
 * the helpers challenge, pair and resume take it along that path. The sessions of a test share one
 * security object with the PINs, the trusted devices and the failure limiter, so what one session
 * does affects the next. The limiter reads a clock that the tests move by hand, so lockouts pass
 * without waiting.
 */
#include "network/session/SyncServerSession.hpp"

#include "core/editing/ShowEdit.hpp"
#include "core/sync/SyncAuth.hpp"
#include "core/sync/SyncAuthResult.hpp"
#include "core/sync/SyncChallenge.hpp"
#include "core/sync/SyncCodec.hpp"
#include "core/sync/SyncErrorMessage.hpp"
#include "core/sync/SyncHello.hpp"
#include "core/sync/SyncProtocol.hpp"
#include "core/text/Format.hpp"
#include "network/pairing/SyncCrypto.hpp"
#include "network/server/SyncPeerKey.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace cadenzio {
namespace {

using Role = NetworkSettings::Role;
using Kind = SyncMessageKind;
using Session = SyncServerSession;

constexpr std::string_view kPIN = "042917";
constexpr std::string_view kHost = "192.168.1.20";

// Puts the text into the payload unchecked, so a test can send what the codec would not produce:
// missing fields, unknown names or broken JSON.
SyncEnvelope rawEnvelope(Kind kind, std::string_view json) {
    return SyncEnvelope{kind, ByteData{std::vector<std::uint8_t>(json.begin(), json.end())}};
}

template <class T>
SyncEnvelope envelope(Kind kind, const T& record) {
    return SyncEnvelope{kind, ByteData{SyncCodec::encode(record)}};
}

// The default is the version the sessions here are made with; a test passes another one to have it
// refused.
SyncEnvelope hello(Role role, std::int64_t version = SyncProtocol::orvoVersion) {
    return envelope(Kind::hello, SyncHello{version, "Pavel's phone", role});
}

// The proof is taken as given. The caller computes it from the session's nonce, or passes
// arbitrary bytes where the session should refuse before looking at it.
SyncEnvelope auth(std::string deviceID, SyncAuthMethod method, Bytes proof) {
    return envelope(Kind::auth, SyncAuth{std::move(deviceID), method, ByteData{std::move(proof)}});
}

/// The text of the output's only reply, which must be an error.
std::string errorText(const SyncSessionOutput& output) {
    // ADD_FAILURE is used because the ASSERT macros work only in functions that return void. The
    // empty text returned then fails the caller's comparison as well.
    if (output.replies.size() != 1 || output.replies[0].kind != Kind::error) {
        ADD_FAILURE() << "expected one error reply, got " << output.replies.size() << " replies";
        return {};
    }
    return SyncCodec::payload<SyncErrorMessage>(output.replies[0]).message;
}

/// The output's only reply, which must be an auth result.
SyncAuthResult authResult(const SyncSessionOutput& output) {
    if (output.replies.size() != 1 || output.replies[0].kind != Kind::authResult) {
        ADD_FAILURE() << "expected one auth result, got " << output.replies.size() << " replies";
        return {};
    }
    return SyncCodec::payload<SyncAuthResult>(output.replies[0]);
}

/// How an attacker's addresses differ: IPv4 and IPv6 by turns, each IPv6 one in a
/// network of its own; or all in a single IPv6 network.
enum class Addresses { mixed, oneIPv6Network };

/// The attacker's `index`-th address.
asio::ip::address attackerAddress(std::size_t index, Addresses addresses) {
    const auto number = static_cast<std::uint32_t>(index);
    if (addresses == Addresses::mixed && index % 2 == 0) return asio::ip::address_v4(0x0A00'0000u + number);
    // The twelve bytes not listed start at zero.
    asio::ip::address_v6::bytes_type bytes{0x20, 0x01, 0x0d, 0xb8};
    // The position decides the network. From byte 4 the number lies in the first 64 bits, so each
    // index has a /64 of its own; from byte 12 it lies in the last 64 bits, and all addresses
    // share one /64.
    const std::size_t first = addresses == Addresses::mixed ? 4 : 12;
    // Writes the number with its highest byte first: index 258 gives the bytes 0, 0, 1, 2.
    for (std::size_t i = 0; i < 4; ++i) bytes[first + i] = static_cast<std::uint8_t>(number >> (24 - 8 * i));
    bytes[15] |= 1;
    return asio::ip::address_v6(bytes);
}

struct ManualClock {
    Date time{700'000'000};
    // The returned function reads time through this object at each call, so a later change is seen
    // at once, and the object must stay in place as long as a limiter uses the function.
    PINAttemptLimiter::Clock clock() {
        return [this] { return time; };
    }
};

/// A server's shared security on a hand-driven clock: player PIN set, no FOH PIN.
class SyncServerSessionTest : public testing::Test {
protected:
    // Starts afresh with no failures and no server name, but keeps the current store. The security
    // object takes the store when it is built, so a test that replaces the store must do so before
    // calling this.
    void useLimiter(std::int64_t maxFailures) {
        limiter = std::make_shared<PINAttemptLimiter>(maxFailures, 30, clock.clock());
        security = std::make_shared<SyncServerSecurity>(std::nullopt, std::string(kPIN), store, limiter);
    }

    // The host is the key under which failures are counted: sessions with the same text share one
    // count and one lockout.
    Session session(std::string_view host = kHost) {
        return Session(security, std::string(host), SyncProtocol::orvoVersion);
    }

    /// Sends a valid hello and returns the challenge's nonce.
    Bytes challenge(Session& s, Role role) {
        const auto output = s.handle(hello(role));
        EXPECT_EQ(output.replies.size(), 1u);
        EXPECT_FALSE(output.shouldClose);
        // The checks above have already failed the test by then; these bytes merely let the caller
        // go on without decoding a reply that is not a challenge.
        if (output.replies.empty() || output.replies[0].kind != Kind::challenge) return Bytes(32);
        return SyncCodec::payload<SyncChallenge>(output.replies[0]).nonce.bytes;
    }

    // Goes through the whole handshake in a new session. The proof is made from the PIN, the
    // device ID and this session's nonce, so a wrong PIN still gives a well-formed auth that has
    // to be judged.
    SyncSessionOutput pair(Session& s, Role role, const std::string& deviceID, std::string_view pin = kPIN) {
        const auto nonce = challenge(s, role);
        return s.handle(auth(deviceID, SyncAuthMethod::pin, SyncCrypto::proof(SyncCrypto::pinBytes(pin), deviceID, nonce)));
    }

    // Like pair, but the key of the proof is the device's stored secret, and the method says so.
    SyncSessionOutput resume(Session& s, Role role, const std::string& deviceID, const Bytes& secret) {
        const auto nonce = challenge(s, role);
        return s.handle(auth(deviceID, SyncAuthMethod::resume, SyncCrypto::proof(secret, deviceID, nonce)));
    }

    /// An authenticated session of the role, paired by PIN (FOH gets a PIN of its own first).
    Session authenticated(Role role) {
        // Both roles now have the same PIN, so pair works for either of them with its default
        // argument.
        security->setFohPIN(std::string(kPIN));
        auto s = session();
        EXPECT_TRUE(pair(s, role, "device-" + std::string(rawValue(role))).didAuthenticate);
        return s;
    }

    // Declared before the limiter, which reads it, so that it is destroyed after it.
    ManualClock clock;
    std::shared_ptr<InMemoryTrustedDeviceStore> store = std::make_shared<InMemoryTrustedDeviceStore>();
    std::shared_ptr<PINAttemptLimiter> limiter;
    std::shared_ptr<SyncServerSecurity> security;

    void SetUp() override { useLimiter(5); }
};

TEST_F(SyncServerSessionTest, PingIsAnsweredWithAnEmptyPongInEveryState) {
    auto s = session();
    const SyncSessionOutput pong{.replies = {SyncEnvelope{Kind::pong, {}}}};
    EXPECT_EQ(s.handle(SyncEnvelope{Kind::ping, {}}), pong);
    EXPECT_EQ(s.state(), Session::State{Session::AwaitingHello{}});

    challenge(s, Role::companion);
    // Holds the nonce, so the comparison after the ping shows that the challenge was neither used
    // up nor renewed.
    const auto waiting = s.state();
    // The answer is the same for a payload that cannot be decoded, so a ping's content does not
    // matter.
    EXPECT_EQ(s.handle(rawEnvelope(Kind::ping, "not even JSON")), pong);
    EXPECT_EQ(s.state(), waiting);

    auto closed = session();
    // A command in place of the hello closes the session, which is the shortest way to the closed
    // state.
    closed.handle(rawEnvelope(Kind::command, "{}"));
    ASSERT_EQ(closed.state(), Session::State{Session::Closed{}});
    EXPECT_EQ(closed.handle(SyncEnvelope{Kind::ping, {}}), pong);

    auto in = authenticated(Role::companion);
    EXPECT_EQ(in.handle(SyncEnvelope{Kind::ping, {}}), pong);
}

TEST_F(SyncServerSessionTest, HelloStepRefusalsCloseWithTheirText) {
    // Each case is the first message of a new session. The hellos that cannot be decoded, whether
    // fields are missing or the role is unknown, get the same text as a message of another kind;
    // just a decoded hello gets the more exact refusals.
    const struct {
        const char* label;
        SyncEnvelope input;
        std::string text;
    } cases[] = {
        {"not a hello", auth("phone", SyncAuthMethod::pin, Bytes(32)), "Expected hello"},
        {"show request before hello", SyncEnvelope{Kind::showManifest, {}}, "Expected hello"},
        {"undecodable hello", rawEnvelope(Kind::hello, "{\"protocolVersion\":19}"), "Expected hello"},
        {"unknown role", rawEnvelope(Kind::hello, R"({"protocolVersion":19,"clientName":"x","requestedRole":"admin"})"),
         "Expected hello"},
        {"show edition's version", hello(Role::companion, 21), "Unsupported protocol version 21"},
        {"older version", hello(Role::fohController, 18), "Unsupported protocol version 18"},
        {"negative version", hello(Role::companion, -1), "Unsupported protocol version -1"},
        {"master role", hello(Role::master), "Role not available"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto s = session();
        const auto output = s.handle(c.input);
        EXPECT_EQ(errorText(output), c.text);
        EXPECT_TRUE(output.shouldClose);
        EXPECT_FALSE(output.didAuthenticate);
        EXPECT_EQ(s.state(), Session::State{Session::Closed{}});

        // A closed session answers nothing, not even a fresh valid hello.
        const SyncSessionOutput closeOnly{.shouldClose = true};
        // The whole output is compared: the request to close is repeated, and there is no reply at
        // all.
        EXPECT_EQ(s.handle(hello(Role::companion)), closeOnly);
    }
}

TEST_F(SyncServerSessionTest, ValidHelloIssuesAFreshChallengeAndRemembersTheRequest) {
    for (const Role role : {Role::fohController, Role::companion}) {
        auto first = session();
        auto second = session();
        const auto nonce = challenge(first, role);
        EXPECT_EQ(nonce.size(), 32u);
        // The two sessions share their security object and ask for the same role, yet their nonces
        // differ, so a proof made for one does not fit the other.
        EXPECT_NE(challenge(second, role), nonce);
        // The role and the name come from the hello and are kept until the auth, which carries
        // neither of them.
        EXPECT_EQ(first.state(), Session::State(Session::AwaitingAuth{nonce, role, "Pavel's phone"}));
    }
}

TEST_F(SyncServerSessionTest, PinPairingIssuesASealedSecretAndStoresTheDevice) {
    security->setServerName("Stage computer");
    auto s = session();
    // The nonce is kept here, instead of using pair, because it is needed again below to open the
    // sealed secret.
    const auto nonce = challenge(s, Role::companion);
    const std::string id = "5B0F3C2E-7A6D-4E61-9C1B-2F3A4B5C6D7E";
    const auto output = s.handle(auth(id, SyncAuthMethod::pin, SyncCrypto::proof(SyncCrypto::pinBytes(kPIN), id, nonce)));

    EXPECT_TRUE(output.didAuthenticate);
    EXPECT_FALSE(output.shouldClose);
    const auto result = authResult(output);
    EXPECT_TRUE(result.accepted);
    EXPECT_EQ(result.assignedRole, Role::companion);
    EXPECT_EQ(result.reason, std::nullopt);
    EXPECT_EQ(result.masterName, "Stage computer");
    ASSERT_TRUE(result.sealedDeviceSecret);

    const auto stored = store->device(id);
    ASSERT_TRUE(stored);
    // The name given in the hello, stored when the pairing succeeds.
    EXPECT_EQ(stored->name, "Pavel's phone");
    EXPECT_EQ(stored->role, Role::companion);
    EXPECT_EQ(stored->secret.bytes.size(), 32u);
    EXPECT_EQ(SyncCrypto::open(result.sealedDeviceSecret->bytes, kPIN, nonce), stored->secret.bytes)
        << "the device opens its secret with the PIN and the nonce";
    EXPECT_EQ(s.state(), Session::State(Session::Authenticated{Role::companion, id}));
}

TEST_F(SyncServerSessionTest, ResumeAcceptsTheStoredRoleWithoutASecret) {
    // A companion that asks for the FOH role on resume stays a companion.
    store->save(TrustedDevice{"phone-1", "Phone", Role::companion, ByteData{Bytes(32, 0x5A)}});
    auto s = session();
    // The hello asks for the FOH role, while the device was stored as a companion.
    const auto output = resume(s, Role::fohController, "phone-1", Bytes(32, 0x5A));
    EXPECT_TRUE(output.didAuthenticate);
    const auto result = authResult(output);
    EXPECT_TRUE(result.accepted);
    EXPECT_EQ(result.assignedRole, Role::companion);
    // The device has proved that it holds its secret, so none is sent again.
    EXPECT_EQ(result.sealedDeviceSecret, std::nullopt);
    EXPECT_EQ(result.masterName, std::nullopt) << "an empty server name is left out";
    EXPECT_EQ(s.state(), Session::State(Session::Authenticated{Role::companion, "phone-1"}));
}

TEST_F(SyncServerSessionTest, PairingAgainReplacesTheSecretThatResumed) {
    auto first = session();
    ASSERT_TRUE(pair(first, Role::companion, "phone-1").didAuthenticate);
    // Copied now, because the second pairing replaces the stored secret.
    const auto oldSecret = store->device("phone-1")->secret.bytes;

    auto again = session();
    ASSERT_TRUE(pair(again, Role::companion, "phone-1").didAuthenticate);
    EXPECT_NE(store->device("phone-1")->secret.bytes, oldSecret);

    auto stale = session();
    // An outdated secret gets the same reason as a device that was never stored, so the answer
    // does not show which of the two it was.
    EXPECT_EQ(authResult(resume(stale, Role::companion, "phone-1", oldSecret)).reason, "Unknown device");
    auto current = session();
    EXPECT_TRUE(resume(current, Role::companion, "phone-1", store->device("phone-1")->secret.bytes).didAuthenticate);
}

TEST_F(SyncServerSessionTest, RefusedAuthClosesWithItsReasonAndCountsOnlyWrongProofs) {
    // With one allowed failure, "counts a failure" shows as a lockout right after.
    struct Case {
        const char* label;
        // No PIN and an empty PIN both mean that pairing is off; the cases below cover each.
        std::optional<std::string> playerPIN;
        Role role;
        SyncAuthMethod method;
        std::string proofKey; ///< the secret the device proves with
        std::string reason;
        // Whether the refusal adds to the host's failures. A wrong proof does; a try that no PIN
        // could have satisfied does not.
        bool counts;
    };
    const std::string stored(32, 'k');
    // The FOH case proves with the companion's correct PIN and is still refused: a PIN counts for
    // its own role, and the FOH role has none here.
    const Case cases[] = {
        {"wrong PIN", std::string(kPIN), Role::companion, SyncAuthMethod::pin, "999999", "Wrong PIN", true},
        {"unknown device", std::string(kPIN), Role::companion, SyncAuthMethod::resume, stored, "Unknown device", true},
        {"wrong secret", std::string(kPIN), Role::companion, SyncAuthMethod::resume, std::string(32, 'x'),
         "Unknown device", true},
        {"no FOH PIN", std::string(kPIN), Role::fohController, SyncAuthMethod::pin, std::string(kPIN),
         "Pairing is not enabled on the master", false},
        {"no PIN at all", std::nullopt, Role::companion, SyncAuthMethod::pin, "", "Pairing is not enabled on the master",
         false},
        {"empty player PIN", std::string(), Role::companion, SyncAuthMethod::pin, "",
         "Pairing is not enabled on the master", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A new store, then a new limiter and security built on it, so no case sees the failures
        // or devices of the one before.
        store = std::make_shared<InMemoryTrustedDeviceStore>();
        useLimiter(1);
        security->setPlayerPIN(c.playerPIN);
        // The label is turned into a string to compare its text, not its pointer. The wrong-secret
        // case names the stored device; the unknown-device case proves with the stored secret but
        // under an ID that is not in the store.
        const std::string id = c.label == std::string("wrong secret") ? "known" : "device";
        store->save(TrustedDevice{"known", "Known", Role::companion, ByteData{Bytes(stored.begin(), stored.end())}});

        auto s = session();
        const auto nonce = challenge(s, c.role);
        // pinBytes turns the text into key bytes for the resume cases as well, where the text is a
        // secret and not a PIN.
        const auto output = s.handle(auth(id, c.method, SyncCrypto::proof(SyncCrypto::pinBytes(c.proofKey), id, nonce)));
        const auto result = authResult(output);
        EXPECT_FALSE(result.accepted);
        // A refusal names the role that was asked for.
        EXPECT_EQ(result.assignedRole, c.role);
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_EQ(result.sealedDeviceSecret, std::nullopt);
        EXPECT_EQ(result.masterName, std::nullopt);
        EXPECT_TRUE(output.shouldClose);
        EXPECT_FALSE(output.didAuthenticate);
        EXPECT_EQ(s.state(), Session::State{Session::Closed{}});
        EXPECT_EQ(limiter->isLocked(kHost), c.counts);
        // The one device left is the one stored before the handshake.
        EXPECT_EQ(store->allDevices().size(), 1u) << "a refused pairing stores nothing";
    }
}

TEST_F(SyncServerSessionTest, AuthStepErrorsCloseWithExpectedAuthAndCountNothing) {
    useLimiter(1);
    // Never judged: each of these inputs is refused at an earlier step, so its content does not
    // matter.
    const auto proof = Bytes(32);
    const struct {
        const char* label;
        SyncEnvelope input;
    } cases[] = {
        {"second hello", hello(Role::companion)},
        {"command before auth", rawEnvelope(Kind::command, R"({"play":{}})")},
        {"show request before auth", SyncEnvelope{Kind::showManifest, {}}},
        {"undecodable auth", rawEnvelope(Kind::auth, R"({"deviceID":"phone"})")},
        {"unknown method", rawEnvelope(Kind::auth, R"({"deviceID":"phone","method":"password","proof":""})")},
        {"empty device ID", auth("", SyncAuthMethod::pin, proof)},
        {"129 characters", auth(std::string(129, 'a'), SyncAuthMethod::pin, proof)},
        {"129 accented characters", auth([] {
             std::string id;
             // Three bytes each: one for the letter and two for the accent. The 129 make 387 bytes
             // but are one character too many, just like 129 plain letters.
             for (int i = 0; i < 129; ++i) id += "e\xCC\x81"; // e + combining acute: one character
             return id;
         }(), SyncAuthMethod::resume, proof)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto s = session();
        challenge(s, Role::companion);
        const auto output = s.handle(c.input);
        EXPECT_EQ(errorText(output), "Expected auth");
        EXPECT_TRUE(output.shouldClose);
        EXPECT_EQ(s.state(), Session::State{Session::Closed{}});
        // With one failure allowed, a single counted error would show as a lockout here.
        EXPECT_FALSE(limiter->isLocked(kHost));
    }
}

TEST_F(SyncServerSessionTest, DeviceIDsUpTo128CharactersPair) {
    std::string accented;
    // 128 characters in 384 bytes are accepted, so the limit applies to characters as a reader
    // sees them, not to bytes.
    for (int i = 0; i < 128; ++i) accented += "e\xCC\x81";
    for (const std::string& id : {std::string("x"), std::string(128, 'a'), accented}) {
        auto s = session();
        EXPECT_TRUE(pair(s, Role::companion, id).didAuthenticate) << id.size() << " bytes";
    }
}

TEST_F(SyncServerSessionTest, FiveWrongPinsLockTheHostOutForThirtySeconds) {
    // Five is the limit that SetUp gives the limiter.
    for (int i = 0; i < 5; ++i) {
        auto s = session();
        EXPECT_EQ(authResult(pair(s, Role::companion, "phone", "000000")).reason, "Wrong PIN");
    }
    store->save(TrustedDevice{"trusted", "Trusted", Role::companion, ByteData{Bytes(32, 1)}});
    // Tries the right PIN and a valid secret from the locked host, each in a new session, and
    // checks that both get the lockout text and that the PIN stored no device.
    const auto refused = [&] {
        auto byPin = session();
        auto byPinOutput = pair(byPin, Role::companion, "phone");
        auto bySecret = session();
        auto bySecretOutput = resume(bySecret, Role::companion, "trusted", Bytes(32, 1));
        const std::string locked = "Too many attempts, try again later";
        return authResult(byPinOutput).reason == locked && byPinOutput.shouldClose &&
               authResult(bySecretOutput).reason == locked && store->device("phone") == std::nullopt;
    };
    EXPECT_TRUE(refused()) << "even the right PIN and a valid secret are refused";

    auto other = session("192.168.1.21");
    EXPECT_TRUE(pair(other, Role::companion, "other").didAuthenticate) << "another host is not affected";

    // The lockout runs from the fifth failure, and the clock has stood still since then: 29.9 s is
    // just inside it, and the 0.1 s added below reaches exactly 30 s, when it is over.
    clock.time = clock.time.adding(29.9);
    EXPECT_TRUE(refused()) << "refusals while locked do not count, but the lockout still runs";
    clock.time = clock.time.adding(0.1);
    // Would be refused if the tries made during the lockout had prolonged it.
    auto after = session();
    EXPECT_TRUE(pair(after, Role::companion, "phone").didAuthenticate);
}

TEST_F(SyncServerSessionTest, SuccessClearsTheHostsFailures) {
    for (int i = 0; i < 4; ++i) {
        auto s = session();
        pair(s, Role::companion, "phone", "000000");
    }
    auto ok = session();
    ASSERT_TRUE(pair(ok, Role::companion, "phone").didAuthenticate);
    // Eight failures in all, above the limit of five; the host stays open because the success
    // between them set its count back, leaving four.
    for (int i = 0; i < 4; ++i) {
        auto s = session();
        pair(s, Role::companion, "phone", "000000");
    }
    EXPECT_FALSE(limiter->isLocked(kHost));
}

TEST_F(SyncServerSessionTest, AfterItsLastWrongProofAPINPairsNoDeviceUntilAnotherIsSet) {
    const std::string locked = "Too many attempts, try again later";
    store->save(TrustedDevice{"trusted", "Trusted", Role::companion, ByteData{Bytes(32, 1)}});
    for (std::int64_t i = 0; i < SyncServerSecurity::maxWrongPINs; ++i) {
        // Each try comes from a host of its own: number 5 is 10.0.1.1. So no host gets near its
        // own limit, and just the PIN's total grows.
        auto s = session(format("10.0.%ld.%ld", {i / 4, i % 4}));
        const auto output = pair(s, Role::companion, "guesser", "000000");
        ASSERT_EQ(authResult(output).reason, "Wrong PIN");
        // The flag is set on the one output that uses up the PIN, not on those before it.
        EXPECT_EQ(output.stoppedPairing, i + 1 == SyncServerSecurity::maxWrongPINs) << i;
    }
    // The proof is correct, so the lockout text can only come from the PIN having been stopped.
    // Such a refusal does not report the stop again and stores nothing.
    const auto refusedWithTheRightPIN = [&] {
        auto s = session();
        const auto output = pair(s, Role::companion, "phone");
        return authResult(output).reason == locked && !output.stoppedPairing && !store->device("phone");
    };
    EXPECT_TRUE(refusedWithTheRightPIN()) << "a host that never failed";
    EXPECT_FALSE(limiter->isLocked(kHost)) << "a proof that is not judged counts nothing";
    // A stopped PIN bars new pairings only; a device with a stored secret still gets in.
    auto resumed = session();
    EXPECT_TRUE(resume(resumed, Role::companion, "trusted", Bytes(32, 1)).didAuthenticate);

    security->setPlayerPIN(std::string(kPIN)); // the same PIN set again, as each start of the server does
    // Setting a PIN equal to the current one keeps its count, so restarting the server does not
    // reopen pairing.
    EXPECT_TRUE(refusedWithTheRightPIN());
    EXPECT_FALSE(security->recordWrongPIN("999999")) << "a PIN that no role has is not counted";

    security->setPlayerPIN("135790");
    auto renewed = session();
    EXPECT_TRUE(pair(renewed, Role::companion, "phone", "135790").didAuthenticate);
    // Going back to the first PIN counts as a change, because another one was set in between.
    security->setPlayerPIN(std::string(kPIN));
    auto again = session();
    EXPECT_TRUE(pair(again, Role::companion, "phone-2").didAuthenticate) << "set anew, the PIN starts afresh";
}

TEST_F(SyncServerSessionTest, PINGuessesFromManyAddressesAreBoundedForAllOfThemTogether) {
    // The attacker guesses the PINs in order, one guess from each address in turn,
    // fifty a second for a minute of the clock, so that per-host lockouts would
    // have passed; the right PIN comes at guess 2,501.
    struct Case {
        const char* label;
        std::size_t count;
        Addresses addresses;
        // The most guesses that may be answered with "Wrong PIN", which would tell the guesser
        // something; the others must be refused without being judged.
        std::int64_t mostJudged;
    };
    // In the single network the limit is per host: five guesses at the start and five more after
    // each thirty seconds come to at most 15 within the minute. In the mixed cases the PIN's own
    // total is the bound.
    const Case cases[] = {
        {"10,001 addresses", 10'001, Addresses::mixed, SyncServerSecurity::maxWrongPINs},
        {"100,000 addresses", 100'000, Addresses::mixed, SyncServerSecurity::maxWrongPINs},
        // One network is one host: five guesses, then thirty seconds shut out.
        {"100,000 addresses of one IPv6 network", 100'000, Addresses::oneIPv6Network, 15},
    };
    constexpr std::int64_t guessesPerSecond = 50;
    // The first guess is 040417, so the right PIN is guess number 2,500 counted from zero and
    // comes 50 s into the minute, inside the 3,000 guesses made.
    constexpr std::int64_t firstGuess = 42'917 - 2'500;
    SyncAuthResult wrongPINResult;
    wrongPINResult.reason = "Wrong PIN";
    // Encoded once and compared as a whole envelope, so the loop need not decode thousands of
    // replies.
    const SyncEnvelope wrongPIN = envelope(Kind::authResult, wrongPINResult);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        useLimiter(5);
        // The clock is not set back between cases, so each one counts its minute from where the
        // last one ended.
        const Date start = clock.time;
        std::int64_t judged = 0;
        std::int64_t paired = 0;
        for (std::int64_t guess = 0; guess < 60 * guessesPerSecond; ++guess) {
            // Fifty guesses share each second: guess 75 falls at 1.5 s.
            clock.time = start.adding(static_cast<double>(guess) / guessesPerSecond);
            auto s = session(syncPeerKey(attackerAddress(static_cast<std::size_t>(guess) % c.count, c.addresses)));
            // Padded to six digits: 40417 becomes "040417". Without the leading zero the right PIN
            // would not be among the guesses.
            const auto output = pair(s, Role::companion, "guesser", format("%06ld", {firstGuess + guess}));
            judged += output.replies == std::vector{wrongPIN} ? 1 : 0;
            paired += output.didAuthenticate ? 1 : 0;
        }
        // The right PIN is among the guesses, so zero means that it was refused too when its turn
        // came.
        EXPECT_EQ(paired, 0);
        EXPECT_LE(judged, c.mostJudged);
    }
}

TEST_F(SyncServerSessionTest, APairedDeviceResumesWhateverOtherHostsDid) {
    // Other hosts' wrong proofs, five from each address, counted as their sessions
    // count them: first from 10,000 addresses at once, which fills the limiter's
    // table with lockouts; then from 100,000 addresses in turn, two thousand a
    // second, which keeps it full. The paired phone resumes from its own address
    // after the flood and every five seconds of the rotation.
    const TrustedDevice phone{"phone", "Phone", Role::companion, ByteData{Bytes(32, 7)}};
    store->save(phone);
    // Uses a session from the phone's own host, which has no failures of its own, and tells
    // whether the resume got through.
    const auto resumes = [&] {
        auto own = session();
        return resume(own, Role::companion, "phone", phone.secret.bytes).didAuthenticate;
    };
    const auto failFiveTimes = [&](std::size_t index) {
        const std::string key = syncPeerKey(attackerAddress(index, Addresses::mixed));
        // Five reaches the limit, so each key ends up locked. Recording directly spares a
        // handshake for each failure.
        for (int i = 0; i < 5; ++i) limiter->recordFailure(key);
    };
    for (std::size_t index = 0; index < PINAttemptLimiter::maxHosts; ++index) failFiveTimes(index);
    // The first of the hosts is still locked after the last was added, so the table was filled
    // without dropping it.
    ASSERT_TRUE(limiter->isLocked(syncPeerKey(attackerAddress(0, Addresses::mixed))));
    EXPECT_TRUE(resumes()) << "after the flood";

    // With five failures each, 400 addresses make 2,000 failures a second.
    constexpr std::int64_t addressesPerSecond = 400;
    const Date start = clock.time;
    std::int64_t refused = 0;
    for (std::size_t index = 0; index < 100'000; ++index) {
        clock.time = start.adding(static_cast<double>(index) / addressesPerSecond);
        // The offset continues after the addresses of the flood, so each index here is a host not
        // seen before.
        failFiveTimes(PINAttemptLimiter::maxHosts + index);
        // True at every 2,000th address, which is every five seconds: 50 resumes over the 250
        // seconds, long enough for many lockouts to run out and be replaced.
        if (index % (5 * addressesPerSecond) == 0) refused += resumes() ? 0 : 1;
    }
    EXPECT_EQ(refused, 0) << "during the rotation";
}

TEST_F(SyncServerSessionTest, CommandsAndEditsAreFilteredByTheAssignedRole) {
    const auto command = [](const TransportCommand& c) { return envelope(Kind::command, c); };
    const auto edit = [](const ShowEdit& e) { return envelope(Kind::edit, e); };
    const TransportCommand volume = TransportCommand::SetMasterVolume{0.5};
    const TransportCommand play = TransportCommand::Play{};
    const ShowEdit save = ShowEdit::SaveShow{};
    const std::string notPermitted = "Not permitted for this device";

    auto companion = authenticated(Role::companion);
    // A companion may change neither the master volume nor the show. Both are answered with the
    // same error, nothing is passed on, and the session stays open.
    for (const auto& input : {command(volume), edit(save)}) {
        const auto refused = companion.handle(input);
        EXPECT_EQ(errorText(refused), notPermitted) << rawValue(input.kind);
        EXPECT_FALSE(refused.shouldClose);
        EXPECT_TRUE(refused.commands.empty() && refused.edits.empty());
    }
    EXPECT_EQ(companion.handle(command(play)).commands, std::vector{play}) << "still connected";
    // The server, not the session, drops a companion's playlist choice.
    const TransportCommand select = TransportCommand::SelectPlaylist{};
    EXPECT_EQ(companion.handle(command(select)).commands, std::vector{select});
    // The output is empty, without the error that a companion gets for an edit that can be
    // decoded.
    EXPECT_EQ(companion.handle(rawEnvelope(Kind::edit, R"({"renameSong":{}})")), SyncSessionOutput{})
        << "an undecodable edit is dropped before the role is looked at";

    auto foh = authenticated(Role::fohController);
    // Comparing the whole output shows that an allowed command is passed on without a reply.
    EXPECT_EQ(foh.handle(command(volume)), SyncSessionOutput{.commands = {volume}});
    EXPECT_EQ(foh.handle(edit(save)), SyncSessionOutput{.edits = {save}});
}

TEST_F(SyncServerSessionTest, AfterAuthenticationOnlyShowRequestsCommandsAndEditsDoAnything) {
    auto s = authenticated(Role::fohController);
    const auto state = s.state();

    // The session just sets a flag and sends nothing itself; whoever owns the session has to send
    // the show.
    EXPECT_EQ(s.handle(SyncEnvelope{Kind::showManifest, {}}), SyncSessionOutput{.needsResync = true});
    // A second hello or auth does not restart the handshake. Commands and edits that name two
    // actions at once, an unknown action or broken JSON are dropped without an error and without
    // closing.
    const SyncEnvelope ignored[] = {
        hello(Role::companion),
        auth("phone", SyncAuthMethod::pin, Bytes(32)),
        SyncEnvelope{Kind::pong, {}},
        rawEnvelope(Kind::stateDelta, "{}"),
        rawEnvelope(Kind::command, R"({"play":{},"pause":{}})"),
        rawEnvelope(Kind::command, R"({"launchMissiles":{}})"),
        rawEnvelope(Kind::command, "]"),
        rawEnvelope(Kind::edit, R"({"saveShow":{},"addPlaylist":{}})"),
    };
    for (const auto& input : ignored) {
        EXPECT_EQ(s.handle(input), SyncSessionOutput{}) << rawValue(input.kind);
        // Compared after each input, so a message that changed the role or the device ID would be
        // found at once.
        EXPECT_EQ(s.state(), state);
    }
}

} // namespace
} // namespace cadenzio
