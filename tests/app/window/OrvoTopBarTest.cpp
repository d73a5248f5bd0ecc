// The top bar: its texts, menus and sound-card rule from plain values, and the
// bar itself in both themes and languages, driven with real clicks.
#include "app/window/qt/OrvoTopBar.hpp"
#include "app/model/support/ModelRig.hpp"
#include "app/updates/OrvoUpdater.hpp"
#include "app/window/OrvoTopBarState.hpp"
#include "app/window/WindowTestSupport.hpp"
#include "app/window/qt/MenuButton.hpp"
#include "app/window/qt/OneLineText.hpp"
#include "app/window/qt/StatusDot.hpp"
#include "app/window/qt/WrappedText.hpp"
#include "audio/decoding/SoundTooLongError.hpp"
#include "core/io/FailureReason.hpp"
#include "core/io/NotEnoughSpaceError.hpp"
#include "core/text/Format.hpp"
#include "support/ScratchFolder.hpp"
#include "ui/support/PixelProbes.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/support/RepaintSteps.hpp"
#include "ui/support/ViewProbe.hpp"
#include "ui/switches/qt/PlaylistToggleRowView.hpp"
#include "ui/theme/qt/QtColor.hpp"
#include "ui/updates/qt/OrvoUpdateBadge.hpp"

#include <QMenu>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

namespace cadenzio {
namespace {

using State = OrvoTopBarState;

/// A titled playlist in Full mode with a 4 s crossfade on a card that plays.
State fullModeState() {
    // Tests start from this state and change single fields, so a new value here reaches many of
    // them: the 4 s, -16 LUFS and card name appear literally in their expectations.
    State state;
    state.playlistName = "Friday show";
    state.isUntitled = false;
    state.filePath = "/home/op/Shows/Friday show.cadenzioorvo";
    state.hasPlaylist = true;
    state.isFullMode = true;
    state.loops = true;
    state.crossfadeSeconds = 4;
    state.evensLoudness = true;
    state.loudnessTarget = -16;
    state.soundCardName = "Scarlett 18i20";
    state.soundCardPlays = true;
    return state;
}

// Collects the checked entries in menu order. An empty result means that the value in force is not
// one the menu offers, and more than one would show a check mark too many.
std::vector<std::string> checkedTexts(const std::vector<State::MenuEntry>& entries) {
    std::vector<std::string> checked;
    for (const State::MenuEntry& entry : entries)
        if (entry.isChecked) checked.push_back(entry.text);
    return checked;
}

TEST(OrvoTopBarState, TheCrossfadeMenuOffersEveryLengthAndChecksTheStoredOneOnly) {
    struct Case {
        double seconds;
        const char* title;
        std::vector<std::string> checked;
    };
    // The last case is a stored length the menu does not offer: 2.5 s still shows in the title,
    // but no entry is checked, not even a neighbouring one.
    const Case cases[] = {
        {0, "No crossfade", {"No crossfade"}},
        {4, "Crossfade 4 s", {"Crossfade 4 s"}},
        {0.5, "Crossfade 0.5 s", {"Crossfade 0.5 s"}},
        {2.5, "Crossfade 2.5 s", {}},
    };
    for (const Case& each : cases) {
        State state;
        state.crossfadeSeconds = each.seconds;
        EXPECT_EQ(state.crossfadeTitle(), each.title) << each.seconds;
        EXPECT_EQ(checkedTexts(state.crossfadeEntries()), each.checked) << each.seconds;
    }
    // Twelve entries: none at index 0, half a second at 1, and ten more that end with 10 s at 11.
    // The menu test further down relies on the same positions.
    const auto entries = State().crossfadeEntries();
    ASSERT_EQ(entries.size(), 12u);
    EXPECT_EQ(entries[1].text, "Crossfade 0.5 s");
    EXPECT_EQ(entries[11].text, "Crossfade 10 s");
    EXPECT_EQ(entries[11].value, 10);

    test::InterfaceLanguage czech(AppLanguage::czech);
    State half;
    half.crossfadeSeconds = 0.5;
    // The number is formatted apart from the words and then put into the translated sentence, so
    // the comma and the words are checked separately. The next line fails if only the number
    // followed the language.
    EXPECT_EQ(half.crossfadeTitle(), L("Crossfade %@", "0,5 s")) << "a decimal comma in Czech";
    EXPECT_NE(half.crossfadeTitle(), "Crossfade 0,5 s") << "the words come from the table";
}

TEST(OrvoTopBarState, TheTargetMenuShowsTheTargetUntranslatedAndWorksOnlyWhileEvening) {
    State state;
    EXPECT_EQ(state.targetTitle(), "-16 LUFS") << "the default target without a playlist";
    EXPECT_EQ(checkedTexts(state.targetEntries()), std::vector<std::string>{"-16 LUFS"});
    std::vector<std::string> texts;
    for (const auto& entry : state.targetEntries()) texts.push_back(entry.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"-14 LUFS", "-16 LUFS", "-18 LUFS", "-20 LUFS", "-23 LUFS"}));
    // The menu needs both a playlist and evening switched on. The three checks add one condition
    // at a time, so that neither is enough alone.
    EXPECT_FALSE(state.isTargetEnabled());
    state.hasPlaylist = true;
    EXPECT_FALSE(state.isTargetEnabled()) << "evening is off";
    state.evensLoudness = true;
    EXPECT_TRUE(state.isTargetEnabled());
    // A target between the offered ones, such as -19, is shown as it is stored and leaves every
    // entry unchecked, as with the crossfade of 2.5 s.
    state.loudnessTarget = -19;
    EXPECT_EQ(state.targetTitle(), "-19 LUFS");
    EXPECT_TRUE(checkedTexts(state.targetEntries()).empty());
}

