/*
 * Gives transport commands their names, role check, JSON form and hash. The index of the held
 * variant alternative links the parts: it selects the case name, the decoder and the start of the
 * hash. eachField is the single list of payload values, and encoding, decoding and hashing all
 * walk it, so they agree on fields and order. A new case needs its name at the matching place in
 * kCaseNames and, if it carries values, a branch in eachField; a companion is refused it until
 * kCompanionMaySend lists it.
 */
#include "core/transport/TransportCommand.hpp"

#include "core/foundation/HashCombine.hpp"
#include "core/json/JsonCoding.hpp"

#include <array>

namespace cadenzio {
namespace {

using TC = TransportCommand;
using Case = TC::Case;
constexpr std::size_t kCaseCount = std::variant_size_v<Case>;

// The order must be that of the alternatives in Case, because names are looked up by variant
// index. A surplus name does not compile, but a missing one leaves an empty text at the end of the
// array.
constexpr std::array<std::string_view, kCaseCount> kCaseNames = {
    "play",
    "pause",
    "stop",
    "cueNext",
    "seekSamplePosition",
    "loadPlaylistIndex",
    "setMasterVolume",
    "panic",
    "updateTrackMix",
    "updateGroupMix",
    "assignTrackGroup",
    "updateGroupRouting",
    "setGroupOutputs",
    "setAutomationPoint",
    "moveAutomationPoint",
    "removeAutomationPoint",
    "setPlaylistAdvanceMode",
    "setPlaylistLoops",
    "selectPlaylist",
    "cueIndex",
    "setNextSong",
    "setItemsSkipped",
    "fadeOut",
    "setClickEnabled",
    "movePlaylistItem",
    "setStopAfterItem",
};

/// The cases a companion device may send: transport and playlist moves, no levels,
/// routing, automation, advance mode, looping or panic.
template <class C>
constexpr bool kCompanionMaySend = isAlternativeOf<
    C, std::variant<TC::Play, TC::Pause, TC::Stop, TC::CueNext, TC::SeekSamplePosition, TC::LoadPlaylistIndex,
                    TC::SelectPlaylist, TC::CueIndex, TC::SetNextSong, TC::SetItemsSkipped, TC::FadeOut,
                    TC::SetClickEnabled, TC::MovePlaylistItem, TC::SetStopAfterItem>>;

/// Calls `visit(label, field)` for each payload value of a case, in the order the
/// JSON form writes them; an unlabeled value is "_0".
template <class C, class Visit>
void eachField(C& c, Visit&& visit) {
    using T = std::remove_const_t<C>;
    // T has const removed, so the same branches serve the const payloads of encoding and hashing
    // and the writable one of decoding.
    if constexpr (std::is_same_v<T, TC::SeekSamplePosition>) {
        visit("_0", c.samplePosition);
    } else if constexpr (std::is_same_v<T, TC::LoadPlaylistIndex> || std::is_same_v<T, TC::CueIndex> ||
                         std::is_same_v<T, TC::SetNextSong>) {
        visit("_0", c.index);
    } else if constexpr (std::is_same_v<T, TC::SetMasterVolume>) {
        visit("_0", c.volume);
    } else if constexpr (std::is_same_v<T, TC::UpdateTrackMix>) {
        visit("trackID", c.trackID);
        visit("volume", c.volume);
        visit("pan", c.pan);
        visit("isMuted", c.isMuted);
    } else if constexpr (std::is_same_v<T, TC::UpdateGroupMix>) {
        visit("groupID", c.groupID);
        visit("volume", c.volume);
        visit("pan", c.pan);
        visit("isMuted", c.isMuted);
    } else if constexpr (std::is_same_v<T, TC::AssignTrackGroup>) {
        visit("trackID", c.trackID);
        visit("groupID", c.groupID);
    } else if constexpr (std::is_same_v<T, TC::UpdateGroupRouting>) {
        visit("groupID", c.groupID);
        visit("outputChannelStart", c.outputChannelStart);
        visit("outputLayout", c.outputLayout);
    } else if constexpr (std::is_same_v<T, TC::SetGroupOutputs>) {
        visit("groupID", c.groupID);
        visit("channels", c.channels);
        visit("outputLayout", c.outputLayout);
    } else if constexpr (std::is_same_v<T, TC::SetAutomationPoint>) {
        visit("trackID", c.trackID);
        visit("parameter", c.parameter);
        visit("timeSeconds", c.timeSeconds);
        visit("value", c.value);
    } else if constexpr (std::is_same_v<T, TC::MoveAutomationPoint>) {
        visit("trackID", c.trackID);
        visit("parameter", c.parameter);
        visit("pointID", c.pointID);
        visit("timeSeconds", c.timeSeconds);
        visit("value", c.value);
    } else if constexpr (std::is_same_v<T, TC::RemoveAutomationPoint>) {
        visit("trackID", c.trackID);
        visit("parameter", c.parameter);
        visit("pointID", c.pointID);
    } else if constexpr (std::is_same_v<T, TC::SetPlaylistAdvanceMode>) {
        visit("_0", c.mode);
    } else if constexpr (std::is_same_v<T, TC::SetPlaylistLoops>) {
        visit("_0", c.loops);
    } else if constexpr (std::is_same_v<T, TC::SelectPlaylist>) {
        visit("_0", c.playlistID);
    } else if constexpr (std::is_same_v<T, TC::SetItemsSkipped>) {
        visit("itemIDs", c.itemIDs);
        visit("skipped", c.skipped);
    } else if constexpr (std::is_same_v<T, TC::FadeOut>) {
        visit("seconds", c.seconds);
        visit("then", c.then);
    } else if constexpr (std::is_same_v<T, TC::SetClickEnabled>) {
        visit("_0", c.isEnabled);
    } else if constexpr (std::is_same_v<T, TC::MovePlaylistItem>) {
        visit("from", c.from);
        visit("to", c.to);
    } else if constexpr (std::is_same_v<T, TC::SetStopAfterItem>) {
        visit("_0", c.itemID);
    } else {
        // Cases without values, such as Play, end here and visit nothing. A case with members but
        // no branch stops the build; otherwise its values would be dropped without notice. The
        // condition depends on T, so it is checked only for types that reach this branch.
        static_assert(std::is_empty_v<T>, "every case with a payload lists its values above");
    }
}

// Lets decodeCase tell members that may be absent from those that must be present.
template <class T>
constexpr bool kIsOptional = false;
template <class T>
constexpr bool kIsOptional<std::optional<T>> = true;

/// The enumerations inside a payload, hashed by their raw texts.
template <class T>
constexpr bool kIsPayloadEnumeration =
    std::is_same_v<T, GroupOutputLayout> || std::is_same_v<T, AutomatableParameter> ||
    std::is_same_v<T, PlaylistAdvanceMode> || std::is_same_v<T, FadeOutEnd>;

// Starts from an empty value of the alternative at Index and lets eachField hand over each member
// by reference to be filled from the payload. Returning Case gives the decoders of all
// alternatives one function type, which the table below needs.
template <std::size_t Index>
Case decodeCase(const JsonReader& payload) {
    std::variant_alternative_t<Index, Case> value{};
    eachField(value, [&payload]<class T>(std::string_view label, T& field) {
        // T is the member's own type. For an optional member the reader is asked for the inner
        // type, as it adds the optional itself.
        if constexpr (kIsOptional<T>)
            field = payload.optional<typename T::value_type>(label);
        else
            field = payload.required<T>(label);
    });
    return value;
}

// Expands into one decodeCase pointer per alternative, in index order. This turns an index known
// only at run time into a template argument.
template <std::size_t... Indices>
constexpr auto makeCaseDecoders(std::index_sequence<Indices...>) {
    return std::array<Case (*)(const JsonReader&), sizeof...(Indices)>{&decodeCase<Indices>...};
}
constexpr auto kCaseDecoders = makeCaseDecoders(std::make_index_sequence<kCaseCount>());

} // namespace

std::string_view TransportCommand::caseName() const { return kCaseNames[case_.index()]; }

bool TransportCommand::isAllowed(NetworkSettings::Role role) const {
    // Only the companion role is restricted.
    if (role != NetworkSettings::Role::companion) return true;
    // The answer is a constant for each case type; the visit merely picks the one for the case
    // held.
    return std::visit([]<class C>(const C&) { return kCompanionMaySend<C>; }, case_);
}

JsonValue JsonCodec<TransportCommand>::encode(const TransportCommand& command) {
    JsonObjectWriter writer = JsonObjectWriter::forEnumCase(command.caseName());
    std::visit(
        [&writer](const auto& payload) {
            // A case without values adds nothing to the writer, so only its name is given.
            eachField(payload, [&writer](std::string_view label, const auto& field) { writer.put(label, field); });
        },
        command.value());
    return writer.take();
}

TransportCommand JsonCodec<TransportCommand>::decode(const JsonReader& reader) {
    // The index found for the name also selects the decoder: "seekSamplePosition" is at 4, so
    // decodeCase<4> reads its payload.
    const JsonEnumCase found = reader.enumCase(kCaseNames);
    return std::visit([](auto&& value) { return TransportCommand(std::move(value)); },
                      kCaseDecoders[found.index](found.payload));
}

} // namespace cadenzio

std::size_t
std::hash<cadenzio::TransportCommand>::operator()(const cadenzio::TransportCommand& command) const noexcept {
    using namespace cadenzio;
    // Starting from the index keeps cases with like payloads apart: CueIndex and SetNextSong with
    // the same index would otherwise mix the same values.
    std::size_t seed = hashOf(command.value().index());
    std::visit(
        [&seed](const auto& payload) {
            eachField(payload, [&seed]<class T>(std::string_view, const T& field) {
                // T is deduced without const from the reference parameter, so it matches the plain
                // types listed in kIsPayloadEnumeration. Those are encoded to JSON and hashed as
                // text; other values are hashed directly.
                if constexpr (kIsPayloadEnumeration<T>)
                    mixHash(seed, hashOf(encodeJson(field).template get<std::string>()));
                else
                    mixHash(seed, hashOf(field));
            });
        },
        command.value());
    return seed;
}
