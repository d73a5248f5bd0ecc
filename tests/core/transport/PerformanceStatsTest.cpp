/*
 * Checks a snapshot of performance figures and the limits such figures are judged by. One fully
 * filled sample feeds the tests of JSON writing, strict reading and rounding, and the last two
 * derive their expected results from changed copies of it. The remaining tests cover the memory
 * share, equality and hashing, the warning level of a value, and the estimate of how many more
 * tracks fit.
 */
#include "core/transport/PerformanceStats.hpp"
#include "core/transport/PerformanceLimits.hpp"

#include "JsonTestSupport.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace cadenzio {
namespace {

using testing::decodingError;
using testing::fromJsonText;
using testing::jsonText;

constexpr std::int64_t MiB = 1024 * 1024;
constexpr std::int64_t GiB = 1024 * MiB;
// The twelve keys of the JSON less lastDropoutAt and spareTracksEstimate, which may be absent. A
// new required field belongs here too, or its absence and wrong type go untested.
constexpr std::string_view kRequiredKeys[] = {"audioLoad",           "audioPeak",       "cpuLoad",      "memoryBytes",
                                              "physicalMemoryBytes", "songMemoryBytes", "dropoutCount", "bufferFrames",
                                              "sampleRate",          "isAudioRunning"};

// Sets each field, so that a lost one shows up in the round trip. Several values sit off the
// rounding steps: 0.125 is a tie for two decimals and 25 MiB lies between multiples of 10 MiB.
PerformanceStats measured() {
    return PerformanceStats{.audioLoad = 0.125,
                            .audioPeak = 0.675,
                            .cpuLoad = 0.3349,
                            .memoryBytes = 25 * MiB,
                            .physicalMemoryBytes = 16 * GiB,
                            .songMemoryBytes = 9 * MiB,
                            .dropoutCount = 2,
                            .lastDropoutAt = Date{700000000.5},
                            .bufferFrames = 512,
                            .sampleRate = 48000,
                            .isAudioRunning = true,
                            .spareTracksEstimate = 12};
}

TEST(PerformanceStats, WritesEveryKeyInOrderAndReadsBackEqual) {
    const PerformanceStats stats = measured();
    EXPECT_EQ(jsonText(stats), R"({"audioLoad":0.125,"audioPeak":0.675,"cpuLoad":0.3349,"memoryBytes":26214400,)"
                               R"("physicalMemoryBytes":17179869184,"songMemoryBytes":9437184,"dropoutCount":2,)"
                               R"("lastDropoutAt":700000000.5,"bufferFrames":512,"sampleRate":48000,)"
                               R"("isAudioRunning":true,"spareTracksEstimate":12})");
    EXPECT_EQ(fromJsonText<PerformanceStats>(jsonText(stats)), stats);
}

TEST(PerformanceStats, ReadsStrictlyWithOnlyTheTwoOptionalsLeftOut) {
    PerformanceStats withoutOptionals = measured();
    withoutOptionals.lastDropoutAt.reset();
    withoutOptionals.spareTracksEstimate.reset();
    const JsonValue full = encodeJson(measured());

    JsonValue lacking = full;
    // An erased key and an explicit null must both read as no value, so one of each is used.
    lacking.erase("lastDropoutAt");
    lacking["spareTracksEstimate"] = nullptr;
    EXPECT_EQ(decodeJson<PerformanceStats>(lacking), withoutOptionals);

    for (std::string_view key : kRequiredKeys) {
        SCOPED_TRACE(key);
        JsonValue missing = full;
        missing.erase(std::string(key));
        EXPECT_EQ(decodingError<PerformanceStats>(writeJsonText(missing))->kind(), JsonErrorKind::keyNotFound);
        // A string stands in for a number or a boolean and must not be converted, even though it
        // looks numeric.
        JsonValue wrongType = full;
        wrongType[std::string(key)] = "0";
        EXPECT_EQ(decodingError<PerformanceStats>(writeJsonText(wrongType))->kind(), JsonErrorKind::typeMismatch);
    }
}

TEST(PerformanceStats, MemoryFractionNeedsThePhysicalMemory) {
    // Without a positive physical size the fraction is 0, which avoids a division by zero. It
    // isn't capped at 1: 3 / 1 gives 3.
    const struct {
        std::int64_t memory;
        std::int64_t physical;
        double fraction;
    } cases[] = {{4 * GiB, 16 * GiB, 0.25}, {4 * GiB, 0, 0}, {4 * GiB, -1, 0}, {0, 1, 0}, {3, 1, 3}};
    for (const auto& c : cases) {
        PerformanceStats stats;
        stats.memoryBytes = c.memory;
        stats.physicalMemoryBytes = c.physical;
        EXPECT_EQ(stats.memoryFraction(), c.fraction) << c.memory << " / " << c.physical;
    }
}

TEST(PerformanceStats, RoundedCoarsensLoadsMemoryAndTheDropoutTimeOnly) {
    const PerformanceStats rounded = measured().rounded();
    PerformanceStats expected = measured();
    // Loads go to two decimals and memory down to whole 10 MiB steps, so 25 MiB becomes 20 and 9
    // MiB becomes 0. Physical memory is left as it is.
    expected.audioLoad = 0.13;
    expected.audioPeak = 0.68;
    expected.cpuLoad = 0.33;
    expected.memoryBytes = 20 * MiB;
    expected.songMemoryBytes = 0;
    expected.lastDropoutAt = Date{700000001}; // 1,678,307,200.5 Unix seconds, half away from zero
    EXPECT_EQ(rounded, expected);

    // Rounding is towards zero: one byte below 10 MiB gives 0, and -10485761 gives -10485760 and
    // not the next step down.
    const struct {
        std::int64_t bytes;
        std::int64_t rounded;
    } memory[] = {{10485759, 0}, {10485760, 10485760}, {31457279, 20971520}, {-10485761, -10485760}};
    for (const auto& m : memory) {
        PerformanceStats stats;
        stats.memoryBytes = m.bytes;
        stats.songMemoryBytes = m.bytes;
        EXPECT_EQ(stats.rounded().memoryBytes, m.rounded) << m.bytes;
        EXPECT_EQ(stats.rounded().songMemoryBytes, m.rounded) << m.bytes;
    }
    EXPECT_FALSE(PerformanceStats().rounded().lastDropoutAt.has_value());
}

TEST(PerformanceStats, ComparesDoublesByValue) {
    const std::hash<PerformanceStats> hash;
    PerformanceStats zero;
    PerformanceStats negativeZero;
    // 0.0 and -0.0 compare equal but differ in their bits, so a hash over raw bytes would break
    // the rule that equal values hash alike.
    negativeZero.cpuLoad = -0.0;
    EXPECT_EQ(zero, negativeZero);
    EXPECT_EQ(hash(zero), hash(negativeZero));
    PerformanceStats notANumber;
    notANumber.audioLoad = std::numeric_limits<double>::quiet_NaN();
    EXPECT_NE(notANumber, notANumber);
    PerformanceStats withDropout;
    withDropout.lastDropoutAt = Date{0};
    EXPECT_NE(withDropout, zero);
}

TEST(PerformanceLimits, LevelTakesTheHigherLevelAtAThreshold) {
    using PerformanceLimits::Level;
    // Red outranks yellow, and a value on a threshold takes the higher level. NaN reaches neither
    // threshold, as each ordered comparison with it is false.
    const struct {
        double value;
        double yellow;
        double red;
        Level level;
    } cases[] = {
        {0.75, PerformanceLimits::audioYellow, PerformanceLimits::audioRed, Level::critical},
        {0.5, PerformanceLimits::audioYellow, PerformanceLimits::audioRed, Level::high},
        {0.4999, PerformanceLimits::audioYellow, PerformanceLimits::audioRed, Level::ok},
        {0.8, PerformanceLimits::cpuYellow, PerformanceLimits::cpuRed, Level::critical},
        {0.6, PerformanceLimits::memoryYellow, PerformanceLimits::memoryRed, Level::critical},
        {0.4, PerformanceLimits::memoryYellow, PerformanceLimits::memoryRed, Level::high},
        {std::numeric_limits<double>::quiet_NaN(), 0.5, 0.75, Level::ok},
        {0.7, 0.9, 0.6, Level::critical}, // the thresholds are not compared with each other
        {0.5, 0.9, 0.6, Level::ok},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PerformanceLimits::level(c.value, c.yellow, c.red), c.level) << c.value;
    }
}

