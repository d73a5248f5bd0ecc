/*
 * Pins down the JSON form, equality, hashing and role permissions of the transport commands. A
 * table holding one sample of each command, in variant order, feeds the writing, hash-spread and
 * permission tests, so a new command needs a row there first. Other tables cover what that one
 * can't: odd payloads, lenient reading, the kind and path of decoding errors, and numbers that
 * JSON can't hold. Text goes through the JSON helpers in both directions, and results are compared
 * with the command's own equality.
 */
#include "core/transport/TransportCommand.hpp"

#include "JsonTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace cadenzio {
namespace {

using testing::decodingError;
using testing::fromJsonText;
using testing::jsonText;
using TC = TransportCommand;

// These identifiers must stay above the sample table. Namespace-scope objects in one source file
// are initialised in order of definition, and the table copies them while it is being built.
const Uuid kTrack = *Uuid::fromString("11111111-2222-3333-4444-555555555555");
const Uuid kGroup = *Uuid::fromString("AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE");
const Uuid kPoint = *Uuid::fromString("0000000A-000B-000C-000D-00000000000E");
// The same three identifiers as string literals. Only literals can be joined to the neighbouring
// raw strings at compile time, so each macro must match its constant above character for
// character, in upper case and with its leading zeros.
#define TRACK "11111111-2222-3333-4444-555555555555"
#define GROUP "AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE"
#define POINT "0000000A-000B-000C-000D-00000000000E"

// Pairs a command with the text it must produce. The view doesn't own its characters, which is
// fine for string literals since they live as long as the program.
struct WrittenCommand {
    TransportCommand command;
    std::string_view json;
};

// One command of every case, in declaration order, with its exact JSON text.
const WrittenCommand kEveryCase[] = {
    {TC::Play{}, R"({"play":{}})"},
    {TC::Pause{}, R"({"pause":{}})"},
    {TC::Stop{}, R"({"stop":{}})"},
    {TC::CueNext{}, R"({"cueNext":{}})"},
    {TC::SeekSamplePosition{96000}, R"({"seekSamplePosition":{"_0":96000}})"},
    {TC::LoadPlaylistIndex{3}, R"({"loadPlaylistIndex":{"_0":3}})"},
    {TC::SetMasterVolume{0.5}, R"({"setMasterVolume":{"_0":0.5}})"},
    {TC::Panic{}, R"({"panic":{}})"},
    {TC::UpdateTrackMix{kTrack, std::nullopt, std::nullopt, true},
     R"({"updateTrackMix":{"trackID":")" TRACK R"(","isMuted":true}})"},
    {TC::UpdateGroupMix{kGroup, 0.25, -1.0, false},
     R"({"updateGroupMix":{"groupID":")" GROUP R"(","volume":0.25,"pan":-1,"isMuted":false}})"},
    {TC::AssignTrackGroup{kTrack, kGroup},
     R"({"assignTrackGroup":{"trackID":")" TRACK R"(","groupID":")" GROUP R"("}})"},
    {TC::UpdateGroupRouting{kGroup, 4, GroupOutputLayout::mono},
     R"({"updateGroupRouting":{"groupID":")" GROUP R"(","outputChannelStart":4,"outputLayout":"mono"}})"},
    {TC::SetGroupOutputs{kGroup, {7, -1}, GroupOutputLayout::stereo},
     R"({"setGroupOutputs":{"groupID":")" GROUP R"(","channels":[7,-1],"outputLayout":"stereo"}})"},
    {TC::SetAutomationPoint{kTrack, AutomatableParameter::pan, 1.5, -0.25},
     R"({"setAutomationPoint":{"trackID":")" TRACK R"(","parameter":"pan","timeSeconds":1.5,"value":-0.25}})"},
    {TC::MoveAutomationPoint{kTrack, AutomatableParameter::volume, kPoint, 2, 1},
     R"({"moveAutomationPoint":{"trackID":")" TRACK R"(","parameter":"volume","pointID":")" POINT
     R"(","timeSeconds":2,"value":1}})"},
    {TC::RemoveAutomationPoint{kTrack, AutomatableParameter::mute, kPoint},
     R"({"removeAutomationPoint":{"trackID":")" TRACK R"(","parameter":"mute","pointID":")" POINT R"("}})"},
    {TC::SetPlaylistAdvanceMode{PlaylistAdvanceMode::automatic}, R"({"setPlaylistAdvanceMode":{"_0":"automatic"}})"},
    {TC::SetPlaylistLoops{true}, R"({"setPlaylistLoops":{"_0":true}})"},
    {TC::SelectPlaylist{kGroup}, R"({"selectPlaylist":{"_0":")" GROUP R"("}})"},
    {TC::CueIndex{0}, R"({"cueIndex":{"_0":0}})"},
    {TC::SetNextSong{}, R"({"setNextSong":{}})"},
    {TC::SetItemsSkipped{{}, true}, R"({"setItemsSkipped":{"itemIDs":[],"skipped":true}})"},
    {TC::FadeOut{4, FadeOutEnd::songStart}, R"({"fadeOut":{"seconds":4,"then":"songStart"}})"},
    {TC::SetClickEnabled{false}, R"({"setClickEnabled":{"_0":false}})"},
    {TC::MovePlaylistItem{3, 0}, R"({"movePlaylistItem":{"from":3,"to":0}})"},
    {TC::SetStopAfterItem{kPoint}, R"({"setStopAfterItem":{"_0":")" POINT R"("}})"},
};

