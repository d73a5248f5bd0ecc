// The mixer row hosted over a real playback engine that plays into the test
// JACK server (dummy driver, named in JACK_DEFAULT_SERVER by scripts/test): its
// meters read the engine's group peaks, and a fader move and a pan drag made
// with real mouse events reach the engine through the row's callbacks as group
// mix edits, whose effect jack_rec records at the group's outputs.
#include "audio/engine/PlaybackEngine.hpp"
#include "audio/engine/threading/ManualMainQueue.hpp"
#include "audio/support/JackRecording.hpp"
#include "audio/support/JackTestServer.hpp"
#include "audio/support/TestJackSystem.hpp"
#include "audio/support/WavFile.hpp"
#include "core/levels/MeterScale.hpp"
#include "core/showfiles/ShowBundleIO.hpp"
#include "support/ChildProcess.hpp"
#include "support/ScratchFolder.hpp"
#include "ui/faders/qt/VolumeFaderControl.hpp"
#include "ui/knobs/qt/PanKnobControl.hpp"
#include "ui/meters/LEDMeterLayout.hpp"
#include "ui/mixer/qt/MixerStripRowView.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/support/ViewProbe.hpp"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <unistd.h>

namespace cadenzio {
namespace {

using namespace std::chrono_literals;
using testing::sharedJackServer;

/// The root mean square of a channel, leaving out its first 0.1 s.
double rms(const std::vector<double>& samples) {
    double sum = 0;
    std::size_t count = 0;
    for (std::size_t i = 4800; i < samples.size(); ++i, ++count) sum += samples[i] * samples[i];
    return count > 0 ? std::sqrt(sum / static_cast<double>(count)) : 0;
}

double decibels(double ratio) { return 20 * std::log10(ratio); }

/// The engine and the host of the row: the groups the row shows follow every edit it reports.
class MixedShow {
public:
    MixedShow() : engine(queue, jack, PlaybackEngine::noMIDIOutput, {}) {
        band.id = Uuid::random();
        band.name = "Band";
        band.outputChannels = std::vector<int>{0, 1};
        click.id = Uuid::random();
        click.name = "Click";
        click.outputChannels = std::vector<int>{2, 3};
        testing::writeFloatWav(ShowBundleIO::mediaDirectory(show.path()) / "noise.wav", 48000, 2,
                               testing::noiseSamples(20, 48000, 2, 0.25f, 11));
        Song song;
        song.id = Uuid::random();
        song.title = "Noise";
        song.durationSeconds = 20;
        song.tracks.emplace_back(Uuid::random(), "Noise", TrackKind::audioStereo, band.id, OutputRouting{},
                                 TrackMixState{}, "noise.wav");
        ShowDocument document;
        document.manifest.sampleRate = 48000;
        document.groups = {band, click};
        document.songs = {song};
        Playlist playlist;
        playlist.id = Uuid::random();
        playlist.items.push_back({Uuid::random(), song.id, std::nullopt, false});
        document.playlists = {playlist};
        groups = document.groups;
        engine.load(document, show.path(), std::nullopt, std::nullopt);
    }

    MixerStripRowView::Options options() {
        MixerStripRowView::Options options;
        options.groups = groups;
        options.memberCount = [this](const Uuid& id) { return id == band.id ? 1 : 0; };
        options.meterTravel = [this](const Uuid& id, GroupMeterChannel channel) {
            return MeterScale::positionFromLinearPeak(peak(id, channel));
        };
        options.meterIsClipping = [this](const Uuid& id, GroupMeterChannel channel) {
            return MeterScale::isClipping(peak(id, channel));
        };
        options.onVolumeChange = [this](const Uuid& id, double gain) {
            engine.applyGroupMixFromUI(id, gain, std::nullopt, std::nullopt);
            edit(id, [&](TrackGroup& group) { group.mix.volume = gain; });
        };
        options.onPanChange = [this](const Uuid& id, double pan) {
            engine.applyGroupMixFromUI(id, std::nullopt, pan, std::nullopt);
            edit(id, [&](TrackGroup& group) { group.mix.pan = pan; });
        };
        return options;
    }

    double peak(const Uuid& id, GroupMeterChannel channel) {
        const std::vector<double> peaks = engine.recentGroupPeaks(PlaybackEngine::meteredGroupCount);
        for (std::size_t i = 0; i < groups.size(); ++i)
            if (groups[i].id == id) return peaks.at(2 * i + (channel == GroupMeterChannel::right ? 1 : 0));
        return 0;
    }

    void edit(const Uuid& id, const std::function<void(TrackGroup&)>& change) {
        for (TrackGroup& group : groups)
            if (group.id == id) change(group);
        if (row) row->setOptions(options());
    }