TEST(PerformanceLimits, SpareTracksAreLimitedByLoadAndByMemory) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // By load, one track costs load / tracks and the ceiling is 0.7: (0.7 - 0.2) / (0.2 / 8) = 20.
    // By memory, one track takes 2 GiB / 8 and the ceiling is 0.6 of the physical memory: (9.6 -
    // 4) / 0.25 = 22.4, so 22. The smaller result counts. With no tracks, or a load that is zero,
    // negative or NaN, there is no cost per track and so no estimate.
    const struct {
        double load;
        std::int64_t tracks;
        std::int64_t songMemory;
        std::int64_t memory;
        std::int64_t physical;
        std::optional<std::int64_t> spare;
    } cases[] = {
        {0.35, 7, 0, 0, 0, 7},
        {0.1, 10, 0, 0, 0, 60},
        {0.2, 8, 2 * GiB, 4 * GiB, 16 * GiB, 20},  // 20 by load, 22 by memory
        {0.05, 8, 2 * GiB, 4 * GiB, 16 * GiB, 22}, // 104 by load, 22 by memory
        {0.05, 8, 0, 4 * GiB, 16 * GiB, 104},      // no song memory: load alone
        {0.05, 8, 2 * GiB, 4 * GiB, 0, 104},       // no physical memory: load alone
        {0.05, 8, 2 * GiB, 12 * GiB, 16 * GiB, 0}, // memory already past its ceiling
        {0.7, 4, 0, 0, 0, 0},
        {0.95, 4, 0, 0, 0, 0},
        {inf, 4, 0, 0, 0, 0},
        {1e-300, 1, 0, 0, 0, std::numeric_limits<std::int64_t>::max()},
        {0.3, 0, 0, 0, 0, std::nullopt},
        {0, 8, 0, 0, 0, std::nullopt},
        {-0.1, 8, 0, 0, 0, std::nullopt},
        {nan, 8, 0, 0, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.load << " with " << c.tracks << " tracks");
        EXPECT_EQ(PerformanceLimits::spareTracks(c.load, c.tracks, c.songMemory, c.memory, c.physical), c.spare);
    }
}

} // namespace
} // namespace cadenzio