TEST(OrvoTopBarState, TheSoundCardIsGreenOnlyWhileItPlaysAndNothingIsReportedAboutIt) {
    struct Case {
        std::optional<std::string> card;
        bool plays;
        std::string soundCardStatus;
        std::string status;
        bool green;
        std::string text;
    };
    // The text picks the first that applies: the card's own status, then the card's name, then "No
    // sound card". The dot is green in just those cases where the card plays, and the name alone
    // never makes it so.
    const Case cases[] = {
        {"Scarlett", true, "", "", true, "Scarlett"},
        // A cleared status does not make a card that is down look well.
        {"Scarlett", false, "", "", false, "Scarlett"},
        // A file message has its own place: the card that plays stays green.
        {"Scarlett", true, "", "Could not save the playlist: disk full", true, "Scarlett"},
        {"Scarlett", false, "Sound card unavailable: gone", "", false, "Sound card unavailable: gone"},
        {std::nullopt, false, "", "", false, "No sound card"},
    };
    const DesignTokens tokens;
    for (const Case& each : cases) {
        State state;
        state.soundCardName = each.card;
        state.soundCardPlays = each.plays;
        state.soundCardStatus = each.soundCardStatus;
        state.status = each.status;
        EXPECT_EQ(state.isSoundCardWell(), each.green) << each.text;
        // The dot knows two colours only: whatever is not well takes the danger colour, a missing
        // card included.
        EXPECT_EQ(state.soundCardDotColor(tokens), each.green ? tokens.meterGreen() : tokens.danger()) << each.text;
        EXPECT_EQ(state.soundCardText(), each.text);
        EXPECT_EQ(state.showsStatus(), !each.status.empty());
    }
}

TEST(OrvoTopBarState, TheTooltipsHoldTheWholeMessages) {
    State state;
    EXPECT_EQ(state.soundCardToolTip(), "Sound card and outputs: Settings → Audio");
    // A status is placed on a line of its own above the standing hint, so the way to the settings
    // stays readable while the card is down.
    state.soundCardStatus = "Sound card unavailable: the connection to the sound card was lost";
    EXPECT_EQ(
        state.soundCardToolTip(),
        "Sound card unavailable: the connection to the sound card was lost\nSound card and outputs: Settings → Audio");
    state.status = "Could not save the playlist “Friday evening.cadenzioorvo”: No space left on device";
    EXPECT_EQ(state.statusToolTip(), state.status);
    test::InterfaceLanguage czech(AppLanguage::czech);
    // With the status cleared, the tooltip is back to the hint alone, without an empty first line.
    // The Czech words are written out here, so a changed translation has to be changed here too.
    state.soundCardStatus.clear();
    EXPECT_EQ(state.soundCardToolTip(), "Zvuková karta a výstupy: Nastavení → Audio");
}

