// The transport area read from a real model without a sound card: the header's
// titles, lengths, remaining playlist time and buttons for an empty playlist,
// Single mode and Full mode; the clip rule of the meters; the subtitle and the
// stop-after tooltip; and the area itself, whose buttons and fader act on the
// model and the engine.
#include "app/window/qt/OrvoTransportArea.hpp"
#include "app/window/MainViewTestSupport.hpp"
#include "app/window/OrvoSongTexts.hpp"
#include "app/window/OrvoTransportAreaInputs.hpp"
#include "app/window/WindowTestSupport.hpp"
#include "core/levels/MeterScale.hpp"
#include "core/library/OrvoLibrary.hpp"
#include "ui/faders/qt/OrvoTrimFader.hpp"
#include "ui/faders/qt/VerticalSystemSlider.hpp"
#include "ui/lanes/qt/ZeloTransportHeaderView.hpp"
#include "ui/meters/qt/OrvoOutputMeters.hpp"
#include "ui/support/PixelProbes.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/support/ViewProbe.hpp"

#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace cadenzio {
namespace {

using Inputs = OrvoTransportAreaInputs;
using test::OfflineModel;

// Each call reads the model anew and with its own texts, so a header is a picture of that moment:
// after any change or tick the tests have to call this again to see the effect. The empty third
// argument leaves out the clock options that the last test passes.
Inputs inputsOf(OrvoModel& model) {
    OrvoSongTexts texts;
    return Inputs::of(model, texts, {});
}

TEST(OrvoTransportAreaInputs, AnEmptyPlaylistShowsADashAndOffersNothingToStep) {
    // Full mode is chosen on purpose: it is the mode in which stop-after is on offer, so a
    // disabled button here comes from the missing song and not from the mode.
    OfflineModel test({.seconds = {}, .mode = PlaylistAdvanceMode::automatic});
    const ZeloTransportHeaderInputs header = inputsOf(test.model()).header;
    EXPECT_EQ(header.songTitle, "—");
    EXPECT_EQ(header.songTagLine, "");
    EXPECT_EQ(header.playlistName, "Playlist");
    EXPECT_EQ(header.songDuration, 0);
    EXPECT_EQ(header.playRegionStartSeconds, 0);
    EXPECT_FALSE(header.canGoPreviousSong);
    EXPECT_FALSE(header.canGoNextSong);
    // A failed ASSERT ends the test here, before the next line dereferences the value.
    ASSERT_TRUE(header.stopAfterSong);
    EXPECT_FALSE(header.stopAfterSong->isEnabled) << "even in Full mode";
    EXPECT_EQ(header.playlistRemaining, 0);
    EXPECT_FALSE(header.hasClick);
    EXPECT_TRUE(header.clickEnabled);
    EXPECT_EQ(header.titleColumnWidth, 170);
    EXPECT_EQ(header.timeScale, 0.66);
}

// The mode is left at the rig's default, which this test relies on being Single. The crossfade of
// 4000 ms is there to be ignored: the first song loses its 5 s trim, so the total is 25 + 20 + 10
// = 55 s with nothing taken off for overlaps.
TEST(OrvoTransportAreaInputs, SingleModeDisablesStopAfterAndCountsNoCrossfade) {
    OfflineModel test({.seconds = {30, 20, 10}, .crossfadeMs = 4000, .adjust = [](ShowDocument& document) {
                           document.songs[0].trimStartSeconds = 5;
                           // The tag named title differs from the song's own title, so the test
                           // can tell the two apart: "Largo" may appear in the tag line alone,
                           // while the header's title stays "Song 1".
                           document.songs[0].tags = std::vector<SongTag>{{"artist", "Dvořák"}, {"title", "Largo"}};
                       }});
    OrvoModel& model = test.model();
    test.playPause();
    test.rig.tick(20);
    ASSERT_EQ(model.snapshot().state, TransportState::playing);
    // No tick runs between this reading and the call to elapsedSeconds below, so both refer to the
    // same position and can be compared to within 1e-9.
    const ZeloTransportHeaderInputs header = inputsOf(model).header;
    EXPECT_EQ(header.songTitle, "Song 1");
    EXPECT_EQ(header.songTagLine, "Dvořák – Largo");
    EXPECT_EQ(header.songDuration, 25);
    EXPECT_EQ(header.playRegionStartSeconds, 5);
    EXPECT_EQ(header.playlistTotalDuration, 55);
    EXPECT_TRUE(header.isPlaying);
    EXPECT_TRUE(header.canGoPreviousSong);
    EXPECT_TRUE(header.canGoNextSong);
    EXPECT_FALSE(header.stopAfterSong->isEnabled) << "Single mode, although a song plays";
    EXPECT_NEAR(*header.playlistRemaining, 55 - model.elapsedSeconds(), 1e-9) << "no crossfade in Single mode";
    // Without this the remaining time would prove little: with a clock stuck at zero, 55 minus
    // nothing would agree as well.
    EXPECT_GT(model.elapsedSeconds(), 0.5);
}

TEST(OrvoTransportAreaInputs, TitleAndTagLineComeAsFarAsTheHeaderShowsThem) {
    // A title of 100,000 letters and tags as long as a song may keep: the header
    // is given the title as far as the lanes carry it and the tag line made of
    // the texts capped for display.
    OfflineModel test({.seconds = {30, 20}, .adjust = [](ShowDocument& document) {
                           document.songs[0].title = std::string(100'000, 'x');
                           document.songs[0].tags = std::vector<SongTag>{{"artist", std::string(30'000, 'y')},
                                                                         {"title", std::string(30'000, 'z')}};
                       }});
    OrvoModel& model = test.model();
    test.playPause();
    ASSERT_EQ(model.snapshot().state, TransportState::playing);
    const ZeloTransportHeaderInputs header = inputsOf(model).header;
    // The title is cut after 4096 letters and the ellipsis comes on top of them. Each letter is
    // one byte, so the expected text is the same whether the limit counts bytes or characters.
    EXPECT_EQ(header.songTitle, std::string(4096, 'x') + "…");
    // Each tag is cut to 256 letters on its own before the two are joined. Cutting the joined line
    // instead would let a long artist push the title out altogether.
    EXPECT_EQ(header.songTagLine, std::string(256, 'y') + "… – " + std::string(256, 'z') + "…");
}

TEST(OrvoTransportAreaInputs, FullModeArmsStopAfterAndCountsTheOverlaps) {
    OfflineModel test({.seconds = {30, 30, 30}, .mode = PlaylistAdvanceMode::automatic, .crossfadeMs = 4000});
    OrvoModel& model = test.model();
    Inputs area = inputsOf(model);
    EXPECT_TRUE(area.header.stopAfterSong->isEnabled);
    EXPECT_FALSE(area.header.stopAfterSong->isArmed);
    // Three songs of 30 s have two transitions, and a crossfade of 4000 ms shortens the playlist
    // by 2 s at each: 90 - 4 = 86.
    EXPECT_EQ(area.header.playlistRemaining, 90 - 2 * 2) << "two transitions of 2 s each";

    // Nothing plays yet, so the action arms the current song, index 0. The inputs already taken
    // don't change with the model, hence the new reading before isArmed is checked.
    area.header.stopAfterSong->action();
    EXPECT_EQ(model.stopAfterIndex(), 0);
    area = inputsOf(model);
    EXPECT_TRUE(area.header.stopAfterSong->isArmed);
    // The count drops from 86 to 30: the two later songs fall away, and so does the overlap at the
    // end of the first, which now plays out in full.
    EXPECT_EQ(area.header.playlistRemaining, 30) << "the set ends after the first song";

    // The header's buttons are the model's operations; Stop goes to the engine.
    area.header.onPlayPause();
    // Decoding has to finish before the ticks, since it is a tick that takes the decoded song in;
    // ticking first could leave the transport not yet playing.
    test.rig.awaitDecodes();
    test.rig.tick(10);
    ASSERT_EQ(model.snapshot().state, TransportState::playing);
    area.header.onNextSong();
    test.rig.awaitDecodes();
    test.rig.tick();
    EXPECT_EQ(model.currentIndex(), 1);
    area.header.onStop();
    // The snapshot is checked only after a tick, which gives the engine its turn to carry out the
    // stop.
    test.rig.tick();
    EXPECT_EQ(model.snapshot().state, TransportState::stopped);
    EXPECT_EQ(model.currentIndex(), 1) << "Stop keeps the song";
}

TEST(OrvoTransportAreaInputs, AChosenSongBeingPreparedStandsAtItsStartUnlessAnotherSoundsMeanwhile) {
    // The heartbeats take in no decode that ends meanwhile, however fast it ends.
    // Neither of the chosen songs is the one after the current song, which the
    // engine prepares beforehand.
    OfflineModel test({.seconds = {30, 30, 40, 30, 50}, .adjust = [](ShowDocument& document) {
                           // The two chosen songs get different trims, so that a start or length
                           // taken from the wrong song shows: song 3 lasts 40 - 2 = 38 s and song
                           // 5 lasts 50 - 5 = 45 s.
                           document.songs[2].trimStartSeconds = 2;
                           document.songs[4].trimStartSeconds = 5;
                       }});
    OrvoModel& model = test.model();

    // Nothing sounds: the header shows the chosen song at its start, saying so.
    model.selectFromHeader(2);
    test.rig.tickHoldingHandOvers();
    ZeloTransportHeaderInputs header = inputsOf(model).header;
    EXPECT_TRUE(header.isPreparing);
    // This name is for the case where another song sounds. Here the title itself is already the
    // chosen song, so isPreparing alone carries the message.
    EXPECT_EQ(header.songBeingPrepared, "");
    EXPECT_EQ(header.songTitle, "Song 3") << "the song asked for, not the one the engine holds";
    EXPECT_EQ(header.songDuration, 38);
    EXPECT_EQ(header.playRegionStartSeconds, 2);
    // The position counts from the start of the file and not of the trimmed region, so a song
    // waiting at its start stands at 96,000 samples and not at zero.
    EXPECT_EQ(header.snapshot.samplePosition, 2 * 48000) << "its clock stands at its start";
    // The count runs from the chosen song to the end of the list, 38 + 30 + 45 = 113 s; the two
    // songs before it are left out.
    EXPECT_NEAR(*header.playlistRemaining, 38 + 30 + 45, 1e-9) << "none of it has been played";
    test.rig.awaitDecodes();
    test.rig.tick();
    EXPECT_FALSE(inputsOf(model).header.isPreparing);

    // A song sounds: it keeps its title and its running clock, and the chip
    // under its title names the chosen song.
    test.playPause();
    test.rig.tick(20);
    model.play(4);
    test.rig.tickHoldingHandOvers();
    header = inputsOf(model).header;
    // Kept apart because the header is read again later, while this value is the base for checking
    // that the clock runs on.
    const std::int64_t before = header.snapshot.samplePosition;
    EXPECT_FALSE(header.isPreparing);
    EXPECT_EQ(header.songBeingPrepared, "Song 5");
    EXPECT_EQ(header.songTitle, "Song 3");
    EXPECT_TRUE(header.isPlaying);
    EXPECT_EQ(header.songDuration, 38);
    EXPECT_EQ(header.playRegionStartSeconds, 2);
    EXPECT_EQ(before, model.engine().snapshot().samplePosition);
    // Twenty ticks of 2400 samples make 48,000, which added to the start at 96,000 gives 144,000;
    // the holding tick after them moves the clock further still.
    EXPECT_GT(before, 3 * 48000) << "a second into the playing song";
    // Song 5 is the last, so only its 45 s count. What is left of the sounding song is not added,
    // because the chosen one will replace it.
    EXPECT_NEAR(*header.playlistRemaining, 45, 1e-9) << "from the start of the chosen song";
    test.rig.tickHoldingHandOvers(4);
    EXPECT_EQ(inputsOf(model).header.snapshot.samplePosition, before + 4 * 2400) << "the clock runs on";

    // Once the decode is done, an ordinary tick may hand over. Only then do the title and the
    // playlist index move to song 5 and the name of the prepared song disappear.
    test.rig.awaitDecodes();
    test.rig.tick();
    header = inputsOf(model).header;
    EXPECT_EQ(header.songBeingPrepared, "");
    EXPECT_FALSE(header.isPreparing);
    EXPECT_EQ(header.songTitle, "Song 5");
    EXPECT_EQ(model.snapshot().playlistIndex, 4);
}

TEST(OrvoTransportAreaInputs, APeakWithinATenthOfADecibelOfFullScaleClips) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const std::vector<double> peaks = {1.0, 0.99, 0.98, 0, -0.5, nan, infinity, 1.5};
    // Infinity lies above the threshold and still must not light the clip mark, nor may NaN: only
    // finite peaks count, and 1.5 shows that a finite one beyond full scale does.
    EXPECT_EQ(Inputs::clipping(peaks), (std::vector<bool>{true, true, false, false, false, false, false, true}));
    const std::vector<double> levels = Inputs::levels(peaks);
    ASSERT_EQ(levels.size(), peaks.size());
    // The comparison is exact, and NaN equals nothing, not even itself. The NaN entry therefore
    // passes only if the scale turns it into an ordinary position.
    for (std::size_t i = 0; i < peaks.size(); ++i)
        EXPECT_EQ(levels[i], MeterScale::positionFromLinearPeak(peaks[i])) << i;
}

TEST(OrvoTransportAreaInputs, SubtitleAndStopAfterTooltipInBothLanguages) {
    EXPECT_EQ(Inputs::subtitle(44100), "44.1 kHz · stereo");
    EXPECT_EQ(Inputs::subtitle(48000), "48 kHz · stereo");
    EXPECT_EQ(Inputs::stopAfterHelp(),
              "Stop after this song – The playing song plays to its end (without crossfade) and playback stops. With "
              "a song chosen by ↑↓ it stops after that one. Key S. Click again to cancel.");
    // The English wording is checked before this line, because from here on the texts are read in
    // Czech.
    const test::InterfaceLanguage czech(AppLanguage::czech);
    EXPECT_EQ(Inputs::stopAfterHelp(), L("Stop after this song") + " – " +
                                           L("The playing song plays to its end (without crossfade) and playback "
                                             "stops. With a song chosen by ↑↓ it stops after that one. Key S. Click "
                                             "again to cancel."));
    // The comparison above would also hold if no translation were found and both sides stayed
    // English. The first ten characters, "Stop after", rule that out.
    EXPECT_NE(Inputs::stopAfterHelp().substr(0, 10), "Stop after") << "translated";
}

TEST(OrvoTransportArea, TheAreaShowsTheModelAndItsControlsActOnIt) {
    OfflineModel test({.seconds = {30, 30}, .mode = PlaylistAdvanceMode::automatic, .crossfadeMs = 2000});
    OrvoModel& model = test.model();
    // Declared before the area, so it outlives the handler in the area's inputs, which changes it
    // by reference.
    ZeloTransportClockMode clock = ZeloTransportClockMode::countUp;
    OrvoTransportArea area([&](double decibels) { model.setOutputTrim(decibels); });
    OrvoSongTexts texts;
    // The area shows what it was last given, so this has to run after each change of the model or
    // the clock that the area should show.
    const auto refresh = [&] {
        area.setInputs(Inputs::of(model, texts, {.song = clock, .toggleSong = [&] {
                                                     clock = clock == ZeloTransportClockMode::countUp
                                                                 ? ZeloTransportClockMode::countDown
                                                                 : ZeloTransportClockMode::countUp;
                                                 }}));
    };
    refresh();
    test::showAt(area, {1200, area.sizeHint().height()});
    EXPECT_EQ(area.height(), 124);
    // The band is 112 high with 6 of padding above and below, which makes the height of 124.
    EXPECT_EQ(area.band(), QRect(0, 6, 1200, 112));
    EXPECT_EQ(area.trimFader()->height(), 112);
    EXPECT_EQ(area.meters()->height(), 112);
    // QRect::right() is the last column inside the rectangle, one less than x plus width, hence
    // the extra -1 here and in the gap below.
    EXPECT_EQ(area.meters()->geometry().right(), 1200 - 12 - 1) << "12 pt from the trailing edge";
    EXPECT_EQ(area.meters()->x() - area.trimFader()->geometry().right() - 1, 12);

    for (const AppTheme theme : allAppThemes) {
        const DesignTokens tokens(theme);
        area.setTokens(tokens);
        // Magenta is laid under the widget, so a pixel still magenta was not painted. Row 8 lies
        // just inside the band, which begins at 6, and row 3 lies above it.
        const QImage image = test::renderWidget(area, Qt::magenta);
        test::saveRender(image, std::string("orvo-transport-area-") + std::string(rawValue(theme)));
        EXPECT_TRUE(test::colorsClose(image.pixelColor(600, 8), test::opaque(tokens.transportBar())));
        EXPECT_TRUE(test::colorsClose(image.pixelColor(600, 3), Qt::magenta)) << "the padding outside the band";
    }

    QTest::mouseClick(area.header()->button(ZeloTransportHeaderView::Control::playPause), Qt::LeftButton);
    test.rig.awaitDecodes();
    test.rig.tick();
    EXPECT_EQ(model.snapshot().state, TransportState::playing);

    area.header()->inputs().onToggleClockMode();
    EXPECT_EQ(clock, ZeloTransportClockMode::countDown);

    // The fader's slider moved by the keyboard hands its trim to the model.
    VerticalSystemSlider* slider = area.trimFader()->slider();
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Down);
    EXPECT_LT(model.document().manifest.outputTrimDecibels, 0);
    EXPECT_TRUE(model.isDirty());
    refresh();
    EXPECT_EQ(area.trimFader()->decibels(), model.document().manifest.outputTrimDecibels);

    // Ctrl-clicks low on the groove: 0 dB, and the thumb shows it also when the model already held it.
    for (int click = 0; click < 2; ++click) {
        // Four fifths of the way down is well away from the 0 dB mark at position 2/3, so a click
        // that merely moved the thumb to the pointer would fail the checks.
        QTest::mouseClick(slider, Qt::LeftButton, Qt::ControlModifier,
                          QPoint(slider->width() / 2, slider->height() * 4 / 5));
        refresh();
        EXPECT_EQ(model.document().manifest.outputTrimDecibels, 0) << click;
        EXPECT_NEAR(slider->position(), 2.0 / 3, 1e-4) << click;
    }
}

} // namespace
} // namespace cadenzio
