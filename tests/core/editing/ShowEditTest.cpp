/*
 * Pins down how a ShowEdit is written to and read from JSON, compared, permitted by role and
 * merged with a later edit. everyCase pairs one edit of each variant alternative with its expected
 * text, and the round-trip, role and coalescing tests walk that one table, so a new alternative
 * needs an entry there at the matching position. The other tests build small tables of their own
 * for absent values, lenient reading, error paths and merge rules. They share just constants and
 * builders that return fresh values, so they can run in any order.
 */
#include "core/editing/ShowEdit.hpp"

#include "support/JsonTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace cadenzio {
namespace {

using testing::decodingError;
using testing::encodingError;
using testing::readJson;
using testing::writeJson;
using E = ShowEdit;
using Role = NetworkSettings::Role;

// Digits only, so this identifier looks the same in either letter case; where letter case matters,
// the tests use kB.
const Uuid kA = *Uuid::fromString("11111111-2222-3333-4444-555555555555");
// Has letters in every group, which lets the reading test pass it in small letters and see it
// written in capitals.
const Uuid kB = *Uuid::fromString("AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE");
// The JSON forms of kA and kB, quotes included. As macros they join with the raw literals around
// them at compile time. A change to kA or kB must be repeated here.
#define A_ "\"11111111-2222-3333-4444-555555555555\""
#define B_ "\"AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE\""

TrackDefinition sampleTrack() {
    return TrackDefinition(kA, "Bass", TrackKind::audioMono, kB, {std::nullopt, 2}, {0.5, -0.25, false},
                           "media/bass.wav");
}
// 0.7 and 0.4 have no exact binary form, so the round trip holds only if the writer keeps enough
// digits to give back the same value.
ClickSettings sampleClick() { return ClickSettings(120, 3, 4, ClickSound::woodblock, 1, 0.7, 2, 0.4, 0.5, false, kB); }
SongMarker sampleMarker() { return SongMarker(kB, "Verse", "", 2, 12.5, std::nullopt); }
MIDIControlEvent sampleEvent() {
    return MIDIControlEvent(kB, 1.5, MIDIControlEvent::Kind::controlChange, 2, 7, 100, 0.01);
}

// An edit with the text it must be written as and read back from. The text is an owned string
// because some entries are assembled at run time.
struct WrittenEdit {
    ShowEdit edit;
    std::string json;
};

// One edit of every case, in declaration order, with its exact JSON text.
std::vector<WrittenEdit> everyCase() {
    // Nested values come from their own writers and are pasted into the expected text. The entries
    // that use them therefore check where the nested JSON stands, not its format.
    const std::string track = writeJson(sampleTrack());
    const std::string click = writeJson(sampleClick());
    const std::string marker = writeJson(sampleMarker());
    const std::string event = writeJson(sampleEvent());
    // Entry i must hold alternative i of E::Case. Texts are compared as strings, so key order and
    // number format count too: -1.0 is written as -1, while 0.25 keeps its digits. An absent
    // optional has no key, so UpdateTrackMix{kA, 0.5, nullopt, nullopt} becomes trackID and volume
    // alone.
    return {
        {E::AddGroup{}, R"({"addGroup":{}})"},
        {E::RemoveGroup{kA}, R"({"removeGroup":{"id":)" A_ "}}"},
        {E::RenameGroup{kA, "Drums"}, R"({"renameGroup":{"id":)" A_ R"(,"name":"Drums"}})"},
        {E::PatchGroupRouting{kA, 4, GroupOutputLayout::mono},
         R"({"patchGroupRouting":{"groupID":)" A_ R"(,"outputChannelStart":4,"outputLayout":"mono"}})"},
        {E::SetGroupOutputs{kA, {7, -1}, GroupOutputLayout::stereo},
         R"({"setGroupOutputs":{"groupID":)" A_ R"(,"channels":[7,-1],"outputLayout":"stereo"}})"},
        {E::UpdateGroupMix{kA, 0.25, -1.0, false},
         R"({"updateGroupMix":{"groupID":)" A_ R"(,"volume":0.25,"pan":-1,"isMuted":false}})"},
        {E::UpdateTrackMix{kA, 0.5, std::nullopt, std::nullopt},
         R"({"updateTrackMix":{"trackID":)" A_ R"(,"volume":0.5}})"},
        {E::AssignTrackGroup{kA, kB}, R"({"assignTrackGroup":{"trackID":)" A_ R"(,"groupID":)" B_ "}}"},
        {E::ToggleVolumeAutomationDisplay{kA}, R"({"toggleVolumeAutomationDisplay":{"trackID":)" A_ "}}"},
        {E::TogglePanAutomationDisplay{kA}, R"({"togglePanAutomationDisplay":{"trackID":)" A_ "}}"},
        {E::ResetTrackAutomation{kA, AutomatableParameter::mute},
         R"({"resetTrackAutomation":{"trackID":)" A_ R"(,"parameter":"mute"}})"},
        {E::UpsertAutomationPoint{kA, AutomatableParameter::pan, 1.5, -0.25},
         R"({"upsertAutomationPoint":{"trackID":)" A_ R"(,"parameter":"pan","timeSeconds":1.5,"value":-0.25}})"},
        {E::MoveAutomationPoint{kA, AutomatableParameter::volume, kB, 2, 1},
         R"({"moveAutomationPoint":{"trackID":)" A_ R"(,"parameter":"volume","pointID":)" B_
         R"(,"timeSeconds":2,"value":1}})"},
        {E::RemoveAutomationPoint{kA, AutomatableParameter::pan, kB},
         R"({"removeAutomationPoint":{"trackID":)" A_ R"(,"parameter":"pan","pointID":)" B_ "}}"},
        {E::AddTrack{TrackKind::timecodeLTC}, R"({"addTrack":{"kind":"timecode_ltc"}})"},
        {E::RenameTrack{kA, "Keys"}, R"({"renameTrack":{"id":)" A_ R"(,"name":"Keys"}})"},
        {E::PasteTrack{sampleTrack(), kB}, R"({"pasteTrack":{"source":)" + track + R"(,"afterTrackID":)" B_ "}}"},
        {E::DeleteTrack{kA}, R"({"deleteTrack":{"id":)" A_ "}}"},
        {E::AssignMIDIDestination{kA, "123456"},
         R"({"assignMIDIDestination":{"trackID":)" A_ R"(,"destinationUniqueID":"123456"}})"},
        {E::SetTimecodeFrameRate{kA, TimecodeFrameRate::fps2997DF},
         R"({"setTimecodeFrameRate":{"trackID":)" A_ R"(,"frameRate":"29.97df"}})"},
        {E::AddSong{}, R"({"addSong":{}})"},
        {E::AddSongToActivePlaylist{}, R"({"addSongToActivePlaylist":{}})"},
        {E::AddPauseToActivePlaylist{}, R"({"addPauseToActivePlaylist":{}})"},
        {E::SetPauseDuration{kA, 45}, R"({"setPauseDuration":{"songID":)" A_ R"(,"seconds":45}})"},
        {E::RenameSong{kA, "Intro"}, R"({"renameSong":{"id":)" A_ R"(,"title":"Intro"}})"},
        {E::SetSongText{kA, "", "[C]La", 48, false, -2, LyricsTimeSource::markers},
         R"({"setSongText":{"id":)" A_
         R"(,"note":"","lyrics":"[C]La","fontSize":48,"showChords":false,"transpose":-2,"timeSource":"markers"}})"},
        {E::SetClickSettings{kA, sampleClick()},
         R"({"setClickSettings":{"trackID":)" A_ R"(,"settings":)" + click + "}}"},
        {E::SetTrackMediaOffset{kA, 0.125}, R"({"setTrackMediaOffset":{"trackID":)" A_ R"(,"seconds":0.125}})"},
        {E::SetMIDIEvents{kA, std::vector{sampleEvent()}},
         R"({"setMIDIEvents":{"trackID":)" A_ R"(,"events":[)" + event + "]}}"},
        {E::SetSongCountIn{kA, 2}, R"({"setSongCountIn":{"songID":)" A_ R"(,"bars":2}})"},
        {E::SetSongMarkers{kA, {sampleMarker()}},
         R"({"setSongMarkers":{"songID":)" A_ R"(,"markers":[)" + marker + "]}}"},
        {E::DeleteSong{kA}, R"({"deleteSong":{"id":)" A_ "}}"},
        {E::UpdateSongTrim{1.5, std::nullopt}, R"({"updateSongTrim":{"trimStart":1.5}})"},
        {E::AddPlaylist{"Encore"}, R"({"addPlaylist":{"name":"Encore"}})"},
        {E::RenamePlaylist{kA, "Main"}, R"({"renamePlaylist":{"id":)" A_ R"(,"name":"Main"}})"},
        {E::DeletePlaylist{kA}, R"({"deletePlaylist":{"id":)" A_ "}}"},
        {E::AddSongToPlaylist{kA, kB}, R"({"addSongToPlaylist":{"playlistID":)" A_ R"(,"songID":)" B_ "}}"},
        {E::AddSongCopyToPlaylist{kA, kB}, R"({"addSongCopyToPlaylist":{"playlistID":)" A_ R"(,"songID":)" B_ "}}"},
        {E::RemoveItemFromPlaylist{kA, kB}, R"({"removeItemFromPlaylist":{"playlistID":)" A_ R"(,"itemID":)" B_ "}}"},
        {E::MakeSongIndependent{kA, kB}, R"({"makeSongIndependent":{"playlistID":)" A_ R"(,"itemID":)" B_ "}}"},
        {E::DuplicatePlaylist{kA, "Copy", true},
         R"({"duplicatePlaylist":{"id":)" A_ R"(,"name":"Copy","copySongs":true}})"},
        {E::ReorderPlaylist{kA, 3, 0}, R"({"reorderPlaylist":{"playlistID":)" A_ R"(,"from":3,"to":0}})"},
        {E::SetPlaylistAdvanceMode{kA, PlaylistAdvanceMode::automatic},
         R"({"setPlaylistAdvanceMode":{"playlistID":)" A_ R"(,"mode":"automatic"}})"},
        {E::SetPlaylistLoops{kA, true}, R"({"setPlaylistLoops":{"playlistID":)" A_ R"(,"loops":true}})"},
        {E::SaveShow{}, R"({"saveShow":{}})"},
    };
}

// Writing and reading are each held against the fixed text, so a mistake made the same way in both
// directions still shows.
TEST(ShowEdit, EveryCaseWritesItsOneKeyFormAndReadsBackEqual) {
    const auto cases = everyCase();
    // An alternative without an entry stops the test here; the index checks below mean little once
    // table and variant differ in length.
    ASSERT_EQ(cases.size(), std::variant_size_v<E::Case>);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& [edit, json] = cases[i];
        SCOPED_TRACE(json);
        // Catches an entry that stands at the wrong position or builds another alternative than
        // its position calls for.
        EXPECT_EQ(edit.value().index(), i);
        EXPECT_EQ(writeJson(edit), json);
        EXPECT_EQ(readJson<ShowEdit>(json), edit);
        // Each text opens with a brace and a quote, so the case key starts at position 2: for
        // AddSong, the seven characters from there are addSong.
        EXPECT_EQ(json.substr(2, edit.caseName().size()), edit.caseName());
    }
}