TEST(OrvoTopBarState, NotesAppearOnlyWhileThereIsSomethingToSay) {
    State state;
    // A default state counts as untitled: its tooltip tells how to keep the playlist, and its name
    // takes the secondary colour. Once titled, the tooltip is the file's path and the colour the
    // primary one.
    EXPECT_EQ(state.nameToolTip(), "Not saved to a file yet – Save keeps it under a name");
    EXPECT_EQ(state.nameColor(DesignTokens(AppTheme::light)), DesignTokens(AppTheme::light).textSecondary());
    // The three notes are optionals. An empty one means there is nothing to show, so a count of
    // zero gives no text instead of a "0".
    EXPECT_FALSE(state.progressText());
    EXPECT_FALSE(state.measuringText());
    EXPECT_FALSE(state.phoneText());

    state = fullModeState();
    EXPECT_EQ(state.nameToolTip(), "/home/op/Shows/Friday show.cadenzioorvo");
    EXPECT_EQ(state.nameColor(DesignTokens(AppTheme::light)), DesignTokens(AppTheme::light).textPrimary());
    state.importProgress = State::Progress{3, 10};
    state.loudnessPending = 3;
    state.remoteClientCount = 2;
    EXPECT_EQ(state.progressText(), "Adding 3/10");
    EXPECT_EQ(state.measuringText(), "Measuring 3…");
    EXPECT_EQ(state.phoneText(), "2");
    EXPECT_EQ(state.phoneToolTip(), "Connected phones: 2");

    test::InterfaceLanguage czech(AppLanguage::czech);
    // The table is asked by key, with the placeholders still in it. A text already filled in, such
    // as "Adding 3/10", would not be found.
    for (const char* english : {"Adding %ld/%ld", "Measuring %ld…", "Connected phones: %ld", "No sound card",
                                "Even out loudness", "Sound card and outputs: Settings → Audio"})
        EXPECT_TRUE(Loc::hasCzechTranslation(english)) << english;
    EXPECT_EQ(state.progressText(), L("Adding %ld/%ld", 3, 10));
    EXPECT_NE(state.progressText(), "Adding 3/10");
}

TEST(OrvoTopBarState, TheModelsAddingAndMeasuringReachTheBar) {
    testing::ModelRig rig;
    rig.fakeDevices.add("fake:card", 2);
    rig.writeLibrary({2, 2, 2});
    OrvoModel& model = rig.start();
    OrvoUpdater updater;
    // Read straight after the start, before the rig ticks: all three songs of the library still
    // wait to be measured.
    EXPECT_EQ(State::of(model, updater).measuringText(), "Measuring 3…");
    model.importFiles({rig.untitledFolder() / "media" / "Song-1.wav"});
    // importFiles reports its progress at once, with none of its one file added yet. The reading
    // has to come before tickUntil, which runs until the progress is gone.
    EXPECT_EQ(State::of(model, updater).progressText(), "Adding 0/1");
    // Both have to end, the import and the measuring; the wait cannot stop at the first of them.
    // It is an assertion because the empty notes below mean something only once the model has
    // settled.
    ASSERT_TRUE(rig.tickUntil([&] { return !model.importProgress() && model.loudnessPending() == 0; }, 20000));
    const State settled = State::of(model, updater);
    EXPECT_FALSE(settled.progressText());
    EXPECT_FALSE(settled.measuringText());
}

// The bar itself --------------------------------------------------------------------------------------

struct ShownBar {
    /// At `width`, as high as a layout makes it at that width.
    explicit ShownBar(const State& state, AppTheme theme = AppTheme::dark, int width = 1280) {
        bar.setTokens(DesignTokens(theme));
        bar.setState(state);
        // Each handler writes its name and value as one string, so a test can compare the whole
        // sequence of calls. std::to_string turns a bool into 1 or 0: switching the loop on reads
        // "loops 1". Nothing is fed back into the bar, which keeps showing the state it was last
        // given.
        bar.setActions({
            .setFullMode = [this](bool full) { asked.push_back("mode " + std::to_string(full)); },
            .setLoops = [this](bool loops) { asked.push_back("loops " + std::to_string(loops)); },
            .setCrossfade = [this](double seconds) { asked.push_back("crossfade " + format("%g", {seconds})); },
            .setEvensLoudness = [this](bool evens) { asked.push_back("evens " + std::to_string(evens)); },
            .setLoudnessTarget = [this](double lufs) { asked.push_back("target " + format("%g", {lufs})); },
            .checkForUpdates = [this] { asked.push_back("check for updates"); },
        });
        // The height is asked for only after the state is set, since the bar's content decides how
        // high it has to be at a width. A bar without height-for-width falls back to its size
        // hint, and the minimum height applies to both.
        const int height = bar.hasHeightForWidth() ? bar.heightForWidth(width) : bar.sizeHint().height();
        test::showAt(bar, {width, std::max(height, bar.minimumHeight())});
    }
    QImage render() { return test::renderWidget(bar, Qt::magenta); }

    OrvoTopBar bar;
    // What the handlers were called with, oldest first.
    std::vector<std::string> asked;
};