TEST(TransportCommand, EveryCaseWritesItsOneKeyFormAndReadsBackEqual) {
    // Ties the table's length to the number of alternatives in the variant, so adding a command
    // without a sample stops the build.
    static_assert(std::size(kEveryCase) == std::variant_size_v<TC::Case>);
    for (std::size_t i = 0; i < std::size(kEveryCase); ++i) {
        const auto& [command, json] = kEveryCase[i];
        SCOPED_TRACE(json);
        // Together with the length check this proves that row i holds alternative i, so no command
        // is sampled twice while another is left out.
        EXPECT_EQ(command.value().index(), i);
        // Compares exact text, which also fixes the member order, the dropping of empty optionals
        // and the writing of -1.0 as -1.
        EXPECT_EQ(jsonText(command), json);
        EXPECT_EQ(fromJsonText<TransportCommand>(json), command);
        // Skips the opening brace and quote: for {"play":{}} the four characters from index 2 are
        // play. The name reported by caseName is therefore the same as the JSON key.
        EXPECT_EQ(json.substr(2, command.caseName().size()), command.caseName());
    }
}

TEST(TransportCommand, PayloadsThatDifferFromTheSamplesRoundTrip) {
    // Each payload has something that is easy to lose: an index of 0 that must not turn into "no
    // song", a pan of 0.0 beside an absent mute flag, a volume that needs all 17 significant
    // digits, a repeated identifier whose order and count matter, and the lowest 64-bit integer.
    const TransportCommand commands[] = {
        TC::SetNextSong{0},
        TC::SetNextSong{-5},
        TC::SetStopAfterItem{},
        TC::UpdateTrackMix{kTrack, 3.1622776601683795, 0.0, std::nullopt},
        TC::SetItemsSkipped{{kTrack, kGroup, kTrack}, false},
        TC::SeekSamplePosition{std::numeric_limits<std::int64_t>::min()},
        TC::FadeOut{0.1, FadeOutEnd::stayHere},
    };
    for (const TransportCommand& command : commands) {
        SCOPED_TRACE(jsonText(command));
        EXPECT_EQ(fromJsonText<TransportCommand>(jsonText(command)), command);
    }
}

TEST(TransportCommand, ReadingIgnoresUnknownMembersAndAcceptsEitherLetterCaseOfIdentifiers) {
    const std::pair<std::string_view, TransportCommand> cases[] = {
        {R"({"play":{"extra":1}})", TC::Play{}},
        {R"({"play":{},"volume":2})", TC::Play{}},
        {R"({"Play":{},"stop":{}})", TC::Stop{}},
        {R"({"setNextSong":{"_0":null}})", TC::SetNextSong{}},
        {R"({"setNextSong":{"index":4}})", TC::SetNextSong{}},
        {R"({"updateTrackMix":{"trackID":")" TRACK R"(","volume":null,"isMuted":true}})",
         TC::UpdateTrackMix{kTrack, std::nullopt, std::nullopt, true}},
        {R"({"selectPlaylist":{"_0":"aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee"}})", TC::SelectPlaylist{kGroup}},
    };
    // Only recognised keys count towards the single command key, so "volume" beside "play" is
    // ignored, and "Play" beside "stop" leaves just "stop". Inside a payload, a null or absent
    // optional reads as empty, which is why the unknown member "index" yields a SetNextSong
    // without a value. Identifiers compare by value, so lower-case text equals kGroup.
    for (const auto& [json, expected] : cases) {
        SCOPED_TRACE(json);
        EXPECT_EQ(fromJsonText<TransportCommand>(json), expected);
    }
}

