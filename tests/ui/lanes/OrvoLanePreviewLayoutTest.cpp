/*
 * Checks the geometry, texts and colours of the lane preview without painting anything. A small
 * fixture holds the row, the running drag values, the open fade editor and the size, and builds a
 * layout or its fade layers from them on request. Fixed text metrics make label widths exact, so
 * the expected positions can be worked out by hand from seconds times points per second. Most
 * tests change the fixture and build again; one sweeps many situations to prove that the file name
 * never covers a neighbour, and another feeds a lane of no length to look for values that are not
 * finite.
 */
#include "ui/lanes/OrvoLanePreviewLayout.hpp"

#include "ui/lanes/LaneFixtures.hpp"
#include "ui/showtimeline/MarovendaTrackLane.hpp"
#include "ui/support/FixedTextMetrics.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace cadenzio {
namespace {

using test::InterfaceLanguage;
using test::sampleLane;
using test::sampleRow;

// The sample lane over a 600 × 64 area: 2.5 pt per second, trims at x 30 and x 570.
constexpr DrawSize area{600, 64};
const DesignTokens dark;

// A sample row with everything a layout needs. Each call of layout() or fades() builds a new
// object from the current members, so a test changes a member and calls again to see the effect.
struct Preview {
    OrvoLaneRowInputs row = sampleRow();
    OrvoLanePreviews previews;
    std::optional<OrvoFadeEdit> fadeEditor;
    DrawSize size = area;
    test::FixedTextMetrics metrics;