    /// jack_rec at the band's two outputs for `seconds`.
    std::vector<std::vector<double>> record(int seconds) {
        const auto wav = std::filesystem::temp_directory_path() /
                         ("cadenzio-mixer-" + std::to_string(::getpid()) + "-" + std::to_string(++recordings) + ".wav");
        testing::ChildProcess recorder(testing::jackRecordCommand(jack.last->clientName(), 2, seconds, wav));
        EXPECT_EQ(recorder.wait(std::chrono::seconds(seconds + 15)), 0);
        auto channels = testing::readJackRecording(wav);
        std::filesystem::remove(wav);
        return channels;
    }

    testing::ScratchFolder show;
    testing::TestJackSystem jack;
    ManualMainQueue queue;
    PlaybackEngine engine;
    TrackGroup band;
    TrackGroup click;
    std::vector<TrackGroup> groups;
    std::unique_ptr<MixerStripRowView> row;
    int recordings = 0;
};

TEST(MixerStripEngineEndToEnd, FaderAndPanEditsChangeTheLevelAtTheGroupsOutputs) {
    CADENZIO_REQUIRE_JACK_SERVER();
    MixedShow test;
    test.engine.configureAudioBuffer(256); // the shared server's period
    test.engine.selectOutputDevice("jack:" + *sharedJackServer());
    test.engine.startAudio();
    test.engine.submit(TransportCommand::Play{});
    ASSERT_TRUE(test.queue.runUntil([&] { return test.engine.snapshot().state == TransportState::playing; }, 10s));
    // The band's meter has taken in the noise.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return MeterScale::positionFromLinearPeak(test.peak(test.band.id, GroupMeterChannel::left)) >
               MeterScale::positionFromDecibels(-18);
    }));

    test.row = std::make_unique<MixerStripRowView>(test.options());
    test.row->resize(1264, 228);
    test.row->show();
    QTest::qWait(5);
    test.row->refresh();
    GroupStripCell* band = test.row->strip(0);
    // The live meters: the band's bus plays noise, the click bus nothing.
    const GroupBusMeterColumn& meter = band->layout().meter().column(0);
    EXPECT_GT(meter.travel, MeterScale::positionFromDecibels(-18)) << "noise peaking near -12 dBFS";
    EXPECT_EQ(test.row->strip(1)->layout().meter().column(0).travel, 0);
    const QImage image = test::renderWidget(*test.row, test::opaque(DesignTokens().background()));
    test::saveRender(image, "mixer-row-engine");
    const DrawRect frame = band->layout().meterFrame();
    const QPoint origin = band->mapTo(test.row.get(), QPoint(0, 0));
    const auto leds =
        LEDMeterLayout::of({frame.x + meter.bar.x, frame.y + meter.bar.y, meter.bar.width, meter.bar.height});
    const ViewRect bottom = leds->segment(0);
    EXPECT_TRUE(test::colorsClose(image.pixelColor(origin.x() + int(bottom.midX()), origin.y() + int(bottom.midY())),
                                  test::opaque(DesignTokens().meterGreen()), 32))
        << "the bottom LED of the band's meter is lit";

    const auto before = test.record(2);
    ASSERT_EQ(before.size(), 2u);

    // The fader, clicked at 60 % of its travel (about -13 dB).
    QWidget* slider = band->fader()->slider();
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() * 6 / 10, slider->height() / 2));
    ASSERT_LT(test.groups.front().mix.volume, 0.5) << "the fader reported a gain";
    const double gain = test.groups.front().mix.volume;
    // The edit is heard from the next buffer on; the recording leaves out its first 0.1 s.
    const auto faded = test.record(2);
    ASSERT_EQ(faded.size(), 2u);
    for (int side = 0; side < 2; ++side)
        EXPECT_NEAR(decibels(rms(faded[side]) / rms(before[side])), decibels(gain), 0.5)
            << "side " << side << ": the group's volume, heard at its output";

    // The pan knob, dragged 50 pt to the left: pan -0.4, the right side at 0.6.
    PanKnobControl* knob = test.row->strip(0)->panKnob();
    const QPoint middle(knob->width() / 2, knob->height() / 2);
    test::drag(knob, middle, middle - QPoint(50, 0));
    EXPECT_NEAR(test.groups.front().mix.pan, -0.4, 1e-9);
    const auto panned = test.record(2);
    ASSERT_EQ(panned.size(), 2u);
    EXPECT_NEAR(decibels(rms(panned[0]) / rms(before[0])), decibels(gain), 0.5) << "left keeps the volume";
    EXPECT_NEAR(decibels(rms(panned[1]) / rms(before[1])), decibels(gain * 0.6), 0.5) << "right falls with the pan";
    ::testing::Test::RecordProperty("faderGainDecibels", std::to_string(decibels(gain)));
    ::testing::Test::RecordProperty("leftChangeDecibels", std::to_string(decibels(rms(panned[0]) / rms(before[0]))));
    ::testing::Test::RecordProperty("rightChangeDecibels", std::to_string(decibels(rms(panned[1]) / rms(before[1]))));
    test.engine.stopAudio();
}

} // namespace
} // namespace cadenzio