TEST(TransportCommand, ReadingFailsWithTheKindAndPathOfTheFault) {
    // One message serves both too few and too many command keys.
    constexpr std::string_view oneKey = "Invalid number of keys found, expected one.";
    const struct {
        std::string_view json;
        JsonErrorKind kind;
        std::string_view path;
    } cases[] = {
        {R"({})", JsonErrorKind::typeMismatch, ""},
        {R"({"Play":{}})", JsonErrorKind::typeMismatch, ""},
        {R"({"play":{},"pause":{}})", JsonErrorKind::typeMismatch, ""},
        {R"({"play":true})", JsonErrorKind::typeMismatch, "play"},
        {R"([])", JsonErrorKind::typeMismatch, ""},
        {R"({"seekSamplePosition":{}})", JsonErrorKind::keyNotFound, "seekSamplePosition"},
        {R"({"seekSamplePosition":{"_0":null}})", JsonErrorKind::valueNotFound, "seekSamplePosition._0"},
        {R"({"seekSamplePosition":{"_0":"96000"}})", JsonErrorKind::typeMismatch, "seekSamplePosition._0"},
        {R"({"cueIndex":{"_0":1.5}})", JsonErrorKind::dataCorrupted, "cueIndex._0"},
        {R"({"fadeOut":{"seconds":4,"then":"later"}})", JsonErrorKind::dataCorrupted, "fadeOut.then"},
        {R"({"fadeOut":{"seconds":4}})", JsonErrorKind::keyNotFound, "fadeOut"},
        {R"({"setGroupOutputs":{"groupID":")" GROUP R"(","channels":[1,"2"],"outputLayout":"mono"}})",
         JsonErrorKind::typeMismatch, "setGroupOutputs.channels[1]"},
        {R"({"updateGroupRouting":{"groupID":")" GROUP R"(","outputChannelStart":0,"outputLayout":"Mono"}})",
         JsonErrorKind::dataCorrupted, "updateGroupRouting.outputLayout"},
        {R"({"assignTrackGroup":{"trackID":"not-a-uuid","groupID":")" GROUP R"("}})", JsonErrorKind::dataCorrupted,
         "assignTrackGroup.trackID"},
    };
    // Paths join keys with dots and array positions with brackets, as in
    // setGroupOutputs.channels[1]. A missing key is reported at the object that lacks it
    // (seekSamplePosition), while a null or wrongly typed value is reported at its own key
    // (seekSamplePosition._0). A number that isn't whole, an unknown enum text and a malformed
    // identifier have the right JSON type but an unusable value, so they count as corrupted data.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const auto error = decodingError<TransportCommand>(c.json);
        // ASSERT ends the test here, because the next lines dereference the optional.
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->kind(), c.kind);
        EXPECT_EQ(error->codingPath(), c.path);
    }
    // These hold zero, zero and two recognised keys; "Play" doesn't count, since command keys are
    // case-sensitive.
    for (std::string_view json : {R"({})", R"({"Play":{}})", R"({"play":{},"pause":{}})"})
        EXPECT_EQ(decodingError<TransportCommand>(json)->description(), oneKey) << json;
}

TEST(TransportCommand, WritingRefusesNumbersThatAreNotFinite) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // JSON has no notation for NaN or infinity, so writing has to throw and not emit text that no
    // reader accepts. The samples place the bad number in a sole member, a first member, an
    // optional and a last member.
    const TransportCommand commands[] = {
        TC::SetMasterVolume{nan},
        TC::FadeOut{inf, FadeOutEnd::nextSong},
        TC::UpdateGroupMix{kGroup, std::nullopt, -inf, std::nullopt},
        TC::MoveAutomationPoint{kTrack, AutomatableParameter::pan, kPoint, 1, nan},
    };
    for (const TransportCommand& command : commands) {
        // The label uses the case name, as these commands have no JSON text to show.
        SCOPED_TRACE(command.caseName());
        EXPECT_THROW(encodeJson(command), JsonEncodingError);
    }
}

