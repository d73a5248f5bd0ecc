/*
 * Checks which track kinds a song can still be given, the texts, symbols and default names of the
 * add menu, and the caption data of imported media. The checks call plain functions and values
 * without opening a window. Where the texts depend on the interface language, a scope object
 * switches it for one pass of the loop and sets English again afterwards.
 */
#include "ui/tracks/TrackKindAddMenu.hpp"
#include "ui/tracks/TrackImportedMediaCaption.hpp"

#include "support/SongFixtures.hpp"
#include "ui/tracks/TrackMenuTesting.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace cadenzio {
namespace {

using Kinds = std::vector<TrackKind>;

// The lists are compared as whole vectors, so the order of the kinds matters as well as their
// presence. Changing the menu's order means changing the lists here.
TEST(TrackKindAddMenuTest, ASongOffersTheKindsItCanStillTake) {
    const Kinds all{TrackKind::audioMono,   TrackKind::audioStereo, TrackKind::midi, TrackKind::timecodeLTC,
                    TrackKind::timecodeMTC, TrackKind::video,       TrackKind::click};
    EXPECT_EQ(TrackKindAddMenu::addMenuCases(), all);

    // Video and click can be in a song once: the video track takes the seven kinds down to six,
    // and the click track added below takes them to five.
    Song song = testing::makeSong(60, {testing::makeTrack(TrackKind::video)});
    EXPECT_EQ(TrackKindAddMenu::addMenuCases(song),
              (Kinds{TrackKind::audioMono, TrackKind::audioStereo, TrackKind::midi, TrackKind::timecodeLTC,
                     TrackKind::timecodeMTC, TrackKind::click}));
    song.tracks.push_back(testing::makeTrack(TrackKind::click));
    EXPECT_EQ(TrackKindAddMenu::addMenuCases(song).size(), 5u) << "no second video or click track";

    // A pause takes no tracks at all, even though this one is still empty.
    Song pause = testing::makeSong(30);
    pause.isPause = true;
    EXPECT_TRUE(TrackKindAddMenu::addMenuCases(pause).empty());
    Song full = testing::makeSong(60);
    // At 64 tracks the song is full, so even video and click, which it does not have yet, are no
    // longer offered.
    for (int i = 0; i < 64; ++i) full.tracks.push_back(testing::makeTrack(TrackKind::audioMono));
    EXPECT_TRUE(TrackKindAddMenu::addMenuCases(full).empty());
    EXPECT_EQ(TrackKindAddMenu::addMenuCases(), all) << "the whole list stays the seven kinds";
}

TEST(TrackKindAddMenuTest, TitlesAndTooltipsAreTranslatedNamesAndSymbolsAreNot) {
    // One row per kind. nameOf3 is the default name asked for with number 3; the click track's
    // name leaves the number out.
    struct Case {
        TrackKind kind;
        const char *title, *czechTitle, *tooltip, *czechTooltip, *symbol, *nameOf3;
    };
    const Case cases[] = {
        {TrackKind::audioMono, "Mono audio", "Mono audio", "Add mono track", "P\u0159idat mono stopu", "speaker.fill",
         "Mono 3"},
        {TrackKind::audioStereo, "Stereo audio", "Stereo audio", "Add stereo track", "P\u0159idat stereo stopu",
         "speaker.wave.2.fill", "Stereo 3"},
        {TrackKind::midi, "MIDI", "MIDI", "Add MIDI track", "P\u0159idat MIDI stopu", "pianokeys", "MIDI 3"},
        {TrackKind::timecodeLTC, "Timecode LTC", "Timecode LTC", "Add LTC timecode", "P\u0159idat timecode LTC",
         "waveform.circle.fill", "LTC 3"},
        {TrackKind::timecodeMTC, "Timecode MTC", "Timecode MTC", "Add MTC timecode", "P\u0159idat timecode MTC",
         "clock.fill", "MTC 3"},
        {TrackKind::video, "Video", "Video", "Add video track", "P\u0159idat video stopu", "video.fill", "Video 3"},
        {TrackKind::click, "Click", "Klik", "Add click track", "P\u0159idat stopu kliku", "metronome.fill", "Click"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind.rawValue()));
        for (const AppLanguage language : {AppLanguage::english, AppLanguage::czech}) {
            const test::InterfaceLanguage scope(language);
            const bool czech = language == AppLanguage::czech;
            EXPECT_EQ(TrackKindAddMenu::addMenuTitle(c.kind), czech ? c.czechTitle : c.title);
            EXPECT_EQ(TrackKindAddMenu::addTooltip(c.kind), czech ? c.czechTooltip : c.tooltip);
            // The symbol and the default name have a single expected value, checked in both
            // languages, so translating either one fails here.
            EXPECT_EQ(TrackKindAddMenu::addIconSystemName(c.kind), c.symbol);
            EXPECT_EQ(TrackKindAddMenu::defaultTrackName(c.kind, 3), c.nameOf3);
        }
    }
    // The number goes into the name as it is given; zero and negative values are neither clamped
    // nor refused.
    EXPECT_EQ(TrackKindAddMenu::defaultTrackName(TrackKind::video, 0), "Video 0");
    EXPECT_EQ(TrackKindAddMenu::defaultTrackName(TrackKind::midi, -2), "MIDI -2");
}

TEST(TrackImportedMediaCaptionTest, TheSampleRateReadsInKilohertzInEveryLocale) {
    // Hertz are divided by 1000 and rounded to one decimal, and a zero decimal is dropped: 22050
    // gives 22.05 and reads "22.1 kHz", 11025 gives 11.025 and reads "11 kHz". A rate that is
    // zero, negative or absent has no label.
    const std::pair<std::optional<double>, std::optional<std::string>> cases[] = {
        {48000, "48 kHz"}, {44100, "44.1 kHz"},    {96000, "96 kHz"},
        {11025, "11 kHz"}, {22050, "22.1 kHz"},    {88200, "88.2 kHz"},
        {0, std::nullopt}, {-48000, std::nullopt}, {std::nullopt, std::nullopt},
    };
    for (const auto& [rate, label] : cases) {
        const TrackImportedMediaCaption caption{"Drums.wav", rate, std::nullopt, std::nullopt, std::nullopt};
        EXPECT_EQ(caption.sampleRateLabel(), label) << rate.value_or(-1);
    }
    const TrackImportedMediaCaption a{"Keys.mid", std::nullopt, std::nullopt, "Notes", "Notes on 2 channels"};
    TrackImportedMediaCaption b = a;
    EXPECT_EQ(a, b);
    // Only this last field differs now, so the comparison has to include it for the two captions
    // to be unequal.
    b.midiTypesDetail = "Notes on 3 channels";
    EXPECT_NE(a, b);
}

} // namespace
} // namespace cadenzio