    Preview() {
        // The callback does nothing; its presence alone is what gives the lane its fade handles.
        // Tests set it to null to take them away.
        row.onFade = [](std::optional<double>, std::optional<double>) {};
    }
    OrvoLanePreviewLayout layout() { return {row, previews, fadeEditor, size, dark, metrics}; }
    OrvoLaneFadeLayers fades() { return {row, previews, fadeEditor, size, dark, metrics}; }
};

DrawRect boxOf(const LaneLabel& label) { return label.box.rect; }

TEST(OrvoLanePreviewLayoutTest, EnvelopesSpanTheWholeFileAndReadTheLanesValues) {
    // A band needs at least two values, so none and one both give an empty path.
    EXPECT_TRUE(OrvoLanePreviewLayout::envelope(LaneEnvelope(), area).empty());
    EXPECT_TRUE(OrvoLanePreviewLayout::envelope(LaneEnvelope(std::vector<float>{0.7f}), area).empty());
    // Two values make a band from x 0 to x W; a level of 1 reaches 0.375 × H from the centre line.
    const LanePath band = OrvoLanePreviewLayout::envelope(LaneEnvelope(std::vector<float>{0.5f, 1}), area);
    ASSERT_EQ(band.size(), 1u);
    EXPECT_TRUE(band[0].closed);
    // The centre line is at 32 and full level reaches 24 pt from it. So 0.5 gives 32 ± 12, or 20
    // and 44, and 1 gives 32 ± 24, or 8 and 56. The outline runs along the top and back along the
    // bottom.
    EXPECT_EQ(band[0].points, (std::vector<DrawPoint>{{0, 20}, {600, 8}, {600, 56}, {0, 44}}));

    Preview preview;
    const OrvoLanePreviewLayout::Waveform waveform = preview.layout().waveform();
    ASSERT_TRUE(waveform.peaks && waveform.rms);
    EXPECT_TRUE(waveform.peaks->values.sharesStorageWith(preview.row.lane.peaks)) << "painted from the shared values";
    EXPECT_TRUE(waveform.rms->values.sharesStorageWith(preview.row.lane.rms));
    EXPECT_EQ(waveform.peaks->color, dark.accent().withOpacity(0.4));
    EXPECT_EQ(waveform.rms->color, dark.accent().withOpacity(0.95));

    preview.row.lane.rms = LaneEnvelope(std::vector<float>{0.5f});
    EXPECT_FALSE(preview.layout().waveform().rms) << "one value draws no envelope";
}

TEST(OrvoLanePreviewLayoutTest, TimeLabelsReadTheTrimStartAndTheKeptLength) {
    struct Case {
        const char* name;
        double trimStart;
        // Chooses whether the start is given as a running drag or as the stored value.
        bool dragged;
        AppLanguage language;
        std::string text;
        bool bold;
    };
    // Digits are cut, not rounded: 65.37 reads 1:05.3 and 3725.96 reads 62:05.9. Minutes run on
    // past 60 instead of turning into hours. Tenths appear once the start is past 0.05 s, or
    // during a drag even at 0.
    for (const Case& testCase : std::initializer_list<Case>{
             {"just after the start", 0.03, false, AppLanguage::english, "0:00", false},
             {"past 0.05 s", 0.06, false, AppLanguage::english, "0:00.0", false},
             {"dragged to 0", 0, true, AppLanguage::english, "0:00.0", true},
             {"over a minute", 65.37, false, AppLanguage::english, "1:05.3", false},
             {"over a minute, Czech", 65.37, false, AppLanguage::czech, "1:05,3", false},
             {"over an hour", 3725.96, false, AppLanguage::english, "62:05.9", false},
         }) {
        SCOPED_TRACE(testCase.name);
        const InterfaceLanguage language(testCase.language);
        Preview preview;
        // In the dragged case the stored start is 50 s and the drag says 0, so a label that
        // ignored the drag would be wrong in both text and position.
        preview.row.lane.trimStartSeconds = testCase.dragged ? 50 : testCase.trimStart;
        // The file is made long enough to hold a start beyond an hour; at 600 pt for 4000 s, one
        // second is 0.15 pt.
        preview.row.lane.sourceSeconds = 4000;
        preview.row.lane.trimEndSeconds = 4000;
        if (testCase.dragged) preview.previews.trimStart = testCase.trimStart;
        const LaneLabel label = preview.layout().trimStartLabel();
        EXPECT_EQ(label.text.text, testCase.text);
        EXPECT_EQ(label.text.font.weight == DrawFont::Weight::bold, testCase.bold);
        EXPECT_EQ(label.text.color, testCase.bold ? dark.meterGreen() : dark.textSecondary());
        EXPECT_EQ(label.text.font.design, DrawFont::Design::monospaced);
        // The label begins 8 pt after the trim position, just where the 8 pt wide trim handle
        // ends.
        EXPECT_DOUBLE_EQ(boxOf(label).x, 600 * testCase.trimStart / 4000 + 8);
        EXPECT_DOUBLE_EQ(boxOf(label).maxY(), 60);
    }

    for (const AppLanguage language : {AppLanguage::english, AppLanguage::czech}) {
        const InterfaceLanguage interface(language);
        Preview preview;
        // The sample starts at 12 s, so 137.9 − 12 = 125.9 s are kept; the label drops the
        // fraction and reads 2:05.
        preview.row.lane.trimEndSeconds = 137.9; // 125.9 s kept
        const LaneLabel length = preview.layout().lengthLabel();
        EXPECT_EQ(length.text.text, "2:05");
        EXPECT_DOUBLE_EQ(boxOf(length).maxX(), 596);
        EXPECT_DOUBLE_EQ(boxOf(length).maxY(), 60);
        EXPECT_DOUBLE_EQ(boxOf(length).width, 4 * 5 + 8) << "natural width with 4 pt each side";
    }
    // A time that is not a number or is negative must still give a readable text.
    EXPECT_EQ(OrvoLanePreviewLayout::timeText(std::numeric_limits<double>::quiet_NaN()), "0:00");
    EXPECT_EQ(OrvoLanePreviewLayout::timeText(-3), "0:00");
}

TEST(OrvoLanePreviewLayoutTest, MarksAndLabelsKeepClearOfTheFadeHandles) {
    struct Case {
        const char* name;
        bool hasFades;
        double crossfadeIn;
        double badgeX;
        double fileNameX;
    };
    // With the handles the name starts at 30 + 8 + 4 = 42. An 8 s zone ends at (12 + 8) × 2.5 =
    // 50, which moves the name to 54. A 0.4 s zone is just 1 pt wide, so there its badge decides:
    // it ends at 63 and the name starts at 67.
    for (const Case& testCase : std::initializer_list<Case>{
             {"with fade handles", true, 0, 570 - 28, 30 + 8 + 4}, // past the fade-in handle on the trim start
             {"without fade handles", false, 0, 570 - 18, 4},
             {"after a crossfade-in zone", true, 8, 570 - 28, 2.5 * 20 + 4},
             // Past the zone's badge "0.4 s", 31 pt wide from x 32, that the name would cover.
             {"after a crossfade-in zone near the start", false, 0.4, 570 - 18, 32 + 31 + 4},
         }) {
        SCOPED_TRACE(testCase.name);
        Preview preview;
        if (!testCase.hasFades) preview.row.onFade = nullptr;
        preview.row.lane.stopsAfter = true;
        preview.row.lane.crossfadeInSeconds = testCase.crossfadeIn;
        const OrvoLanePreviewLayout layout = preview.layout();
        const auto mark = layout.stopAfterMark();
        ASSERT_TRUE(mark);
        EXPECT_EQ(mark->line.rect, (DrawRect{566, 0, 2, 64}));
        EXPECT_EQ(mark->badge.rect, (DrawRect{testCase.badgeX, 2, 13, 13}));
        // The 6 pt square sits in the middle of the 13 pt badge, with 3.5 pt on each side.
        EXPECT_EQ(mark->square.rect, (DrawRect{testCase.badgeX + 3.5, 5.5, 6, 6}));
        EXPECT_EQ(mark->square.color, dark.textOnDanger());
        const auto fileName = layout.fileNameLabel();
        ASSERT_TRUE(fileName);
        EXPECT_DOUBLE_EQ(boxOf(*fileName).x, testCase.fileNameX);
        EXPECT_DOUBLE_EQ(boxOf(*fileName).y, 3);
        EXPECT_EQ(fileName->text.text, "sunrise.wav");
    }

    Preview narrow;
    // 60 pt for 240 s is 0.25 pt per second, so the trims lie at 3 and 57. The 8 pt handles and a
    // 4 pt gap on both sides leave 15 to 45. Four characters of 5 pt plus 8 pt of padding take 28
    // pt; a fifth would need 33.
    narrow.size = {60, 64};
    narrow.row.lane.fileName = "a very long file name.wav";
    const auto label = narrow.layout().fileNameLabel();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text.text, "a …v") << "cut in the middle to fit between the fade handles, 15 … 45 pt";
    EXPECT_EQ(boxOf(*label).x, 15);
    EXPECT_LE(boxOf(*label).width, 30);
    narrow.row.lane.fileName.clear();
    EXPECT_FALSE(narrow.layout().fileNameLabel());
}