TEST(TransportCommand, EqualityAndHashingFollowTheNumbersNotTheirBits) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::hash<TransportCommand> hash;
    const struct {
        TransportCommand a;
        TransportCommand b;
        bool equal;
    } cases[] = {
        {TC::FadeOut{0.0, FadeOutEnd::songStart}, TC::FadeOut{-0.0, FadeOutEnd::songStart}, true},
        {TC::UpdateTrackMix{kTrack, -0.0, 0.0, {}}, TC::UpdateTrackMix{kTrack, 0.0, -0.0, {}}, true},
        {TC::SetNextSong{}, TC::SetNextSong{0}, false},
        {TC::SetStopAfterItem{}, TC::SetStopAfterItem{Uuid()}, false},
        {TC::SetMasterVolume{nan}, TC::SetMasterVolume{nan}, false},
        {TC::Play{}, TC::Pause{}, false},
        {TC::CueIndex{2}, TC::LoadPlaylistIndex{2}, false},
        {TC::FadeOut{4, FadeOutEnd::songStart}, TC::FadeOut{4, FadeOutEnd::nextSong}, false},
        {TC::SetGroupOutputs{kGroup, {1, 2}, GroupOutputLayout::stereo},
         TC::SetGroupOutputs{kGroup, {2, 1}, GroupOutputLayout::stereo}, false},
        {TC::SetItemsSkipped{{kTrack}, true}, TC::SetItemsSkipped{{kTrack}, true}, true},
        {TC::UpdateTrackMix{kTrack, {}, {}, false}, TC::UpdateTrackMix{kTrack, {}, {}, {}}, false},
    };
    // Numbers compare by IEEE rules: 0.0 equals -0.0 although their bits differ, and NaN doesn't
    // equal itself. An empty optional differs from one holding 0, false or a default Uuid. The
    // same payload under another command is unequal, as is the same channel list in another order.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(c.a == c.b, c.equal);
        // Equal commands must share a hash or unordered containers would lose them, so hashing raw
        // bits would break on -0.0. Unequal commands are allowed to collide, hence no check for
        // them.
        if (c.equal) {
            EXPECT_EQ(hash(c.a), hash(c.b));
        }
    }
    const TransportCommand withNaN = TC::SetMasterVolume{nan};
    // Even one object compared with itself is unequal, which rules out a shortcut by address.
    EXPECT_FALSE(withNaN == withNaN);

    // Distinct commands spread over distinct hashes.
    std::set<std::size_t> hashes;
    // The set drops duplicates, so a single collision among the 26 samples leaves it short. A hash
    // that left out the variant's index would give commands without a payload, such as Play and
    // Pause, nothing to differ by.
    for (const auto& written : kEveryCase) hashes.insert(hash(written.command));
    EXPECT_EQ(hashes.size(), std::size(kEveryCase));
}

TEST(TransportCommand, CompanionsMaySendExactlyTheTransportAndPlaylistMoves) {
    const std::set<std::string_view> companionCases = {"play",
                                                       "pause",
                                                       "stop",
                                                       "cueNext",
                                                       "seekSamplePosition",
                                                       "loadPlaylistIndex",
                                                       "selectPlaylist",
                                                       "cueIndex",
                                                       "setNextSong",
                                                       "setItemsSkipped",
                                                       "fadeOut",
                                                       "setClickEnabled",
                                                       "movePlaylistItem",
                                                       "setStopAfterItem"};
    // Pins the split at 14 allowed and 12 refused. Widening both the rule and the name list still
    // fails until this total is changed too.
    std::size_t allowed = 0;
    for (const auto& [command, json] : kEveryCase) {
        SCOPED_TRACE(json);
        EXPECT_TRUE(command.isAllowed(NetworkSettings::Role::master));
        EXPECT_TRUE(command.isAllowed(NetworkSettings::Role::fohController));
        const bool companion = command.isAllowed(NetworkSettings::Role::companion);
        // Checks both directions: a listed command that is refused fails, and so does an unlisted
        // one that is allowed.
        EXPECT_EQ(companion, companionCases.count(command.caseName()) == 1);
        allowed += companion;
    }
    EXPECT_EQ(allowed, 14u);
    // The payload plays no part.
    EXPECT_FALSE(TransportCommand(TC::SetMasterVolume{1}).isAllowed(NetworkSettings::Role::companion));
    EXPECT_TRUE(
        TransportCommand(TC::FadeOut{600, FadeOutEnd::playlistStart}).isAllowed(NetworkSettings::Role::companion));
}

} // namespace
} // namespace cadenzio
