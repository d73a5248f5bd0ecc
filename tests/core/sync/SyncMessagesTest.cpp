/*
 * Tests the message layer above the framing: an envelope with a kind and a Base64 payload, whose
 * bytes are the JSON of one record. Most tests send a record through SyncCodec::frame, the frame
 * decoder and SyncCodec::envelope, then read it back with payload. Exact JSON texts are pinned as
 * well, because the other end depends on names and spelling. Malformed input must surface as
 * JsonDecodingError and unwritable numbers as JsonEncodingError.
 */
#include "core/json/JsonText.hpp"
#include "core/sync/MeterFrame.hpp"
#include "core/sync/StageInfo.hpp"
#include "core/sync/SyncAuth.hpp"
#include "core/sync/SyncAuthResult.hpp"
#include "core/sync/SyncChallenge.hpp"
#include "core/sync/SyncCodec.hpp"
#include "core/sync/SyncErrorMessage.hpp"
#include "core/sync/SyncFrameDecoder.hpp"
#include "core/sync/SyncHello.hpp"
#include "core/sync/SyncProtocol.hpp"
#include "core/text/Base64.hpp"
#include "core/transport/TransportCommand.hpp"
#include "core/transport/TransportSnapshot.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace cadenzio {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(std::string_view text) { return {text.begin(), text.end()}; }
std::string textOf(std::span<const std::uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

/// What arrives at the other end: the frame decoded, then the envelope read.
SyncEnvelope received(const Bytes& frame) {
    SyncFrameDecoder decoder;
    auto frames = decoder.append(frame);
    // A message must make exactly one frame. If the list came back empty, at(0) below would throw.
    EXPECT_TRUE(frames && frames->size() == 1);
    return SyncCodec::envelope(frames->at(0));
}

// The order must match the enumerators of SyncMessageKind, because the test turns the index into a
// kind. A new kind needs its text at the same position here.
constexpr std::string_view kKindTexts[] = {
    "hello",     "challenge", "auth",         "authResult",   "stateSnapshot", "stateDelta",
    "command",   "edit",      "showManifest", "showSnapshot", "showPatch",     "meters",
    "waveforms", "stageInfo", "ping",         "pong",         "error",
};

TEST(SyncMessageKind, EveryKindTravelsByItsExactName) {
    for (std::size_t i = 0; i < std::size(kKindTexts); ++i) {
        const auto kind = static_cast<SyncMessageKind>(i);
        EXPECT_EQ(rawValue(kind), kKindTexts[i]);
        EXPECT_EQ(syncMessageKindFromRawValue(kKindTexts[i]), kind);
        // The payload is an empty JSON object since the envelope does not look inside it. This way
        // each kind can be sent without building its record.
        const SyncEnvelope envelope{kind, ByteData{bytesOf("{}")}};
        EXPECT_EQ(received(SyncCodec::frame(envelope)), envelope) << kKindTexts[i];
    }
    // The match is exact: another letter case, an underscore or a trailing space makes the text
    // unknown, and so does an empty text.
    for (const char* near : {"Hello", "HELLO", "authresult", "state_delta", "ping ", ""})
        EXPECT_FALSE(syncMessageKindFromRawValue(near)) << near;
}

TEST(SyncEnvelope, EmptyPayloadIsTheEmptyString) {
    const Bytes frame = SyncCodec::frame(SyncMessageKind::pong);
    // subspan(4) skips the length header, leaving the envelope's JSON. A message without a record
    // still writes its payload key.
    EXPECT_EQ(textOf(std::span(frame).subspan(4)), R"({"kind":"pong","payload":""})");
    EXPECT_EQ(received(frame), (SyncEnvelope{SyncMessageKind::pong, {}}));
}

TEST(SyncEnvelope, PayloadIsTheRecordJsonInBase64) {
    const SyncChallenge challenge{ByteData{Bytes(32, 0xA5)}};
    const SyncEnvelope envelope = received(SyncCodec::frame(SyncMessageKind::challenge, challenge));
    EXPECT_EQ(envelope.kind, SyncMessageKind::challenge);
    // The envelope's own Base64 is already undone here, so the record's JSON is readable. The
    // nonce inside is Base64 a second time, as JSON cannot carry raw bytes.
    EXPECT_EQ(textOf(envelope.payload.bytes), R"({"nonce":")" + Base64::encode(Bytes(32, 0xA5)) + "\"}");
    // 32 bytes make 11 groups of up to three, at four characters each, which gives 44 with
    // padding.
    EXPECT_EQ(Base64::encode(Bytes(32, 0xA5)).size(), 44u);
    EXPECT_EQ(SyncCodec::payload<SyncChallenge>(envelope), challenge);
}

