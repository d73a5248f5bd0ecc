/*
 * Renders the stage view in a real window and checks its pixels, once for each pair of theme and
 * language. render() hands the view a state and a time and grabs an image; the tests then look up
 * a text in view.layout(), turn it into a pixel box with glyphBox() and probe the image there for
 * the expected colour. Layout and image belong together only until the next render. The fixture
 * pins time zone, locale and language, because the clock texts depend on them, and the images are
 * also saved under a name made from the test case.
 */
#include "ui/stage/qt/SetCountdownStageView.hpp"
#include "core/localization/Localization.hpp"
#include "support/IcuZoneAndLocale.hpp"
#include "ui/drawing/qt/QtTextMetrics.hpp"
#include "ui/lyrics/qt/LyricsReaderView.hpp"
#include "ui/stage/SlotFormatColor.hpp"
#include "ui/support/PixelProbes.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

// 2024-06-11 20:15:07.3 in Prague, in the on phase of the warning blink; 0.4 s
// later the off phase. The slot ends at 21:00.
const Date kNowOn{739822507.3};
const Date kNowOff{739822507.7};
// 2692.7 s after the first time above, which is 44 min 52.7 s and leads from 20:15:07.3 to
// 21:00:00.
const Date kSlotEnd{739825200};

// A line's id is its position counted from 0, headings included, so the line at 0:20 has id 5. At
// 21 s elapsed it is the current one, as the next starts at 0:28.
constexpr std::string_view kLyrics = "{Verse 1}\n"
                                     "@0:00 [G]Amazing [D]grace, how [Em]sweet the [C]sound\n"
                                     "@0:08 That [G]saved a [D]wretch like [G]me\n"
                                     "(Refr\u00E9n)\n"
                                     "@0:18 [Am]Kde domov [C]m\u016Fj\n"
                                     "@0:20 I [G]once was [D]lost but [Em]now am [C]found\n"
                                     "@0:28 Was [G]blind but [D]now I [G]see\n"
                                     "@0:36 Through many dangers, toils and snares";

// The elapsed time is set apart from the remaining time: 21 s puts the reader in the middle of the
// lyrics, while 20 s left puts the song clock in its warning zone. No next song is set, which
// brings up the end-of-set line.
SetCountdownDisplayState showState() {
    SetCountdownDisplayState state = SetCountdownDisplayState::empty();
    state.playlistName = "Summer Tour \u2014 Brno";
    state.currentSongTitle = "Amazing Grace";
    state.songTotalSeconds = 245;
    state.songRemainingSeconds = 20;
    state.songElapsedSeconds = 21;
    state.playlistTotalSeconds = 3725;
    state.playlistRemainingSeconds = 125;
    state.slot = SlotStatus{20, kSlotEnd, std::nullopt};
    state.lyrics = std::string(kLyrics);
    return state;
}

// Returns a copy, so a text found in one render can still be used after the view has laid itself
// out again.
std::optional<DrawText> findText(const DrawList& list, std::string_view text) {
    for (const DrawItem& item : list)
        if (const auto* found = std::get_if<DrawText>(&item); found && found->text == text) return *found;
    return std::nullopt;
}

// A text's origin is its baseline, so the box reaches up from there by the ascent and leaves out
// descenders. It is measured with Qt's real font metrics, since the fixed ones of the layout test
// wouldn't match the rendered glyphs.
QRect glyphBox(const DrawText& text, QPoint offset = {}) {
    QtTextMetrics metrics;
    const double ascent = metrics.line(text.font).ascent;
    return QRect(static_cast<int>(text.origin.x) + offset.x(), static_cast<int>(text.origin.y - ascent) + offset.y(),
                 static_cast<int>(metrics.width(text.text, text.font)), static_cast<int>(ascent));
}

struct Case {
    AppTheme theme;
    AppLanguage language;

    // Makes names such as "stage-times-dark-en", so the cases don't overwrite each other's images.
    std::string name(std::string_view what) const {
        return "stage-" + std::string(what) + "-" + std::string(rawValue(theme)) + "-" +
               (language == AppLanguage::czech ? "cs" : "en");
    }
    /// "dark_en" and so on: the test's name and how its parameter prints.
    std::string label() const {
        return std::string(rawValue(theme)) + (language == AppLanguage::czech ? "_cs" : "_en");
    }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const Case& testCase, std::ostream* out) { *out << testCase.label(); }

class SetCountdownStageViewTest : public testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        // The language is set before the first state is laid out, as its texts are looked up then.
        Loc::setLanguageForTesting(GetParam().language);
        view.setTokens(tokens);
        view.resize(1280, 720);
        view.show();
        // A failed wait ends the set-up and GoogleTest skips the test body, so nothing is probed
        // on a window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    void TearDown() override { Loc::setLanguageForTesting(AppLanguage::english); }

    // grab() paints the widget and its children at once, so no event loop has to run before the
    // image and view.layout() can be read.
    QImage render(const SetCountdownDisplayState& state, Date now) {
        view.setState(state);
        view.setNow(now);
        return view.grab().toImage();
    }

    // Declared before the view, so it is in force when the view is built and lasts until the view
    // is gone. The wall clock follows this locale and reads 20:15:07 in the English cases too.
    test::IcuZoneAndLocale zone{"Europe/Prague", "cs_CZ"};
    const DesignTokens tokens{GetParam().theme};
    SetCountdownStageView view;
};

