/*
 * Checks the rules that choose what a video output shows, how its level fades, and which frame
 * rates suit a display. The rules are called as functions of their arguments, so each test is a
 * table of inputs and expected results, with the row index or inputs in the failure text. NaN,
 * zero and other unusable numbers appear in most tables because each rule must still give a
 * definite answer. The last test fixes the stored texts and the order of the listed settings.
 */
#include "core/transport/VideoConversionQuality.hpp"
#include "core/transport/VideoFrameRateConversion.hpp"
#include "core/transport/VideoFrameRateFit.hpp"
#include "core/transport/VideoLevelFade.hpp"
#include "core/transport/VideoOutputPolicy.hpp"
#include "core/transport/VideoOutputRateFamily.hpp"

#include "JsonTestSupport.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace cadenzio {
namespace {

using testing::decodingError;
using testing::fromJsonText;
using testing::jsonText;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Names the seven flags of the decision. Table rows fill them by position, so the member order has
// to match the argument order of the call below; since all are bool, a swap would still compile.
struct DecideInputs {
    bool songHasVideo = false;
    bool hasSongFrame = false;
    bool songVideoFinished = false;
    bool hasPlaceholder = false;
    bool playlistHasVideo = false;
    bool beforePlaylistStart = false;
    bool placeholderBeforePlaylist = false;

    VideoOutputSource decide() const {
        return VideoOutputPolicy::decide(songHasVideo, hasSongFrame, songVideoFinished, hasPlaceholder,
                                         playlistHasVideo, beforePlaylistStart, placeholderBeforePlaylist);
    }
};

TEST(VideoOutputPolicy, DecideFollowsItsTable) {
    using S = VideoOutputSource;
    // The rows show the precedence. The before-playlist option wins over a ready frame; a finished
    // video counts as over even if a frame remains; otherwise a ready frame is shown, and a song
    // still waiting for its first frame holds. With no video to show, the placeholder is used if
    // there is one, else the output is blank.
    const struct {
        DecideInputs in;
        S source;
    } rows[] = {
        // Before the first play with the before-playlist option on, even with a frame ready.
        {{true, true, false, true, true, true, true}, S::placeholder},
        {{true, true, false, true, true, true, false}, S::songVideo},
        {{true, true, false, false, false, false, false}, S::songVideo},
        {{true, false, false, true, true, false, false}, S::hold},
        {{true, false, true, true, true, false, false}, S::placeholder},
        {{true, true, true, false, true, false, false}, S::blank},
        {{false, false, false, true, true, false, false}, S::placeholder},
        {{false, false, false, false, true, false, false}, S::blank},
        {{}, S::blank},
        {{.songHasVideo = true}, S::hold},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(rows[i].in.decide(), rows[i].source) << "row " << i;
    }
}

TEST(VideoOutputPolicy, NeverShowsThePlaceholderWhileNoSongOfThePlaylistHasVideo) {
    // Seven flags give 128 patterns. Bit 16, which would be playlistHasVideo, is skipped and the
    // flag stays false, so each of the 64 remaining combinations runs twice.
    for (unsigned bits = 0; bits < 128; ++bits) {
        DecideInputs in{bool(bits & 1), bool(bits & 2),  bool(bits & 4), bool(bits & 8),
                        false,          bool(bits & 32), bool(bits & 64)};
        EXPECT_NE(in.decide(), VideoOutputSource::placeholder) << bits;
    }
}

TEST(VideoOutputPolicy, SongVideoFinishesAtTheEndOfItsMediaOrOfAStoppedRegion) {
    using T = TransportState;
    const struct {
        double media;
        double duration;
        TransportState state;
        double position;
        double songEnd;
        bool finished;
    } cases[] = {
        {9.95, 10, T::playing, 0, 0, true},
        {9.949, 10, T::playing, 0, 0, false},
        {20, 0, T::playing, 20, 20, false}, // no media duration: only the transport rule counts
        {0, 0, T::stopped, 19.95, 20, true},
        {0, 0, T::stopped, 19.9, 20, false},
        {0, 0, T::paused, 20, 20, false},
        {0, 0, T::stopped, 0.5, 0.5, false}, // an end at 0.5 s or earlier does not count
        {0, 0, T::stopped, 0.6, 0.51, true},
        {kNaN, 10, T::stopped, kNaN, 20, false},
    };
    // Media counts as finished within 0.05 s of its end: 9.95 of 10 does, 9.949 doesn't. The
    // transport rule needs the stopped state, so a song paused right at its end isn't finished.
    // NaN positions fail the comparisons and give false.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(VideoOutputPolicy::songVideoFinished(c.media, c.duration, c.state, c.position, c.songEnd), c.finished)
            << "case " << i;
    }
}

