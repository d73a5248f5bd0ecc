// The render cycle on rendered samples: count-in, the audition loop, the scrub
// audition, jump ramps, the operator's fade-out, song fades, meters, the offline
// service, and no allocation in a cycle.
#include "audio/support/EngineRig.hpp"
#include "audio/support/WavFile.hpp"
#include "core/transport/FadeOutCurve.hpp"
#include "support/AllocationCounter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace cadenzio {
namespace {

using testing::constantSamples;
using testing::EngineRig;

// A power of two keeps the ramp exact: a float holds 24 significant bits, so (k + 1) ÷ 2^20 is
// stored without rounding for the few hundred thousand frames used here, and rampFrame() gets the
// frame number back by multiplying. The values stay small as well: five seconds end at 240000 ÷
// 2^20, about 0.23, well below full scale.
constexpr double kRampScale = 1 << 20;

/// Stereo samples whose value at frame k is (k + 1) ÷ 2^20 on both channels, so
/// that a rendered sample tells which song frame it came from.
std::vector<float> rampSamples(double seconds) {
    // The cast cuts off a fraction of a frame. Frame 0 gets the value 1 ÷ 2^20 and not 0, so that
    // the first song frame can be told from silence, which rampFrame() reports as -1.
    const auto frames = static_cast<std::size_t>(seconds * 48000);
    std::vector<float> samples(frames * 2);
    for (std::size_t k = 0; k < frames; ++k)
        samples[2 * k] = samples[2 * k + 1] = static_cast<float>(static_cast<double>(k + 1) / kRampScale);
    return samples;
}

/// The song frame a ramp sample came from; -1 for silence.
std::int64_t rampFrame(float sample) { return std::llround(sample * kRampScale) - 1; }

// The output is interleaved, so the sample lies at frame × channels + channel. A test that renders
// on four channels must pass that count, as the default of 2 would read another frame. The index
// is not checked against the span, so the frame must lie within the rendered cycle.
float sampleAt(std::span<const float> output, std::int64_t frame, std::int64_t channel = 0, std::int64_t channels = 2) {
    return output[static_cast<std::size_t>(frame * channels + channel)];
}

// Starts at the channel's own offset and steps by whole frames, so that the other channels of the
// interleaved output don't count. An empty span gives 0.
float channelPeak(std::span<const float> output, std::int64_t channel, std::int64_t channels) {
    float peak = 0;
    for (std::size_t i = static_cast<std::size_t>(channel); i < output.size(); i += static_cast<std::size_t>(channels))
        peak = std::max(peak, std::abs(output[i]));
    return peak;
}

/// A document whose songs play through a stereo group on channels 0 and 1 and
/// whose click tracks play through a mono group on channel 2.
ShowDocument routedDocument(std::vector<Song> songs) {
    // The groups are set after the document is built, and then every track is pointed at one of
    // them by its kind. With the song on channels 0 and 1 and the click on channel 2, a test can
    // measure each by itself. The click needs a rig with more than two channels to be heard there,
    // hence EngineRig rig(4) in the count-in tests.
    ShowDocument document = EngineRig::document(songs);
    TrackGroup music{Uuid::random(), "Music", OutputRouting{std::nullopt, 0}, GroupOutputLayout::stereo, {}, {}};
    TrackGroup click{Uuid::random(), "Click", OutputRouting{std::nullopt, 2}, GroupOutputLayout::mono, {}, {}};
    document.groups = {music, click};
    for (Song& song : document.songs)
        for (TrackDefinition& track : song.tracks) track.groupID = track.kind == TrackKind::click ? click.id : music.id;
    return document;
}

// At 300 bpm a beat lasts 0.2 s, 9600 frames at 48 kHz, so one bar of 4/4 takes 38400 frames. The
// count-in tests build their frame numbers on this tempo and have to change with it.
TrackDefinition clickTrack() {
    TrackDefinition track(Uuid::random(), "Click", TrackKind::click, std::nullopt, OutputRouting{}, TrackMixState{});
    track.click = ClickSettings(300, 4, 4, ClickSound::beep, 1, 1, 1, 0, 0, false, std::nullopt);
    return track;
}

// The count-in of 38400 frames is one and a half cycles of 25600. The first cycle therefore lies
// wholly inside it, and the second holds its last 12800 frames followed by the first 12800 of the
// song. This puts the change from count-in to song in the middle of a buffer, where an offset
// error would show.
TEST(PlaybackEngineRenderTest, ACountInOfOneAndAHalfBuffersHoldsTheClockThenHandsOverToTheSong) {
    EngineRig rig(4);
    Song song = EngineRig::audioSong("Counted", rig.addMedia("ramp.wav", rampSamples(4)), 4);
    song.tracks.push_back(clickTrack());
    song.countInBars = 1; // one bar of 4/4 at 300 bpm: 0.8 s, 38400 frames
    rig.load(routedDocument({song}));
    rig.start();
    rig.engine.submit(TransportCommand::Play{});

    const auto first = rig.cycle(25600);
    EXPECT_EQ(rig.engine.snapshot().samplePosition, 0) << "the clock stands during the count-in";
    EXPECT_EQ(sampleAt(first, 20000, 0, 4), 0.0f) << "no song during the count-in";
    EXPECT_GT(channelPeak(first, 2, 4), 0.1f) << "the count-in clicks";
    // The value is still the full 0.8 s although 25600 frames have been rendered since, because
    // the remaining time is written before the cycle uses up its part.
    EXPECT_NEAR(rig.engine.snapshot().countInRemainingSeconds, 0.8, 0.0006) << "published at the cycle's start";

    const auto second = rig.cycle(25600);
    EXPECT_EQ(rig.engine.snapshot().samplePosition, 12800) << "only the song frames move the clock";
    // Frame 12799 is the last of the count-in and must be silent on the song's channel; frame
    // 12800 must be song frame 0. The end of the buffer confirms the same offset: 25599 - 12800 =
    // 12799.
    EXPECT_EQ(sampleAt(second, 12799, 0, 4), 0.0f);
    EXPECT_EQ(rampFrame(sampleAt(second, 12800, 0, 4)), 0) << "the song starts right after the count-in";
    EXPECT_EQ(rampFrame(sampleAt(second, 25599, 0, 4)), 12799);
}

TEST(PlaybackEngineRenderTest, TheCountInSoundsEvenWhenTheSongFadesInAfterItsTimelineStart) {
    EngineRig rig(4);
    Song song = EngineRig::audioSong("Faded", rig.addMedia("ramp.wav", rampSamples(4)), 4);
    song.tracks.push_back(clickTrack());
    song.countInBars = 1;
    // Play starts at 1 s, where the fade-in begins with a gain of zero. If that gain reached the
    // count-in too, the 512 frames rendered here would be almost silent on channel 2.
    song.trimStartSeconds = 1;
    song.fadeInSeconds = 1;
    rig.load(routedDocument({song}));
    rig.start();
    rig.engine.submit(TransportCommand::Play{});
    const auto counted = rig.cycle(512);
    EXPECT_GT(channelPeak(counted, 2, 4), 0.1f) << "a fade-in of the song does not silence its count-in";
}

TEST(PlaybackEngineRenderTest, WithoutTheClickThereIsNoCountIn) {
    EngineRig rig(4);
    Song song = EngineRig::audioSong("Plain", rig.addMedia("ramp.wav", rampSamples(2)), 2);
    song.tracks.push_back(clickTrack());
    song.countInBars = 1;
    rig.load(routedDocument({song}));
    // The song still has a click track and a count-in bar, so the switch alone makes the
    // difference. With a count-in the position would remain 0 after this cycle; without one it
    // moves by the full 512 frames.
    rig.engine.setClickEnabled(false);
    rig.start();
    rig.engine.submit(TransportCommand::Play{});
    rig.cycle(512);
    EXPECT_EQ(rig.engine.snapshot().samplePosition, 512);
}

TEST(PlaybackEngineRenderTest, TheAuditionLoopWrapsInsideABufferAndCatchesAPlayheadFarBeforeIt) {
    EngineRig rig;
    rig.load(routedDocument({EngineRig::audioSong("Loop", rig.addMedia("ramp.wav", rampSamples(5)), 5)}));
    rig.start();
    // The loop covers frames 96000 to 120000 of the song. The end is exclusive: the last frame
    // heard before the wrap is 119999.
    rig.engine.setAuditionLoop(std::pair(2.0, 2.5));
    ASSERT_EQ(rig.engine.auditionLoopSeconds(), std::optional(std::pair(2.0, 2.5)));

    // 0.4 s before the loop the playhead runs on; 0.6 s before it jumps.
    rig.engine.applySeekFromUI(96000 - 19200);
    rig.engine.submit(TransportCommand::Play{});
    rig.cycle(512);
    EXPECT_EQ(rig.engine.snapshot().samplePosition, 96000 - 19200 + 512);
    // This puts the playhead at frame 67200, 0.6 s before the loop, and the next cycle starts at
    // 96000 instead of playing up to it.
    rig.engine.applySeekFromUI(96000 - 28800);
    const auto caught = rig.cycle(512);
    // The probe sits 300 frames into the cycle because a ramp at the cut scales the first samples,
    // and rampFrame() would then name a wrong song frame.
    EXPECT_EQ(rampFrame(sampleAt(caught, 300)), 96000 + 300);

    // Played on (a seek while playing would ramp the cut) up to a buffer that holds the loop end.
    while (rig.engine.snapshot().samplePosition + 512 < 120000) rig.cycle(512);
    // Worked through: the catch leaves the position at 96512, and 45 more cycles bring it to
    // 119552. The next buffer would reach 120064, past the end, so beforeEnd is 448. The wrapped
    // cycle plays 448 frames up to 119999 and 64 from the loop start, which leaves the position at
    // 96064.
    const std::int64_t beforeEnd = 120000 - rig.engine.snapshot().samplePosition;
    const auto wrapped = rig.cycle(512);
    EXPECT_EQ(rampFrame(sampleAt(wrapped, beforeEnd - 1)), 119999);
    EXPECT_EQ(rampFrame(sampleAt(wrapped, beforeEnd)), 96000) << "the frames after the loop end come from its start";
    EXPECT_EQ(rig.engine.snapshot().samplePosition, 96000 + 512 - beforeEnd);

    // The refused range also ends the loop set earlier: the engine reports no loop afterwards, not
    // the old one.
    rig.engine.setAuditionLoop(std::pair(2.0, 2.05));
    EXPECT_EQ(rig.engine.auditionLoopSeconds(), std::nullopt) << "a loop of 0.05 s or less is refused";
}

TEST(PlaybackEngineRenderTest, ScrubbingAPausedTransportPlaysAFifthOfASecondAfterEachSeek) {
    EngineRig rig;
    rig.load(routedDocument({EngineRig::audioSong("Scrub", rig.addMedia("ramp.wav", rampSamples(3)), 3)}));
    rig.start();
    rig.engine.submit(TransportCommand::Pause{});
    // One cycle takes up the pause before the scrub begins, so that the seek below meets a paused
    // transport.
    rig.cycle(512);
    rig.engine.setTimelineScrubbing(true);
    rig.engine.applySeekFromUI(48000);
    // Each frame of the ramp is non-zero, so counting the non-zero frames gives exactly how long
    // the audition sounded. The 25 cycles hold 12800 frames, more than the 10560 expected: 20 full
    // cycles and 320 frames of the next. The sound must therefore stop inside a buffer, and the
    // position must stop with it.
    std::int64_t heard = 0;
    for (int i = 0; i < 25; ++i) {
        const auto output = rig.cycle(512);
        for (std::int64_t f = 0; f < 512; ++f) heard += sampleAt(output, f) != 0 ? 1 : 0;
    }
    EXPECT_EQ(heard, 10560) << "0.22 s at 48 kHz";
    EXPECT_EQ(rig.engine.snapshot().samplePosition, 48000 + 10560);

    // A new seek starts another audition. Only 512 of its 10560 frames are played before scrubbing
    // is switched off, so the silence checked below comes from the switch and not from the
    // audition running out.
    rig.engine.applySeekFromUI(48000);
    rig.cycle(512);
    rig.engine.setTimelineScrubbing(false);
    const auto after = rig.cycle(512);
    EXPECT_EQ(sampleAt(after, 0), 0.0f) << "ending the scrub stops the sound at once";
}

// The constant level of 0.5 makes each output sample a direct reading of the ramp's gain. The
// fade-out has the gain (288 - f) ÷ 288 at frame f and the fade-in f ÷ 288, so both give 0.25 at
// frame 144. The cut itself waits for the next cycle, and the rest of the first one is silent.
TEST(PlaybackEngineRenderTest, AJumpFadesOutAndBackInOver288FramesAt48kHz) {
    EngineRig rig;
    rig.load(routedDocument(
        {EngineRig::audioSong("Jump", rig.addMedia("level.wav", constantSamples(5, 48000, 2, 0.5f)), 5)}));
    rig.start();
    rig.engine.submit(TransportCommand::Play{});
    // The position is moved to 1024 first, so that the 512 read at the end proves a jump back to
    // the start.
    rig.cycles(2);
    rig.engine.submit(TransportCommand::CueIndex{0}); // the current song: nothing to decode
    const auto out = rig.cycle(512);
    EXPECT_FLOAT_EQ(sampleAt(out, 0), 0.5f) << "the fade-out's first frame keeps its level";
    EXPECT_FLOAT_EQ(sampleAt(out, 144), 0.5f * 144 / 288);
    EXPECT_FLOAT_EQ(sampleAt(out, 287), 0.5f / 288);
    EXPECT_EQ(sampleAt(out, 288), 0.0f) << "silent until the jump";
    const auto in = rig.cycle(512);
    EXPECT_EQ(sampleAt(in, 0), 0.0f) << "the fade-in starts from silence";
    EXPECT_FLOAT_EQ(sampleAt(in, 144), 0.5f * 144 / 288);
    EXPECT_FLOAT_EQ(sampleAt(in, 288), 0.5f);
    EXPECT_EQ(rig.engine.snapshot().samplePosition, 512) << "played from the start again";
}

// The fade of 2400 frames is rendered as two cycles of 1200, so the first ends exactly half way
// through the curve. The position counts the faded frames too: 1024 played before the command and
// 2400 during the fade.
TEST(PlaybackEngineRenderTest, TheOperatorsFadeOutFollowsItsCurveAndEndsWhereAsked) {
    EngineRig rig;
    rig.load(routedDocument(
        {EngineRig::audioSong("Fade", rig.addMedia("level.wav", constantSamples(5, 48000, 2, 0.5f)), 5)}));
    rig.start();
    rig.engine.submit(TransportCommand::Play{});
    rig.cycles(2);
    rig.engine.submit(TransportCommand::FadeOut{0.01, FadeOutEnd::stayHere}); // 0.05 s at least: 2400 frames
    const auto out = rig.cycle(1200);
    EXPECT_TRUE(rig.engine.snapshot().isFadingOut);
    // The curve is evaluated at the cycle's end, and the gain runs in a straight line from 1 to
    // that value across the 1200 frames. Frame 600 therefore has the mean of 1 and g1, which can
    // differ from the curve's own value at a quarter of the fade.
    const float g1 = FadeOutCurve::gain(0.5f);
    EXPECT_FLOAT_EQ(sampleAt(out, 0), 0.5f);
    EXPECT_FLOAT_EQ(sampleAt(out, 600), 0.5f * (1 + (g1 - 1) / 1200 * 600));
    rig.cycle(1200);
    EXPECT_FALSE(rig.engine.snapshot().isFadingOut);
    EXPECT_EQ(rig.engine.snapshot().state, TransportState::paused) << "stay here pauses in place";
    EXPECT_EQ(rig.engine.snapshot().samplePosition, 1024 + 2400);
}

TEST(PlaybackEngineRenderTest, AFadeInRisesAsARaisedCosineFromThePlayRegionStart) {
    EngineRig rig;
    Song song = EngineRig::audioSong("In", rig.addMedia("level.wav", constantSamples(5, 48000, 2, 0.5f)), 5);
    song.fadeInSeconds = 1;
    rig.load(routedDocument({song}));
    rig.start();
    rig.engine.submit(TransportCommand::Play{});
    // 24001 frames, so that frame 24000, half way through the fade of 48000, is still inside the
    // buffer. A raised cosine has the gain 0.5 there, which turns the level of 0.5 into 0.25.
    const auto out = rig.cycle(24001);
    EXPECT_EQ(sampleAt(out, 0), 0.0f);
    EXPECT_FLOAT_EQ(sampleAt(out, 24000), 0.25f) << "half way the gain is 0.5";
}

TEST(PlaybackEngineRenderTest, ATrackInAGroupBeyondTheMeteredGroupsIsNeverMixedPastTheBuses) {
    EngineRig rig;
    ShowDocument document =
        routedDocument({EngineRig::audioSong("Far", rig.addMedia("level.wav", constantSamples(1, 48000, 2, 0.5f)), 1)});
    // The added groups share the music group's output, so a track mixed through any of them would
    // show up on the channels checked below.
    while (document.groups.size() < 70)
        document.groups.push_back(
            {Uuid::random(), "More", OutputRouting{std::nullopt, 0}, GroupOutputLayout::stereo, {}, {}});
    // Index 66 lies beyond the groups that have a bus. The peaks read at the end show the limit:
    // 100 groups are asked for and 128 values come back, which is two channels for each of 64
    // groups.
    document.songs[0].tracks[0].groupID = document.groups[66].id;
    rig.load(document);
    rig.start();
    rig.engine.submit(TransportCommand::Play{});
    const auto out = rig.cycle(512);
    EXPECT_EQ(sampleAt(out, 100), 0.0f) << "a group without a bus is not heard";
    EXPECT_EQ(rig.engine.recentGroupPeaks(100).size(), 128u);
}

// After a stop the peak loses a tenth in each 512-frame cycle: 0.5, then 0.45, then 0.405. A pause
// clears it within a single cycle, so the song is started again first to give the meters something
// to clear.
TEST(PlaybackEngineRenderTest, MetersFallWhileStoppedAndClearWhenPaused) {
    EngineRig rig;
    rig.load(routedDocument(
        {EngineRig::audioSong("Meter", rig.addMedia("level.wav", constantSamples(5, 48000, 2, 0.5f)), 5)}));
    rig.start();
    rig.engine.submit(TransportCommand::Play{});
    rig.cycle(512);
    EXPECT_FLOAT_EQ(static_cast<float>(rig.engine.recentOutputPeaks(2)[0]), 0.5f);
    rig.engine.submit(TransportCommand::Stop{});
    rig.cycle(512);
    EXPECT_FLOAT_EQ(static_cast<float>(rig.engine.recentOutputPeaks(2)[0]), 0.45f);
    rig.cycle(512);
    EXPECT_FLOAT_EQ(static_cast<float>(rig.engine.recentOutputPeaks(2)[0]), 0.405f);
    rig.engine.submit(TransportCommand::Play{});
    rig.cycle(512);
    rig.engine.submit(TransportCommand::Pause{});
    rig.cycle(512);
    EXPECT_EQ(rig.engine.recentOutputPeaks(2), std::vector<double>(2, 0.0));
}

TEST(PlaybackEngineRenderTest, SamplesOfTheFileThatAreNotNumbersPlayAsSilence) {
    EngineRig rig;
    std::vector<float> samples = constantSamples(1, 48000, 2, 0.5f);
    const float odd[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    // The six values fill three stereo frames, 500 to 502. As three kinds alternate over two
    // channels, each channel gets a NaN, a positive and a negative infinity once.
    for (std::size_t i = 0; i < 6; ++i) samples[1000 + i] = odd[i % 3];
    rig.load(routedDocument({EngineRig::audioSong("Odd", rig.addMedia("odd.wav", samples), 1)}));
    rig.start();
    rig.engine.submit(TransportCommand::Play{});
    const std::vector<float> out = rig.cycles(4);
    EXPECT_EQ(std::count_if(out.begin(), out.end(), [](float x) { return !std::isfinite(x); }), 0);
    // Sample 1000 is the left channel of frame 500, the first odd value, and 1006 the left channel
    // of frame 503, the first good one after them. Only the odd samples are replaced; their
    // neighbours keep their level.
    EXPECT_EQ(out[1000], 0.0f);
    EXPECT_EQ(out[1006], 0.5f);
    // The meters are read after four cycles although the odd values lie in the first. An infinite
    // peak would still be there, as any fraction of infinity is infinite.
    for (const double peak : rig.engine.recentOutputPeaks(2)) EXPECT_EQ(peak, 0.5);
    for (const double peak : rig.engine.recentGroupPeaks(1)) EXPECT_EQ(peak, 0.5);
}

// The rig is not started, so serviceTransport() alone applies the commands and moves the position.
// The first call moves it to 1 and the next 19 to 45601. The last would reach 48001, one frame
// past the end, and the position stops at the song's length of 48000.
TEST(PlaybackEngineRenderTest, TheOfflineServiceMovesTheTransportWithoutADevice) {
    EngineRig rig;
    rig.load(routedDocument(
        {EngineRig::audioSong("Offline", rig.addMedia("level.wav", constantSamples(1, 48000, 2, 0.5f)), 1)}));
    rig.engine.setOfflineSimulatedChannelCount(1);
    rig.engine.submit(TransportCommand::Play{});
    rig.engine.serviceTransport(0);
    EXPECT_EQ(rig.engine.snapshot().samplePosition, 1) << "a frame count of 0 still moves by one frame";
    for (int tick = 0; tick < 19; ++tick) rig.engine.serviceTransport(2400);
    EXPECT_EQ(rig.engine.snapshot().samplePosition, 1 + 19 * 2400);
    EXPECT_EQ(rig.engine.recentOutputPeaks(2).size(), 2u);
    EXPECT_FLOAT_EQ(static_cast<float>(rig.engine.recentOutputPeaks(2)[1]), 0.5f) << "two channels at least";
    rig.engine.serviceTransport(2400);
    EXPECT_EQ(rig.engine.snapshot().state, TransportState::stopped) << "the song ended";
    EXPECT_EQ(rig.engine.snapshot().samplePosition, 48000);
}

// Fades, volume automation and a crossfade are all active, so the check covers the paths a plain
// song would leave out. The two songs are three seconds long and the crossfade lasts two, so both
// sound at once for a large part of the run.
TEST(PlaybackEngineRenderTest, ACycleAllocatesNothingWithAutomationAndACrossfade) {
    EngineRig rig;
    const std::string media = rig.addMedia("noise.wav", testing::noiseSamples(3, 48000, 2, 0.3f, 7));
    std::vector<Song> songs;
    for (int i = 0; i < 2; ++i) {
        Song song = EngineRig::audioSong("Alloc", media, 3);
        song.fadeInSeconds = 0.5;
        song.fadeOutSeconds = 0.5;
        TrackDefinition& track = song.tracks[0];
        track.automationVisibility = TrackAutomationDisplayState{true, true};
        track.automation.emplace_back(Uuid::random(), AutomatableParameter::volume, AutomationInterpolation::linear,
                                      std::vector<AutomationPoint>{{Uuid::random(), 0, 0.5}, {Uuid::random(), 3, 1}});
        songs.push_back(song);
    }
    ShowDocument document = routedDocument(songs);
    document.playlists[0].advanceMode = PlaylistAdvanceMode::automatic;
    document.playlists[0].crossfadeMilliseconds = 2000;
    rig.load(document);
    rig.start();
    rig.engine.submit(TransportCommand::Play{});
    // Let the next song's preload arrive before the crossfade is due.
    ASSERT_TRUE(rig.pumpUntil([&] { return rig.engine.loadedSongMemory().bytes > 3 * 48000 * 2 * 4; }));
    rig.cycle(256);
    std::size_t allocations = 0;
    bool crossfaded = false;
    for (int i = 0; i < 600; ++i) { // 3.2 s: across the crossfade into the second song
        // The counter is created just before the cycle and read right after it, so that asking for
        // the crossfade status does not add to the sum.
        testing::AllocationCounter counter;
        rig.cycle(256);
        allocations += counter.count();
        crossfaded = crossfaded || rig.engine.crossfadeOutgoingStatus().has_value();
    }
    // Without these two checks a run that stayed in the first song would pass with no allocations
    // and say nothing about the crossfade.
    EXPECT_TRUE(crossfaded);
    EXPECT_EQ(rig.engine.snapshot().playlistIndex, 1);
    EXPECT_EQ(allocations, 0u);
}

/// `seconds` of a stereo sine of `hertz` at the amplitude, at 48 kHz.
std::vector<float> sineSamples(double seconds, double hertz, float amplitude) {
    // The phase is computed from k for each frame and not summed up, so no error builds up. The
    // sine starts at zero, which means its first sample brings no step of its own.
    const auto frames = static_cast<std::size_t>(seconds * 48000);
    std::vector<float> samples(frames * 2);
    for (std::size_t k = 0; k < frames; ++k)
        samples[2 * k] = samples[2 * k + 1] =
            amplitude * static_cast<float>(std::sin(2 * M_PI * hertz * static_cast<double>(k) / 48000));
    return samples;
}

/// The largest step from one sample of the first channel to the next.
float largestStep(const std::vector<float>& output, std::int64_t channels = 2) {
    float largest = 0;
    // Begins at the second frame and compares it with the one before. Output of one frame or less
    // has no step and gives 0.
    for (std::size_t i = static_cast<std::size_t>(channels); i < output.size(); i += static_cast<std::size_t>(channels))
        largest = std::max(largest, std::abs(output[i] - output[i - static_cast<std::size_t>(channels)]));
    return largest;
}

TEST(PlaybackEngineRenderTest, PauseStopAndSeekWhilePlayingRampTheCutWithoutMovingThePositions) {
    // A loud sine steps by at most 2 A sin(π f ÷ rate) from one sample to the next.
    constexpr float amplitude = 0.8f;
    // With these numbers the sine's own step is about 0.105. A cut without a ramp would be far
    // larger: the last frame played, 10239, is 15 frames into a period of 48 and has a value of
    // about 0.74, which would drop to zero at once.
    const float ownStep = 2 * amplitude * static_cast<float>(std::sin(M_PI * 1000 / 48000));
    struct Case {
        TransportCommand command;
        std::int64_t expectedPosition; ///< after one more cycle
    };
    const std::int64_t playedFrames = 20 * 512;
    // The expected positions show that the ramp's frames are not counted. A pause stays at 10240
    // although a tail is still heard, a stop reads 0 at once, and a seek has moved exactly one
    // cycle on from its target.
    const Case cases[] = {{TransportCommand::Pause{}, playedFrames},
                          {TransportCommand::Stop{}, 0},
                          {TransportCommand::SeekSamplePosition{72000}, 72000 + 512}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command.caseName());
        EngineRig rig;
        const std::string media = rig.addMedia("sine.wav", sineSamples(3, 1000, amplitude));
        rig.load(EngineRig::document({EngineRig::audioSong("Sine", media, 3)}));
        rig.start();
        rig.engine.submit(TransportCommand::Play{});
        std::vector<float> output = rig.cycles(20);
        rig.engine.submit(c.command);
        std::size_t allocations = 0;
        for (int i = 0; i < 4; ++i) {
            // The span is declared outside the inner block so that the counter is gone before the
            // samples are appended below; growing the output vector allocates and is the test's
            // own doing.
            std::span<const float> rendered;
            {
                testing::AllocationCounter counter;
                rendered = rig.cycle();
                allocations += counter.count();
            }
            output.insert(output.end(), rendered.begin(), rendered.end());
            // Only the first cycle is compared, because after the seek the position keeps moving
            // with each further one.
            if (i == 0) {
                EXPECT_EQ(rig.engine.snapshot().samplePosition, c.expectedPosition);
            }
        }
        // The lower bound guards the upper one: silence has no steps at all and would pass the
        // next line. The one percent allowed there leaves room for rounding in the mix.
        EXPECT_GT(largestStep(output), ownStep * 0.9f) << "the sine played";
        EXPECT_LE(largestStep(output), ownStep * 1.01f) << "no step larger than the signal's own";
        EXPECT_EQ(allocations, 0u);
    }
}

} // namespace
} // namespace cadenzio
