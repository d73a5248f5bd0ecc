/*
 * Checks the small pieces drawn on timeline lanes: marker colours, dropped files, media captions,
 * text chips and video filmstrips. Layout and text are tested first as plain values, with fixed
 * text metrics so that sizes can be worked out by hand. The views are then placed on a parent
 * widget, rendered to an image and probed at chosen pixels. Expected colours for translucent
 * drawing are computed by blending over the same background the render uses.
 */
#include "ui/timeline/qt/LaneChipView.hpp"
#include "ui/timeline/qt/VideoFilmstripLaneView.hpp"
#include "ui/timeline/qt/WaveformMediaCaptionOverlayView.hpp"

#include "ui/support/FixedTextMetrics.hpp"
#include "ui/support/PixelProbes.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/support/ViewProbe.hpp"
#include "ui/timeline/DropImportedFile.hpp"
#include "ui/timeline/MarkerPalette.hpp"
#include "ui/timeline/WaveformMediaCaption.hpp"

#include <QPainter>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace cadenzio {
namespace {

// Any integer is a usable index: those below 0 give the first colour and those above 5 the last,
// down to the smallest 64-bit value.
TEST(LanePiecesTest, MarkerColoursAreLookedUpByAClampedIndex) {
    EXPECT_EQ(MarkerPalette::colors.size(), 6u);
    const RgbaColor red{0.86, 0.25, 0.25};
    const RgbaColor purple{0.58, 0.33, 0.80};
    EXPECT_EQ(MarkerPalette::color(-3), red);
    EXPECT_EQ(MarkerPalette::color(0), red);
    EXPECT_EQ(MarkerPalette::color(2), (RgbaColor{0.80, 0.65, 0.05}));
    EXPECT_EQ(MarkerPalette::color(5), purple);
    EXPECT_EQ(MarkerPalette::color(99), purple);
    EXPECT_EQ(MarkerPalette::color(INT64_MIN), red);
}

TEST(LanePiecesTest, ADroppedItemGivesThePathOfItsFile) {
    const auto bytes = [](std::string_view text) { return DroppedData{{text.begin(), text.end()}}; };
    // URLs are percent-decoded, so %C4%8D becomes one letter, and a trailing slash is dropped
    // except for the root. Plain text is taken as it stands. Bytes are read as a URL or a bare
    // path, and give nothing when they hold a raw space in a URL, a broken escape such as %2., or
    // a sequence that is not UTF-8.
    const std::pair<std::optional<DroppedItem>, std::optional<std::string>> cases[] = {
        {DroppedURL{"file:///Users/a/Song.wav"}, "/Users/a/Song.wav"},
        {bytes("file:///Users/a/Song.wav"), "/Users/a/Song.wav"},
        {DroppedText{"/tmp/x.aif"}, "/tmp/x.aif"},
        {DroppedText{"not a path at all"}, "not a path at all"},
        {DroppedURL{"file:///home/a/My%20Song%20%C4%8D.wav"}, "/home/a/My Song \u010D.wav"},
        {DroppedURL{"file://localhost/srv/media/"}, "/srv/media"},
        {DroppedURL{"file:///"}, "/"},
        {bytes("Song.wav"), "Song.wav"},
        {std::nullopt, std::nullopt},
        {DroppedOther{}, std::nullopt},
        {bytes("file:///a b.wav"), std::nullopt},
        {bytes("file:///a%2.wav"), std::nullopt},
        {bytes("file:///%FF.wav"), std::nullopt},
        {DroppedData{{0xFF, 0xFE, 0x00}}, std::nullopt},
        {bytes(""), std::nullopt},
    };
    for (const auto& [item, path] : cases) EXPECT_EQ(DropImportedFile::path(item), path) << path.value_or("(none)");
}

TEST(LanePiecesTest, TheMediaCaptionShowsTheRateOrElseTheDetail) {
    // Both a rate and a detail are set, so this shows the rate winning: "24-bit" appears only once
    // the rate is reset below.
    const TrackImportedMediaCaption drums{"Drums.wav", 48000, "24-bit", std::nullopt, std::nullopt};
    EXPECT_EQ(WaveformMediaCaption::texts(drums), (std::vector<std::string>{"Drums.wav", "48 kHz"}));
    EXPECT_EQ(WaveformMediaCaption::help(drums), "Drums.wav \u00B7 48 kHz");
    TrackImportedMediaCaption noRate = drums;
    noRate.sampleRateHz.reset();
    EXPECT_EQ(WaveformMediaCaption::texts(noRate), (std::vector<std::string>{"Drums.wav", "24-bit"}));
    const TrackImportedMediaCaption bare{"Click.wav", std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    EXPECT_EQ(WaveformMediaCaption::texts(bare), std::vector<std::string>{"Click.wav"});
    EXPECT_EQ(WaveformMediaCaption::help(bare), "Click.wav");
    // The fourth field comes between the name and the rate, while the fifth appears in neither the
    // texts nor the help. The rate keeps a decimal only when needed: 44100 gives 44.1, 48000 gives
    // 48.
    const TrackImportedMediaCaption midi{"Keys.mid", 44100, std::nullopt, "Notes, CC", "Notes on 2 channels"};
    EXPECT_EQ(WaveformMediaCaption::texts(midi), (std::vector<std::string>{"Keys.mid", "Notes, CC", "44.1 kHz"}));
    EXPECT_EQ(WaveformMediaCaption::help(midi), "Keys.mid \u00B7 Notes, CC \u00B7 44.1 kHz");
}

TEST(LanePiecesTest, ChipsArePaddedAndShrinkBeforeTheyAreCut) {
    test::FixedTextMetrics metrics;
    const DesignTokens tokens;
    const LaneChip chip = LaneChip::make({"Drums.wav", "48 kHz"}, false, tokens, metrics);
    // 9 and 6 characters of 5 pt, 5 pt between them, 8 pt either side; 10 pt lines, 4 pt above and below.
    EXPECT_EQ(chip.size, (DrawSize{45 + 5 + 30 + 16, 18}));
    // The background fill comes first so that it lies under the texts, which follow in the order
    // given; items 1 and 2 are therefore the first and second text.
    ASSERT_EQ(chip.items.size(), 3u);
    EXPECT_EQ(std::get<DrawFill>(chip.items[0]), (DrawFill{{0, 0, 96, 18}, tokens.surfaceElevated().fadedTo(0.85), 4}));
    EXPECT_EQ(std::get<DrawText>(chip.items[2]).origin, (DrawPoint{8 + 45 + 5, 12}));
    EXPECT_EQ(std::get<DrawText>(chip.items[1]).color, tokens.textSecondary());
    EXPECT_EQ(std::get<DrawText>(LaneChip::make({"LTC"}, true, tokens, metrics).items[1]).color, tokens.textPrimary());

    // 80 pt of room for 75 pt of text: the font shrinks to fit.
    const LaneChip shrunk = LaneChip::make({"Drums.wav", "48 kHz"}, false, tokens, metrics, 96 - 5);
    // The limit of 91 less 16 of padding and 5 between the texts leaves 70 for 75 of text, so the
    // 10 pt font becomes about 9.33. The padding and the gap do not shrink.
    EXPECT_EQ(std::get<DrawText>(shrunk.items[1]).font.size, 10.0 * 70 / 75);
    EXPECT_LE(shrunk.size.width, 91);
    // Far less room: shrunk to 0.75, then the last text is cut first.
    const LaneChip cut = LaneChip::make({"Drums.wav", "48 kHz"}, false, tokens, metrics, 60);
    // Here 60 - 16 - 5 leaves 39 for 75 of text, a factor of 0.52. The font stops at 0.75 of its
    // size, and the rest is saved by cutting from the end, so the file name outlives the rate.
    EXPECT_EQ(std::get<DrawText>(cut.items[1]).font.size, 7.5);
    EXPECT_EQ(std::get<DrawText>(cut.items[1]).text, "Drums.wav");
    EXPECT_EQ(std::get<DrawText>(cut.items[2]).text, "\u2026");
    EXPECT_LE(cut.size.width, 60);
}

TEST(LanePiecesTest, ChipsAndTheMediaCaptionRenderInBothThemes) {
    for (const AppTheme theme : allAppThemes) {
        SCOPED_TRACE(std::string(rawValue(theme)));
        const DesignTokens tokens(theme);
        QWidget lane;
        lane.resize(260, 60);
        // The parent widget owns its child views and deletes them when it goes out of scope at the
        // end of each pass.
        auto* caption = new WaveformMediaCaptionOverlayView(&lane);
        caption->setTokens(tokens);
        caption->setCaption({"Drums.wav", 48000, "24-bit", std::nullopt, std::nullopt});
        caption->move(6, 6);
        auto* emphasized = new LaneChipView(&lane);
        emphasized->setTokens(tokens);
        emphasized->setEmphasized(true);
        emphasized->setTexts({"LTC \u00B7 25 fps \u00B7 runs with the song"});
        emphasized->move(6, 32);
        EXPECT_TRUE(caption->testAttribute(Qt::WA_TransparentForMouseEvents)) << "clicks reach the lane";
        EXPECT_EQ(caption->toolTip().toStdString(), "Drums.wav \u00B7 48 kHz");

        const QColor background = test::opaque(tokens.timelineBackground());
        const QImage image = test::renderWidget(lane, background);
        test::saveRender(image, "lane-chips-" + std::string(rawValue(theme)));
        // The chip is translucent at 0.85, so its visible colour depends on what lies beneath and
        // has to be blended before comparing.
        const QColor chipFill = test::over(background, tokens.surfaceElevated().fadedTo(0.85));
        // The caption starts at (6, 6), so (8, 8) lies inside its padding, before the text at x
        // 14, and shows the fill alone.
        EXPECT_TRUE(test::colorsClose(image.pixelColor(8, 8), chipFill, 2));
        EXPECT_TRUE(test::colorsClose(image.pixelColor(6, 6), background, 12)) << "a rounded corner";
        // Text colours are blended over the chip, not the lane, and compared loosely because the
        // edges of letters mix with the fill.
        EXPECT_TRUE(test::regionHolds(image, caption->geometry(), test::over(chipFill, tokens.textSecondary()), 30));
        EXPECT_TRUE(test::regionHolds(image, emphasized->geometry(), test::over(chipFill, tokens.textPrimary()), 30));
        EXPECT_FALSE(test::regionHolds(image, caption->geometry(), test::opaque(tokens.textPrimary()), 10))
            << "the caption is quiet";
    }
}

// A single flat colour, so scaling or cropping the frame into a cell cannot change what the pixel
// probes read.
QImage frame(QColor color) {
    QImage image(96, 54, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

TEST(LanePiecesTest, AFilmstripLaysItsFramesSideBySideFromTheLeftEdge) {
    // Ten frames share 400 pt, so a cell is 40 wide, of which the image takes 39 and the gap 1. No
    // gap follows the last frame, hence a row of 399.
    const VideoFilmstripLayout ten{{400, 60}, 10};
    EXPECT_EQ(ten.cellWidth(), 40);
    EXPECT_EQ(ten.imageRect(0), (ViewRect{0, 0, 39, 60}));
    EXPECT_EQ(ten.imageRect(9), (ViewRect{360, 0, 39, 60}));
    EXPECT_EQ(ten.rowWidth(), 399);
    // An equal share would be 4 pt, but a cell does not go below 8, so the row is 100 * 8 - 1 =
    // 799 and exceeds the 400 it was given.
    const VideoFilmstripLayout hundred{{400, 60}, 100};
    EXPECT_EQ(hundred.cellWidth(), 8);
    EXPECT_EQ(hundred.imageRect(99), (ViewRect{792, 0, 7, 60}));
    EXPECT_EQ(hundred.rowWidth(), 799);
    // Without frames the width is 0, not the -1 that subtracting the last gap would give.
    EXPECT_EQ((VideoFilmstripLayout{{400, 60}, 0}).rowWidth(), 0);

    QWidget lane;
    lane.resize(820, 130);
    auto* strip = new VideoFilmstripLaneView(&lane);
    const QColor colours[] = {QColor(200, 40, 40), QColor(40, 160, 60)};
    std::vector<QImage> frames;
    // Alternating colours make each cell boundary visible to the probes.
    for (int i = 0; i < 10; ++i) frames.push_back(frame(colours[i % 2]));
    strip->setFilmstrip(frames, {400, 60}, false);
    strip->move(0, 0);
    auto* dimmed = new VideoFilmstripLaneView(&lane);
    dimmed->setFilmstrip(frames, {400, 60}, true);
    dimmed->move(0, 64);
    auto* many = new VideoFilmstripLaneView(&lane);
    many->setFilmstrip(std::vector<QImage>(100, frame(colours[0])), {400, 60}, false);
    EXPECT_EQ(many->width(), 799) << "the row runs past the lane";
    // Hidden before rendering, as it sits at (0, 0) and would paint over the first strip.
    many->hide();
    auto* empty = new VideoFilmstripLaneView(&lane);
    empty->setFilmstrip({}, {400, 60}, false);
    EXPECT_EQ(empty->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding) << "takes the space it is given";
    empty->hide();

    const QColor background(20, 20, 24);
    const QImage image = test::renderWidget(lane, background);
    test::saveRender(image, "video-filmstrip");
    EXPECT_TRUE(test::colorsClose(image.pixelColor(20, 30), colours[0], 2));
    // Pixels 38, 39 and 40 are the last of the first frame, the gap and the first of the second.
    // The tenth frame likewise ends at 398.
    EXPECT_TRUE(test::colorsClose(image.pixelColor(38, 30), colours[0], 2));
    EXPECT_TRUE(test::colorsClose(image.pixelColor(39, 30), background, 2)) << "1 pt between cells";
    EXPECT_TRUE(test::colorsClose(image.pixelColor(40, 30), colours[1], 2));
    EXPECT_TRUE(test::colorsClose(image.pixelColor(398, 30), colours[1], 2));
    EXPECT_TRUE(test::colorsClose(image.pixelColor(399, 30), background, 2));
    // Dimmed: greyed to 0.35 of its colour, then laid down at 0.42.
    const QColor red = colours[0];
    // The weights add up to 1, so a neutral grey would keep its level. For (200, 40, 40) the grey
    // is about 74.
    const double grey = 0.2126 * red.red() + 0.7152 * red.green() + 0.0722 * red.blue();
    const auto greyed = [&](int channel) { return grey + 0.35 * (channel - grey); };
    // Red goes from 200 to about 118 when greyed, then 0.42 * 118 + 0.58 * 20 gives 61. The whole
    // colour comes to (61, 38, 40).
    const auto laid = [&](double channel, int under) {
        return static_cast<int>(std::lround(0.42 * channel + 0.58 * under));
    };
    const QColor expected(laid(greyed(red.red()), background.red()), laid(greyed(red.green()), background.green()),
                          laid(greyed(red.blue()), background.blue()));
    // The dimmed strip was moved down to y 64, so this probes the middle of its first frame.
    EXPECT_TRUE(test::colorsClose(image.pixelColor(20, 64 + 30), expected, 3));
}

} // namespace
} // namespace cadenzio