// An absent optional is written as no key rather than as null. Zero, true and an empty list count
// as present, so the writer has to test for presence and not for truth.
TEST(ShowEdit, AbsentOptionalsAreLeftOutAndDifferFromPresentOnes) {
    const std::pair<ShowEdit, std::string_view> cases[] = {
        {E::UpdateGroupMix{kA}, R"({"updateGroupMix":{"groupID":)" A_ "}}"},
        {E::UpdateTrackMix{kA, std::nullopt, 0.0, true},
         R"({"updateTrackMix":{"trackID":)" A_ R"(,"pan":0,"isMuted":true}})"},
        {E::UpdateSongTrim{}, R"({"updateSongTrim":{}})"},
        {E::UpdateSongTrim{std::nullopt, 200.0}, R"({"updateSongTrim":{"trimEnd":200}})"},
        {E::AssignMIDIDestination{kA}, R"({"assignMIDIDestination":{"trackID":)" A_ "}}"},
        {E::SetMIDIEvents{kA}, R"({"setMIDIEvents":{"trackID":)" A_ "}}"},
        {E::SetMIDIEvents{kA, std::vector<MIDIControlEvent>{}},
         R"({"setMIDIEvents":{"trackID":)" A_ R"(,"events":[]}})"},
    };
    for (const auto& [edit, json] : cases) {
        SCOPED_TRACE(json);
        EXPECT_EQ(writeJson(edit), json);
        EXPECT_EQ(readJson<ShowEdit>(json), edit);
    }
    // No event list and an empty one are different edits. If equality mixed them up, the round
    // trip above would pass even when one was read as the other.
    EXPECT_NE(ShowEdit(E::SetMIDIEvents{kA}), ShowEdit(E::SetMIDIEvents{kA, std::vector<MIDIControlEvent>{}}));
    EXPECT_NE(ShowEdit(E::UpdateTrackMix{kA}), ShowEdit(E::UpdateTrackMix{kA, 1.0}));
}

