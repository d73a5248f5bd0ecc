/*
 * Converts edits to and from JSON through tables indexed by a case's position in the variant, and
 * merges edits that wait. Encoding takes the name from kCaseNames and writes the members that
 * fieldsOf lists for the payload type. Decoding finds the name in the same table, and its index
 * picks the function in kCaseDecoders that builds the alternative from the same list. Names,
 * alternatives and field lists therefore have to stay in step. Merging goes by coalescingKey,
 * which both edits must share before coalesced combines them.
 */
#include "core/editing/ShowEdit.hpp"

#include "core/json/JsonCoding.hpp"

#include <array>
#include <tuple>

namespace cadenzio {
namespace {

using E = ShowEdit;
using Case = E::Case;
// Sizes both the name table and the decoder table, so a new alternative in Case lengthens both.
constexpr std::size_t kCaseCount = std::variant_size_v<Case>;

// Entry i names alternative i of Case, so both orders must match: "patchGroupRouting" has index 3,
// as PatchGroupRouting has in the variant. The compiler rejects surplus names, but a missing or
// swapped one still compiles and would label cases wrongly.
constexpr std::array<std::string_view, kCaseCount> kCaseNames = {
    "addGroup",
    "removeGroup",
    "renameGroup",
    "patchGroupRouting",
    "setGroupOutputs",
    "updateGroupMix",
    "updateTrackMix",
    "assignTrackGroup",
    "toggleVolumeAutomationDisplay",
    "togglePanAutomationDisplay",
    "resetTrackAutomation",
    "upsertAutomationPoint",
    "moveAutomationPoint",
    "removeAutomationPoint",
    "addTrack",
    "renameTrack",
    "pasteTrack",
    "deleteTrack",
    "assignMIDIDestination",
    "setTimecodeFrameRate",
    "addSong",
    "addSongToActivePlaylist",
    "addPauseToActivePlaylist",
    "setPauseDuration",
    "renameSong",
    "setSongText",
    "setClickSettings",
    "setTrackMediaOffset",
    "setMIDIEvents",
    "setSongCountIn",
    "setSongMarkers",
    "deleteSong",
    "updateSongTrim",
    "addPlaylist",
    "renamePlaylist",
    "deletePlaylist",
    "addSongToPlaylist",
    "addSongCopyToPlaylist",
    "removeItemFromPlaylist",
    "makeSongIndependent",
    "duplicatePlaylist",
    "reorderPlaylist",
    "setPlaylistAdvanceMode",
    "setPlaylistLoops",
    "saveShow",
};

/// One payload value of a case: its JSON label and the member that holds it.
template <class C, class T>
struct Field {
    std::string_view label;
    // A pointer to member serves both directions: encoding reads the value through it, and
    // decoding takes the type to read from it.
    T C::*member;
};
// Lets fieldsOf write Field{"id", &C::id} without spelling out the class and the value type.
template <class C, class T>
Field(std::string_view, T C::*) -> Field<C, T>;

// Lets cases with the same labels and members share one branch of fieldsOf.
template <class C, class... Cases>
constexpr bool kIsOneOf = (std::is_same_v<C, Cases> || ...);

/// The payload values of a case, in the order the JSON form writes them, which is
/// also the order of the case's members.
template <class C>
constexpr auto fieldsOf() {
    // Branches that do not match are discarded at compile time, so &C::id is formed only for a
    // type that has an id. The order in each list matters because decodeCase fills the members by
    // position: listing value before timeSeconds for UpsertAutomationPoint would still compile,
    // both being doubles, but would swap them on decoding.
    if constexpr (kIsOneOf<C, E::RemoveGroup, E::DeleteTrack, E::DeleteSong, E::DeletePlaylist>)
        return std::tuple{Field{"id", &C::id}};
    else if constexpr (kIsOneOf<C, E::RenameGroup, E::RenameTrack, E::RenamePlaylist>)
        return std::tuple{Field{"id", &C::id}, Field{"name", &C::name}};
    else if constexpr (kIsOneOf<C, E::PatchGroupRouting>)
        return std::tuple{Field{"groupID", &C::groupID}, Field{"outputChannelStart", &C::outputChannelStart},
                          Field{"outputLayout", &C::outputLayout}};
    else if constexpr (kIsOneOf<C, E::SetGroupOutputs>)
        return std::tuple{Field{"groupID", &C::groupID}, Field{"channels", &C::channels},
                          Field{"outputLayout", &C::outputLayout}};
    else if constexpr (kIsOneOf<C, E::UpdateGroupMix>)
        return std::tuple{Field{"groupID", &C::groupID}, Field{"volume", &C::volume}, Field{"pan", &C::pan},
                          Field{"isMuted", &C::isMuted}};
    else if constexpr (kIsOneOf<C, E::UpdateTrackMix>)
        return std::tuple{Field{"trackID", &C::trackID}, Field{"volume", &C::volume}, Field{"pan", &C::pan},
                          Field{"isMuted", &C::isMuted}};
    else if constexpr (kIsOneOf<C, E::AssignTrackGroup>)
        return std::tuple{Field{"trackID", &C::trackID}, Field{"groupID", &C::groupID}};
    else if constexpr (kIsOneOf<C, E::ToggleVolumeAutomationDisplay, E::TogglePanAutomationDisplay>)
        return std::tuple{Field{"trackID", &C::trackID}};
    else if constexpr (kIsOneOf<C, E::ResetTrackAutomation>)
        return std::tuple{Field{"trackID", &C::trackID}, Field{"parameter", &C::parameter}};
    else if constexpr (kIsOneOf<C, E::UpsertAutomationPoint>)
        return std::tuple{Field{"trackID", &C::trackID}, Field{"parameter", &C::parameter},
                          Field{"timeSeconds", &C::timeSeconds}, Field{"value", &C::value}};
    else if constexpr (kIsOneOf<C, E::MoveAutomationPoint>)
        return std::tuple{Field{"trackID", &C::trackID}, Field{"parameter", &C::parameter},
                          Field{"pointID", &C::pointID}, Field{"timeSeconds", &C::timeSeconds},
                          Field{"value", &C::value}};
    else if constexpr (kIsOneOf<C, E::RemoveAutomationPoint>)
        return std::tuple{Field{"trackID", &C::trackID}, Field{"parameter", &C::parameter},
                          Field{"pointID", &C::pointID}};
    else if constexpr (kIsOneOf<C, E::AddTrack>)
        return std::tuple{Field{"kind", &C::kind}};
    else if constexpr (kIsOneOf<C, E::PasteTrack>)
        return std::tuple{Field{"source", &C::source}, Field{"afterTrackID", &C::afterTrackID}};
    else if constexpr (kIsOneOf<C, E::AssignMIDIDestination>)
        return std::tuple{Field{"trackID", &C::trackID}, Field{"destinationUniqueID", &C::destinationUniqueID}};
    else if constexpr (kIsOneOf<C, E::SetTimecodeFrameRate>)
        return std::tuple{Field{"trackID", &C::trackID}, Field{"frameRate", &C::frameRate}};
    else if constexpr (kIsOneOf<C, E::SetPauseDuration>)
        return std::tuple{Field{"songID", &C::songID}, Field{"seconds", &C::seconds}};
    else if constexpr (kIsOneOf<C, E::RenameSong>)
        return std::tuple{Field{"id", &C::id}, Field{"title", &C::title}};
    else if constexpr (kIsOneOf<C, E::SetSongText>)
        return std::tuple{Field{"id", &C::id},
                          Field{"note", &C::note},
                          Field{"lyrics", &C::lyrics},
                          Field{"fontSize", &C::fontSize},
                          Field{"showChords", &C::showChords},
                          Field{"transpose", &C::transpose},
                          Field{"timeSource", &C::timeSource}};
    else if constexpr (kIsOneOf<C, E::SetClickSettings>)
        return std::tuple{Field{"trackID", &C::trackID}, Field{"settings", &C::settings}};
    else if constexpr (kIsOneOf<C, E::SetTrackMediaOffset>)
        return std::tuple{Field{"trackID", &C::trackID}, Field{"seconds", &C::seconds}};
    else if constexpr (kIsOneOf<C, E::SetMIDIEvents>)
        return std::tuple{Field{"trackID", &C::trackID}, Field{"events", &C::events}};
    else if constexpr (kIsOneOf<C, E::SetSongCountIn>)
        return std::tuple{Field{"songID", &C::songID}, Field{"bars", &C::bars}};
    else if constexpr (kIsOneOf<C, E::SetSongMarkers>)
        return std::tuple{Field{"songID", &C::songID}, Field{"markers", &C::markers}};
    else if constexpr (kIsOneOf<C, E::UpdateSongTrim>)
        return std::tuple{Field{"trimStart", &C::trimStart}, Field{"trimEnd", &C::trimEnd}};
    else if constexpr (kIsOneOf<C, E::AddPlaylist>)
        return std::tuple{Field{"name", &C::name}};
    else if constexpr (kIsOneOf<C, E::AddSongToPlaylist, E::AddSongCopyToPlaylist>)
        return std::tuple{Field{"playlistID", &C::playlistID}, Field{"songID", &C::songID}};
    else if constexpr (kIsOneOf<C, E::RemoveItemFromPlaylist, E::MakeSongIndependent>)
        return std::tuple{Field{"playlistID", &C::playlistID}, Field{"itemID", &C::itemID}};
    else if constexpr (kIsOneOf<C, E::DuplicatePlaylist>)
        return std::tuple{Field{"id", &C::id}, Field{"name", &C::name}, Field{"copySongs", &C::copySongs}};
    else if constexpr (kIsOneOf<C, E::ReorderPlaylist>)
        return std::tuple{Field{"playlistID", &C::playlistID}, Field{"from", &C::from}, Field{"to", &C::to}};
    else if constexpr (kIsOneOf<C, E::SetPlaylistAdvanceMode>)
        return std::tuple{Field{"playlistID", &C::playlistID}, Field{"mode", &C::mode}};
    else if constexpr (kIsOneOf<C, E::SetPlaylistLoops>)
        return std::tuple{Field{"playlistID", &C::playlistID}, Field{"loops", &C::loops}};
    else {
        // Cases without members, such as SaveShow, end here with an empty list. A new case that
        // has members but no branch above stops the build instead of silently losing its values.
        static_assert(std::is_empty_v<C>, "every case with a payload lists its values above");
        return std::tuple{};
    }
}

// Tells readField whether a member may be absent; the specialisation below turns it true for
// std::optional.
template <class T>
constexpr bool kIsOptional = false;
template <class T>
constexpr bool kIsOptional<std::optional<T>> = true;

/// A required value must be present and not null; an optional one missing or null is absent.
template <class C, class T>
T readField(const JsonReader& payload, const Field<C, T>& field) {
    // The reader is asked for the inner type, so a volume is read as a double, not as a
    // std::optional<double>.
    if constexpr (kIsOptional<T>)
        return payload.optional<typename T::value_type>(field.label);
    else
        return payload.required<T>(field.label);
}

/// Reads the values in payload order (braced initialisation runs left to right),
/// so the first faulty one is the one reported.
template <std::size_t Index>
Case decodeCase(const JsonReader& payload) {
    using C = std::variant_alternative_t<Index, Case>;
    // The pack becomes one initialiser per listed field: RenameGroup is built as C{id, name}, and
    // a case with an empty list as C{}. The result then converts to the variant.
    return std::apply([&](const auto&... field) { return C{readField(payload, field)...}; }, fieldsOf<C>());
}

template <std::size_t... Indices>
constexpr auto makeCaseDecoders(std::index_sequence<Indices...>) {
    // Entry i is decodeCase<i>, which gives every instantiation the same signature and lets an
    // index known only at run time choose the type to build.
    return std::array<Case (*)(const JsonReader&), sizeof...(Indices)>{&decodeCase<Indices>...};
}
constexpr auto kCaseDecoders = makeCaseDecoders(std::make_index_sequence<kCaseCount>());

/// Every value that either mix edit sets; the newer one wins where both do.
template <class Mix>
Mix mergedMix(Mix older, const Mix& newer) {
    // An older edit with volume 0.5 and a newer one with only pan 0.2 give volume 0.5 and pan 0.2.
    // The tests ask whether a value is set, not what it is, so a newer volume of 0 or an isMuted
    // of false also wins.
    if (newer.volume) older.volume = newer.volume;
    if (newer.pan) older.pan = newer.pan;
    if (newer.isMuted) older.isMuted = newer.isMuted;
    return older;
}

} // namespace

// The view points at a string literal, so it stays valid after the edit is gone.
std::string_view ShowEdit::caseName() const { return kCaseNames[case_.index()]; }

// Every role except companion passes, so a role added to the enum is allowed unless this test
// changes too.
bool ShowEdit::isAllowed(NetworkSettings::Role role) const { return role != NetworkSettings::Role::companion; }

// The prefixes keep a group and a track apart even if their ids are equal.
std::optional<std::string> ShowEdit::coalescingKey() const {
    if (const auto* mix = as<UpdateGroupMix>()) return "groupMix." + mix->groupID.string();
    if (const auto* mix = as<UpdateTrackMix>()) return "trackMix." + mix->trackID.string();
    // The track and the parameter are not in the key, so moves of one point share it whatever
    // those two hold.
    if (const auto* move = as<MoveAutomationPoint>()) return "movePoint." + move->pointID.string();
    return std::nullopt;
}

std::optional<ShowEdit> ShowEdit::coalesced(const ShowEdit& newer) const {
    // The test for a missing key is needed on its own because two absent keys compare equal;
    // without it, two renames would pass as mergeable and the later return would drop the older
    // one.
    const auto key = coalescingKey();
    if (!key || key != newer.coalescingKey()) return std::nullopt;
    // Equal keys mean the same case: the three key prefixes differ.
    if (const auto* older = as<UpdateGroupMix>()) return ShowEdit(mergedMix(*older, *newer.as<UpdateGroupMix>()));
    // The merge starts from a copy of the older edit and keeps its trackID, which the equal keys
    // show to be the newer one's as well.
    if (const auto* older = as<UpdateTrackMix>()) return ShowEdit(mergedMix(*older, *newer.as<UpdateTrackMix>()));
    // Only two point moves get this far. A move has no optional values, so nothing of the older
    // one needs keeping.
    return newer;
}

JsonValue JsonCodec<ShowEdit>::encode(const ShowEdit& edit) {
    JsonObjectWriter writer = JsonObjectWriter::forEnumCase(edit.caseName());
    std::visit(
        [&writer]<class C>(const C& payload) {
            // The comma fold calls put from left to right in the order of fieldsOf: a RenameSong
            // puts id, then title, and a SaveShow puts nothing.
            std::apply([&](const auto&... field) { (writer.put(field.label, payload.*field.member), ...); },
                       fieldsOf<C>());
        },
        edit.value());
    return writer.take();
}

ShowEdit JsonCodec<ShowEdit>::decode(const JsonReader& reader) {
    // The index found is a position in kCaseNames, which is also the position of the matching
    // decoder.
    const JsonEnumCase found = reader.enumCase(kCaseNames);
    // A decoder returns the bare variant, while the ShowEdit constructor accepts a single
    // alternative. The visit unwraps the value and moves it into the edit.
    return std::visit([](auto&& value) { return ShowEdit(std::move(value)); },
                      kCaseDecoders[found.index](found.payload));
}

} // namespace cadenzio
