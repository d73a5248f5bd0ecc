/*
 * Checks the help figures as plain data, without opening a window. Layout functions are called
 * with a width and, where they measure text, the support code's fakeMeasure, and the rectangles
 * they return are compared with numbers worked out by hand. Draw functions return a list of items,
 * which the tests search for texts, shapes, strokes and colours. Czech is switched on through a
 * LanguageScope placed after the English checks, so the order of the statements in a test matters.
 * The last test ties figure, legend and frame together through their heights.
 */
#include "ui/help/FigureBadge.hpp"
#include "ui/help/GroupsFigure.hpp"
#include "ui/help/HelpFigureFrame.hpp"
#include "ui/help/HelpFigureLegend.hpp"
#include "ui/help/HelpTestSupport.hpp"
#include "ui/help/PhoneFigure.hpp"
#include "ui/help/SetlistFigure.hpp"
#include "ui/help/TimelineFigure.hpp"
#include "ui/help/TransportFigure.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace cadenzio {
namespace {

using test::fakeMeasure;

// Compares field by field with a tolerance, for rectangles whose edges come from sums of products
// such as 54 + 0.86 * span. There the order of the floating-point steps can change the last
// digits.
void expectNear(const DrawRect& actual, const DrawRect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.width, expected.width, 1e-9);
    EXPECT_NEAR(actual.height, expected.height, 1e-9);
}

/// The texts drawn, in order.
std::vector<std::string> textsOf(const FigureDrawing& drawing) {
    std::vector<std::string> texts;
    for (const FigureItem& item : drawing.items) {
        // An item is one of several kinds; get_if gives null for shapes and strokes, which are
        // skipped. The order of the result is therefore the drawing order of the texts.
        if (const auto* text = std::get_if<FigureText>(&item)) texts.push_back(text->text);
    }
    return texts;
}

/// The numbers of the badges drawn, in order.
std::vector<std::string> badgeNumbers(const FigureDrawing& drawing, const DesignTokens& tokens) {
    std::vector<std::string> numbers;
    for (const FigureItem& item : drawing.items) {
        const auto* text = std::get_if<FigureText>(&item);
        // A badge number is known by two marks together: the colour for text on the accent and a
        // rectangle exactly as wide as a badge. Text in that colour with another width does not
        // count, so changing how badges draw their number means changing this test as well.
        if (text && text->color == tokens.textOnAccent() && text->rect.width == FigureBadge::diameter) {
            numbers.push_back(text->text);
        }
    }
    return numbers;
}

// Compares the legend rows with a fixed English table, then with the translations of those same
// rows, and last checks how rows are drawn.
TEST(HelpFigureLegend, EachFigureHasItsRowsInBothLanguages) {
    const std::map<HelpFigure::Value, std::vector<std::string>> english{
        {HelpFigure::transport,
         {"Play / Pause", "Stop", "Time of the song – click to switch counting", "Level meters",
          "Playlist total – opens the countdown"}},
        {HelpFigure::setlist,
         {"Playing now", "Plays next", "Pin: choose the next song", "Handle: drag to change the order"}},
        {HelpFigure::timeline,
         {"Ruler – click to jump", "Green line: where the song starts", "Yellow line: where the song ends", "Playhead",
          "Volume curve – click to add a point"}},
        {HelpFigure::groups, {"Group fader", "Mute", "Output of the sound card", "Mono / stereo"}},
        {HelpFigure::phone, {"Phone", "Wi-Fi or network cable", "Main computer (master)"}},
    };
    for (const HelpFigure figure : HelpFigure::allCases()) {
        // at() throws for a figure that is not in the table, so a newly added figure fails here
        // until its rows are entered above.
        const std::vector<std::string>& rows = english.at(figure);
        EXPECT_EQ(HelpFigureLegend::items(figure), rows) << figure.rawValue();
        // Starts after the English comparison and ends with the loop body; the next figure is
        // compared in English again and relies on that.
        test::LanguageScope czech(AppLanguage::czech);
        std::vector<std::string> translated;
        for (const std::string& row : rows) translated.push_back(L(row));
        // Both sides go through the current language, so this shows that items() translates at the
        // time of the call. It does not pin the Czech wording.
        EXPECT_EQ(HelpFigureLegend::items(figure), translated) << figure.rawValue();
        // One differing row is enough to pass. That leaves room for a word that is the same in
        // both languages, but fails if the lookup hands back the English text for the whole
        // legend.
        EXPECT_NE(translated, rows) << "the legend has Czech texts";
    }

    // Rows numbered from 1 in their order, each badge beside its text.
    const DesignTokens tokens;
    const FigureDrawing legend = HelpFigureLegend::draw({"a", "b", "c"}, tokens, fakeMeasure());
    EXPECT_EQ(textsOf(legend), (std::vector<std::string>{"1", "a", "2", "b", "3", "c"}));
    // Three rows of 16 and the two gaps of 4 between them: 48 + 8 = 56.
    EXPECT_DOUBLE_EQ(legend.size.height, 3 * 16 + 2 * 4);
}