/// Every label, badge and handle of the area that the file name must leave readable.
std::vector<std::pair<std::string, DrawRect>> neighboursOfTheFileName(const OrvoLanePreviewLayout& layout,
                                                                      const OrvoLane& lane, TextMetrics& metrics) {
    std::vector<std::pair<std::string, DrawRect>> boxes;
    // Absent items are skipped, since a handle, label or badge exists only in some of the cases.
    const auto add = [&](const char* name, const auto& item) {
        if (item) boxes.emplace_back(name, item->rect);
    };
    const auto addLabel = [&](const char* name, const std::optional<LaneLabel>& label) {
        if (label) boxes.emplace_back(name, label->box.rect);
    };
    // Takes the fade layers from the layout under test, so the neighbours come from the same
    // inputs as the name.
    const OrvoLaneFadeLayers::Overlay overlay = layout.fades().fadeOverlay();
    add("fade-in handle", overlay.fadeInHandle);
    add("fade-out handle", overlay.fadeOutHandle);
    addLabel("fade-in label", overlay.fadeInLabel);
    addLabel("fade-out label", overlay.fadeOutLabel);
    if (const auto zone = layout.fades().crossfadeInZone())
        boxes.emplace_back("crossfade-in badge", zone->badge.box.rect);
    if (const auto zone = layout.fades().crossfadeZone()) {
        boxes.emplace_back("crossfade badge", zone->badge.box.rect);
        addLabel("countdown", zone->countdown);
    }
    if (const auto mark = layout.stopAfterMark()) boxes.emplace_back("stop-after badge", mark->badge.rect);
    boxes.emplace_back("trim start handle", layout.trimHandles().start.rect);
    boxes.emplace_back("trim end handle", layout.trimHandles().end.rect);
    boxes.emplace_back("trim start label", layout.trimStartLabel().box.rect);
    boxes.emplace_back("length label", layout.lengthLabel().box.rect);
    // The issue chip is measured by another type with its own rectangle type, so its box is
    // converted before it can be compared.
    if (!lane.issue.empty()) {
        const ViewRect chip = MarovendaTrackLane::issueBadge(lane.issue, dark, metrics).background;
        boxes.emplace_back("issue chip", DrawRect{chip.x, chip.y, chip.width, chip.height});
    }
    return boxes;
}

bool overlap(const DrawRect& a, const DrawRect& b) {
    // Strict comparisons, so boxes that merely touch do not overlap: 0 to 10 and 10 to 20 are
    // apart.
    return a.x < b.maxX() && b.x < a.maxX() && a.y < b.maxY() && b.y < a.maxY();
}

