/*
 * Tests the load indicator layer by layer: the texts and bar segments as plain data, the hover
 * delay, the painted colours, and finally a live widget under a mouse. The sample from playing()
 * feeds these layers, and tests blank or change single fields of it to reach edge cases. Missing
 * figures are passed as nullopt, which has to stay distinct from a value of zero. The interface
 * language is global state in Loc, so a test that switches it must put English back. Hover timing
 * runs on a hand-driven queue, except in the last test, which waits on the real event loop.
 */
#include "core/text/TimeOfDayText.hpp"
#include "ui/performance/PerformanceIndicatorContent.hpp"
#include "ui/performance/PerformanceIndicatorHover.hpp"
#include "ui/performance/qt/PerformanceIndicatorView.hpp"
#include "ui/support/ManualMainQueue.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/support/ViewProbe.hpp"

#include "core/localization/Localization.hpp"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace cadenzio {
namespace {

using test::colorsClose;
using test::opaque;
using test::over;

// Kept as a 64-bit value because products such as 16 * gibibyte, which is 2^34, would overflow a
// 32-bit int.
constexpr std::int64_t gibibyte = std::int64_t{1} << 30;

/// 2026-03-14 13:05:09 UTC, 14:05:09 in Prague.
Date lastDropout() { return Date::fromUnixSeconds(1773493509); }

// A full set of figures with audio running. The texts expected below follow from it: a CPU load of
// 0.425 reads 43 %, 3 * 2^30 / 2 bytes read 1.5 GB, and 256 frames at 48000 Hz last 256 / 48000 s
// = 5.3 ms.
PerformanceStats playing() {
    PerformanceStats stats;
    stats.audioLoad = 0.125;
    stats.audioPeak = 0.62;
    stats.cpuLoad = 0.425;
    stats.memoryBytes = 3 * gibibyte / 2;
    stats.physicalMemoryBytes = 16 * gibibyte;
    stats.songMemoryBytes = gibibyte / 2;
    stats.lastDropoutAt = lastDropout();
    stats.bufferFrames = 256;
    stats.sampleRate = 48000;
    stats.isAudioRunning = true;
    stats.spareTracksEstimate = 14;
    return stats;
}

// Adds up isLit as 0 or 1 over a bar of 46 by 5; nullopt stands for a row that has no value.
int litCount(std::optional<double> value, double yellow = 0.5, double red = 0.75) {
    int lit = 0;
    for (const auto& segment : PerformanceIndicatorContent::segments({46, 5}, value, yellow, red)) lit += segment.isLit;
    return lit;
}

TEST(PerformanceIndicatorTest, PercentAndGigabyteTexts) {
    // Halves round up: 42.5 becomes 43 and 0.5 becomes 1. The text is not clamped, so 1.3 reads
    // 130 %, while a bar given 1.3 just fills up. Only the first pair names its type; the braces
    // after it take the same one.
    for (auto [fraction, text] : {std::pair{0.425, "43 %"}, {0.005, "1 %"}, {0.0, "0 %"}, {1.3, "130 %"}})
        EXPECT_EQ(PerformanceIndicatorContent::percent(fraction), text) << fraction;
    // A gigabyte is 2^30 bytes here. Small amounts keep one decimal, even 0.0, while 16 is written
    // without one, so the format changes somewhere above 8 and no later than 16.
    for (auto [bytes, text] : {std::pair{8 * gibibyte, "8.0 GB"},
                               {16 * gibibyte, "16 GB"},
                               {3 * gibibyte / 2, "1.5 GB"},
                               {std::int64_t{0}, "0.0 GB"}})
        EXPECT_EQ(PerformanceIndicatorContent::gigabytes(bytes), text);
}

TEST(PerformanceIndicatorTest, SegmentsLightUpToTheValueAndTakeTheirColourFromWhereTheySit) {
    // A segment lights once the value reaches its centre, which for index i is (i + 0.5) / 12. At
    // 0.5 the sixth segment, centred at 5.5 / 12 = 0.458, is lit and the seventh, at 0.542, is
    // not.
    EXPECT_EQ(litCount(0.5), 6);
    EXPECT_EQ(litCount(0.51), 6) << "the seventh segment's centre is 0.5417";
    // Values out of range end at a full or an empty bar, and both NaN and a missing value light
    // nothing.
    EXPECT_EQ(litCount(1.3), 12);
    EXPECT_EQ(litCount(-0.2), 0);
    EXPECT_EQ(litCount(std::nan("")), 0);
    EXPECT_EQ(litCount(std::nullopt), 0);

    using Level = PerformanceLimits::Level;
    // Writes one letter per segment from left to right. The value stays at 1.0, so differences
    // between the strings come from the limits alone.
    auto levels = [](double yellow, double red) {
        std::string bands;
        for (const auto& segment : PerformanceIndicatorContent::segments({46, 5}, 1.0, yellow, red))
            bands += segment.level == Level::critical ? 'R' : segment.level == Level::high ? 'Y' : 'G';
        return bands;
    };
    // Compared with the audio bar, the CPU bar turns red one segment later, and the memory bar
    // turns yellow one segment earlier and red two segments earlier.
    EXPECT_EQ(levels(PerformanceLimits::audioYellow, PerformanceLimits::audioRed), "GGGGGGYYYRRR");
    EXPECT_EQ(levels(PerformanceLimits::cpuYellow, PerformanceLimits::cpuRed), "GGGGGGYYYYRR");
    EXPECT_EQ(levels(PerformanceLimits::memoryYellow, PerformanceLimits::memoryRed), "GGGGGYYRRRRR");

    // Twelve segments and eleven gaps of 1 share the width of 46, which gives (46 - 11) / 12 = 35
    // / 12 for each segment. The last one has to end exactly at 46.
    const auto segments = PerformanceIndicatorContent::segments({46, 5}, 0.3, 0.5, 0.75);
    EXPECT_NEAR(segments[0].rect.width, 35.0 / 12, 1e-12);
    EXPECT_NEAR(segments[11].rect.maxX(), 46, 1e-12);
}

TEST(PerformanceIndicatorTest, RowsWithoutStatisticsOrWithoutAudio) {
    // Without figures a row shows an en dash and carries no value, which is not the same as a
    // value of 0.
    for (const PerformanceRow& row : PerformanceIndicatorContent::rows(std::nullopt)) {
        EXPECT_EQ(row.text, "\u2013") << row.label;
        EXPECT_FALSE(row.value);
    }
    PerformanceStats stopped = playing();
    stopped.isAudioRunning = false;
    // The machine's memory is what the RAM share is measured against, so zero must not be divided
    // by: the bar falls back to 0.0 and the text keeps the 1.5 GB.
    stopped.physicalMemoryBytes = 0;
    const auto rows = PerformanceIndicatorContent::rows(stopped);
    // Stopped audio blanks only the audio row; the CPU and memory rows go on showing their
    // figures.
    EXPECT_EQ(rows[0].label, "Audio");
    EXPECT_EQ(rows[0].text, "\u2013");
    EXPECT_FALSE(rows[0].value);
    EXPECT_EQ(rows[1].text, "43 %");
    EXPECT_EQ(rows[2].text, "1.5 GB");
    EXPECT_EQ(rows[2].value, 0.0) << "without the machine's memory the RAM bar is empty";
    EXPECT_EQ(PerformanceIndicatorContent::rows(playing())[0].value, 0.62) << "the peak of the last 10 s";
}

TEST(PerformanceIndicatorTest, DetailsListEveryFigure) {
    // Fixes language and zone so that the expected clock text does not depend on the machine.
    // mediumTime() returns an optional, and a missing result becomes an empty string.
    const auto prague = [](Date date) { return TimeOfDayText::mediumTime(date, "en", "Europe/Prague").value_or(""); };
    EXPECT_EQ(PerformanceIndicatorContent::details(std::nullopt, 0, 0, false), "Computer load is not available yet.");
    // The arguments after the figures are the highest peak since the reset, the dropout count and
    // whether the values come from the main computer. So 71 % comes from 0.705 and 62 % from
    // audioPeak. The time has U+202F, a narrow no-break space, before PM.
    EXPECT_EQ(PerformanceIndicatorContent::details(playing(), 0.705, 2, true, prague),
              "Values from the main computer.\n"
              "Audio: 13 % now, peak 62 % (last 10 s), highest since reset 71 %\n"
              "Buffer 256 samples (5.3 ms)\n"
              "CPU (whole app): 43 %\n"
              "Memory: 1.5 GB of 16 GB (songs in memory 0.5 GB)\n"
              "Dropouts since reset: 2 (last at 2:05:09\u202FPM)\n"
              "Room for about 14 more tracks in this song (rough estimate)\n"
              "Click to reset the peak and the dropout counter.");

    PerformanceStats stopped = playing();
    stopped.isAudioRunning = false;
    // No buffer length in milliseconds can be worked out from a rate of 0, and with audio off the
    // buffer line is left out altogether. The sample still holds a last dropout time, but a count
    // of 0 keeps it out of the text.
    stopped.sampleRate = 0;
    stopped.spareTracksEstimate.reset();
    EXPECT_EQ(PerformanceIndicatorContent::details(stopped, 0, 0, false, prague),
              "Audio output is off \u2013 the audio load is not measured.\n"
              "CPU (whole app): 43 %\n"
              "Memory: 1.5 GB of 16 GB (songs in memory 0.5 GB)\n"
              "Dropouts since reset: 0\n"
              "Estimate of room for more tracks: play a song to measure.\n"
              "Click to reset the peak and the dropout counter.");
    // A count without a known time loses the whole bracket. The line breaks in the searched text
    // make sure that nothing follows the 3.
    PerformanceStats noTime = playing();
    noTime.lastDropoutAt.reset();
    EXPECT_NE(PerformanceIndicatorContent::details(noTime, 0, 3, false).find("\nDropouts since reset: 3\n"),
              std::string::npos);
}

TEST(PerformanceIndicatorTest, TimesAreWrittenInTheInterfaceLanguage) {
    // One instant in three settings: Czech uses the 24-hour clock, English the 12-hour clock, and
    // the zone moves 13:05:09 to 14:05:09.
    EXPECT_EQ(TimeOfDayText::mediumTime(lastDropout(), "cs", "Europe/Prague").value_or(""), "14:05:09");
    EXPECT_EQ(TimeOfDayText::mediumTime(lastDropout(), "en", "Europe/Prague").value_or(""), "2:05:09\u202FPM");
    EXPECT_EQ(TimeOfDayText::mediumTime(lastDropout(), "cs", "UTC").value_or(""), "13:05:09");

    // details() follows the global language, while the time text comes from the callback, so both
    // have to be Czech here.
    Loc::setLanguageForTesting(AppLanguage::czech);
    const std::string czech = PerformanceIndicatorContent::details(playing(), 0.7, 2, false, [](Date date) {
        return TimeOfDayText::mediumTime(date, "cs", "Europe/Prague").value_or("");
    });
    // English is back before the comparison, which is why translate() is asked for Czech by name.
    // Staying in Czech would break later tests that compare English texts.
    Loc::setLanguageForTesting(AppLanguage::english);
    EXPECT_NE(czech.find(format(Loc::translate("Dropouts since reset: %ld (last at %@)", AppLanguage::czech),
                                {2, "14:05:09"})),
              std::string::npos)
        << czech;
}

TEST(PerformanceIndicatorTest, DetailsOpenAfterHalfASecondOfHovering) {
    // Time moves only through advance(), so the test does not sleep. The pointer leaves at 0.3 s;
    // the task due at 0.5 s still comes up during the next advance, but it must not open anything.
    test::ManualMainQueue queue;
    PerformanceIndicatorHover hover(queue.post());
    hover.entered();
    queue.advance(0.3);
    hover.left();
    queue.advance(0.5);
    EXPECT_FALSE(hover.showsDetails()) << "left within half a second";

    hover.entered();
    // Leaving does not cancel the first task, which stays due at 0.5 s. Advancing to 0.51 s runs
    // it while the pointer is back, and the second task, due at 0.7 s, is still waiting.
    queue.advance(0.2);
    hover.left();
    hover.entered(); // back before the first task ran: that task opens the panel
    queue.advance(0.31);
    EXPECT_TRUE(hover.showsDetails());
    // Closing has no delay: the details go as soon as the pointer leaves.
    hover.left();
    EXPECT_FALSE(hover.showsDetails());
    EXPECT_FALSE(hover.isHovering());
}

TEST(PerformanceIndicatorTest, RendersBarsAndBadgeInBothThemes) {
    for (const AppTheme theme : allAppThemes) {
        SCOPED_TRACE(rawValue(theme));
        const DesignTokens tokens(theme);
        const QColor background = opaque(tokens.transportBar());
        PerformanceIndicatorView indicator([] {});
        indicator.setTokens(tokens);
        PerformanceStats stats = playing();
        // 0.8 lies just past the centre of index 9, 9.5 / 12 = 0.792, so that segment is the last
        // one lit. The CPU's 0.1 lies between the first two centres, 0.042 and 0.125.
        stats.audioPeak = 0.8;
        stats.cpuLoad = 0.1;
        indicator.setValues({stats, 0.8, 3, false});
        indicator.resize(indicator.sizeHint());
        const QImage image = test::renderWidget(indicator, background);
        test::saveRender(image, "performance-indicator-" + std::string(rawValue(theme)));

        // Turns the middle of a segment from bar coordinates into an image pixel. Only the
        // rectangle is read, so the value and limits passed here do not matter.
        auto segmentPixel = [&](int row, int segment) {
            const QRectF bar = indicator.barFrame(row);
            const auto segments = PerformanceIndicatorContent::segments({bar.width(), bar.height()}, 0, 0.5, 0.75);
            const ViewRect rect = segments[static_cast<std::size_t>(segment)].rect;
            return image.pixelColor(int(bar.x() + rect.midX()), int(bar.y() + rect.midY()));
        };
        // An unlit segment is a faint tint over the trough, and the trough is itself translucent
        // over the background, so the expected colours are blended in that order.
        const QColor trough = over(background, tokens.meterTrough().fadedTo(0.92));
        EXPECT_TRUE(colorsClose(segmentPixel(0, 0), opaque(tokens.meterGreen()), 12));
        EXPECT_TRUE(colorsClose(segmentPixel(0, 8), opaque(tokens.meterYellow()), 12));
        EXPECT_TRUE(colorsClose(segmentPixel(0, 9), opaque(tokens.meterRed()), 12)) << "0.8 lights the first red";
        EXPECT_TRUE(colorsClose(segmentPixel(0, 11), over(trough, tokens.meterRed().fadedTo(0.16)), 12));
        EXPECT_TRUE(colorsClose(segmentPixel(1, 2), over(trough, tokens.meterGreen().fadedTo(0.16)), 12))
            << "CPU 0.1 lights one segment only";
        // Sampled two pixels in from the left edge at mid-height. The frame is reused for the idle
        // image below, where the badge has to cover the same point.
        const QRectF badge = indicator.badgeFrame();
        EXPECT_TRUE(
            colorsClose(image.pixelColor(int(badge.left() + 2), int(badge.center().y())), opaque(tokens.meterRed())))
            << "a dropout turns the badge red";

        // No figures and no dropouts bring the badge back from red to the faint trough colour.
        indicator.setValues({std::nullopt, 0, 0, false});
        const QImage idle = test::renderWidget(indicator, background);
        test::saveRender(idle, "performance-indicator-idle-" + std::string(rawValue(theme)));
        EXPECT_TRUE(colorsClose(idle.pixelColor(int(badge.left() + 2), int(badge.center().y())),
                                over(background, tokens.meterTrough().fadedTo(0.6))));
    }
}

TEST(PerformanceIndicatorTest, HoverOpensThePanelAndAClickResets) {
    QWidget bar;
    bar.resize(720, 240);
    int resets = 0;
    // The parent widget owns the indicator and deletes it, so the test does not.
    auto* indicator = new PerformanceIndicatorView([&] { ++resets; }, 46, &bar);
    indicator->move(560, 10);
    indicator->resize(indicator->sizeHint());
    indicator->setValues({playing(), 0.7, 0, false});
    bar.show();
    test::enter(indicator, QPoint(5, 5));
    EXPECT_EQ(indicator->detailsPanel(), nullptr);
    // The hover delay runs on the real event loop here. ASSERT ends the test if no panel appears,
    // since the next lines dereference it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return indicator->detailsPanel() != nullptr; }));
    // Copied now, because the panel is gone once the pointer leaves, before the height is checked.
    const QRect panel = indicator->detailsPanel()->geometry();
    // The panel lets the mouse through, so it cannot take the hover or a click from what lies
    // beneath it.
    EXPECT_TRUE(indicator->detailsPanel()->testAttribute(Qt::WA_TransparentForMouseEvents));
    test::saveRender(test::renderWidget(bar, Qt::darkGray), "performance-indicator-details");
    EXPECT_EQ(indicator->accessibleDescription().toStdString(), indicator->details());

    QTest::mouseClick(indicator, Qt::LeftButton, {}, QPoint(30, 10));
    EXPECT_EQ(resets, 1) << "also while the panel is open";
    test::leave(indicator);
    EXPECT_EQ(indicator->detailsPanel(), nullptr);
    EXPECT_GT(panel.height(), 100);
}

} // namespace
} // namespace cadenzio