// Lays the bar out at two widths and looks at what moved: the left group must stay put, the right
// group must shift by the whole difference.
TEST(TransportFigure, ButtonsAndSongStayLeadingAndTheMeterAndTotalTrailing) {
    // 384 is the width a figure gets inside a frame of 408 with 12 of padding on both sides, as
    // the frame test below uses it.
    const TransportFigure::Layout narrow = TransportFigure::layout(384, fakeMeasure());
    const TransportFigure::Layout wide = TransportFigure::layout(700, fakeMeasure());
    // Only the play button is 40 pt; the others 26 pt; all centred on one line.
    for (const auto* layout : {&narrow, &wide}) {
        EXPECT_EQ(layout->buttons[1].width, 40);
        for (const std::size_t index : {0u, 2u, 3u}) EXPECT_EQ(layout->buttons[index].width, 26);
        for (const DrawRect& button : layout->buttons) EXPECT_DOUBLE_EQ(button.midY(), layout->buttons[1].midY());
        // Four bars of 10, 15, 20 and 25 on one base line, rising to the right.
        for (std::size_t index = 0; index < 4; ++index) {
            // Index 0 gives 10 and index 3 gives 25, so the heights grow by 5 from bar to bar.
            EXPECT_DOUBLE_EQ(layout->bars[index].height, 10 + 5.0 * static_cast<double>(index));
            EXPECT_DOUBLE_EQ(layout->bars[index].maxY(), layout->meter.maxY());
        }
        EXPECT_DOUBLE_EQ(layout->meter.height, 30);
        // The total box ends 12 before the bar's right edge: at 372 in the narrow layout and at
        // 688 in the wide one.
        EXPECT_DOUBLE_EQ(layout->total.maxX(), layout->bar.width - 12);
    }
    // Exact equality is wanted here: these positions must not depend on the width at all.
    EXPECT_EQ(narrow.buttons, wide.buttons);
    EXPECT_EQ(narrow.songTime, wide.songTime);
    // The meter moves by the full 316 that the bar has gained, and so does the total, which keeps
    // the distance between them.
    EXPECT_DOUBLE_EQ(wide.meter.x - narrow.meter.x, 700 - 384);
    EXPECT_DOUBLE_EQ(wide.total.x - narrow.total.x, 700 - 384);
    // Badges: play and stop (6, −6), song time (14, −4), meter and total (8, −8).
    EXPECT_EQ(narrow.badges[0], FigureBadge::atTopTrailing(narrow.buttons[1], 6, -6));
    // The offset counts from a badge of 16 set into the top right corner: maxX - 16 + 14 is maxX -
    // 2, and y moves up by 4.
    EXPECT_EQ(narrow.badges[2], (DrawRect{narrow.songTime.maxX() - 2, narrow.songTime.y - 4, 16, 16}));
    // Same sum with an offset of 8: maxX - 16 + 8 is maxX - 8.
    EXPECT_EQ(narrow.badges[4], (DrawRect{narrow.total.maxX() - 8, narrow.total.y - 8, 16, 16}));

    // Only the highest bar is yellow; the fixed texts are the same in Czech.
    for (const AppTheme theme : allAppThemes) {
        const DesignTokens tokens(theme);
        const FigureDrawing drawing = TransportFigure::draw(384, tokens, fakeMeasure());
        std::vector<RgbaColor> bars;
        for (const FigureItem& item : drawing.items) {
            const auto* shape = std::get_if<FigureShape>(&item);
            // The level bars are picked out by their corner radius of 1.5. Another shape with that
            // radius would end up in the list and break the comparison, and a shape picked here
            // needs a fill, since it is dereferenced.
            if (shape && shape->cornerRadius == 1.5) bars.push_back(*shape->fill);
        }
        EXPECT_EQ(bars, (std::vector<RgbaColor>{tokens.meterGreen(), tokens.meterGreen(), tokens.meterGreen(),
                                                tokens.meterYellow()}));
        EXPECT_EQ(badgeNumbers(drawing, tokens), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    }
    // Taken before the Czech scope begins, so that the second drawing has an English one to be
    // compared with.
    const std::vector<std::string> english = textsOf(TransportFigure::draw(384, DesignTokens(), fakeMeasure()));
    test::LanguageScope czech(AppLanguage::czech);
    EXPECT_EQ(textsOf(TransportFigure::draw(384, DesignTokens(), fakeMeasure())), english);
    EXPECT_EQ(english[0], "Procitáš");
    // The sign is U+2212, the true minus, not the hyphen of the keyboard; replacing one by the
    // other fails here.
    EXPECT_EQ(english[1], "\u22122:37");
    EXPECT_EQ(english[2], "7:28");
}

// Covers the tiles' geometry, then the colours of the tile states, then which of the texts are
// translated.
TEST(SetlistFigure, TilesShareTheWidthAndShowTheirState) {
    for (const double width : {384.0, 640.0}) {
        const SetlistFigure::Layout layout = SetlistFigure::layout(width, fakeMeasure());
        // Three gaps of 8 are taken off before dividing by four: (384 - 24) / 4 = 90 and (640 -
        // 24) / 4 = 154.
        const double tileWidth = (width - 3 * 8) / 4;
        for (std::size_t index = 0; index < 4; ++index) {
            EXPECT_DOUBLE_EQ(layout.tiles[index].width, tileWidth);
            // 54 is a lower limit, not a fixed height.
            EXPECT_GE(layout.tiles[index].height, 54);
            EXPECT_EQ(layout.badges[index], FigureBadge::atTopTrailing(layout.tiles[index], 6, -6));
        }
        // Four tiles and three gaps fill the width without a rest: 4 * 90 + 3 * 8 = 384.
        EXPECT_DOUBLE_EQ(layout.tiles[3].maxX(), width);
    }

    const DesignTokens tokens(AppTheme::light);
    using State = SetlistFigure::TileState;
    const auto playing = SetlistFigure::tileStyle(State::playing, tokens);
    EXPECT_EQ(playing.fill, tokens.currentTileFill());
    EXPECT_EQ(playing.border, tokens.accent());
    EXPECT_EQ(playing.borderWidth, 2);
    // A tile that plays next and one that is pinned must look the same, so both states run through
    // the same expectations.
    for (const State state : {State::next, State::pinned}) {
        const auto style = SetlistFigure::tileStyle(state, tokens);
        EXPECT_EQ(style.fill, tokens.surfaceElevated());
        EXPECT_EQ(style.border, tokens.playlistNext().withOpacity(0.7));
        EXPECT_EQ(style.borderWidth, 1);
    }
    EXPECT_EQ(SetlistFigure::tileStyle(State::normal, tokens).border, tokens.borderSubtle());

    // Tile 2's word "next" follows the language; the song names do not.
    const auto marks = [&tokens] {
        std::vector<std::string> texts = textsOf(SetlistFigure::draw(384, tokens, fakeMeasure()));
        // Nine texts belong to the tiles: four numbers, four names and the word "next". What is
        // drawn after them is cut off, and the drawing must hold at least nine for this range to
        // be valid.
        return std::vector<std::string>(texts.begin(), texts.begin() + 9);
    };
    EXPECT_EQ(marks(), (std::vector<std::string>{"1", "Intro", "2", "next", "Verse", "3", "Chorus", "4", "Outro"}));
    test::LanguageScope czech(AppLanguage::czech);
    // Compares against the lookup itself, so it would also pass without a translation; the line
    // after it pins the Czech word.
    EXPECT_EQ(marks(), (std::vector<std::string>{"1", "Intro", "2", L("next"), "Verse", "3", "Chorus", "4", "Outro"}));
    EXPECT_EQ(L("next"), "další");
}

// Positions are shares of the span right of x = 54, so the same formulas are checked at a narrow,
// a usual and a wide size.
TEST(TimelineFigure, LinesStandAtTheirShareOfTheTrackSpanAtAnyWidth) {
    for (const double width : {200.0, 384.0, 900.0}) {
        const TimelineFigure::Layout layout = TimelineFigure::layout(width);
        // At a width of 384 the span is 330, which puts the start line at 87, the playhead at
        // 179.4 and the end line at 337.8.
        const double span = width - 54;
        EXPECT_DOUBLE_EQ(layout.startLine.x, 54 + 0.1 * span);
        EXPECT_DOUBLE_EQ(layout.playhead.x, 54 + 0.38 * span);
        EXPECT_DOUBLE_EQ(layout.endLine.x, 54 + 0.86 * span);
        for (const DrawRect* line : {&layout.startLine, &layout.playhead, &layout.endLine}) {
            // The lines run from top to bottom: 24 for the ruler and three lanes of 36 make 132.
            EXPECT_EQ(line->height, 132);
            EXPECT_EQ(line->width, 2);
        }
        // The shading covers the lanes (not the ruler) outside the played span.
        expectNear(layout.headShade, {54, 24, 0.1 * span, 108});
        // At 384 the tail begins at 337.8 and is 330 - 283.8 = 46.2 wide, so it ends at the right
        // edge.
        expectNear(layout.tailShade, {54 + 0.86 * span, 24, width - 54 - 0.86 * span, 108});
        for (std::size_t lane = 0; lane < 3; ++lane) {
            // The lanes follow the ruler without gaps, at 24, 60 and 96.
            EXPECT_EQ(layout.laneAreas[lane], (DrawRect{54, 24 + 36.0 * static_cast<double>(lane), span, 36}));
        }
        // The badge's right edge stays 6 inside the drawing: width - 22 + 16.
        EXPECT_EQ(layout.badges[0], (DrawRect{width - 22, 4, 16, 16}));
        // Half a badge to the left of the line's x, so the badge's centre lies on the line. From
        // 112 to 128 it stays within the lowest lane, which ends at 132.
        EXPECT_EQ(layout.badges[1], (DrawRect{layout.startLine.x - 8, 112, 16, 16}));
        EXPECT_EQ(layout.badges[3], (DrawRect{layout.playhead.x - 8, 112, 16, 16}));
        // 60 is the top of the second lane, so the badge's centre lies at y = 69.6, and at 384 at
        // x = 258.6.
        EXPECT_EQ(layout.badges[4], FigureBadge::centredOn({54 + 0.62 * span, 60 + 3.6 + 6}));
        // Tick 4 marks the middle of the span and is 8 long, ending at 22, just above the lanes.
        // Tick 5 after it is a short one of 4.
        EXPECT_EQ(layout.ticks[4], (DrawRect{54 + span * 0.5, 14, 1, 8}));
        EXPECT_EQ(layout.ticks[5].height, 4);
        EXPECT_EQ(TimelineFigure::draw(width, DesignTokens(), fakeMeasure()).size.height, 132);
    }

    // Every lane's first stroke is the shortest possible: 35 % of the lane.
    for (const TimelineFigure::Lane& lane : TimelineFigure::lanes) {
        // The function gives half a height, hence the factor 2: 0.35 * 36 = 12.6 for stroke 0,
        // whatever the seed.
        EXPECT_DOUBLE_EQ(2 * TimelineFigure::strokeHalfHeight(lane.seed, 0, 36), 0.35 * 36);
        for (int stroke = 0; stroke < TimelineFigure::strokeCount; ++stroke) {
            const double share = 2 * TimelineFigure::strokeHalfHeight(lane.seed, stroke, 36) / 36;
            EXPECT_GE(share, 0.35);
            // The upper limit has a small allowance because a stroke may reach 0.9 exactly and be
            // rounded just above it.
            EXPECT_LE(share, 0.9 + 1e-12);
        }
    }
    // Different seeds must give different lanes. Stroke 0 is equal for all of them, so a later
    // stroke is compared.
    EXPECT_NE(TimelineFigure::strokeHalfHeight(1.0, 5, 36), TimelineFigure::strokeHalfHeight(2.3, 5, 36));

    // Only the Bass lane carries the curve: five vertices, four points, badge 5.
    const DesignTokens tokens;
    const FigureDrawing drawing = TimelineFigure::draw(384, tokens, fakeMeasure());
    int curves = 0, points = 0;
    for (const FigureItem& item : drawing.items) {
        // The joined flag tells the volume curve from the other strokes of the drawing.
        if (const auto* stroke = std::get_if<FigureStroke>(&item); stroke && stroke->joined) {
            ++curves;
            EXPECT_EQ(stroke->points.size(), 5u);
            EXPECT_EQ(stroke->color, tokens.playlistNext());
        }
        const auto* shape = std::get_if<FigureShape>(&item);
        // Colour and kind together identify a point of the curve; the playhead and the other
        // shapes do not match both.
        if (shape && shape->kind == FigureShape::Kind::circle && shape->fill == tokens.playlistNext()) {
            ++points;
            EXPECT_EQ(shape->rect.width, 7);
            // With the check of the lower edge, the whole circle has to lie in the second lane,
            // from 60 to 96, not just its centre.
            EXPECT_GE(shape->rect.y, 60);
            EXPECT_LE(shape->rect.maxY(), 96);
        }
    }
    EXPECT_EQ(curves, 1);
    EXPECT_EQ(points, 4);
    // This is the drawing order, not the legend's: badge 5 is drawn right after badge 1, although
    // it is the last entry in layout.badges.
    EXPECT_EQ(badgeNumbers(drawing, tokens), (std::vector<std::string>{"1", "5", "2", "3", "4"}));
    const auto& curve = TimelineFigure::layout(384).curve;
    // y grows downwards, so the smaller value is the higher place.
    EXPECT_LT(curve[2].y, curve[1].y) << "the middle section is higher";
}

// Strip by strip, checks the fader geometry; then the badges, which explain the first strip, and
// the texts.
TEST(GroupsFigure, FaderLevelsKnobsAndTheBadgesOfTheFirstStrip) {
    const GroupsFigure::Layout layout = GroupsFigure::layout(384, fakeMeasure());
    // Distance of the knob's centre from the fader's bottom. On a track of 70 these are 70 %, 45 %
    // and 60 %.
    const double knobHeights[] = {49, 31.5, 42};
    // The level reaches 80 % of the knob's height in these strips: 0.8 * 49 = 39.2.
    const double levelHeights[] = {39.2, 25.2, 33.6};
    for (std::size_t index = 0; index < 3; ++index) {
        const GroupsFigure::StripLayout& strip = layout.strips[index];
        const double bottom = strip.fader.maxY();
        EXPECT_NEAR(bottom - strip.knob.midY(), knobHeights[index], 1e-9);
        EXPECT_NEAR(strip.level.height, levelHeights[index], 1e-9);
        EXPECT_DOUBLE_EQ(strip.level.maxY(), bottom);
        EXPECT_DOUBLE_EQ(strip.track.height, 70);
        EXPECT_DOUBLE_EQ(strip.fader.height, 78);
        // 16 of the width goes to spacing and the rest is shared by three strips, about 122.67 for
        // each.
        EXPECT_DOUBLE_EQ(strip.background.width, (384 - 16) / 3.0);
    }
    const GroupsFigure::StripLayout& band = layout.strips[0];
    EXPECT_EQ(layout.badges[0], FigureBadge::atTopTrailing(band.fader, 18, 4));
    EXPECT_EQ(layout.badges[1], (DrawRect{band.mute.x - 8, band.mute.y - 8, 16, 16}));
    EXPECT_EQ(layout.badges[2], FigureBadge::atTopTrailing(band.caption, 14, -8));
    EXPECT_EQ(layout.badges[3], FigureBadge::atTopTrailing(band.layoutBox, 8, -8));
    // Compares left edges: a badge has to begin before the second strip does, or it would seem to
    // belong to that one.
    for (const DrawRect& badge : layout.badges) EXPECT_LT(badge.x, layout.strips[1].background.x);

    // Draws anew on each call, so the same lambda gives the texts in the language that is set at
    // that moment.
    const auto texts = [] { return textsOf(GroupsFigure::draw(384, DesignTokens(), fakeMeasure())); };
    // Four texts per strip in strip order, then the four badge numbers. The ranges are written
    // with an en dash.
    EXPECT_EQ(texts(), (std::vector<std::string>{"Band", "M", "ST", "Out 1–2", "Click", "M", "MONO", "Out 3", "Keys",
                                                 "M", "ST", "Out 5–6", "1", "2", "3", "4"}));
    test::LanguageScope czech(AppLanguage::czech);
    // The number range is put in for %@ after the lookup; the next line fixes the resulting Czech
    // text.
    EXPECT_EQ(texts()[3], L("Out %@", "1\u20132"));
    EXPECT_EQ(texts()[3], "Výst. 1–2");
    EXPECT_EQ(texts()[0], "Band");
}

// Phone, link and computer form one row, checked at two widths to show that spare room goes to
// both sides equally.
TEST(PhoneFigure, ThePhoneIsCentredAndItsBadgesSitOnTheThreeParts) {
    for (const double width : {384.0, 600.0}) {
        const PhoneFigure::Layout layout = PhoneFigure::layout(width, fakeMeasure());
        EXPECT_DOUBLE_EQ(layout.phone.width, 86);
        // The space left of the phone equals the space right of the computer. The tolerance is for
        // the sums of text widths and halves behind it.
        EXPECT_NEAR(layout.phone.x, width - layout.computer.maxX(), 1e-9) << "the row is centred";
        EXPECT_DOUBLE_EQ(layout.link.x - layout.phone.maxX(), 14);
        EXPECT_DOUBLE_EQ(layout.computer.x - layout.link.maxX(), 14);
        EXPECT_EQ(layout.badges[0], FigureBadge::atTopTrailing(layout.phone, 8, -4));
        EXPECT_EQ(layout.badges[1], FigureBadge::atTopTrailing(layout.link, 14, -10));
        EXPECT_EQ(layout.badges[2], FigureBadge::atTopTrailing(layout.computer, 8, -4));
        EXPECT_DOUBLE_EQ(layout.controls[1].width, 24);
        EXPECT_DOUBLE_EQ(layout.computerSymbol.width, 54);
    }
}

// Builds each figure alone and inside its frame, and derives the frame's height from the parts.
TEST(HelpFigureFrame, FrameHoldsTheDrawingAndLegendWithPadding) {
    const DesignTokens tokens(AppTheme::light);
    for (const HelpFigure figure : HelpFigure::allCases()) {
        // 384 is the frame's 408 less the padding of 12 on both sides; the two widths have to be
        // changed together.
        const FigureDrawing picture = HelpFigureFrame::drawing(figure, 384, tokens, fakeMeasure());
        const FigureDrawing frame = HelpFigureFrame::draw(figure, 408, tokens, fakeMeasure());
        const std::size_t rows = HelpFigureLegend::items(figure).size();
        // Padding, picture, gap of 10, legend, padding. For the timeline with its five rows that
        // is 12 + 132 + 10 + 80 + 16 + 12 = 262. The formula needs at least one legend row,
        // because rows is unsigned and rows - 1 would wrap at zero.
        EXPECT_DOUBLE_EQ(frame.size.height, 12 + picture.size.height + 10 + 16.0 * rows + 4.0 * (rows - 1) + 12);
        // The outline must be the first item and a shape; std::get throws for another kind.
        const auto& outline = std::get<FigureShape>(frame.items.front());
        EXPECT_EQ(outline.rect, (DrawRect{0, 0, 408, frame.size.height}));
        EXPECT_EQ(outline.cornerRadius, 12);
        EXPECT_EQ(outline.fill, tokens.background().withOpacity(0.6));
        EXPECT_EQ(outline.border, tokens.borderSubtle());
        EXPECT_EQ(outline.borderWidth, 1);
        // One label for the whole frame, ending with the legend.
        const std::string label = HelpFigureFrame::accessibleLabel(frame);
        // The legend's last row has to close the label, so the label covers the figure and its
        // explanation in one text.
        EXPECT_TRUE(label.ends_with(HelpFigureLegend::items(figure).back())) << label;
    }
}

} // namespace
} // namespace cadenzio