TEST(OrvoLanePreviewLayoutTest, TheFileNameGivesWayToEveryLabelBadgeAndHandleNearIt) {
    // Fixed measures: 5 pt a character, 10 pt a line; the name's box is 3 … 13 pt
    // high, the fade labels' 0 … 10 pt, the badges under the handles 14 … 24 pt.
    struct Case {
        const char* name;
        std::function<void(Preview&)> setUp;
        // Whether the name is expected to be shortened. Where it is false, the whole text must
        // appear, so a layout cannot pass by cutting more than it has to.
        bool cut;
        std::string fileName = "02 Harbour Lights.wav"; // 113 pt wide with its padding
    };
    const auto untrimmed = [](Preview& preview, double seconds) {
        // Setting the file length also sets the scale: 40 s over 600 pt gives 15 pt per second,
        // 240 s gives 2.5.
        preview.row.lane.sourceSeconds = preview.row.lane.trimEndSeconds = seconds;
        preview.row.lane.trimStartSeconds = 0;
    };
    const std::vector<Case> cases = {
        {"fade-in 5 s under a 6 s crossfade from the song before",
         [&](Preview& p) {
             // At 15 pt per second the fade-in ends at x 75 and the crossfade zone at 90, so the
             // fade handle lies inside the zone.
             untrimmed(p, 40);
             p.row.lane.fadeInSeconds = 5;
             p.row.lane.crossfadeInSeconds = 6;
         },
         false},
        {"fade-in 3 s under a 3 s crossfade",
         [&](Preview& p) {
             // Both spans end at x 45, which puts the fade handle right at the end of the zone.
             untrimmed(p, 40);
             p.row.lane.fadeInSeconds = 3;
             p.row.lane.crossfadeInSeconds = 3;
         },
         false, "05 Copper Roof.wav"},
        {"a long fade-in after the trim start", [](Preview& p) { p.row.lane.fadeInSeconds = 20; }, false},
        {"a short fade-in, its label on the name's start",
         [&](Preview& p) {
             // A 1 s fade ends at x 2.5, so its handle and label crowd the left edge where the
             // name would otherwise start.
             untrimmed(p, 240);
             p.row.lane.fadeInSeconds = 1;
         },
         false},
        {"the fade handle of a trimmed song", [](Preview&) {}, false},
        {"a fade-in dragged back to 0",
         [&](Preview& p) {
             untrimmed(p, 240);
             // A drag value of 0 differs from no drag: the 0.0 s label stays visible and takes up
             // room beside the handle.
             p.previews.fadeIn = 0;
         },
         false},
        {"a long fade-out on a short kept part, its label at the left",
         [](Preview& p) {
             // The kept part runs from 12 to 40 s, so a 25 s fade-out starts at 15 s, or x 37.5.
             // Its handle ends there, and its label goes further left.
             p.row.lane.trimEndSeconds = 40;
             p.row.lane.fadeOutSeconds = 25;
         },
         false},
        {"a fade-out dragged over the stop-after badge",
         [](Preview& p) {
             // 240 pt for 240 s is 1 pt per second: the trim end is at 228 and the dragged
             // fade-out starts at 227.5, close to the stop-after badge.
             p.size = {240, 64};
             p.row.lane.stopsAfter = true;
             p.previews.fadeOut = 0.5;
         },
         true, "02 Harbour Lights at the Long Pier (Extended Live Version).wav"},
        {"a narrow lane between both fades",
         [&](Preview& p) {
             untrimmed(p, 240);
             // At 0.75 pt per second each 20 s fade takes 15 pt, which leaves the middle between x
             // 15 and 165 for both handles, both labels and the name.
             p.size = {180, 64};
             p.row.lane.fadeInSeconds = 20;
             p.row.lane.fadeOutSeconds = 20;
             p.row.lane.crossfadeInSeconds = 6;
             p.row.lane.crossfadeZoneSeconds = 6;
         },
         true},
        {"a narrow crossfade-in zone and its badge, without fade handles",
         [&](Preview& p) {
             // The zone is 2.5 pt wide and its badge much wider, so clearing the zone is not
             // enough; the name has to clear the badge as well.
             untrimmed(p, 240);
             p.row.onFade = nullptr;
             p.row.lane.crossfadeInSeconds = 1;
         },
         false},
        {"the crossfade badge at the end of a short lane, without fade handles",
         [](Preview& p) {
             // The trim end is at x 190 and the 20 s zone starts near 173, so its badge limits the
             // name from the right.
             p.size = {200, 64};
             p.row.onFade = nullptr;
             p.row.lane.crossfadeZoneSeconds = 20;
         },
         true, "02 Harbour Lights at the Long Pier.wav"},
        {"a song that cannot play, its issue in the top-left corner",
         [](Preview& p) { p.row.lane.issue = "File missing: 02 Harbour Lights.wav"; }, false},
        {"a preview trim start past the fade-in",
         [](Preview& p) {
             // The dragged start of 100 s lies at x 250, with the crossfade zone ending at 255 and
             // the fade-in at 260. The stored start of 12 s must no longer count.
             p.previews.trimStart = 100;
             p.row.lane.fadeInSeconds = 4;
             p.row.lane.crossfadeInSeconds = 2;
         },
         false},
    };
    // Labels are worded in the interface language, so the whole sweep is run in both languages.
    for (const AppLanguage language : {AppLanguage::english, AppLanguage::czech}) {
        const InterfaceLanguage interface(language);
        for (const Case& testCase : cases) {
            SCOPED_TRACE(std::string(testCase.name) + (language == AppLanguage::czech ? " (cs)" : ""));
            Preview preview;
            preview.row.lane.fileName = testCase.fileName;
            testCase.setUp(preview);
            const OrvoLanePreviewLayout layout = preview.layout();
            const auto name = layout.fileNameLabel();
            // Has to stop the test on failure, because the label is dereferenced on the next line.
            ASSERT_TRUE(name) << "there is room for it";
            const DrawRect box = boxOf(*name);
            for (const auto& [neighbour, other] : neighboursOfTheFileName(layout, preview.row.lane, preview.metrics))
                EXPECT_FALSE(overlap(box, other)) << "over the " << neighbour << " at x " << other.x << " … "
                                                  << other.maxX() << "; the name at " << box.x << " … " << box.maxX();
            // The name also keeps 4 pt from the left edge and 8 pt from the right one, whatever
            // its neighbours are.
            EXPECT_GE(box.x, 4);
            EXPECT_LE(box.maxX(), preview.size.width - 8);
            if (preview.row.lane.crossfadeInSeconds > 0) {
                EXPECT_GE(box.x, layout.fades().crossfadeInZone()->band.rect.maxX()) << "after the crossfade-in zone";
            }
            const std::string& shown = name->text.text;
            if (testCase.cut) {
                EXPECT_NE(shown.find("\u2026"), std::string::npos) << shown;
                EXPECT_EQ(shown.front(), testCase.fileName.front()) << shown;
                // size() counts bytes and the ellipsis takes three in UTF-8, so 8 means at least
                // five ASCII characters are left besides it.
                EXPECT_GE(shown.size(), 8u) << "cut to the widest room, not to a sliver: " << shown;
            } else {
                EXPECT_EQ(shown, testCase.fileName) << "whole where a room holds it";
            }
        }
    }

    Preview sliver;
    sliver.size = {24, 64};
    EXPECT_FALSE(sliver.layout().fileNameLabel()) << "12 pt from the left and 8 from the right leave no room";
}