TEST(VideoLevelFade, MovesLinearlyTowardItsTargetAndTurnsAroundOnAClick) {
    const struct {
        double level;
        double target;
        double elapsed;
        double fullFade;
        double next;
    } steps[] = {
        {0, 1, 0.5, 2, 0.25}, {1, 0, 0.5, 2, 0.75},    {0.9, 1, 0.5, 2, 1},   {0.1, 0, 0.5, 2, 0},
        {0, 1, 0.01, 0, 0.2}, {0, 1, 0.01, kNaN, 0.2}, {0, 1, 0.06, 0.01, 1}, {0.5, 0.5, 1, 2, 0.5},
    };
    // The level moves by elapsed / fullFade and stops at the target: 0.5 / 2 = 0.25, so 0 becomes
    // 0.25, while 0.9 is held at 1. A fade time of 0 or NaN acts like 0.05 s, since 0.01 / 0.05 =
    // 0.2, which avoids a division by zero.
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const auto& s = steps[i];
        // Compares within a few units in the last place, because quotients such as 0.01 / 0.05
        // aren't exact in binary.
        EXPECT_DOUBLE_EQ(VideoLevelFade::next(s.level, s.target, s.elapsed, s.fullFade), s.next) << "step " << i;
    }

    const struct {
        double level;
        std::optional<double> running;
        double target;
    } clicks[] = {
        {0.5, std::nullopt, 0}, {0.49, std::nullopt, 1}, {0.9, 0.0, 1},
        {0.1, 1.0, 0},          {kNaN, std::nullopt, 0}, {0.0, kNaN, 0},
    };
    // With no fade running, a level of 0.5 or more goes to 0 and a lower one to 1. A running fade
    // is reversed whatever the level: at 0.9 on the way to 0, the target becomes 1. NaN in either
    // place gives 0.
    for (std::size_t i = 0; i < std::size(clicks); ++i) {
        const auto& c = clicks[i];
        EXPECT_EQ(VideoLevelFade::toggledTarget(c.level, c.running), c.target) << "click " << i;
    }
}

TEST(VideoOutputRateFamily, GivesItsRatesAndTheFrameRateOfACopy) {
    using F = VideoOutputRateFamily;
    EXPECT_EQ(refreshHz(F::hz50), 50.0);
    EXPECT_EQ(refreshHz(F::hz60), 60.0);
    EXPECT_EQ(baseFPS(F::hz50), 25);
    EXPECT_EQ(baseFPS(F::hz60), 30);
    const struct {
        F family;
        double source;
        std::int64_t copy;
    } cases[] = {
        {F::hz50, 24, 25}, {F::hz50, 29.97, 50}, {F::hz50, 26.5, 25},  {F::hz50, 26.6, 50}, {F::hz60, 23.976, 30},
        {F::hz60, 30, 30}, {F::hz60, 50, 60},    {F::hz60, 59.94, 60}, {F::hz60, kNaN, 30},
    };
    // A copy gets the family's base rate or double that. For hz50, 26.5 still maps to 25 but 26.6
    // maps to 50, so a source slightly above the base isn't doubled. A NaN source falls back to
    // the base rate.
    for (const auto& c : cases) {
        EXPECT_EQ(targetFPS(c.family, c.source), c.copy) << rawValue(c.family) << " " << c.source;
    }
}

TEST(VideoFrameRateFit, IsEvenOnWholeMultiplesOnly) {
    const struct {
        double fps;
        double refresh;
        bool even;
    } cases[] = {
        {25, 50, true},  {50, 100, true},  {24, 120, true},  {29.97, 60, true}, {59.94, 60, true},
        {24, 50, false}, {24, 60, false},  {30, 50, false},  {60, 50, false},   {0, 50, true},
        {25, 0, true},   {kNaN, 50, true}, {25, kNaN, true}, {-25, 50, true},
    };
    // The refresh rate divided by the frame rate must be close to a whole number: 120 / 24 = 5 is
    // even and 60 / 24 = 2.5 isn't. The small tolerance admits 60 / 29.97, about 2.002. Faster
    // video than the display, 60 on 50, is uneven. Zero, negative and NaN inputs count as even.
    for (const auto& c : cases) {
        EXPECT_EQ(VideoFrameRateFit::isEven(c.fps, c.refresh), c.even) << c.fps << " fps on " << c.refresh << " Hz";
    }
}

TEST(VideoCopySettings, AreCodedByTheirRawTexts) {
    EXPECT_EQ(jsonText(VideoOutputRateFamily::hz50), R"("hz50")");
    EXPECT_EQ(fromJsonText<VideoOutputRateFamily>(R"("hz60")"), VideoOutputRateFamily::hz60);
    EXPECT_EQ(jsonText(VideoConversionQuality::proxy), R"("proxy")");
    EXPECT_EQ(fromJsonText<VideoConversionQuality>(R"("lt")"), VideoConversionQuality::lt);
    EXPECT_EQ(jsonText(VideoFrameRateConversion::nearest), R"("nearest")");
    EXPECT_EQ(fromJsonText<VideoFrameRateConversion>(R"("blend")"), VideoFrameRateConversion::blend);
    // Raw texts are case-sensitive; a near match is corrupted data and doesn't fall back to a
    // default.
    EXPECT_EQ(decodingError<VideoOutputRateFamily>(R"("Hz50")")->kind(), JsonErrorKind::dataCorrupted);
    EXPECT_EQ(decodingError<VideoConversionQuality>(R"("LT")")->kind(), JsonErrorKind::dataCorrupted);
    EXPECT_EQ(decodingError<VideoFrameRateConversion>(R"("")")->kind(), JsonErrorKind::dataCorrupted);
    // Fixes positions in the lists of all values, so reordering them is a visible change.
    EXPECT_EQ(allVideoOutputRateFamilies[0], VideoOutputRateFamily::hz50);
    EXPECT_EQ(allVideoConversionQualities[1], VideoConversionQuality::lt);
    EXPECT_EQ(allVideoFrameRateConversions[1], VideoFrameRateConversion::nearest);
}

} // namespace
} // namespace cadenzio