TEST(ShowEdit, EqualityComparesCaseAndEveryValue) {
    // The two moves differ in value alone, which shows that equality reaches down to that field.
    const E::MoveAutomationPoint move{kA, AutomatableParameter::volume, kB, 2, 1};
    E::MoveAutomationPoint otherValue = move;
    otherValue.value = 0.5;
    EXPECT_EQ(ShowEdit(move), ShowEdit(move));
    EXPECT_NE(ShowEdit(move), ShowEdit(otherValue));
    // Numbers are compared by value: 0.0 equals -0.0 although their bits differ, which a bytewise
    // comparison would get wrong.
    EXPECT_EQ(ShowEdit(E::SetPauseDuration{kA, 0.0}), ShowEdit(E::SetPauseDuration{kA, -0.0}));
    // Same payload, other case.
    EXPECT_NE(ShowEdit(E::AddSongToPlaylist{kA, kB}), ShowEdit(E::AddSongCopyToPlaylist{kA, kB}));
    // Both hold a single identifier under the key id, so only the alternative tells them apart.
    EXPECT_NE(ShowEdit(E::DeleteSong{kA}), ShowEdit(E::DeleteTrack{kA}));
}

// Reading accepts more than writing produces: extra keys are skipped both beside the case key and
// inside its object, and null stands for an absent optional. The case key itself gets no such
// freedom, as the next test shows with SaveShow.
TEST(ShowEdit, ReadingIgnoresOtherKeysReadsNullOptionalsAsAbsentAndEitherLetterCase) {
    const std::pair<std::string_view, ShowEdit> cases[] = {
        {R"({"saveShow":{}})", E::SaveShow{}},
        {R"({"saveShow":{},"note":1})", E::SaveShow{}},
        {R"({"addGroup":{"id":1}})", E::AddGroup{}},
        {R"({"updateGroupMix":{"groupID":)" A_ R"(,"volume":null,"pan":null,"isMuted":null,"gain":3}})",
         E::UpdateGroupMix{kA}},
        {R"({"removeGroup":{"id":"aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee"}})", E::RemoveGroup{kB}},
    };
    for (const auto& [json, expected] : cases) {
        SCOPED_TRACE(json);
        EXPECT_EQ(readJson<ShowEdit>(json), expected);
    }
    // Small letters are accepted but not kept, so an edit that is read and written again can
    // differ in text from its source.
    EXPECT_EQ(writeJson(readJson<ShowEdit>(R"({"removeGroup":{"id":"aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee"}})")),
              R"({"removeGroup":{"id":)" B_ "}}");
}