TEST(OrvoLanePreviewLayoutTest, PlayheadsAndTrimHandlesSitOnTheirTimes) {
    Preview preview;
    preview.row.isCurrent = true;
    preview.row.playheadSeconds = 100;
    preview.row.outgoingSeconds = 300; // beyond the end of the file
    const OrvoLanePreviewLayout layout = preview.layout();
    // 100 s lies at x 250, and the 2 pt line is centred on it.
    EXPECT_EQ(layout.playhead()->rect, (DrawRect{249, 0, 2, 64}));
    EXPECT_EQ(layout.playhead()->color, dark.playhead());
    // 300 s would lie at x 750; the position is held at the right edge, 600, before the line is
    // centred.
    EXPECT_EQ(layout.outgoingPlayhead()->rect, (DrawRect{599, 0, 2, 64}));
    EXPECT_EQ(layout.outgoingPlayhead()->color, dark.playhead().withOpacity(0.6));
    const OrvoLanePreviewLayout::TrimHandles handles = layout.trimHandles();
    // Both handles lie inside the kept part: the start handle extends right from 30, the end
    // handle extends left from 570. Their rounded corners face inwards.
    EXPECT_EQ(handles.start, (LaneFill{{30, 52, 8, 12}, dark.meterGreen(), 3, RoundedCorners::right}));
    EXPECT_EQ(handles.end, (LaneFill{{562, 52, 8, 12}, dark.meterYellow(), 3, RoundedCorners::left}));

    preview.previews.trimEnd = 200; // every layer follows a running drag
    // 200 s lies at x 500, less the 8 pt handle. The kept length becomes 200 − 12 = 188 s, or
    // 3:08.
    EXPECT_EQ(preview.layout().trimHandles().end.rect.x, 492);
    EXPECT_EQ(preview.layout().trimMarkers().trimEndSeconds, 200);
    EXPECT_EQ(preview.layout().lengthLabel().text.text, "3:08");

    // The playhead time is still 100 s, so it is being current that decides whether the line
    // shows.
    preview.row.isCurrent = false;
    preview.row.outgoingSeconds.reset();
    EXPECT_FALSE(preview.layout().playhead());
    EXPECT_FALSE(preview.layout().outgoingPlayhead());
}

