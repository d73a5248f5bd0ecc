// Gains far outside their ranges in a stored document (track and group volume,
// pan, volume automation, loudness gain), written and read back by the JSON
// coder and played through the fake device: what the device gets stays finite
// and within the output bound, the meters stay finite, and the loudest ordinary
// document plays exactly the samples its gains give.
#include "audio/engine/mix/OutputBound.hpp"
#include "audio/support/EngineRig.hpp"
#include "audio/support/WavFile.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/json/JsonText.hpp"
#include "core/levels/FaderLaw.hpp"
#include "core/library/OrvoLibrary.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <string>

namespace cadenzio {
namespace {

using testing::constantSamples;
using testing::EngineRig;

/// The document as it is stored and read again.
ShowDocument storedAndRead(const ShowDocument& document) {
    return decodeJson<ShowDocument>(parseJsonText(writeJsonText(encodeJson(document))));
}

AutomationLane volumeLane(std::vector<AutomationPoint> points) {
    return AutomationLane(Uuid::random(), AutomatableParameter::volume, AutomationInterpolation::linear,
                          std::move(points));
}

struct HostileCase {
    std::string name;
    float level;    ///< the media's constant sample
    int trackCount; ///< stereo tracks of the one song, all on its media
    bool playlistEdition;
    std::function<void(ShowDocument&)> edit;
};

/// The one song's tracks.
std::vector<TrackDefinition>& tracksOf(ShowDocument& document) { return document.songs.front().tracks; }

TEST(PlaybackEngineOutputBoundTest, GainsOutOfRangeInADocumentNeverReachTheDeviceUnbounded) {
    const HostileCase cases[] = {
        {"track volume 3e38", 0.5f, 1, false, [](ShowDocument& d) { tracksOf(d)[0].mix.volume = 3e38; }},
        {"two tracks at 3e38", 1, 2, false,
         [](ShowDocument& d) {
             for (TrackDefinition& track : tracksOf(d)) track.mix.volume = 3e38;
         }},
        {"volume 1e34 at the decoder's loudest sample", 65536, 1, false,
         [](ShowDocument& d) { tracksOf(d)[0].mix.volume = 1e34; }},
        {"the playlist's output group at 3e38", 1, 1, true,
         [](ShowDocument& d) { d.groups.front().mix.volume = 3e38; }},
        {"volume automation at +3e38 and -3e38", 1, 1, false,
         [](ShowDocument& d) {
             TrackDefinition& track = tracksOf(d)[0];
             track.automation = {volumeLane({{Uuid::random(), 0.1, 3e38}, {Uuid::random(), 0.2, -3e38}})};
             track.automationVisibility.showVolume = true;
         }},
        {"pan 1e308 with volume FLT_MAX", 1, 1, false,
         [](ShowDocument& d) {
             tracksOf(d)[0].mix = {FLT_MAX, 1e308, false};
         }},
        {"loudness gain of 700 dB at the decoder's loudest sample", 65536, 1, false,
         [](ShowDocument& d) { d.songs.front().loudnessGainDecibels = 700; }},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        EngineRig rig;
        const std::string media = rig.addMedia("level.wav", constantSamples(1, 48000, 2, c.level));
        ShowDocument document;
        if (c.playlistEdition) {
            document = OrvoLibrary::newDocument("Set");
            OrvoLibrary::addSong(document, "Song", media, 2, 1, std::nullopt, std::nullopt);
        } else {
            Song song = EngineRig::audioSong("Song", media, 1);
            while (static_cast<int>(song.tracks.size()) < c.trackCount) {
                song.tracks.push_back(song.tracks.front());
                song.tracks.back().id = Uuid::random();
            }
            document = EngineRig::document({song});
        }
        document.manifest.sampleRate = 48000;
        c.edit(document);
        rig.load(storedAndRead(document));
        rig.start();
        rig.engine.submit(TransportCommand::Play{});

        const std::vector<float> out = rig.cycles(40);
        const auto nonFinite = std::count_if(out.begin(), out.end(), [](float x) { return !std::isfinite(x); });
        float loudest = 0;
        for (const float x : out)
            if (std::isfinite(x)) loudest = std::max(loudest, std::fabs(x));
        EXPECT_EQ(nonFinite, 0) << "of " << out.size() << " samples";
        EXPECT_LE(loudest, OutputBound::limit);
        EXPECT_GT(std::count_if(out.begin(), out.end(), [](float x) { return x != 0; }), 0) << "it plays";
        for (const double peak : rig.engine.recentOutputPeaks(2)) EXPECT_LE(peak, OutputBound::limit);
        for (const double peak : rig.engine.recentGroupPeaks(1)) EXPECT_LE(peak, OutputBound::limit);
    }
}

TEST(PlaybackEngineOutputBoundTest, TheLoudestOrdinaryDocumentPlaysExactlyTheSamplesOfItsGains) {
    // The fader at its top, the largest loudness boost, a signal near full scale.
    EngineRig rig;
    ShowDocument document = EngineRig::document(
        {EngineRig::audioSong("Song", rig.addMedia("level.wav", constantSamples(1, 48000, 2, 0.9f)), 1)});
    document.songs[0].loudnessGainDecibels = 12;
    tracksOf(document)[0].mix = {FaderLaw::maximumLinearGain, -0.25, false};
    rig.load(storedAndRead(document));
    rig.start();
    rig.engine.submit(TransportCommand::Play{});

    const std::vector<float> out = rig.cycles(4);
    const float left = 0.9f * static_cast<float>(std::pow(10.0, 12.0 / 20) * FaderLaw::maximumLinearGain);
    const float right = left * 0.75f;
    ASSERT_GT(left, 10.0f);
    // From the end of the start-of-play ramp (192 frames) on.
    for (std::size_t k = 192; k < out.size() / 2; ++k) {
        ASSERT_EQ(out[2 * k], left) << "frame " << k;
        ASSERT_EQ(out[2 * k + 1], right) << "frame " << k;
    }
}

} // namespace
} // namespace cadenzio