TEST_P(SetCountdownStageViewTest, TimesShowTheClocksWithWarningsBlinkingByTheGivenNow) {
    const bool czech = GetParam().language == AppLanguage::czech;
    const QImage on = render(showState(), kNowOn);
    test::saveRender(on, GetParam().name("times"));
    // Taken after the first render, because the layout belongs to the state and time set there.
    const DrawList& items = view.layout().items;
    EXPECT_EQ(view.reader(), nullptr);

    // Wall clock of the given time, in the system's locale and zone.
    const DrawText wallClock = *findText(items, "20:15:07");
    EXPECT_TRUE(test::regionHolds(on, glyphBox(wallClock), toQColor(tokens.textPrimary())));

    // The song's 20 s left and the set's 2:05 left are in their warning zones.
    const DrawText songLeft = *findText(items, "0:20");
    const DrawText setLeft = *findText(items, "2:05");
    EXPECT_TRUE(test::regionHolds(on, glyphBox(songLeft), toQColor(tokens.danger())));
    EXPECT_TRUE(test::regionHolds(on, glyphBox(setLeft), toQColor(tokens.danger())));
    EXPECT_TRUE(test::regionHolds(on, glyphBox(*findText(items, "4:05")), toQColor(tokens.textPrimary())));

    const QImage off = render(showState(), kNowOff);
    test::saveRender(off, GetParam().name("times-blink-off"));
    // The faint colour is translucent, so the expected pixel depends on what lies under it. The
    // song and the set stand on different surfaces and need a blend each.
    const QColor faintOnSurface = test::blended(tokens.danger().withOpacity(0.22), tokens.surface());
    const QColor faintOnSet = test::blended(tokens.danger().withOpacity(0.22), tokens.surfaceElevated());
    EXPECT_TRUE(test::regionHolds(off, glyphBox(songLeft), faintOnSurface));
    // Finding the faint colour isn't enough, as it could come from smoothed glyph edges; the full
    // colour must be gone as well.
    EXPECT_FALSE(test::regionHolds(off, glyphBox(songLeft), toQColor(tokens.danger()), 8));
    EXPECT_TRUE(test::regionHolds(off, glyphBox(setLeft), faintOnSet));
    EXPECT_FALSE(test::regionHolds(off, glyphBox(setLeft), toQColor(tokens.danger()), 8));

    // No next song, and a tight slot in yellow with its end in the interface language.
    const std::string endOfSet = czech ? "\u2014 konec setu \u2014" : "\u2014 end of set \u2014";
    EXPECT_TRUE(test::regionHolds(on, glyphBox(*findText(items, endOfSet)),
                                  test::blended(tokens.textSecondary(), tokens.surface())));
    const DrawText headline = *findText(items, czech ? "T\u011Bsn\u011B +0:20" : "Tight +0:20");
    EXPECT_TRUE(test::regionHolds(on, glyphBox(headline), toQColor(tokens.meterYellow())));
    // The slot's end follows the interface language and not the locale: 21:00 in Czech and 9:00 PM
    // in English, with a narrow no-break space before PM.
    EXPECT_TRUE(findText(items, czech ? "Slot kon\u010D\u00ED v 21:00" : "Slot ends at 9:00\u202FPM"));
}

