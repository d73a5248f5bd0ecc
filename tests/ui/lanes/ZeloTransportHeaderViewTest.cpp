/*
 * Drives the real header widget: it renders it, clicks its buttons, asks for its tooltips and
 * compares its partial repaints with fresh renders. RecordedHeader owns the view, replaces the
 * callbacks with ones that write to a shared list, and shows the widget at the height it asks for.
 * The tests take positions from the view's layout and then look at the rendered pixels there, so
 * layout and painting are checked against each other. The repaint tests run a list of named steps
 * in order, each starting from the inputs the step before it left in the view.
 */
#include "ui/lanes/qt/ZeloTransportHeaderView.hpp"

#include "core/text/DisplayTextCap.hpp"
#include "ui/lanes/LaneFixtures.hpp"
#include "ui/support/PixelProbes.hpp"
#include "ui/support/RepaintSteps.hpp"
#include "ui/support/ViewProbe.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cadenzio {
namespace {

using Control = ZeloTransportHeaderView::Control;

const char* themeName(AppTheme theme) { return theme == AppTheme::dark ? "dark" : "light"; }

/// A header whose callbacks write their names into `calls`.
struct RecordedHeader {
    // Declared before the view and so destroyed after it: the view's callbacks write here, and the
    // list must outlive them.
    std::vector<std::string> calls;
    ZeloTransportHeaderView view;

    explicit RecordedHeader(ZeloTransportHeaderInputs inputs, int width = 1100, AppTheme theme = AppTheme::dark) {
        // The inner lambda holds a pointer to this object, so a RecordedHeader must stay where it
        // was built; in a copy, the callbacks would still write to the first one's list. Callbacks
        // already present in the inputs are replaced.
        const auto record = [this](std::string name) { return [this, name] { calls.push_back(name); }; };
        inputs.onPreviousSong = record("previous");
        inputs.onPlayPause = record("playPause");
        inputs.onStop = record("stop");
        inputs.onFadeOut = record("fadeOut");
        inputs.onNextSong = record("next");
        inputs.onToggleClick = record("click");
        inputs.onToggleClockMode = record("songClock");
        inputs.onTogglePlaylistClockMode = record("playlistClock");
        inputs.onPlaylistTotalDuration = record("playlistTotal");
        // The action lives inside the optional, so it can be set only when there is a stop-after
        // button at all.
        if (inputs.stopAfterSong) inputs.stopAfterSong->action = record("stopAfter");
        // Tokens and inputs go in before the resize below, because the height comes from
        // sizeHint(), which depends on what the header has to show.
        view.setTokens(DesignTokens(theme));
        view.setInputs(std::move(inputs));
        // As high as the full-size layout asks, as the window gives it.
        view.resize(width, view.sizeHint().height());
        // Qt reports a child as visible only when its parents are shown too, and the tests ask
        // buttons for isVisible().
        view.show();
    }