// The path names the place of the fault. A missing key is reported at the object that lacks it
// (renameSong), a null or wrong value at the key itself (renameSong.title). If no single case can
// be found, the path is empty. List items appear by zero-based index, so the text "2" after the
// number 1 is channels[1].
TEST(ShowEdit, ReadingFailsWithTheKindAndPathOfTheFault) {
    // typeMismatch stands for another JSON type than expected, such as "yes" for a truth value.
    // dataCorrupted stands for the right type with a value that does not fit, such as 1.5 bars, or
    // the enumerator name audioMono where the JSON name of a kind is needed.
    testing::expectReadErrors<ShowEdit>({
        {R"({})", JsonErrorKind::typeMismatch, ""},
        {R"({"addSong":{},"saveShow":{}})", JsonErrorKind::typeMismatch, ""},
        {R"({"SaveShow":{}})", JsonErrorKind::typeMismatch, ""},
        {R"([])", JsonErrorKind::typeMismatch, ""},
        {R"({"addGroup":null})", JsonErrorKind::valueNotFound, "addGroup"},
        {R"({"addGroup":1})", JsonErrorKind::typeMismatch, "addGroup"},
        {R"({"renameSong":{"id":)" A_ "}}", JsonErrorKind::keyNotFound, "renameSong"},
        {R"({"renameSong":{"id":)" A_ R"(,"title":null}})", JsonErrorKind::valueNotFound, "renameSong.title"},
        {R"({"pasteTrack":{"source":{"id":)" A_ "}}}", JsonErrorKind::keyNotFound, "pasteTrack.source"},
        {R"({"setSongText":{"id":)" A_ R"(,"note":"","lyrics":""}})", JsonErrorKind::keyNotFound, "setSongText"},
        {R"({"setSongCountIn":{"songID":)" A_ R"(,"bars":1.5}})", JsonErrorKind::dataCorrupted, "setSongCountIn.bars"},
        {R"({"setPlaylistLoops":{"playlistID":)" A_ R"(,"loops":"yes"}})", JsonErrorKind::typeMismatch,
         "setPlaylistLoops.loops"},
        {R"({"addTrack":{"kind":"audioMono"}})", JsonErrorKind::dataCorrupted, "addTrack.kind"},
        {R"({"setTimecodeFrameRate":{"trackID":)" A_ R"(,"frameRate":"29.97"}})", JsonErrorKind::dataCorrupted,
         "setTimecodeFrameRate.frameRate"},
        {R"({"deleteSong":{"id":"not-an-id"}})", JsonErrorKind::dataCorrupted, "deleteSong.id"},
        {R"({"setGroupOutputs":{"groupID":)" A_ R"(,"channels":[1,"2"],"outputLayout":"mono"}})",
         JsonErrorKind::typeMismatch, "setGroupOutputs.channels[1]"},
    });
    // No known key, two known keys and a key with a wrong capital give one message, because names
    // match exactly and just the known ones are counted. A stray note beside saveShow does no
    // harm, but a second case key does.
    for (std::string_view json : {R"({})", R"({"addSong":{},"saveShow":{}})", R"({"SaveShow":{}})"})
        EXPECT_EQ(decodingError<ShowEdit>(json)->description(), "Invalid number of keys found, expected one.") << json;
}