TEST(OrvoLanePreviewLayoutTest, ASilentLaneOfNoLengthDividesByAMinimumDuration) {
    Preview preview;
    // Members not named here keep their defaults, which gives a lane with no source length and no
    // envelopes.
    preview.row.lane = OrvoLane{.id = Uuid::random(), .songID = Uuid::random(), .fileName = "x.wav"};
    preview.row.lane.crossfadeInSeconds = preview.row.lane.crossfadeZoneSeconds = 2;
    preview.row.lane.fadeInSeconds = 1;
    preview.row.lane.stopsAfter = true;
    preview.row.isCurrent = true;
    preview.row.playheadSeconds = 5;
    const OrvoLanePreviewLayout layout = preview.layout();
    EXPECT_EQ(layout.area().times.duration, 0.001);
    EXPECT_EQ(layout.trimHandles().start.rect.x, 0);
    EXPECT_EQ(layout.playhead()->rect.x, 599) << "clamped to the right edge";
    // A division by zero would show up as infinity or as not a number, and this test rejects both.
    const auto finite = [](const DrawRect& rect) {
        return std::isfinite(rect.x) && std::isfinite(rect.y) && std::isfinite(rect.width) &&
               std::isfinite(rect.height);
    };
    // get_if gives null for any other alternative of the variant, so the chain picks the check
    // that fits each item.
    for (const LaneDrawItem& item : layout.drawList()) {
        if (const auto* fill = std::get_if<LaneFill>(&item)) {
            EXPECT_TRUE(finite(fill->rect));
        } else if (const auto* label = std::get_if<LaneLabel>(&item)) {
            EXPECT_TRUE(finite(label->box.rect));
        } else if (const auto* stroke = std::get_if<LanePathStroke>(&item)) {
            // One check covers both coordinates, since a sum with an infinite or undefined part is
            // never finite.
            for (const LanePolyline& line : stroke->path)
                for (const DrawPoint& point : line.points) EXPECT_TRUE(std::isfinite(point.x + point.y));
        }
    }
}

TEST(OrvoLanePreviewLayoutTest, FadeCurvesAndShadingFollowTheRaisedCosine) {
    // The gain is held at 0 before the fade and at 1 after it.
    EXPECT_EQ(OrvoLaneFadeLayers::gain(-1), 0);
    EXPECT_DOUBLE_EQ(OrvoLaneFadeLayers::gain(0.5), 0.5);
    EXPECT_EQ(OrvoLaneFadeLayers::gain(2), 1);

    const LanePath rising = OrvoLaneFadeLayers::fadeCurve(100, 164, 64, true);
    ASSERT_EQ(rising.size(), 2u);
    ASSERT_EQ(rising[0].points.size(), 33u);
    EXPECT_EQ(rising[0].points.front(), (DrawPoint{100, 32})) << "from the centre line";
    EXPECT_EQ(rising[0].points.back(), (DrawPoint{164, 0})) << "to the top edge";
    EXPECT_EQ(rising[1].points.back(), (DrawPoint{164, 64})) << "mirrored to the bottom edge";
    // Index 16 is the middle of the 33 points. The gain there is 0.5, so the upper curve is
    // halfway between the centre line at 32 and the top edge at 0.
    EXPECT_DOUBLE_EQ(rising[0].points[16].y, 16);
    const LanePath falling = OrvoLaneFadeLayers::fadeCurve(100, 164, 64, false);
    EXPECT_EQ(falling[0].points.front(), (DrawPoint{100, 0}));
    EXPECT_EQ(falling[0].points.back(), (DrawPoint{164, 32}));

    const LanePath shade = OrvoLaneFadeLayers::fadeShade(100, 164, 64, true);
    ASSERT_EQ(shade.size(), 2u);
    EXPECT_TRUE(shade[0].closed && shade[1].closed);
    // The last point is the corner that closes the shape. It lies on the quiet side of the fade: x
    // 100 when rising, x 164 when falling.
    EXPECT_EQ(shade[0].points.back(), (DrawPoint{100, 0})) << "the region between the curve and the top edge";
    EXPECT_EQ(shade[1].points.back(), (DrawPoint{100, 64}));
    EXPECT_EQ(OrvoLaneFadeLayers::fadeShade(100, 164, 64, false)[0].points.back(), (DrawPoint{164, 0}));

    // Fade-in 10 s and fade-out 10 s on 12 s kept: the fade-out covers only the last 2 s.
    Preview preview;
    // The kept part runs from x 250 to 280. The fade-in ends at 110 s, or x 275. The fade-out
    // would start at 102 s but is held back to 110 s, so the two never overlap and its label reads
    // the 2.0 s that remain.
    preview.row.lane.trimStartSeconds = 100;
    preview.row.lane.trimEndSeconds = 112;
    preview.row.lane.fadeInSeconds = preview.row.lane.fadeOutSeconds = 10;
    const OrvoLaneFadeLayers::Overlay overlay = preview.fades().fadeOverlay();
    ASSERT_TRUE(overlay.fadeInCurve && overlay.fadeOutCurve);
    EXPECT_EQ(overlay.fadeInCurve->path, OrvoLaneFadeLayers::fadeCurve(250, 275, 64, true));
    EXPECT_EQ(overlay.fadeOutCurve->path, OrvoLaneFadeLayers::fadeCurve(275, 280, 64, false));
    EXPECT_EQ(overlay.fadeInCurve->color, dark.textPrimary().withOpacity(0.9));
    // Each handle extends away from its own fade: the fade-in's to the right of 275, the
    // fade-out's to the left. The labels follow after a further 3 pt, at 283 + 3 = 286 and 267 − 3
    // = 264.
    EXPECT_EQ(overlay.fadeInHandle->rect, (DrawRect{275, 0, 8, 12}));
    EXPECT_EQ(overlay.fadeOutHandle->rect, (DrawRect{267, 0, 8, 12}));
    EXPECT_EQ(overlay.fadeInLabel->text.text, "10.0 s");
    EXPECT_DOUBLE_EQ(boxOf(*overlay.fadeInLabel).x, 286);
    EXPECT_EQ(overlay.fadeOutLabel->text.text, "2.0 s");
    EXPECT_DOUBLE_EQ(boxOf(*overlay.fadeOutLabel).maxX(), 264);
    EXPECT_EQ(preview.fades().fadeShading().size(), 2u);

    // A fade-in dragged back to 0: no curve and no shading, but a bold 0.0 s while the drag lasts.
    preview.previews.fadeIn = 0;
    preview.row.lane.fadeOutSeconds = 0;
    const OrvoLaneFadeLayers::Overlay dragged = preview.fades().fadeOverlay();
    EXPECT_FALSE(dragged.fadeInCurve);
    EXPECT_TRUE(preview.fades().fadeShading().empty());
    ASSERT_TRUE(dragged.fadeInLabel);
    EXPECT_EQ(dragged.fadeInLabel->text.text, "0.0 s");
    EXPECT_EQ(dragged.fadeInLabel->text.font.weight, DrawFont::Weight::bold);
    EXPECT_EQ(dragged.fadeInLabel->text.color, dark.textPrimary());
    EXPECT_FALSE(dragged.fadeOutLabel);

    preview.row.onFade = nullptr;
    EXPECT_FALSE(preview.fades().fadeOverlay().fadeInHandle) << "no handles without a fade callback";
}