TEST(OrvoTopBar, TheNameShowsWhereThePlaylistFileIsNotItsWorkingFolder) {
    testing::ModelRig rig;
    rig.writeLibrary({1});
    OrvoModel& model = rig.start();
    OrvoUpdater updater;
    EXPECT_EQ(State::of(model, updater).nameToolTip(), "Not saved to a file yet – Save keeps it under a name");
    const testing::ScratchFolder shows;
    const std::filesystem::path file = shows / "Friday show.cadenzioorvo";
    ASSERT_TRUE(model.saveAs(file));
    // The working folder has to differ from the file, or the tooltip checks below could not tell
    // which of the two is shown.
    ASSERT_NE(model.bundleURL(), file);
    EXPECT_EQ(State::of(model, updater).nameToolTip(), file.string());
    const ShownBar shown(State::of(model, updater));
    EXPECT_EQ(shown.bar.nameText()->toolTip().toStdString(), file.string());
}

TEST(OrvoTopBar, RendersInBothThemesAndLanguages) {
    for (const test::LookCase& look : test::allLooks()) {
        test::InterfaceLanguage language(look.language);
        // Every optional part is switched on at once, so this is the fullest bar at the default
        // width; the checks below look for each part by itself.
        State busy = fullModeState();
        busy.importProgress = State::Progress{3, 10};
        busy.loudnessPending = 3;
        busy.remoteClientCount = 2;
        busy.updateBadge.pendingVersion = "0.48.0";
        ShownBar full(busy, look.theme);
        const QImage image = full.render();
        test::saveRender(image, "orvo-top-bar-full-" + look.suffix());
        EXPECT_GE(full.bar.height(), State::minimumHeight);
        const DesignTokens tokens(look.theme);
        EXPECT_TRUE(test::colorsClose(image.pixelColor(2, 2), test::opaque(State::barColor(tokens))));
        // The dot's centre is mapped into the bar's coordinates because the picture is of the
        // whole bar. The dot's own coordinates would point near the bar's top left corner.
        const QPoint dot = full.bar.soundCardDot()->mapTo(&full.bar, full.bar.soundCardDot()->rect().center());
        EXPECT_TRUE(test::colorsClose(image.pixelColor(dot), test::opaque(tokens.meterGreen()), 8));
        EXPECT_TRUE(full.bar.progressRow()->isVisible());
        EXPECT_TRUE(full.bar.measuringRow()->isVisible());
        EXPECT_TRUE(full.bar.phoneLabel()->isVisible());
        EXPECT_TRUE(full.bar.updateBadge()->isVisible());
        EXPECT_LE(full.bar.soundCardRow()->width(), State::soundCardMaximumWidth);
        EXPECT_EQ(full.bar.soundCardRow()->geometry().right(), full.bar.width() - State::horizontalPadding - 1)
            << "the sound card stands at the trailing edge";

        // The opposite case: no file, no card name, nothing in progress. Each part that was
        // visible above has to be hidden here.
        State single;
        single.playlistName = L("Untitled playlist");
        single.hasPlaylist = true;
        single.soundCardStatus = "Sound card unavailable: the connection to the sound card was lost";
        ShownBar plain(single, look.theme);
        const QImage singleImage = plain.render();
        test::saveRender(singleImage, "orvo-top-bar-single-" + look.suffix());
        const QPoint redDot = plain.bar.soundCardDot()->mapTo(&plain.bar, plain.bar.soundCardDot()->rect().center());
        EXPECT_TRUE(test::colorsClose(singleImage.pixelColor(redDot), test::opaque(tokens.danger()), 8));
        EXPECT_FALSE(plain.bar.progressRow()->isVisible());
        EXPECT_FALSE(plain.bar.measuringRow()->isVisible());
        EXPECT_FALSE(plain.bar.phoneLabel()->isVisible());
        EXPECT_FALSE(plain.bar.updateBadge()->isVisible());
        EXPECT_EQ(plain.bar.nameText()->color(), tokens.textSecondary());
        EXPECT_FALSE(plain.bar.statusRow()->isVisible()) << "the sound card's status stays with the sound card";

        // A file message longer than its lines may hold: cut with an ellipsis on
        // the last of them, whole in the tooltip; the card that plays stays green.
        State message = fullModeState();
        const std::string failure = L("“%@” – %@", "Friday evening at the Harbour Theatre.wav",
                                      L("The file cannot be loaded: %@", "Unknown error"));
        std::string failures = failure;
        // Five more copies after the first make six failures, the number the message names.
        // Together they are longer than the status line can hold.
        for (int more = 1; more < 6; ++more) failures += "; " + failure;
        message.status = L("Could not add %ld songs: %@", 6, failures);
        ShownBar told(message, look.theme);
        const QImage messageImage = told.render();
        test::saveRender(messageImage, "orvo-top-bar-message-" + look.suffix());
        ASSERT_TRUE(told.bar.statusRow()->isVisible());
        EXPECT_LE(told.bar.statusRow()->width(), State::statusMaximumWidth);
        const QString shownMessage = told.bar.statusText()->shownText();
        // Lines are separated by line breaks, so one more than their count is the number of lines.
        // Equality, not a limit, shows that the message used every line it may have before it was
        // cut.
        EXPECT_EQ(shownMessage.count('\n') + 1, State::statusMaximumLines) << shownMessage.toStdString();
        EXPECT_TRUE(shownMessage.endsWith(QString::fromUtf8("…"))) << shownMessage.toStdString();
        EXPECT_EQ(told.bar.statusRow()->toolTip().toStdString(), message.status);
        EXPECT_EQ(told.bar.soundCardText()->text().toStdString(), "Scarlett 18i20");
        const QPoint greenDot = told.bar.soundCardDot()->mapTo(&told.bar, told.bar.soundCardDot()->rect().center());
        EXPECT_TRUE(test::colorsClose(messageImage.pixelColor(greenDot), test::opaque(tokens.meterGreen()), 8));
    }
}