TEST(SyncEnvelope, UndecodableEnvelopesAreTypedErrors) {
    // Both keys are required, and the kind must match exactly. Base64 is read strictly: a foreign
    // character, missing padding or an inner space is refused. The valid form, "e30=", decodes to
    // {} and is accepted below.
    const char* cases[] = {
        "",
        "not json",
        R"(["ping",""])",
        R"({"payload":""})",
        R"({"kind":"ping"})",
        R"({"kind":"Ping","payload":""})",
        R"({"kind":"PING","payload":""})",
        R"({"kind":"bye","payload":""})",
        R"({"kind":null,"payload":""})",
        R"({"kind":"ping","payload":"e30*"})",
        R"({"kind":"ping","payload":"e30"})",
        R"({"kind":"ping","payload":"e3 0="})",
        R"({"kind":"ping","payload":7})",
        "{\"kind\":\"ping\",\"payload\":\"\xff\"}",
    };
    for (const char* text : cases) EXPECT_THROW(SyncCodec::envelope(bytesOf(text)), JsonDecodingError) << text;
    EXPECT_EQ(SyncCodec::envelope(bytesOf(R"({"payload":"e30=","extra":[1],"kind":"ping"})")),
              (SyncEnvelope{SyncMessageKind::ping, ByteData{bytesOf("{}")}}))
        << "key order and unknown keys do not matter";
}

TEST(SyncEnvelope, PayloadNotMatchingItsRecordIsATypedError) {
    // These envelopes are well formed, so they pass the frame and envelope steps, and the error
    // comes from reading the record. The rows cover an empty payload, an unknown method, a method
    // in the wrong case, unpadded Base64, a missing key and a wrong type.
    const char* cases[] = {
        "",
        R"({"deviceID":"phone","method":"PIN","proof":"AAAA"})",
        R"({"deviceID":"phone","method":"password","proof":"AAAA"})",
        R"({"deviceID":"phone","method":"pin","proof":"AAA"})",
        R"({"deviceID":"phone","method":"pin"})",
        R"({"deviceID":7,"method":"pin","proof":"AAAA"})",
    };
    for (const char* text : cases) {
        const SyncEnvelope envelope{SyncMessageKind::auth, ByteData{bytesOf(text)}};
        EXPECT_THROW(SyncCodec::payload<SyncAuth>(received(SyncCodec::frame(envelope))), JsonDecodingError) << text;
    }
}

TEST(SyncCodec, HandshakeAndErrorRecordsRoundTrip) {
    const SyncAuth auths[] = {
        {"phone-1", SyncAuthMethod::pin, ByteData{Bytes(32, 1)}},
        {"ipad", SyncAuthMethod::resume, ByteData{Bytes(32, 0xFF)}},
    };
    for (const SyncAuth& auth : auths)
        EXPECT_EQ(SyncCodec::payload<SyncAuth>(received(SyncCodec::frame(SyncMessageKind::auth, auth))), auth);
    // The proof of 0xFF bytes is chosen because its Base64 is full of slashes, which the JSON
    // writer escapes as \/. 32 such bytes give 42 slashes, then 8 for the last four bits, then one
    // padding sign.
    EXPECT_EQ(
        textOf(SyncCodec::encode(auths[1])),
        R"({"deviceID":"ipad","method":"resume","proof":"\/\/\/\/\/\/\/\/\/\/\/\/\/\/\/\/\/\/\/\/\/\/\/\/\/\/\/\/\/\/\/\/\/\/\/\/\/\/\/\/\/\/8="})");

    const SyncErrorMessage error{"Unsupported protocol version 18"};
    EXPECT_EQ(SyncCodec::payload<SyncErrorMessage>(received(SyncCodec::frame(SyncMessageKind::error, error))), error);
    // An unknown key such as "code" is skipped, so a sender may add fields without breaking this
    // reader.
    EXPECT_EQ(SyncCodec::decode<SyncErrorMessage>(bytesOf(R"({"message":"Expected hello","code":3})")),
              SyncErrorMessage{"Expected hello"});
}

TEST(SyncCodec, RecordHoldingANonFiniteNumberMakesNoFrame) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    // JSON has no NaN or infinity. The error comes while the record is encoded, before a frame
    // exists, so nothing half-written can be sent.
    EXPECT_THROW(SyncCodec::frame(SyncMessageKind::meters, MeterFrame{{0.5f}, {nan}}), JsonEncodingError);
    EXPECT_THROW(SyncCodec::frame(SyncMessageKind::stageInfo, StageInfo{std::nullopt, inf, 1}), JsonEncodingError);
}