    void click(Control control) {
        QAbstractButton* button = view.button(control);
        // The click goes straight to the button, at its own centre, so it does not matter where
        // the layout placed it or what lies over it.
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    }
    QImage render(const DesignTokens& tokens) { return test::renderWidget(view, test::opaque(tokens.transportBar())); }
};

ZeloTransportHeaderInputs sampleHeader() {
    ZeloTransportHeaderInputs inputs;
    inputs.songTitle = "Sunrise over the Vltava";
    inputs.songTagLine = "Jana Nováková – Sunrise";
    inputs.playlistName = "Friday evening";
    inputs.snapshot.sampleRate = 48000;
    // 65 s and half a second more, so the previous button is enabled by the position as well as by
    // canGoPreviousSong.
    inputs.snapshot.samplePosition = 48000 * 65 + 24000;
    inputs.songDuration = 215.25;
    inputs.playlistTotalDuration = 3725;
    inputs.canGoPreviousSong = true;
    inputs.canGoNextSong = true;
    inputs.hasClick = true;
    inputs.clickEnabled = true;
    // Neither armed nor disabled; the empty action is filled in by RecordedHeader.
    inputs.stopAfterSong = TransportStopAfterSong{false, true, "Stop after this song", {}};
    return inputs;
}

TEST(ZeloTransportHeaderViewTest, RendersEveryLayoutInBothThemesAndLanguages) {
    struct Form {
        const char* name;
        int width;
        bool remaining;
        std::size_t variant;
    };
    // Two languages, two themes and four forms give 16 renders. The variant expected for a width
    // is the same in both languages, so a longer Czech text must not push the header to a smaller
    // size.
    for (const AppLanguage language : {AppLanguage::english, AppLanguage::czech}) {
        const test::InterfaceLanguage interfaceLanguage(language);
        for (const AppTheme theme : {AppTheme::dark, AppTheme::light}) {
            const DesignTokens tokens(theme);
            for (const Form& form : std::initializer_list<Form>{{"total-wide", 1100, false, 0},
                                                                {"total-narrow", 700, false, 3},
                                                                {"remaining-wide", 1100, true, 0},
                                                                {"remaining-small", 450, true, 4}}) {
                SCOPED_TRACE(std::string(form.name) + " " + themeName(theme));
                ZeloTransportHeaderInputs inputs = sampleHeader();
                // The forms with a remaining time also turn on the playing, armed and fading
                // states, so that the highlighted buttons are rendered as well as the plain ones.
                if (form.remaining) {
                    inputs.playlistRemaining = 1800.25;
                    inputs.isPlaying = true;
                    inputs.stopAfterSong->isArmed = true;
                    inputs.isFadingOut = true;
                }
                RecordedHeader header(inputs, form.width, theme);
                // Taken after the header was resized, since the variant follows from the width the
                // view has.
                const ZeloTransportHeaderLayout layout = header.view.layout();
                EXPECT_EQ(layout.variantIndex(), form.variant);
                const QImage image = header.render(tokens);
                // Form, theme and language are all part of the name, so that no render overwrites
                // another.
                test::saveRender(image, std::string("transport-header-") + form.name + "-" + themeName(theme) + "-" +
                                            std::string(language.rawValue()));

                // The play button is an accent circle; the stop button a raised square with its edge.
                const auto* play = layout.button(Control::playPause);
                // Four pixels in from the left at half height lies within the circle but beside
                // the symbol in its middle. The corner of the rectangle would not do, as it is
                // outside the circle.
                const QPoint playEdge(static_cast<int>(play->rect.x + 4),
                                      static_cast<int>(play->rect.y + play->rect.height / 2));
                EXPECT_TRUE(test::colorsClose(image.pixelColor(playEdge), test::opaque(tokens.accent()), 6));
                const auto* stop = layout.button(Control::stop);
                // Four pixels in from both sides is past the plate's edge line and its corner, and
                // still clear of the symbol.
                const QPoint stopInside(static_cast<int>(stop->rect.x + 4), static_cast<int>(stop->rect.y + 4));
                EXPECT_TRUE(test::colorsClose(image.pixelColor(stopInside), test::opaque(tokens.surfaceElevated()), 6));
                if (form.remaining) {
                    const auto* armed = layout.button(Control::stopAfterSong);
                    const QPoint corner(static_cast<int>(armed->rect.x + 4), static_cast<int>(armed->rect.y + 4));
                    EXPECT_TRUE(test::colorsClose(image.pixelColor(corner), test::opaque(tokens.danger()), 6));
                }
            }
        }
    }
}

TEST(ZeloTransportHeaderViewTest, ACountInShowsInBoldAccentUnderTheSongClock) {
    ZeloTransportHeaderInputs inputs = sampleHeader();
    inputs.snapshot.countInRemainingSeconds = 2.4;
    RecordedHeader header(inputs);
    const DesignTokens tokens;
    const QImage image = header.render(tokens);
    test::saveRender(image, "transport-header-count-in-dark-en");
    const DrawRect clock = header.view.layout().button(Control::songClock)->rect;
    // The lowest 14 pixels of the song clock's rectangle, where its second line stands. The
    // figures above are left out, so the accent colour has to come from the count-in.
    const QRect secondLine(static_cast<int>(clock.x), static_cast<int>(clock.maxY() - 14),
                           static_cast<int>(clock.width), 14);
    // The tolerance of 40 is wider than the 6 used for plates, because thin letters are blended
    // with the background at their edges.
    EXPECT_TRUE(test::regionHolds(image, secondLine, test::opaque(tokens.accent()), 40));
}

TEST(ZeloTransportHeaderViewTest, ClicksReachTheirCallbacksAndDisabledButtonsTakeNone) {
    ZeloTransportHeaderInputs inputs = sampleHeader();
    RecordedHeader header(inputs);
    // The list leaves out playlistClock, which is hidden while no remaining time is set. The
    // recorded names must come in the order of the clicks, one for each, which also rules out a
    // button that fires twice.
    for (const Control control :
         {Control::previous, Control::playPause, Control::stop, Control::fadeOut, Control::stopAfterSong, Control::next,
          Control::click, Control::songClock, Control::playlistTotal})
        header.click(control);
    EXPECT_EQ(header.calls, (std::vector<std::string>{"previous", "playPause", "stop", "fadeOut", "stopAfter", "next",
                                                      "click", "songClock", "playlistTotal"}));
    EXPECT_FALSE(header.view.button(Control::playlistClock)->isVisible());

    header.calls.clear();
    // The inputs are read back from the view because those carry the recording callbacks. The
    // local ones were copied into the header before the callbacks were set, and using them would
    // leave every button without one.
    inputs = header.view.inputs();
    inputs.canGoPreviousSong = false;
    // Taking away the earlier song is not enough to disable previous: at 65.5 s the song is under
    // way and the button would still work.
    inputs.snapshot.samplePosition = 0;
    inputs.canGoNextSong = false;
    inputs.stopAfterSong->isEnabled = false;
    inputs.playlistRemaining = 100;
    header.view.setInputs(inputs);
    // Of these four, playlistClock alone is enabled, and its single entry shows that the other
    // three clicks were dropped.
    for (const Control control : {Control::previous, Control::next, Control::stopAfterSong, Control::playlistClock})
        header.click(control);
    EXPECT_EQ(header.calls, (std::vector<std::string>{"playlistClock"}));
    EXPECT_FALSE(header.view.button(Control::playlistTotal)->isVisible());
    EXPECT_EQ(header.view.button(Control::stopAfterSong)->accessibleName(), "Stop after this song");
    EXPECT_EQ(header.view.button(Control::playlistClock)->toolTip(),
              "Counting down to the end of the playlist – click to count up");

    // A header given no click callback does nothing on a click.
    inputs.onToggleClick = nullptr;
    // An empty std::function throws when it is called, so the view has to check for one before a
    // click is passed on.
    header.view.setInputs(inputs);
    header.click(Control::click);
    // The one entry is the playlistClock click from before; the list was not cleared in between.
    EXPECT_EQ(header.calls.size(), 1u);
}

TEST(ZeloTransportHeaderViewTest, ItAsksForTheWidthOfItsFullSizeLayout) {
    RecordedHeader header(sampleHeader());
    // The ideal width can have a fraction while a widget's width is a whole number. Cutting it
    // would make the widget slightly too narrow: at 835.2, a width of 835 would already select the
    // next smaller variant.
    EXPECT_EQ(header.view.sizeHint().width(), std::ceil(header.view.layout().idealWidths().front()));
    header.view.resize(header.view.sizeHint());
    EXPECT_EQ(header.view.layout().variantIndex(), 0u);
}

TEST(ZeloTransportHeaderViewTest, ACutTitleIsReadInFullInItsTooltip) {
    ZeloTransportHeaderInputs inputs = sampleHeader();
    inputs.songTitle = "04 Harbour Lights at the End of the Long Pier (Extended Live Version)";
    RecordedHeader header(inputs, 1600);
    test::saveRender(header.render(DesignTokens(AppTheme::dark)), "transport-header-long-title-dark");
    const ZeloTransportHeaderLayout layout = header.view.layout();
    // Finds a drawn text by its beginning, since the end may be cut off. When there is none it
    // returns an empty DrawText, and the check for the ellipsis then fails instead of an invalid
    // iterator being read.
    const auto drawn = [&](std::string_view start) {
        const auto found = std::find_if(layout.texts().begin(), layout.texts().end(), [&](const DrawItem& item) {
            const auto* text = std::get_if<DrawText>(&item);
            return text && text->text.starts_with(start);
        });
        return found == layout.texts().end() ? DrawText{} : std::get<DrawText>(*found);
    };
    const DrawText title = drawn("04 Harbour");
    EXPECT_TRUE(title.text.ends_with("\u2026")) << title.text;

    // The text's origin is at its left end and below the letters, so the point goes 20 to the
    // right and 5 up to land on them.
    const QPoint onTitle = QPointF(title.origin.x + 20, title.origin.y - 5).toPoint();
    // A real tooltip event takes the path a resting mouse pointer takes, through the view's event
    // handling to the tooltip on the screen. sendEvent() returns once it is handled, so the text
    // can be read at once.
    QHelpEvent help(QEvent::ToolTip, onTitle, header.view.mapToGlobal(onTitle));
    QApplication::sendEvent(&header.view, &help);
    EXPECT_EQ(QToolTip::text().toStdString(), inputs.songTitle);
    // The tooltip's text is shared by the whole application and would otherwise still be there for
    // a later check.
    QToolTip::hideText();
    // The short name is drawn whole, so there is nothing to add in a tooltip. The next test has a
    // name that is cut and does get one.
    const DrawText playlist = drawn("FRIDAY");
    EXPECT_EQ(header.view.toolTipAt({playlist.origin.x + 20, playlist.origin.y - 3}), QString())
        << "the playlist's name has none";
}

TEST(ZeloTransportHeaderViewTest, EveryCutTextOfTheTitleColumnIsReadInFullInItsTooltip) {
    ZeloTransportHeaderInputs inputs = sampleHeader();
    inputs.playlistName = "Friday evening at the harbour festival, second set";
    inputs.subtitle = "48 kHz · 24 bit · Focusrite Scarlett 18i20 USB, outputs 1–2";
    inputs.songTagLine = "Jana Nováková and the Harbour Lights Orchestra – Sunrise (Live)";
    // Copied after the long texts are set, so it differs in the issue alone. It needs its own
    // header because the issue takes the tag line's place, and the two cannot be checked together.
    ZeloTransportHeaderInputs damaged = inputs;
    damaged.songIssue = "Audio damaged in the playlist file: 04 Night Train.wav";
    struct Case {
        // A reference, not a copy: both sets of inputs are locals declared before the cases and
        // must not be changed while the cases are in use.
        const ZeloTransportHeaderInputs& inputs;
        std::string shownStart;
        std::string whole;
    };
    // The start is what the header draws and the whole is what the tooltip says. The playlist name
    // is drawn in capitals, yet its tooltip gives it as it was written.
    const Case cases[] = {
        {inputs, "FRIDAY EVENING", inputs.playlistName},
        {inputs, "48 kHz", *inputs.subtitle},
        {inputs, "Jana Nov", inputs.songTagLine},
        {damaged, "Audio damaged", damaged.songIssue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.whole);
        RecordedHeader header(c.inputs, 1600);
        const ZeloTransportHeaderLayout layout = header.view.layout();
        const auto drawn = std::find_if(layout.texts().begin(), layout.texts().end(), [&](const DrawItem& item) {
            const auto* text = std::get_if<DrawText>(&item);
            return text && text->text.starts_with(c.shownStart);
        });
        // Stops the test before the iterator is used, as reading the end iterator is undefined.
        ASSERT_NE(drawn, layout.texts().end());
        const DrawText& text = std::get<DrawText>(*drawn);
        EXPECT_TRUE(text.text.ends_with("\u2026")) << text.text;
        EXPECT_EQ(header.view.toolTipAt({text.origin.x + 20, text.origin.y - 3}).toStdString(), c.whole);
    }

    // The issue chip reads in full at every point of it, its symbol and its ends included.
    RecordedHeader header(damaged, 1600);
    test::saveRender(header.render(DesignTokens(AppTheme::dark)), "transport-header-cut-issue-dark");
    // The chip is copied out of the layout, so the reference to its plate below stays valid for
    // the rest of the test.
    const std::optional<ZeloTransportHeaderLayout::NoticeChip> chip = header.view.layout().noticeChip();
    ASSERT_TRUE(chip);
    const DrawRect& plate = chip->plate.rect;
    // One pixel inside either end, on the symbol and in the middle: the tooltip belongs to the
    // whole plate and not just to its letters.
    for (const double x :
         {plate.x + 1, chip->symbol.rect.x + 2, plate.x + plate.width / 2, plate.x + plate.width - 1}) {
        const QPoint point = QPointF(x, plate.y + plate.height / 2).toPoint();
        QHelpEvent help(QEvent::ToolTip, point, header.view.mapToGlobal(point));
        QApplication::sendEvent(&header.view, &help);
        EXPECT_EQ(QToolTip::text().toStdString(), damaged.songIssue) << x;
        QToolTip::hideText();
    }
}

TEST(ZeloTransportHeaderViewTest, TextsFromTheDocumentAreDrawnAsFarAsTheDisplayCapKeepsThem) {
    // One letter under 50,000 accents, and 100,000 letters: the header draws them,
    // and reads them in its tooltips, as it does the texts the cap leaves.
    std::string accented = "a";
    // Each accent is two bytes, so the string grows to 100,001 bytes while it still shows as a
    // single letter. Neither its width nor a count of visible letters reveals its length.
    for (int i = 0; i < 50'000; ++i) accented += "\xCC\x81";
    const std::string letters(100'000, 'x');
    // The pointer to a member lets one loop put the long text into a different field for each
    // case.
    const struct {
        const char* name;
        std::string ZeloTransportHeaderInputs::*field;
        std::string text;
    } cases[] = {
        {"title-of-accents", &ZeloTransportHeaderInputs::songTitle, accented},
        {"title-of-letters", &ZeloTransportHeaderInputs::songTitle, letters},
        {"tag-line-of-accents", &ZeloTransportHeaderInputs::songTagLine, accented},
        {"issue-of-accents", &ZeloTransportHeaderInputs::songIssue, "File missing: " + accented},
    };
    const DesignTokens tokens(AppTheme::dark);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZeloTransportHeaderInputs inputs = sampleHeader();
        inputs.*c.field = c.text;
        // Two headers that differ in this one field: the first gets the full text, the second what
        // cappedForDisplay() leaves of it. They must look alike and answer alike, which holds when
        // the view caps the text itself or when the rest has no visible effect.
        RecordedHeader whole(inputs, 1600);
        inputs.*c.field = cappedForDisplay(c.text);
        RecordedHeader capped(inputs, 1600);
        // The images can be compared only at the same size, and the height comes from each view's
        // own sizeHint().
        ASSERT_EQ(whole.view.size(), capped.view.size());
        const QImage image = whole.render(tokens);
        test::saveRender(image, std::string("transport-header-long-text-") + c.name);
        // EXPECT_TRUE around the comparison keeps a failure message short; EXPECT_EQ would try to
        // print both values. The tooltips below are compared in the same way, every 4 pixels down
        // the column.
        EXPECT_TRUE(image == capped.render(tokens)) << "drawn otherwise";
        // Down the title column.
        for (int y = 0; y < whole.view.height(); y += 4)
            ASSERT_TRUE(whole.view.toolTipAt(QPointF(60, y)) == capped.view.toolTipAt(QPointF(60, y)))
                << "tooltip at " << y;
    }
}

TEST(ZeloTransportHeaderViewTest, ASongThatCannotPlayShowsItsIssueUnderTheTitle) {
    // The issue arrives as a finished text in the user's language, and the header shows it as
    // given.
    const std::pair<AppLanguage, const char*> issues[] = {{AppLanguage::english, "File missing: 02 Harbour Lights.wav"},
                                                          {AppLanguage::czech, "Chybí soubor: 02 Harbour Lights.wav"}};
    for (const auto& [language, issue] : issues) {
        const test::InterfaceLanguage interfaceLanguage(language);
        for (const AppTheme theme : {AppTheme::dark, AppTheme::light}) {
            SCOPED_TRACE(themeName(theme));
            const DesignTokens tokens(theme);
            ZeloTransportHeaderInputs inputs = sampleHeader();
            inputs.songIssue = issue;
            RecordedHeader header(inputs, 1100, theme);
            const QImage image = header.render(tokens);
            test::saveRender(image, std::string("transport-header-issue-") +
                                        (language == AppLanguage::czech ? "cs-" : "") + themeName(theme));
            const ZeloTransportHeaderLayout layout = header.view.layout();
            // The limit below is the left margin of 4 plus the title column of 230, with one pixel
            // to spare for rounding.
            const auto& chip = layout.noticeChip();
            ASSERT_TRUE(chip);
            // The chip stands in the title column, in place of the tag line, on the danger colour.
            EXPECT_LT(chip->plate.rect.x + chip->plate.rect.width, 4 + 230 + 1);
            // The chip's colour is not fully opaque, so the pixel expected is the danger colour at
            // 0.92 mixed with the bar behind it.
            const QColor plate = test::blended(tokens.danger().fadedTo(0.92), tokens.transportBar());
            // Near the upper right end of the plate, away from the symbol and the letters, which
            // would give another colour.
            const QPoint inside(static_cast<int>(chip->plate.rect.x + chip->plate.rect.width - 3),
                                static_cast<int>(chip->plate.rect.y + 2));
            EXPECT_TRUE(test::colorsClose(image.pixelColor(inside), plate, 4));
        }
    }
}

TEST(ZeloTransportHeaderViewTest, ASongBeingPreparedSaysSoUnderTheShownTitleInPlaceOfAnIssue) {
    struct Case {
        const char* name;
        /// The shown song is the one being prepared; else the chosen one is named.
        bool shownIsPreparing;
        const char* english;
        const char* czech;
    };
    const Case cases[] = {
        {"the shown song", true, "Preparing…", "Připravuje se…"},
        {"the song chosen while the shown one sounds", false, "Preparing “Harbour Lights”…",
         "Připravuje se “Harbour Lights”…"},
    };
    for (const Case& c : cases) {
        for (const AppLanguage language : {AppLanguage::english, AppLanguage::czech}) {
            const test::InterfaceLanguage interfaceLanguage(language);
            const std::string text = language == AppLanguage::czech ? c.czech : c.english;
            for (const AppTheme theme : {AppTheme::dark, AppTheme::light}) {
                SCOPED_TRACE(text + " " + themeName(theme));
                const DesignTokens tokens(theme);
                ZeloTransportHeaderInputs inputs = sampleHeader();
                // Set in both cases although it must not be seen: preparing takes precedence over
                // an issue, and without an issue here that order would go unchecked.
                inputs.songIssue = "File missing: 02 Sunrise.wav";
                // The flag speaks of the shown song and gives the plain text. A name in
                // songBeingPrepared speaks of another song, and the chip then puts that name in
                // quotes.
                inputs.isPreparing = c.shownIsPreparing;
                if (!c.shownIsPreparing) inputs.songBeingPrepared = "Harbour Lights";
                RecordedHeader header(inputs, 1100, theme);
                const QImage image = header.render(tokens);
                test::saveRender(image, std::string("transport-header-preparing-") +
                                            (c.shownIsPreparing ? "" : "chosen-") +
                                            (language == AppLanguage::czech ? "cs-" : "") + themeName(theme));
                const ZeloTransportHeaderLayout layout = header.view.layout();
                const auto& chip = layout.noticeChip();
                ASSERT_TRUE(chip);
                // Compares whole texts, so it also proves that the chip's message and the title
                // are drawn without being cut.
                const auto drawn = [&](const std::string& wanted) {
                    return std::any_of(layout.texts().begin(), layout.texts().end(), [&](const DrawItem& item) {
                        const auto* shown = std::get_if<DrawText>(&item);
                        return shown && shown->text == wanted;
                    });
                };
                EXPECT_TRUE(drawn(text)) << "the chip says it, not the issue";
                EXPECT_TRUE(drawn("Sunrise over the Vltava")) << "the shown song keeps its title";
                // In the title column, in place of the tag line, on the accent colour.
                EXPECT_LT(chip->plate.rect.x + chip->plate.rect.width, 4 + 230 + 1);
                const QColor plate = test::blended(tokens.accent().fadedTo(0.92), tokens.transportBar());
                const QPoint inside(static_cast<int>(chip->plate.rect.x + chip->plate.rect.width - 3),
                                    static_cast<int>(chip->plate.rect.y + 2));
                EXPECT_TRUE(test::colorsClose(image.pixelColor(inside), plate, 4));
                // 240 pixels cover the title column, which ends at 4 + 230, and stop short of the
                // clocks and the buttons, where the same text colour can appear on an accent
                // plate.
                EXPECT_TRUE(test::regionHolds(image, QRect(0, 0, 240, image.height()),
                                              test::opaque(tokens.textOnAccent()), 40))
                    << "its text";
            }
        }
    }
}

/// A step that hands the header its inputs changed by `edit`.
test::RepaintStep inputsStep(RecordedHeader& header, std::string name,
                             std::function<void(ZeloTransportHeaderInputs&)> edit) {
    // The inputs are fetched from the view when the step runs, not when it is made, so the changes
    // add up from step to step and the callbacks stay in place. The header is held by reference
    // and must outlive its steps.
    return {std::move(name), [&header, edit = std::move(edit)] {
                ZeloTransportHeaderInputs inputs = header.view.inputs();
                edit(inputs);
                header.view.setInputs(std::move(inputs));
            }};
}

/// The steps after which the header, on the transport bar's colour, shows other pixels than its fresh render.
std::vector<std::string> headerMismatches(RecordedHeader& header, const std::string& name,
                                          const std::vector<test::RepaintStep>& steps) {
    // The background is worked out once for the whole run, so it stays the same when a step
    // changes the theme of the view.
    return test::repaintMismatches(header.view, test::opaque(DesignTokens().transportBar()), name, steps);
}

TEST(ZeloTransportHeaderViewTest, TheIssueChipLeavesNothingBehindWhenItComesChangesOrGoes) {
    RecordedHeader header(sampleHeader());
    // Sets title, tag line and issue together, as a change of song does. The returned lambda keeps
    // the bare pointers, which is enough for string literals because they last as long as the
    // program.
    const auto song = [](const char* title, const char* tagLine, const char* issue) {
        return [=](ZeloTransportHeaderInputs& inputs) {
            inputs.songTitle = title;
            inputs.songTagLine = tagLine;
            inputs.songIssue = issue;
        };
    };
    // The order matters, as each step leaves something for the next to erase: the chip replaces
    // the tag line, changes its width with its text, and goes again to reveal the line below it.
    // An empty issue stands for none.
    const std::vector<test::RepaintStep> steps = {
        inputsStep(header, "an issue appears",
                   [](auto& inputs) { inputs.songIssue = "File missing: 02 Harbour Lights.wav"; }),
        inputsStep(header, "its text changes", [](auto& inputs) { inputs.songIssue = "Could not read Two.wav"; }),
        inputsStep(header, "it clears", [](auto& inputs) { inputs.songIssue.clear(); }),
        inputsStep(header, "another healthy song", song("Harbour Lights", "Jana Nováková – Harbour Lights", "")),
        inputsStep(header, "a broken song becomes current",
                   song("Two", "Jana Nováková – Two", "File missing: Two.wav")),
        inputsStep(header, "a healthy song follows it", song("Sunrise over the Vltava", "Jana Nováková – Sunrise", "")),
        inputsStep(header, "the song chosen next is being prepared",
                   [](auto& inputs) { inputs.songBeingPrepared = "Harbour Lights"; }),
        inputsStep(header, "another choice is", [](auto& inputs) { inputs.songBeingPrepared = "Two"; }),
        inputsStep(header, "the chosen song sounds",
                   [](auto& inputs) {
                       // The name is cleared and the title changed in one edit, so the chip's
                       // place and the title's have to be repainted together.
                       inputs.songBeingPrepared.clear();
                       inputs.songTitle = "Two";
                   }),
    };
    // A failure lists the names of the steps that went wrong, which is why each step has a name of
    // its own.
    EXPECT_THAT(headerMismatches(header, "transport-header-repaints-issue", steps), testing::IsEmpty());
}

TEST(ZeloTransportHeaderViewTest, EveryPartRepaintsWhereItChanged) {
    RecordedHeader header(sampleHeader());
    // Each step changes one part of the header. Those that reach into stopAfterSong must come
    // before the one that resets it, since using an empty optional is undefined. The theme and the
    // width, which affect the whole header, come last.
    const std::vector<test::RepaintStep> steps = {
        inputsStep(header, "playlist renamed", [](auto& inputs) { inputs.playlistName = "Saturday matinee"; }),
        inputsStep(header, "no tag line: the title takes two lines",
                   [](auto& inputs) {
                       // The tag line has to go in the same edit, because a title may use the
                       // second line only when there is none.
                       inputs.songTagLine.clear();
                       inputs.songTitle = "A much longer title that needs the second line of the column";
                   }),
        inputsStep(header, "tag line back", [](auto& inputs) { inputs.songTagLine = "Petr Dvořák – Finale"; }),
        inputsStep(header, "subtitle", [](auto& inputs) { inputs.subtitle = "44.1 kHz · 2 channels"; }),
        inputsStep(header, "playing", [](auto& inputs) { inputs.isPlaying = true; }),
        inputsStep(header, "fading out", [](auto& inputs) { inputs.isFadingOut = true; }),
        inputsStep(header, "stop after armed", [](auto& inputs) { inputs.stopAfterSong->isArmed = true; }),
        inputsStep(header, "stop after disabled",
                   [](auto& inputs) {
                       // Disarmed as well as disabled, since an armed button would keep its danger
                       // colour even when it cannot be pressed.
                       inputs.stopAfterSong->isArmed = false;
                       inputs.stopAfterSong->isEnabled = false;
                   }),
        inputsStep(header, "first and last song",
                   [](auto& inputs) {
                       // The position goes back to 0 in the same edit; otherwise the song under
                       // way would keep the previous button enabled and its look would not change.
                       inputs.canGoPreviousSong = inputs.canGoNextSong = false;
                       inputs.snapshot.samplePosition = 0;
                   }),
        inputsStep(header, "click off", [](auto& inputs) { inputs.clickEnabled = false; }),
        inputsStep(header, "longer playlist", [](auto& inputs) { inputs.playlistTotalDuration = 12 * 3600 + 5; }),
        inputsStep(header, "no click button", [](auto& inputs) { inputs.hasClick = false; }),
        inputsStep(header, "no stop-after button", [](auto& inputs) { inputs.stopAfterSong.reset(); }),
        {"light theme", [&] { header.view.setTokens(DesignTokens(AppTheme::light)); }},
        {"narrower", [&] { header.view.resize(700, header.view.height()); }},
    };
    EXPECT_THAT(headerMismatches(header, "transport-header-repaints-parts", steps), testing::IsEmpty());
}

TEST(ZeloTransportHeaderViewTest, TheClocksRepaintWhereTheirFiguresChanged) {
    ZeloTransportHeaderInputs inputs = sampleHeader();
    // Just before ten minutes, so that the second step turns 9:59 into 10:00 and the text gains a
    // figure.
    inputs.snapshot.samplePosition = 48000 * 599 + 47000; // 9:59.97
    inputs.songDuration = 1225.5;
    RecordedHeader header(inputs);
    // As high as the window's transport band, which holds the playlist clock too.
    header.view.resize(header.view.width(), 112);
    const auto at = [](double seconds) {
        return [seconds](ZeloTransportHeaderInputs& changed) {
            changed.snapshot.samplePosition = static_cast<std::int64_t>(seconds * 48000);
        };
    };
    // The steps build on each other. The shorter song leaves the position, 600.04 - 30 = 570.04 s,
    // past its end, so the countdown stands at zero. The playlist clock has to be set before the
    // steps that write through the optional. Counting up from a total of 3725 s gives 725.05 s,
    // and once 7384.6 s are left, more than that total, the elapsed time falls to zero and the
    // total grows.
    const std::vector<test::RepaintStep> steps = {
        inputsStep(header, "a tick", at(599.99)),
        inputsStep(header, "a wider figure", at(600.04)),
        inputsStep(header, "counting down",
                   [](auto& changed) { changed.clockMode = ZeloTransportClockMode::countDown; }),
        inputsStep(header, "count-in", [](auto& changed) { changed.snapshot.countInRemainingSeconds = 2.4; }),
        inputsStep(header, "count-in over", [](auto& changed) { changed.snapshot.countInRemainingSeconds = 0; }),
        inputsStep(header, "a later play region", [](auto& changed) { changed.playRegionStartSeconds = 30; }),
        inputsStep(header, "a shorter song", [](auto& changed) { changed.songDuration = 65.5; }),
        inputsStep(header, "the playlist clock", [](auto& changed) { changed.playlistRemaining = 3000.25; }),
        inputsStep(header, "the playlist moves on", [](auto& changed) { *changed.playlistRemaining = 2999.95; }),
        inputsStep(header, "the playlist counts up",
                   [](auto& changed) { changed.playlistClockMode = ZeloTransportClockMode::countUp; }),
        inputsStep(header, "more left than the total", [](auto& changed) { *changed.playlistRemaining = 7384.6; }),
        inputsStep(header, "larger figures", [](auto& changed) { changed.timeScale = 1.2; }),
        inputsStep(header, "no playlist clock", [](auto& changed) { changed.playlistRemaining.reset(); }),
    };
    EXPECT_THAT(headerMismatches(header, "transport-header-repaints-clocks", steps), testing::IsEmpty());
}

} // namespace
} // namespace cadenzio