// JSON has no notation for NaN or infinity, so writing has to report an error instead of giving
// text that a reader would refuse.
TEST(ShowEdit, ANumberThatIsNotFiniteCannotBeWritten) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const ShowEdit& edit : {ShowEdit(E::UpdateTrackMix{kA, nan}), ShowEdit(E::SetPauseDuration{kA, inf}),
                                 ShowEdit(E::UpdateSongTrim{std::nullopt, -inf})})
        EXPECT_TRUE(encodingError(edit).has_value()) << edit.caseName();
}

// Permission depends on the role alone: every entry of the table gets the same answer for a given
// role. A case with a rule of its own would need an exception here.
TEST(ShowEdit, OnlyTheMasterAndTheFOHComputerMaySendEdits) {
    for (const auto& [edit, json] : everyCase()) {
        EXPECT_TRUE(edit.isAllowed(Role::master)) << json;
        EXPECT_TRUE(edit.isAllowed(Role::fohController)) << json;
        EXPECT_FALSE(edit.isAllowed(Role::companion)) << json;
    }
}

// The key decides what may merge. Since the table has one edit per alternative, the last branch
// covers every kind that must stay separate.
TEST(ShowEdit, OnlyMixEditsAndPointMovesHaveACoalescingKey) {
    for (const auto& [edit, json] : everyCase()) {
        const auto key = edit.coalescingKey();
        // A key is a prefix for the kind, a dot and an identifier in capitals. The move takes its
        // pointID, which is kB in the table, and not its trackID, kA.
        if (edit.as<E::UpdateGroupMix>())
            EXPECT_EQ(key, "groupMix.11111111-2222-3333-4444-555555555555");
        else if (edit.as<E::UpdateTrackMix>())
            EXPECT_EQ(key, "trackMix.11111111-2222-3333-4444-555555555555");
        else if (edit.as<E::MoveAutomationPoint>())
            EXPECT_EQ(key, "movePoint.AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE");
        else
            EXPECT_EQ(key, std::nullopt) << json;
        // An equal copy merges into itself exactly when there is a key.
        const auto merged = edit.coalesced(edit);
        EXPECT_EQ(merged.has_value(), key.has_value()) << json;
        if (merged) {
            EXPECT_EQ(*merged, edit);
        }
    }
    // The 9 characters of the prefix with its dot and the 36 of the identifier make 45.
    EXPECT_EQ(ShowEdit(E::UpdateTrackMix{kB}).coalescingKey()->size(), 45u);
    // Track, parameter, time and value all differ, yet the keys are equal because the point's
    // identifier alone enters them.
    EXPECT_EQ(ShowEdit(E::MoveAutomationPoint{kA, AutomatableParameter::pan, kB, 9, 9}).coalescingKey(),
              ShowEdit(E::MoveAutomationPoint{kB, AutomatableParameter::volume, kB, 0, 0}).coalescingKey());
}