TEST(OrvoLanePreviewLayoutTest, CrossfadeZonesMarkTheirSpanWithACurveAndABadge) {
    Preview preview;
    preview.row.lane.crossfadeInSeconds = 4;
    preview.row.lane.crossfadeZoneSeconds = 6;
    const auto in = preview.fades().crossfadeInZone();
    ASSERT_TRUE(in);
    // The zone starts at the trim start, 12 s or x 30, and 4 s at 2.5 pt per second make it 10 pt
    // wide.
    EXPECT_EQ(in->band, (LaneFill{{30, 0, 10, 64}, dark.meterYellow().withOpacity(0.12)}));
    ASSERT_EQ(in->curve.path[0].points.size(), 41u);
    EXPECT_EQ(in->curve.path[0].points.front(), (DrawPoint{30, 58})) << "rises from 6 pt above the bottom";
    EXPECT_EQ(in->curve.path[0].points.back(), (DrawPoint{40, 6})) << "to 6 pt below the top";
    EXPECT_EQ(in->badge.text.text, "4 s");
    EXPECT_EQ(in->badge.text.color, dark.accent());
    EXPECT_EQ(boxOf(in->badge).x, 32);
    EXPECT_EQ(boxOf(in->badge).y, 14) << "below the fade handles";

    const auto out = preview.fades().crossfadeZone();
    ASSERT_TRUE(out);
    // The zone before the trim end starts at 228 − 6 = 222 s, or x 555, and is 15 pt wide.
    EXPECT_EQ(out->band.rect, (DrawRect{555, 0, 15, 64}));
    EXPECT_EQ(out->curve.path[0].points.front(), (DrawPoint{555, 6})) << "falls from the top";
    // This badge is aligned to the right, 2 pt inside the trim end at 570; the badge of the
    // incoming zone mirrors it, 2 pt after the trim start.
    EXPECT_DOUBLE_EQ(boxOf(out->badge).maxX(), 568);
    EXPECT_FALSE(out->countdown);

    preview.row.onFade = nullptr;
    // Without handles above them the badges move up from 14 to 3.
    EXPECT_EQ(boxOf(preview.fades().crossfadeInZone()->badge).y, 3);
    EXPECT_EQ(boxOf(preview.fades().crossfadeZone()->badge).y, 3);

    preview.row.lane.crossfadeZoneSeconds = 500; // longer than the song
    // The zone is held at the start of the file, x 0, and not at the trim start, x 30.
    EXPECT_EQ(preview.fades().crossfadeZone()->band.rect, (DrawRect{0, 0, 570, 64}));
    preview.row.lane.crossfadeZoneSeconds = 0;
    preview.row.lane.crossfadeInSeconds = 0;
    EXPECT_FALSE(preview.fades().crossfadeZone());
    EXPECT_FALSE(preview.fades().crossfadeInZone());

    const InterfaceLanguage czech(AppLanguage::czech);
    EXPECT_EQ(preview.fades().crossfadeBadge(2.5).text.text, "2,5 s");
    // A badge drops the decimals when the rounded length is whole, whereas the fade labels above
    // keep them, as in 2.0 s.
    EXPECT_EQ(preview.fades().crossfadeBadge(2.004).text.text, "2 s");
    EXPECT_EQ(preview.fades().fadeTime(1.5, false).text.text, "1,5 s");
}