TEST(OrvoTopBar, AFileMessageTheOperatorMustActOnIsShownWholeInAFullWidthWindow) {
    // The text is put together in the language in force at the moment of the call, so the messages
    // are built inside the loop below, after the language is set.
    const auto couldNotAdd = [](const char* file, const std::exception& why) {
        return LocalizedText("Could not add a song: %@", fileFailureText(file, why)).text();
    };
    for (const AppLanguage language : {AppLanguage::english, AppLanguage::czech}) {
        const test::InterfaceLanguage shownIn(language);
        const std::pair<std::string, std::string> messages[] = {
            {"too-long", couldNotAdd("/home/op/Music/15 Too Long.mp3", SoundTooLongError(55 * 60, 40 * 60))},
            {"no-room", couldNotAdd("/home/op/Videos/16 Big Video.mp4",
                                    NotEnoughSpaceError(6'600'000'000, 3'300'000'000, 1 << 30, "/"))},
        };
        for (const auto& [name, message] : messages) {
            SCOPED_TRACE(message);
            State state = fullModeState();
            state.status = message;
            ShownBar shown(state, AppTheme::dark, 1600);
            test::saveRender(shown.render(), "orvo-top-bar-" + name + "-dark-" + std::string(language.rawValue()));
            const QWidget* text = shown.bar.statusText();
            // With the line breaks turned back into spaces, the text has to equal the message
            // exactly. That also rules out an ellipsis, so nothing was cut.
            EXPECT_EQ(shown.bar.statusText()->shownText().replace('\n', ' ').toStdString(), message);
            // A label can hold its whole text and still reach past the bar's edge, so its
            // rectangle is mapped into the bar and checked as well.
            EXPECT_TRUE(shown.bar.rect().contains(QRect(text->mapTo(&shown.bar, QPoint()), text->size())))
                << "within the bar";
        }
    }
}

/// A playlist whose name takes more room than the bar can give it in a narrow window.
constexpr std::string_view kLongName = "Spring concert of the municipal wind orchestra, second half, final";

/// A titled playlist of the long name, and the bar saying `message`.
State longNamed(const std::string& message) {
    // Starts from the full mode state, so the long name competes with the mode, loop, crossfade,
    // loudness and sound-card parts all at once.
    State state = fullModeState();
    state.playlistName = kLongName;
    state.status = message;
    return state;
}

/// The text the status line shows, its lines joined as they are read.
std::string shownMessage(const OrvoTopBar& bar) {
    // Works on a copy of the shown text, so the bar itself keeps its line breaks. Each break is
    // read as one space, which makes the result comparable with the message as it was set.
    return bar.statusText()->shownText().replace('\n', ' ').toStdString();
}