// Mixes merge field by field: the newer value is taken if present, otherwise the older one stays.
// Comparing with a ShowEdit also fails on an empty result, so each line proves that a merge took
// place.
TEST(ShowEdit, MergingKeepsEveryValueEitherMixSetsWithTheNewerWinning) {
    const ShowEdit older = E::UpdateTrackMix{kA, 0.5, std::nullopt, true};
    // Volume 0.5 and mute true come from the older edit, pan 0.2 from the newer.
    EXPECT_EQ(older.coalesced(E::UpdateTrackMix{kA, std::nullopt, 0.2, std::nullopt}),
              ShowEdit(E::UpdateTrackMix{kA, 0.5, 0.2, true}));
    // A newer false replaces an older true, so presence decides here as well. Pan is absent in
    // both and stays absent.
    EXPECT_EQ(older.coalesced(E::UpdateTrackMix{kA, 0.8, std::nullopt, false}),
              ShowEdit(E::UpdateTrackMix{kA, 0.8, std::nullopt, false}));
    // Group mixes follow the same rule: volume 1.0 survives, pan goes from -1.0 to 1.0 and mute is
    // added.
    EXPECT_EQ(ShowEdit(E::UpdateGroupMix{kB, 1.0, -1.0}).coalesced(E::UpdateGroupMix{kB, std::nullopt, 1.0, true}),
              ShowEdit(E::UpdateGroupMix{kB, 1.0, 1.0, true}));
    // Two edits without values still merge, as their keys are equal; the result is an edit with no
    // values, not an empty optional.
    EXPECT_EQ(ShowEdit(E::UpdateGroupMix{kB}).coalesced(E::UpdateGroupMix{kB}), ShowEdit(E::UpdateGroupMix{kB}));
}

// A move is not combined field by field. The newer one replaces the older whole, even its track
// and parameter, as long as pointID is the same.
TEST(ShowEdit, APointMoveMergesIntoTheNewerMove) {
    const ShowEdit older = E::MoveAutomationPoint{kA, AutomatableParameter::volume, kB, 1, 0.5};
    const ShowEdit newer = E::MoveAutomationPoint{kB, AutomatableParameter::pan, kB, 2, -0.5};
    EXPECT_EQ(older.coalesced(newer), newer);
}

// Both edits need a key and the keys must be equal. The pairs with a removal or SaveShow run in
// both orders, since the missing key can be on either side. The first pair shares its identifier
// and differs just in the prefix.
TEST(ShowEdit, EditsOfDifferentKeysOrWithoutAKeyDoNotMerge) {
    const std::pair<ShowEdit, ShowEdit> pairs[] = {
        {E::UpdateTrackMix{kA, 1.0}, E::UpdateGroupMix{kA, 1.0}},
        {E::UpdateTrackMix{kA, 1.0}, E::UpdateTrackMix{kB, 1.0}},
        {E::MoveAutomationPoint{kA, AutomatableParameter::volume, kB},
         E::RemoveAutomationPoint{kA, AutomatableParameter::volume, kB}},
        {E::RemoveAutomationPoint{kA, AutomatableParameter::volume, kB},
         E::MoveAutomationPoint{kA, AutomatableParameter::volume, kB}},
        {E::MoveAutomationPoint{kA, AutomatableParameter::volume, kA},
         E::MoveAutomationPoint{kA, AutomatableParameter::volume, kB}},
        {E::UpdateGroupMix{kA}, E::SaveShow{}},
        {E::SaveShow{}, E::UpdateGroupMix{kA}},
    };
    for (const auto& [older, newer] : pairs)
        EXPECT_EQ(older.coalesced(newer), std::nullopt) << writeJson(older) << " + " << writeJson(newer);
}

} // namespace
} // namespace cadenzio
