#include "audio/engine/mix/TrackMixer.hpp"

#include "core/automation/AutomationEvaluator.hpp"

#include "MixFixtures.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace cadenzio {
namespace {

using testing::lane;
using testing::MixCall;
using testing::mixOnce;
using testing::mixRate;
using testing::patchedGroup;
using testing::routedTrack;
using testing::steadyMedia;

using Frame = std::vector<float>;

/// The first frame of a four-channel mix.
Frame firstFrame(const testing::MixResult& result) { return Frame(result.output.begin(), result.output.begin() + 4); }

struct DirectCase {
    std::string name;
    TrackKind kind;
    Frame media; ///< one frame of the track's media
    int channelStart;
    double pan;
    Frame expected; ///< the first frame of a four-channel output
};

// Tracks without a group go straight to their own channels: one-channel kinds to
// their start channel only, unpanned; two-channel kinds to start and start + 1,
// each side kept only where the channel exists.
TEST(TrackMixer, RoutesTracksWithoutGroupToTheirOwnChannels) {
    const std::vector<DirectCase> cases = {
        {"mono at channel 2 ignores its pan", TrackKind::audioMono, {0.5f}, 2, -1, {0, 0, 0.5f, 0}},
        {"mono reads the first channel of its media", TrackKind::audioMono, {0.5f, 0.9f}, 1, 0, {0, 0.5f, 0, 0}},
        {"click like a mono track", TrackKind::click, {0.5f}, 3, 1, {0, 0, 0, 0.5f}},
        {"stereo full left", TrackKind::audioStereo, {0.5f, 0.75f}, 0, -1, {0.5f, 0, 0, 0}},
        {"stereo pan 0.5 halves the left", TrackKind::audioStereo, {0.5f, 0.75f}, 0, 0.5, {0.25f, 0.75f, 0, 0}},
        {"stereo centre at 2 and 3", TrackKind::audioStereo, {0.5f, 0.75f}, 2, 0, {0, 0, 0.5f, 0.75f}},
        {"video like a stereo track", TrackKind::video, {0.5f, 0.75f, 0.9f}, 1, 0, {0, 0.5f, 0.75f, 0}},
        {"right side past the last channel", TrackKind::audioStereo, {0.5f, 0.75f}, 3, 0, {0, 0, 0, 0.5f}},
        {"left side before the first channel", TrackKind::audioStereo, {0.5f, 0.75f}, -1, 0, {0.75f, 0, 0, 0}},
        {"mono past the last channel", TrackKind::audioMono, {0.5f}, 4, 0, {0, 0, 0, 0}},
        {"stereo with one-channel media", TrackKind::audioStereo, {0.5f}, 0, 0, {0, 0, 0, 0}},
        {"MIDI carries no sound", TrackKind::midi, {0.5f}, 0, 0, {0, 0, 0, 0}},
        {"LTC carries no sound here", TrackKind::timecodeLTC, {0.5f}, 0, 0, {0, 0, 0, 0}},
        {"MTC carries no sound", TrackKind::timecodeMTC, {0.5f}, 0, 0, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto track = routedTrack(c.kind, c.channelStart);
        track.mix.pan = c.pan;
        const auto song = testing::makeSong(10, {track});
        const auto result = mixOnce(song, {}, {{track.id, steadyMedia(c.media, 8)}});
        for (std::int64_t k = 0; k < 4; ++k)
            for (std::int64_t ch = 0; ch < 4; ++ch)
                EXPECT_EQ(result.at(k, ch, 4), c.expected[static_cast<std::size_t>(ch)]) << "frame " << k;
    }
}

struct GroupCase {
    std::string name;
    TrackKind kind;
    double trackPan;
    TrackGroup group;
    Frame expected;
};

// Tracks in a group are summed on the group's stereo bus (one-channel kinds on
// both sides, unpanned), then the group's volume and pan (or its mono
// fold-down) take the bus to the group's channels.
TEST(TrackMixer, MixesGroupedTracksThroughTheGroupBus) {
    using Layout = GroupOutputLayout;
    const std::vector<GroupCase> cases = {
        {"mono track on both sides",
         TrackKind::audioMono,
         -1,
         patchedGroup(Layout::stereo, {0, 1}),
         {0.5f, 0.5f, 0, 0}},
        {"click on both sides", TrackKind::click, 1, patchedGroup(Layout::stereo, {2, 3}), {0, 0, 0.5f, 0.5f}},
        {"stereo track panned by the track's law",
         TrackKind::audioStereo,
         0.5,
         patchedGroup(Layout::stereo, {0, 1}),
         {0.25f, 0.75f, 0, 0}},
        {"group volume and pan",
         TrackKind::audioStereo,
         0,
         patchedGroup(Layout::stereo, {1, 2}, 0.5, -0.5),
         {0, 0.25f, 0.1875f, 0}},
        {"mono layout folds down and ignores the pan",
         TrackKind::audioStereo,
         0,
         patchedGroup(Layout::mono, {3}, 0.5, 1),
         {0, 0, 0, 0.3125f}},
        {"stereo layout, only the right side patched",
         TrackKind::audioStereo,
         0,
         patchedGroup(Layout::stereo, {-1, 1}),
         {0, 0.75f, 0, 0}},
        {"mono layout, unpatched", TrackKind::audioStereo, 0, patchedGroup(Layout::mono, {-1}), {0, 0, 0, 0}},
        {"right side past the last channel",
         TrackKind::audioStereo,
         0,
         patchedGroup(Layout::stereo, {3, 4}),
         {0, 0, 0, 0.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto track = routedTrack(c.kind, 0, c.group.id);
        track.mix.pan = c.trackPan;
        const auto song = testing::makeSong(10, {track});
        const Frame media = c.kind == TrackKind::audioStereo ? Frame{0.5f, 0.75f} : Frame{0.5f};
        const auto result = mixOnce(song, {c.group}, {{track.id, steadyMedia(media, 8)}});
        EXPECT_EQ(firstFrame(result), c.expected);
    }
}

// The bus carries the tracks before the group's fader: a muted group sounds
// nowhere, but its bus and its pre-fader peaks still show what reaches it.
TEST(TrackMixer, KeepsThePreFaderSignalOnTheBusOfAMutedGroup) {
    auto loud = patchedGroup(GroupOutputLayout::stereo, {0, 1}, 0.25);
    loud.mix.isMuted = true;
    const auto quiet = patchedGroup(GroupOutputLayout::stereo, {2, 3});
    const auto stereo = routedTrack(TrackKind::audioStereo, 0, loud.id);
    const auto mono = routedTrack(TrackKind::audioMono, 0, quiet.id);
    const auto song = testing::makeSong(10, {stereo, mono});
    const PCMByTrackID media = {{stereo.id, steadyMedia({-0.5f, 0.75f}, 8)}, {mono.id, steadyMedia({0.125f}, 8)}};

    auto result = mixOnce(song, {loud, quiet}, media);
    EXPECT_EQ(firstFrame(result), (Frame{0, 0, 0.125f, 0.125f}));
    EXPECT_EQ(Frame(result.bus.begin(), result.bus.begin() + 2), (Frame{-0.5f, 0.75f}));

    std::vector<float> peaks(4, -1);
    TrackMixer::measurePreFaderGroupPeaks(result.bus.data(), 2, 4, peaks.data());
    EXPECT_EQ(peaks, (std::vector<float>{0.5f, 0.75f, 0.125f, 0.125f}));
}

// The mixer adds to what the output holds and overwrites the buses it is given,
// and nothing past them.
TEST(TrackMixer, AddsToTheOutputAndClearsTheBus) {
    const auto group = patchedGroup(GroupOutputLayout::stereo, {0, 1});
    const auto track = routedTrack(TrackKind::audioMono, 0, group.id);
    const auto song = testing::makeSong(10, {track});
    const PCMByTrackID media = {{track.id, steadyMedia({0.5f}, 8)}};
    std::vector<float> output(8, 1.0f);
    std::vector<float> bus(8, 7.0f);
    TrackMixer::mixSong(song, {group}, media, mixRate, 0, 2, 4, bus.data(), 1, output.data(), true);
    EXPECT_EQ(output, (std::vector<float>{1.5f, 1.5f, 1, 1, 1.5f, 1.5f, 1, 1}));
    EXPECT_EQ(bus, (std::vector<float>{0.5f, 0.5f, 0.5f, 0.5f, 7, 7, 7, 7}));
}

// A track whose group id names no group of the show plays on its own routing,
// without that group's volume, pan or mute.
TEST(TrackMixer, SendsATrackWithAnUnknownGroupToItsOwnRouting) {
    auto group = patchedGroup(GroupOutputLayout::stereo, {0, 1}, 0.25, 1);
    group.mix.isMuted = true;
    const auto track = routedTrack(TrackKind::audioStereo, 2, Uuid::random());
    const auto song = testing::makeSong(10, {track});
    const auto result = mixOnce(song, {group}, {{track.id, steadyMedia({0.5f, 0.75f}, 8)}});
    EXPECT_EQ(firstFrame(result), (Frame{0, 0, 0.5f, 0.75f}));
}

// A group at a position past the buses the engine passes has no bus: its tracks
// are skipped and nothing is written past the bus (AddressSanitizer watches the
// exactly sized bus).
TEST(TrackMixer, SkipsTracksOfGroupsBeyondTheBuses) {
    const auto first = patchedGroup(GroupOutputLayout::stereo, {0, 1});
    const auto second = patchedGroup(GroupOutputLayout::stereo, {2, 3});
    const auto inFirst = routedTrack(TrackKind::audioMono, 0, first.id);
    const auto inSecond = routedTrack(TrackKind::audioStereo, 0, second.id);
    const auto song = testing::makeSong(10, {inFirst, inSecond});
    const PCMByTrackID media = {{inFirst.id, steadyMedia({0.5f}, 8)}, {inSecond.id, steadyMedia({0.25f, 0.75f}, 8)}};

    for (const std::int64_t buses : {0, 1}) {
        SCOPED_TRACE(buses);
        MixCall call;
        call.groupCount = buses;
        const auto result = mixOnce(song, {first, second}, media, call);
        EXPECT_EQ(firstFrame(result), buses == 1 ? (Frame{0.5f, 0.5f, 0, 0}) : (Frame{0, 0, 0, 0}));
    }
}

// Which tracks take part at all: a click only while clicks are enabled; no muted
// track; no track without decoded audio.
TEST(TrackMixer, SkipsDisabledClicksMutedTracksAndTracksWithoutMedia) {
    auto click = routedTrack(TrackKind::click, 0);
    auto muted = routedTrack(TrackKind::audioMono, 1);
    muted.mix.isMuted = true;
    const auto undecoded = routedTrack(TrackKind::audioMono, 2);
    const auto playing = routedTrack(TrackKind::audioMono, 3);
    const auto song = testing::makeSong(10, {click, muted, undecoded, playing});
    const PCMByTrackID media = {
        {click.id, steadyMedia({0.5f}, 8)}, {muted.id, steadyMedia({0.5f}, 8)}, {playing.id, steadyMedia({0.5f}, 8)}};
    for (const bool clickEnabled : {false, true}) {
        SCOPED_TRACE(clickEnabled);
        MixCall call;
        call.clickEnabled = clickEnabled;
        EXPECT_EQ(firstFrame(mixOnce(song, {}, media, call)), (Frame{clickEnabled ? 0.5f : 0.0f, 0, 0, 0.5f}));
    }
}

// Frames play the media frame at song position − offset, and only where that
// lies inside the media.
TEST(TrackMixer, PlaysTheMediaFramesUnderTheBufferFromTheTrackOffset) {
    auto track = routedTrack(TrackKind::audioMono, 0);
    track.mediaOffsetSeconds = 0.5; // 24000 frames
    const auto song = testing::makeSong(10, {track});
    const PCMByTrackID media = {{track.id, PCMBuffer(mixRate, 1, {1, 2, 3})}};
    struct Case {
        std::int64_t position;
        Frame expected;
    };
    for (const Case& c : {Case{23997, {0, 0, 0, 1, 2, 3}}, Case{23999, {0, 1, 2, 3, 0, 0}},
                          Case{24003, {0, 0, 0, 0, 0, 0}}, Case{-2, {0, 0, 0, 0, 0, 0}}}) {
        SCOPED_TRACE(c.position);
        MixCall call;
        call.frames = 6;
        call.channels = 1;
        call.position = c.position;
        EXPECT_EQ(mixOnce(song, {}, media, call).output, c.expected);
    }
}

// The track gain is the song's loudness gain times the volume, worked out in 64
// bits and only then made a 32-bit float.
TEST(TrackMixer, ScalesByLoudnessGainTimesVolume) {
    auto track = routedTrack(TrackKind::audioMono, 0);
    track.mix.volume = 0.7;
    auto song = testing::makeSong(10, {track});
    song.loudnessGainDecibels = -3.3;
    MixCall call;
    call.channels = 1;
    const auto result = mixOnce(song, {}, {{track.id, steadyMedia({0.5f}, 8)}}, call);
    EXPECT_EQ(result.output[0], 0.5f * static_cast<float>(song.loudnessLinearGain() * 0.7));
}

struct AutomationCase {
    std::string name;
    AutomationLane lane;
    bool shown;
    double faderVolume;
    float expected; ///< the first frame's left sample of a 0.5 / 0.5 stereo track
};

// Automation lanes replace the fader's values; volume and pan lanes act only
// while shown, a mute lane always; a mute value of 0.5 or more silences.
TEST(TrackMixer, LetsActiveAutomationLanesReplaceTheFader) {
    using P = AutomatableParameter;
    const auto step = AutomationInterpolation::step;
    const std::vector<AutomationCase> cases = {
        {"mute lane at 0.5 mutes", lane(P::mute, step, {{Uuid(), 0, 0.5}}), false, 1, 0},
        {"mute lane at 0.49 does not", lane(P::mute, step, {{Uuid(), 0, 0.49}}), false, 1, 0.5f},
        {"volume lane acts with the fader at 0", lane(P::volume, step, {{Uuid(), 0, 0.5}}), true, 0, 0.25f},
        {"hidden volume lane leaves the fader", lane(P::volume, step, {{Uuid(), 0, 0.5}}), false, 0, 0},
        {"pan lane", lane(P::pan, step, {{Uuid(), 0, 0.5}}), true, 1, 0.25f},
        {"hidden pan lane", lane(P::pan, step, {{Uuid(), 0, 0.5}}), false, 1, 0.5f},
        {"lane without points", lane(P::volume, step, {}), true, 1, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto track = routedTrack(TrackKind::audioStereo, 0);
        track.mix.volume = c.faderVolume;
        track.automation = {c.lane};
        track.automationVisibility.showVolume = c.shown;
        track.automationVisibility.showPan = c.shown;
        const auto song = testing::makeSong(10, {track});
        const auto result = mixOnce(song, {}, {{track.id, steadyMedia({0.5f, 0.5f}, 8)}});
        EXPECT_EQ(result.output[0], c.expected);
    }
}

// Lanes are read at each frame's own song time: a mute that starts 100 frames
// into the song silences exactly from there, and a volume ramp gives each frame
// its own value.
TEST(TrackMixer, ReadsAutomationAtEachFramesSongTime) {
    using P = AutomatableParameter;
    auto track = routedTrack(TrackKind::audioMono, 0);
    const auto ramp = lane(P::volume, AutomationInterpolation::linear, {{Uuid(), 0, 0.1}, {Uuid(), 0.01, 2}});
    track.automation = {ramp,
                        lane(P::mute, AutomationInterpolation::step, {{Uuid(), 0, 0}, {Uuid(), 100 / mixRate, 1}})};
    track.automationVisibility.showVolume = true;
    auto song = testing::makeSong(10, {track});
    song.loudnessGainDecibels = 2;
    MixCall call;
    call.frames = 64;
    call.channels = 1;
    call.position = 60;
    const auto result = mixOnce(song, {}, {{track.id, steadyMedia({1}, 400)}}, call);
    for (std::int64_t k = 0; k < 64; ++k) {
        const double t = static_cast<double>(60 + k) / mixRate;
        const auto expected =
            k < 40 ? static_cast<float>(song.loudnessLinearGain() * AutomationEvaluator::value(t, ramp, 1)) : 0.0f;
        ASSERT_EQ(result.output[static_cast<std::size_t>(k)], expected) << "frame " << k;
    }
    EXPECT_NE(result.output[0], result.output[39]);
}

struct UnsoundCase {
    std::string name;
    void (*spoil)(Song&, TrackGroup&);
    float expectedLeft; ///< first frame, channel 0, of a 0.5 / 0.5 stereo track
};

// Volumes that are not numbers or not finite are silence, as the automation's
// volume is; a pan that is not a number counts as the lower end of its range,
// as stored automation values do. Nothing not finite reaches the output.
TEST(TrackMixer, KeepsValuesThatAreNotFiniteOutOfTheOutput) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    const std::vector<UnsoundCase> cases = {
        {"track volume NaN", [](Song& s, TrackGroup&) { s.tracks[0].mix.volume = nan; }, 0},
        {"track volume infinite", [](Song& s, TrackGroup&) { s.tracks[0].mix.volume = inf; }, 0},
        {"track volume beyond a float", [](Song& s, TrackGroup&) { s.tracks[0].mix.volume = 1e300; }, 0},
        {"loudness gain infinite", [](Song& s, TrackGroup&) { s.loudnessGainDecibels = 1e10; }, 0},
        {"track pan NaN", [](Song& s, TrackGroup&) { s.tracks[0].mix.pan = nan; }, 0.5f},
        {"track pan infinite", [](Song& s, TrackGroup&) { s.tracks[0].mix.pan = inf; }, 0},
        {"group volume NaN", [](Song&, TrackGroup& g) { g.mix.volume = nan; }, 0},
        {"group volume infinite", [](Song&, TrackGroup& g) { g.mix.volume = -inf; }, 0},
        {"group pan NaN", [](Song&, TrackGroup& g) { g.mix.pan = nan; }, 0.5f},
        {"volume lane point NaN",
         [](Song& s, TrackGroup&) {
             s.tracks[0].automation = {lane(AutomatableParameter::volume, AutomationInterpolation::linear,
                                            {{Uuid(), 0, nan}, {Uuid(), 1, 1}})};
         },
         0},
        {"pan lane point NaN",
         [](Song& s, TrackGroup&) {
             s.tracks[0].automation = {
                 lane(AutomatableParameter::pan, AutomationInterpolation::step, {{Uuid(), 0, nan}})};
         },
         0.5f},
        {"mute lane point NaN",
         [](Song& s, TrackGroup&) {
             s.tracks[0].automation = {
                 lane(AutomatableParameter::mute, AutomationInterpolation::step, {{Uuid(), 0, nan}})};
         },
         0.5f},
        {"media offset infinite", [](Song& s, TrackGroup&) { s.tracks[0].mediaOffsetSeconds = inf; }, 0},
        {"media offset huge and negative", [](Song& s, TrackGroup&) { s.tracks[0].mediaOffsetSeconds = -1e300; }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto group = patchedGroup(GroupOutputLayout::stereo, {0, 1});
        auto track = routedTrack(TrackKind::audioStereo, 0, group.id);
        track.automationVisibility = {true, true, AutomatableParameter::volume};
        auto song = testing::makeSong(10, {track});
        c.spoil(song, group);
        const auto result = mixOnce(song, {group}, {{track.id, steadyMedia({0.5f, 0.5f}, 8)}});
        for (const float sample : result.output) ASSERT_TRUE(std::isfinite(sample));
        EXPECT_EQ(result.output[0], c.expectedLeft);
    }
}

// A rate that is not a number, or infinite, mixes without undefined behaviour
// and without anything not finite in the output.
TEST(TrackMixer, MixesSafelyAtAnUnsoundRate) {
    auto track = routedTrack(TrackKind::audioStereo, 0);
    track.mediaOffsetSeconds = 0.25;
    track.automation = {
        lane(AutomatableParameter::pan, AutomationInterpolation::linear, {{Uuid(), 0, -1}, {Uuid(), 1, 1}})};
    track.automationVisibility.showPan = true;
    const auto song = testing::makeSong(10, {track});
    for (const double rate : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 0.0}) {
        SCOPED_TRACE(rate);
        MixCall call;
        call.rate = rate;
        call.position = 1;
        const auto result = mixOnce(song, {}, {{track.id, steadyMedia({0.5f, 0.5f}, 8)}}, call);
        for (const float sample : result.output) EXPECT_TRUE(std::isfinite(sample));
    }
}

TEST(TrackMixer, AppliesThePanLaw) {
    struct Case {
        double pan;
        float left;
        float right;
    };
    for (const Case& c : {Case{0, 0.5f, 0.75f}, Case{-1, 0.5f, 0}, Case{1, 0, 0.75f}, Case{0.5, 0.25f, 0.75f},
                          Case{-0.25, 0.5f, 0.5625f}, Case{-7, 0.5f, 0}, Case{7, 0, 0.75f}}) {
        SCOPED_TRACE(c.pan);
        float left = 0.5f;
        float right = 0.75f;
        TrackMixer::applyPan(left, right, c.pan);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(right, c.right);
    }
}

} // namespace
} // namespace cadenzio