TEST(OrvoLanePreviewLayoutTest, CountdownRunsInTheLastFiveSecondsBeforeTheZoneOrWhileFadingOut) {
    struct Case {
        const char* name;
        // Position of the current song; the two cases for an outgoing song leave it at 0 and use
        // the field below.
        double playhead;
        bool playing;
        bool crossfading;
        // When set, the row is the song being faded out and is no longer the current one.
        std::optional<double> outgoing;
        std::optional<std::string> text;
    };
    // The zone starts at 180 s (trim end 184 s, crossfade 4 s).
    for (const Case& testCase : std::initializer_list<Case>{
             {"five seconds before", 175.0, true, false, std::nullopt, "Next song in 5.0 s"},
             {"just before", 179.96, true, false, std::nullopt, "Next song in 0.0 s"},
             {"earlier", 174.9, true, false, std::nullopt, std::nullopt},
             {"at the zone", 180, true, false, std::nullopt, std::nullopt},
             {"paused", 177, false, false, std::nullopt, std::nullopt},
             {"a crossfade already runs", 177, true, true, std::nullopt, std::nullopt},
             {"the outgoing song", 0, false, true, 181.5, "Ends in 2.5 s"},
             {"the outgoing song past its end", 0, true, true, 190, "Ends in 0.0 s"},
         }) {
        SCOPED_TRACE(testCase.name);
        Preview preview;
        // The zone starts at 184 − 4 = 180 s. For the current song the countdown includes 175 s
        // and excludes 180 s.
        preview.row.lane.trimEndSeconds = 184;
        preview.row.lane.crossfadeZoneSeconds = 4;
        preview.row.isCurrent = !testCase.outgoing;
        // Kept false for the outgoing song, so its countdown cannot depend on the row being marked
        // as playing.
        preview.row.isPlaying = testCase.playing && !testCase.outgoing;
        preview.row.isCrossfading = testCase.crossfading;
        preview.row.playheadSeconds = testCase.playhead;
        preview.row.outgoingSeconds = testCase.outgoing;
        const auto zone = preview.fades().crossfadeZone();
        ASSERT_TRUE(zone);
        // The outgoing song counts to its trim end and not to the zone: 184 − 181.5 = 2.5 s. Past
        // the end, at 190 s, it stays at 0.0 instead of going negative.
        EXPECT_EQ(preview.fades().countdownText(), testCase.text);
        // Compares presence alone, so that the cases without a text can leave the loop before the
        // label is read.
        ASSERT_EQ(zone->countdown.has_value(), testCase.text.has_value());
        if (!zone->countdown) continue;
        const LaneLabel& label = *zone->countdown;
        EXPECT_EQ(label.text.color, dark.meterYellow());
        EXPECT_EQ(label.text.font, (DrawFont{11, DrawFont::Weight::bold, DrawFont::Design::monospaced}));
        // The label ends 6 pt before the zone at x 450, also for the outgoing song, whose position
        // is already inside the zone.
        EXPECT_DOUBLE_EQ(boxOf(label).maxX(), 2.5 * 180 - 6);
        EXPECT_DOUBLE_EQ(boxOf(label).y + boxOf(label).height / 2, 32) << "centred vertically";
        EXPECT_DOUBLE_EQ(boxOf(label).height, 11 + 2);
    }

    const InterfaceLanguage czech(AppLanguage::czech);
    Preview outgoing;
    outgoing.row.lane.trimEndSeconds = 181;
    outgoing.row.lane.crossfadeZoneSeconds = 4;
    // 181 − 178.5 leaves 2.5 s, written with a comma under Czech.
    outgoing.row.outgoingSeconds = 178.5;
    EXPECT_EQ(outgoing.fades().countdownText(), "Končí za 2,5 s");
}

TEST(OrvoLanePreviewLayoutTest, FadeEditorHangsFromTheHandleOfTheFadeItEdits) {
    Preview preview;
    preview.row.lane.fadeInSeconds = 4;
    preview.row.lane.fadeOutSeconds = 8;
    // With no editor open the result falls back to the fade-in handle, at (12 + 4) × 2.5 = 40.
    EXPECT_EQ(preview.fades().fadeHandleRect(), (DrawRect{40, 0, 8, 12}));
    preview.fadeEditor = OrvoFadeEdit{true};
    EXPECT_EQ(preview.fades().fadeHandleRect(), (DrawRect{40, 0, 8, 12}));
    preview.fadeEditor = OrvoFadeEdit{false};
    // The fade-out starts at 228 − 8 = 220 s, or x 550, and the 8 pt handle ends there.
    EXPECT_EQ(preview.fades().fadeHandleRect(), (DrawRect{542, 0, 8, 12})) << "its right edge at the fade-out's start";
}

} // namespace
} // namespace cadenzio