TEST(SyncCodec, HelloCarriesVersionNameAndRole) {
    // The role travels as "foh", not by its enumerator name, and orvoVersion is written as 19.
    const SyncHello hello{SyncProtocol::orvoVersion, "Pavla's phone", NetworkSettings::Role::fohController};
    EXPECT_EQ(textOf(SyncCodec::encode(hello)),
              R"({"protocolVersion":19,"clientName":"Pavla's phone","requestedRole":"foh"})");
    EXPECT_EQ(SyncCodec::payload<SyncHello>(received(SyncCodec::frame(SyncMessageKind::hello, hello))), hello);
    // The literal 21 must stay equal to SyncProtocol::version, so a change to that constant needs
    // a change here. The keys are out of order on purpose.
    EXPECT_EQ(
        SyncCodec::decode<SyncHello>(bytesOf(R"({"requestedRole":"master","clientName":"x","protocolVersion":21})")),
        (SyncHello{SyncProtocol::version, "x", NetworkSettings::Role::master}));
    // The enumerator's own name is not an accepted role text, nor is a capitalised one. A missing
    // role is an error without a default, and a version written as a string is not converted.
    for (const char* bad : {R"({"protocolVersion":19,"clientName":"x","requestedRole":"fohController"})",
                            R"({"protocolVersion":19,"clientName":"x","requestedRole":"Companion"})",
                            R"({"protocolVersion":19,"clientName":"x"})",
                            R"({"protocolVersion":"19","clientName":"x","requestedRole":"foh"})"})
        EXPECT_THROW(SyncCodec::decode<SyncHello>(bytesOf(bad)), JsonDecodingError) << bad;
}

TEST(SyncCodec, AuthResultWritesOnlyTheFieldsItHolds) {
    using Role = NetworkSettings::Role;
    // Empty optionals are left out of the JSON, not written as null. The 60-byte secret is a
    // multiple of three, so its Base64 is 80 characters without padding.
    const std::pair<SyncAuthResult, std::string> cases[] = {
        {{false, Role::companion, std::nullopt, "Wrong PIN", std::nullopt},
         R"({"accepted":false,"assignedRole":"companion","reason":"Wrong PIN"})"},
        {{true, Role::fohController, std::nullopt, std::nullopt, std::nullopt},
         R"({"accepted":true,"assignedRole":"foh"})"},
        {{true, Role::companion, ByteData{Bytes(60, 0)}, std::nullopt, "Stage Mac"},
         R"({"accepted":true,"assignedRole":"companion","sealedDeviceSecret":")" + std::string(80, 'A') +
             R"(","masterName":"Stage Mac"})"},
    };
    for (const auto& [result, json] : cases) {
        EXPECT_EQ(textOf(SyncCodec::encode(result)), json);
        EXPECT_EQ(SyncCodec::payload<SyncAuthResult>(received(SyncCodec::frame(SyncMessageKind::authResult, result))),
                  result);
    }
    // Reading is more lenient than writing: a null reason and absent keys both give an empty
    // optional. An unknown role, below, is still an error.
    EXPECT_EQ(SyncCodec::decode<SyncAuthResult>(bytesOf(R"({"accepted":false,"assignedRole":"foh","reason":null})")),
              (SyncAuthResult{false, Role::fohController, std::nullopt, std::nullopt, std::nullopt}));
    EXPECT_THROW(SyncCodec::decode<SyncAuthResult>(bytesOf(R"({"accepted":true,"assignedRole":"guest"})")),
                 JsonDecodingError);
}

TEST(SyncCodec, TransportRecordsRideAsTheirOwnJson) {
    TransportSnapshot snapshot;
    snapshot.samplePosition = 96000;
    snapshot.currentSongID = Uuid::fromString("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
    // Both kinds carry the same record type. The payload must equal the snapshot's plain encoding,
    // so the kind alone tells them apart.
    for (const auto kind : {SyncMessageKind::stateSnapshot, SyncMessageKind::stateDelta}) {
        const SyncEnvelope envelope = received(SyncCodec::frame(kind, snapshot));
        EXPECT_EQ(textOf(envelope.payload.bytes), textOf(SyncCodec::encode(snapshot)));
        EXPECT_EQ(SyncCodec::payload<TransportSnapshot>(envelope), snapshot);
    }
    // The snapshot has just travelled intact, so the NaN volume is the one reason for the refusal
    // below.
    snapshot.masterVolume = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(SyncCodec::frame(SyncMessageKind::stateDelta, snapshot), JsonEncodingError);

    const TransportCommand seek(TransportCommand::SeekSamplePosition{48000});
    EXPECT_EQ(SyncCodec::payload<TransportCommand>(received(SyncCodec::frame(SyncMessageKind::command, seek))), seek);
    // A command is an object keyed by its case, so two keys would be ambiguous and are refused.
    // The envelope is built by hand to get such a text.
    const SyncEnvelope twoCases{SyncMessageKind::command, ByteData{bytesOf(R"({"play":{},"stop":{}})")}};
    EXPECT_THROW(SyncCodec::payload<TransportCommand>(twoCases), JsonDecodingError);
}

} // namespace
} // namespace cadenzio