TEST(OrvoTopBar, AFileMessageReadsWholeAtTheWindowsLeastWidthThePlaylistsNameGivingWay) {
    // The files are named after the playlist, so the long name fills both the name label and the
    // message, which makes the two compete for the same width.
    const std::string file = std::string(kLongName) + ".cadenzioorvo";
    const std::string song = std::string(kLongName) + ", 01 Overture.wav";
    for (const AppLanguage language : {AppLanguage::english, AppLanguage::czech}) {
        const test::InterfaceLanguage shownIn(language);
        const std::pair<std::string, std::string> messages[] = {
            {"drive-removed", L("The drive of “%@” was removed during the save. Your changes did not reach it.", file)},
            {"drive-removed-save-again",
             L("The drive of “%@” was removed during the save. Save again when it is back.", file)},
            {"audio-kept", L("Could not read %@. The playlist file keeps the audio it held for it.", song)},
            {"audio-damaged", L("Could not read %@. Its audio in the playlist file is damaged.", song)},
            {"audio-missing", L("Could not read %@. Its audio is missing: the playlist file holds none for it.", song)},
            {"saved-without-audio", L("Could not read %@. The saved playlist file holds no audio for it.", song)},
            {"refused-while-saving", L("The playlist is being saved. Try again when it is saved.")},
        };
        for (const int width : {1100, 1300}) {
            for (const auto& [name, message] : messages) {
                SCOPED_TRACE(message + " at " + std::to_string(width));
                ShownBar shown(longNamed(message), AppTheme::dark, width);
                test::saveRender(shown.render(), "orvo-top-bar-long-name-" + name + "-" + std::to_string(width) + "-" +
                                                     std::string(language.rawValue()));
                EXPECT_EQ(shownMessage(shown.bar), message);
                const QWidget* status = shown.bar.statusRow();
                // The whole row is checked here, not just its text, so whatever else the row holds
                // has to lie inside the bar too.
                EXPECT_TRUE(shown.bar.rect().contains(QRect(status->mapTo(&shown.bar, QPoint()), status->size())))
                    << "within the bar";
                // Only the name gave way: every other part keeps the width it asks for.
                for (const QWidget* part :
                     {shown.bar.modeToggle()->parentWidget(), shown.bar.loopToggle()->parentWidget(),
                      shown.bar.crossfadeGroup(), shown.bar.loudnessGroup(), shown.bar.soundCardRow()})
                    EXPECT_EQ(part->width(), part->sizeHint().width()) << part->sizeHint().width();
                // Confirms that room really was short: had the name been shown whole, the widths
                // checked above would prove nothing about which part gives way.
                EXPECT_NE(shown.bar.nameText()->shownText().toStdString(), kLongName);
            }
        }
    }
}

TEST(OrvoTopBar, WhereAMessageCannotFitTheFilesItNamesGiveWayToWhatBecameOfTheirAudio) {
    std::string eight, firstFour, lastFour;
    const char* pieces[] = {"Overture", "Andante cantabile", "Intermezzo", "Sinfonietta",
                            "Serenade", "Pastorale",         "Scherzo",    "Finale with the choir"};
    for (int piece = 0; piece < 8; ++piece) {
        const std::string name =
            std::string(kLongName) + ", " + std::to_string(piece + 1) + " " + pieces[piece] + ".wav";
        // The first four names go into one list and the last four into the other, while eight
        // takes them all. The second case needs two sentences that each carry a list of their own.
        std::string& four = piece < 4 ? firstFour : lastFour;
        // The comma is put in front of a name only if the list already holds one, so that no list
        // begins or ends with a separator.
        four += (four.empty() ? "" : ", ") + name;
        eight += (eight.empty() ? "" : ", ") + name;
    }
    const char* kept = "Could not read %@. The playlist file keeps the audio it held for it.";
    const char* damaged = "Could not read %@. Its audio in the playlist file is damaged.";
    /// What a sentence of the model's says of the audio: all after the list of names.
    const auto aboutTheAudio = [](const char* key) {
        // The sentence is cut after its first full stop and space; the 2 skips both. For the first
        // key in English this leaves "The playlist file keeps the audio it held for it." Each
        // translation of these keys therefore needs a full stop and a space between the part with
        // the names and the rest.
        const std::string sentence = L(key, "");
        return sentence.substr(sentence.find(". ") + 2);
    };
    for (const AppLanguage language : {AppLanguage::english, AppLanguage::czech}) {
        const test::InterfaceLanguage shownIn(language);
        struct Case {
            std::string name;
            std::string message;
            std::vector<std::string> aboutTheAudio;
        };
        // Built after the language is set, because L() and aboutTheAudio both answer in the
        // language in force. The second case joins two sentences, and what each says of the audio
        // has to survive the shortening.
        const Case cases[] = {
            {"kept", L(kept, eight), {aboutTheAudio(kept)}},
            {"kept-and-damaged",
             L(kept, firstFour) + " " + L(damaged, lastFour),
             {aboutTheAudio(kept), aboutTheAudio(damaged)}},
        };
        // Neither width has room for eight such names: even at 1600 the ellipsis is expected.
        for (const int width : {1100, 1600}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(c.name + " at " + std::to_string(width));
                ShownBar shown(longNamed(c.message), AppTheme::dark, width);
                test::saveRender(shown.render(), "orvo-top-bar-many-files-" + c.name + "-" + std::to_string(width) +
                                                     "-" + std::string(language.rawValue()));
                const std::string seen = shownMessage(shown.bar);
                EXPECT_LE(shown.bar.statusText()->shownText().count('\n') + 1, State::statusMaximumLines);
                // The first word of the sentence has to stand at the beginning, so the text was
                // not shortened from its front.
                EXPECT_TRUE(seen.starts_with(L(kept, "").substr(0, L(kept, "").find(' ')))) << seen;
                // The end of the message has to be there too. A plain cut at the last line would
                // lose just this part, so the ellipsis checked below has to fall among the names.
                EXPECT_TRUE(seen.ends_with(c.aboutTheAudio.back())) << seen;
                for (const std::string& audio : c.aboutTheAudio) EXPECT_NE(seen.find(audio), std::string::npos) << seen;
                EXPECT_NE(seen.find("…"), std::string::npos) << "the names cut short: " << seen;
                EXPECT_EQ(shown.bar.statusRow()->toolTip().toStdString(), c.message);
            }
        }
    }
}

