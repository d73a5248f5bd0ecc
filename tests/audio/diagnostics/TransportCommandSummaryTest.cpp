/*
 * Compares the one-line text of transport commands with fixed strings, with optional fields both
 * set and unset. summary() writes a command to a fresh line and returns the text, so one case
 * can't affect the next. Decimals keep a point, as in masterVol 1.0.
 */
#include "audio/diagnostics/TransportCommandSummary.hpp"

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

using TC = TransportCommand;

std::string summary(const TransportCommand& command) {
    DiagnosticsLine line;
    TransportCommandSummary::append(line, command);
    // The result is a copy, because the line it is read from ends with this function.
    return std::string(line.text());
}

TEST(TransportCommandSummaryTest, EveryCaseHasItsText) {
    // The two ids differ within their first eight digits, the part the short form keeps, so a
    // command with two ids, such as assignTrack, would show a swap.
    const Uuid a = *Uuid::fromString("1A2B3C4D-0000-4000-8000-00000000000A");
    const Uuid b = *Uuid::fromString("5E6F7A8B-0000-4000-8000-00000000000B");
    // An unset mix field is written as -, an unset index or marker as nil. groupMix gives the mute
    // state alone even when volume and pan are set, setGroupOutputs leaves out the layout, and
    // setItemsSkipped writes how many items it has, not which. setGroupOutputs and stopAfter keep
    // the full id.
    const std::pair<TransportCommand, std::string> cases[] = {
        {TC::Play{}, "play"},
        {TC::Pause{}, "pause"},
        {TC::Stop{}, "stop"},
        {TC::CueNext{}, "cueNext"},
        {TC::SeekSamplePosition{-5}, "seek -5"},
        {TC::LoadPlaylistIndex{2}, "loadPlaylistIndex 2"},
        {TC::SetMasterVolume{1}, "masterVol 1.0"},
        {TC::Panic{}, "panic"},
        {TC::UpdateTrackMix{a, 0.5, {}, {}}, "trackMix 1A2B3C4D vol=0.5 pan=- mute=-"},
        {TC::UpdateTrackMix{a, {}, -1, false}, "trackMix 1A2B3C4D vol=- pan=-1.0 mute=false"},
        {TC::UpdateGroupMix{b, 0.3, 0.2, true}, "groupMix 5E6F7A8B mute=true"},
        {TC::AssignTrackGroup{a, b}, "assignTrack 1A2B3C4D → group 5E6F7A8B"},
        {TC::UpdateGroupRouting{b, 4, GroupOutputLayout::mono}, "groupRoute 5E6F7A8B ch=4 mono"},
        {TC::SetGroupOutputs{b, {1, 2}, GroupOutputLayout::stereo},
         "setGroupOutputs 5E6F7A8B-0000-4000-8000-00000000000B [1, 2]"},
        {TC::SetGroupOutputs{b, {}, GroupOutputLayout::stereo},
         "setGroupOutputs 5E6F7A8B-0000-4000-8000-00000000000B []"},
        {TC::SetAutomationPoint{a, AutomatableParameter::volume, 10.02, 0.25}, "auto 1A2B3C4D volume @10.02=0.25"},
        {TC::MoveAutomationPoint{a, AutomatableParameter::pan, b, 2.5e-05, -1},
         "autoMv 1A2B3C4D pan 5E6F7A8B @2.5e-05=-1.0"},
        {TC::RemoveAutomationPoint{a, AutomatableParameter::mute, b}, "autoRm 1A2B3C4D mute 5E6F7A8B"},
        {TC::SetPlaylistAdvanceMode{PlaylistAdvanceMode::automatic}, "advanceMode automatic"},
        {TC::SetPlaylistAdvanceMode{PlaylistAdvanceMode::manual}, "advanceMode manual"},
        {TC::SetPlaylistLoops{true}, "playlistLoops true"},
        {TC::SelectPlaylist{b}, "selectPlaylist 5E6F7A8B"},
        {TC::CueIndex{0}, "cueIndex 0"},
        {TC::SetNextSong{7}, "setNextSong 7"},
        {TC::SetNextSong{}, "setNextSong nil"},
        {TC::SetItemsSkipped{{a, b}, false}, "setItemsSkipped 2 false"},
        {TC::FadeOut{3, FadeOutEnd::nextSong}, "fadeOut 3.0s then nextSong"},
        {TC::FadeOut{0.5, FadeOutEnd::stayHere}, "fadeOut 0.5s then stayHere"},
        {TC::SetClickEnabled{false}, "setClickEnabled false"},
        {TC::MovePlaylistItem{4, 1}, "movePlaylistItem 4->1"},
        {TC::SetStopAfterItem{a}, "stopAfter 1A2B3C4D-0000-4000-8000-00000000000A"},
        {TC::SetStopAfterItem{}, "stopAfter nil"},
    };
    for (const auto& [command, expected] : cases) EXPECT_EQ(summary(command), expected);
}

} // namespace
} // namespace cadenzio