TEST_P(SetCountdownStageViewTest, BothShowTheCompactBarTheNoteTheReaderAndTheCountIn) {
    const bool czech = GetParam().language == AppLanguage::czech;
    SetCountdownDisplayState state = showState();
    state.content = StageContent::both;
    state.songNote = czech ? "Kapodastr na 2. pra\u017Ece" : "Capo on the 2nd fret";
    state.countInRemainingSeconds = 3.2;
    state.lyricsFontSize = 48;
    const QImage image = render(state, kNowOn);
    test::saveRender(image, GetParam().name("both"));
    const SetCountdownStageLayout& layout = view.layout();
    ASSERT_NE(view.reader(), nullptr);
    // The layout works in fractions while a widget sits on whole pixels, so the position is
    // rounded before comparing.
    EXPECT_EQ(view.reader()->geometry().top(), std::lround(layout.readerRect->y));

    // Compact bar: the labels in capitals of the interface language, the song clock blinking.
    EXPECT_TRUE(findText(layout.items, czech ? "SKLADBA" : "SONG"));
    EXPECT_TRUE(test::regionHolds(image, glyphBox(*findText(layout.items, "0:20")), toQColor(tokens.danger())));
    // The note band in the accent colour.
    const DrawText note = *findText(layout.items, state.songNote);
    // Probes at x = 8, in the margin left of the note's text, so that the pixel shows the band and
    // not a glyph.
    EXPECT_TRUE(test::colorsClose(image.pixelColor(8, static_cast<int>(note.origin.y) - 5), toQColor(tokens.accent())));
    EXPECT_TRUE(test::regionHolds(image, glyphBox(note), toQColor(tokens.textOnAccent())));

    // The reader under them, its current line highlighted 28 % down the reader.
    const LyricsReaderView& reader = *view.reader();
    const LyricsReaderLayout& lyrics = reader.layout();
    // Stops here if another line is current, since the search below would then check the wrong
    // row.
    ASSERT_EQ(lyrics.state().currentLineID, 5);
    const auto& current =
        *std::find_if(lyrics.rows().begin(), lyrics.rows().end(), [](const auto& row) { return row.lineID == 5; });
    // Row positions count from the top of the whole text, not of the visible part. Taking off the
    // scroll offset gives the place in the view where row position 0 would lie.
    const int readerTop = reader.geometry().top() - reader.scrollOffset();
    // The point 28 % down the line meets the point 28 % down the reader, so a tall wrapped line is
    // placed by the same rule as a short one. One pixel of play allows for rounding.
    EXPECT_NEAR(current.top + 0.28 * current.height - reader.scrollOffset(), 0.28 * reader.height(), 1);
    // The two themes use different strengths for the highlight: 0.22 on dark and 0.16 on light.
    const RgbaColor highlight = tokens.accent().withOpacity(tokens.theme() == AppTheme::dark ? 0.22 : 0.16);
    const int middle = readerTop + static_cast<int>(current.top + current.height / 2);
    EXPECT_TRUE(test::colorsClose(image.pixelColor(30, middle), test::blended(highlight, tokens.background())));

    // The count-in banner over everything, centred at the top.
    const DrawText banner = std::get<DrawText>(layout.overlay.at(1));
    EXPECT_EQ(banner.text, czech ? "N\u00C1PO\u010CET 4" : "COUNT-IN 4");
    const DrawFill capsule = std::get<DrawFill>(layout.overlay.at(0));
    // Half the height in from the left the rounded end is over, and 4 below the top the text
    // hasn't begun, so the pixel has to be plain fill.
    EXPECT_TRUE(test::colorsClose(image.pixelColor(static_cast<int>(capsule.rect.x + capsule.rect.height / 2),
                                                   static_cast<int>(capsule.rect.y) + 4),
                                  toQColor(tokens.accent())));
    EXPECT_TRUE(test::regionHolds(image, glyphBox(banner), toQColor(tokens.textOnAccent())));
}

TEST_P(SetCountdownStageViewTest, TextShowsOnlyTheLyricsAndNarrowScreensStackTheSongPanel) {
    SetCountdownDisplayState state = showState();
    state.content = StageContent::text;
    state.nextSongTitle = "Hallelujah";
    const QImage text = render(state, kNowOn);
    test::saveRender(text, GetParam().name("text"));
    ASSERT_NE(view.reader(), nullptr);
    EXPECT_EQ(view.reader()->geometry(), QRect(0, 0, 1280, 720));
    EXPECT_FALSE(findText(view.layout().items, "0:20"));

    // Text and both are separate arrangements: changing between them starts a new reader.
    const QPointer<LyricsReaderView> first = view.reader();
    state.content = StageContent::both;
    render(state, kNowOn);
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(view.reader(), nullptr);
    // A child created after its parent was shown stays hidden in Qt until it is shown itself.
    EXPECT_TRUE(view.reader()->isVisible());

    // Back to the times: the reader goes; on a narrow screen the song panel stacks.
    state.content = StageContent::times;
    // Resized before rendering, so the grabbed image and the layout both have the narrow size.
    view.resize(560, 900);
    const QImage narrow = render(state, kNowOn);
    test::saveRender(narrow, GetParam().name("times-narrow"));
    EXPECT_EQ(view.reader(), nullptr);
    const DrawText title = *findText(view.layout().items, "Amazing Grace");
    const DrawText next = *findText(view.layout().items, "Hallelujah");
    // The same left edge and a baseline more than 40 lower mean stacked; in a row the next title
    // would stand at the right edge.
    EXPECT_EQ(next.origin.x, title.origin.x);
    EXPECT_GT(next.origin.y, title.origin.y + 40);
    EXPECT_TRUE(test::regionHolds(narrow, glyphBox(next), test::blended(tokens.textSecondary(), tokens.surface())));
}

// The last argument names the cases. GoogleTest allows only letters, digits and underscores there,
// so it uses label() and not the hyphenated file name.
INSTANTIATE_TEST_SUITE_P(ThemesAndLanguages, SetCountdownStageViewTest,
                         testing::Values(Case{AppTheme::dark, AppLanguage::english},
                                         Case{AppTheme::light, AppLanguage::english},
                                         Case{AppTheme::dark, AppLanguage::czech},
                                         Case{AppTheme::light, AppLanguage::czech}),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.label(); });

} // namespace
} // namespace cadenzio