TEST(OrvoTopBar, TheMenusReportTheChosenValueAlsoWhenItIsAlreadyInForce) {
    ShownBar shown(fullModeState());
    QMenu* menu = test::openMenu(*shown.bar.crossfadeMenu());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 12);
    // The entries run from none over 0.5, 1, 2 and 3 to 4 s, which puts 4 s at index 5. Its
    // neighbour at index 4 has to be without a mark.
    EXPECT_FALSE(menu->actions()[5]->icon().isNull()) << "the check mark on 4 s";
    EXPECT_TRUE(menu->actions()[4]->icon().isNull());
    test::saveRender(menu->grab().toImage(), "orvo-top-bar-crossfade-menu");
    ASSERT_TRUE(test::chooseEntry(*menu, "Crossfade 6 s"));
    // The state still says 4 s, because the choice of 6 s was only reported. Choosing the value in
    // force is reported like any other, and the menu is opened anew for it.
    ASSERT_TRUE(test::chooseEntry(*test::openMenu(*shown.bar.crossfadeMenu()), "Crossfade 4 s"));

    menu = test::openMenu(*shown.bar.targetMenu());
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(test::chooseEntry(*menu, "-23 LUFS"));
    EXPECT_EQ(shown.asked, (std::vector<std::string>{"crossfade 6", "crossfade 4", "target -23"}));
    // After three choices the bar still shows the 4 s of its state. A choice becomes visible only
    // when the owner answers it with setState.
    EXPECT_EQ(shown.bar.crossfadeMenu()->text(), "Crossfade 4 s") << "the bar shows what it is given";
}

TEST(OrvoTopBar, SingleModeDisablesTheLoopAndTheCrossfadeButKeepsShowingThem) {
    State single = fullModeState();
    single.isFullMode = false;
    single.evensLoudness = false;
    ShownBar shown(single);
    EXPECT_FALSE(shown.bar.crossfadeGroup()->isEnabled());
    EXPECT_EQ(shown.bar.crossfadeMenu()->text(), "Crossfade 4 s");
    // A disabled menu button opens nothing, so openMenu gives null here, while the text checked
    // above still shows the stored crossfade.
    EXPECT_EQ(test::openMenu(*shown.bar.crossfadeMenu()), nullptr);
    EXPECT_FALSE(shown.bar.targetMenu()->isEnabled()) << "evening is off";
    EXPECT_EQ(shown.bar.targetMenu()->text(), "-16 LUFS");
    EXPECT_EQ(test::openMenu(*shown.bar.targetMenu()), nullptr);
    // Three real clicks, of which two are reported: the loop switch is disabled in single mode,
    // but the mode and evening switches have to stay usable, as they are the way out of this
    // state. Both were off, so each reports 1.
    QTest::mouseClick(shown.bar.loopToggle()->toggleSwitch(), Qt::LeftButton);
    QTest::mouseClick(shown.bar.modeToggle()->toggleSwitch(), Qt::LeftButton);
    QTest::mouseClick(shown.bar.eveningSwitch(), Qt::LeftButton);
    EXPECT_EQ(shown.asked, (std::vector<std::string>{"mode 1", "evens 1"}));
    test::saveRender(shown.render(), "orvo-top-bar-single-disabled");
}

TEST(OrvoTopBar, TheUpdateBadgeChecksForUpdatesUnlessMusicPlays) {
    State state = fullModeState();
    state.updateBadge.pendingVersion = "0.48.0";
    ShownBar shown(state);
    QTest::mouseClick(shown.bar.updateBadge(), Qt::LeftButton);
    // The version still waits and only isBusy changes, so the second click differs from the first
    // in nothing else. The list checked below therefore holds one request, not two.
    state.updateBadge.isBusy = true;
    shown.bar.setState(state);
    QTest::mouseClick(shown.bar.updateBadge(), Qt::LeftButton);
    EXPECT_EQ(shown.asked, std::vector<std::string>{"check for updates"});
}

TEST(OrvoTopBar, EveryPartRepaintsWhereItChanged) {
    // The one state that all steps share: each edit builds on what the steps before it left
    // behind.
    State state;
    state.playlistName = "Untitled playlist";
    state.hasPlaylist = true;
    ShownBar shown(state);
    const auto step = [&](std::string name, std::function<void(State&)> edit) {
        // The edit is moved into the step, which runs later, when the parameter is long gone. The
        // state and the bar are held by reference and have to outlive the list of steps.
        return test::RepaintStep{std::move(name), [&, edit = std::move(edit)] {
                                     edit(state);
                                     shown.bar.setState(state);
                                 }};
    };
    // The order matters, since a step shows a change only against the one before it: adding goes
    // from 0 to 1 of 12 and then away, and measuring from 12 to 3 to 0. Parts appear, change their
    // text and vanish again, which also moves their neighbours. The last step changes the colours
    // and not the state, so it calls setTokens itself.
    const std::vector<test::RepaintStep> steps = {
        step("saved under a name",
             [](State& bar) {
                 bar.playlistName = "Friday show";
                 bar.isUntitled = false;
             }),
        step("adding songs",
             [](State& bar) {
                 bar.importProgress = State::Progress{0, 12};
             }),
        step("one added",
             [](State& bar) {
                 // Only the number changes here, while the row was already shown: the case in
                 // which a part has to repaint without appearing or moving.
                 bar.importProgress = State::Progress{1, 12};
             }),
        step("all added", [](State& bar) { bar.importProgress.reset(); }),
        step("full mode", [](State& bar) { bar.isFullMode = true; }),
        step("looping", [](State& bar) { bar.loops = true; }),
        step("a crossfade", [](State& bar) { bar.crossfadeSeconds = 2.5; }),
        step("evening", [](State& bar) { bar.evensLoudness = true; }),
        step("another target", [](State& bar) { bar.loudnessTarget = -23; }),
        step("measuring", [](State& bar) { bar.loudnessPending = 12; }),
        step("fewer to measure", [](State& bar) { bar.loudnessPending = 3; }),
        step("measured", [](State& bar) { bar.loudnessPending = 0; }),
        step("an update waits", [](State& bar) { bar.updateBadge.pendingVersion = "0.48.0"; }),
        step("music plays", [](State& bar) { bar.updateBadge.isBusy = true; }),
        step("a phone", [](State& bar) { bar.remoteClientCount = 1; }),
        step("two phones", [](State& bar) { bar.remoteClientCount = 2; }),
        step("a sound card", [](State& bar) { bar.soundCardName = "Scarlett 18i20"; }),
        step("it plays", [](State& bar) { bar.soundCardPlays = true; }),
        step("a file message", [](State& bar) { bar.status = "Could not save the playlist: no space left"; }),
        step("another message", [](State& bar) { bar.status = "Could not read Two.wav."; }),
        step("the message clears", [](State& bar) { bar.status.clear(); }),
        step("the card fails", [](State& bar) { bar.soundCardStatus = "Sound card unavailable: it was unplugged"; }),
        step("the card is back", [](State& bar) { bar.soundCardStatus.clear(); }),
        step("no phones", [](State& bar) { bar.remoteClientCount = 0; }),
        step("single mode", [](State& bar) { bar.isFullMode = false; }),
        step("evening off", [](State& bar) { bar.evensLoudness = false; }),
        {"light theme", [&] { shown.bar.setTokens(DesignTokens(AppTheme::light)); }},
    };
    // Matching against an empty list, instead of asking whether it is empty, makes a failure print
    // the mismatches themselves.
    EXPECT_THAT(test::repaintMismatches(shown.bar, Qt::magenta, "orvo-top-bar-repaints", steps), ::testing::IsEmpty());
}

} // namespace
} // namespace cadenzio
