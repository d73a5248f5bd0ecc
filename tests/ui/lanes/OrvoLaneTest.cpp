/*
 * Checks the value semantics of a lane and the shared ownership of its envelopes. Equality is
 * tested by changing one field at a time in a lane that otherwise matches the base. The later
 * tests compare data pointers and count allocations, which shows that copying and comparing lanes
 * leaves the waveform arrays alone. The last test drops its own waveform pointer and then reads
 * through the envelope.
 */
#include "ui/lanes/OrvoLane.hpp"

#include "support/AllocationCounter.hpp"
#include "ui/lanes/LaneFixtures.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace cadenzio {
namespace {

using test::sampleLane;
using test::steadyWaveform;

TEST(OrvoLaneTest, EqualityComparesEveryFieldByValue) {
    const auto waveform = steadyWaveform();
    OrvoLane base = sampleLane(waveform);
    base.tags = {{"artist", "Anna"}, {"title", "Sunrise"}};
    struct Case {
        const char* name;
        std::function<void(OrvoLane&)> change;
        bool equal;
    };
    const std::vector<Case> cases = {
        {"built again from the same entry and waveform", [](OrvoLane&) {}, true},
        {"the same values in storage of their own",
         [](OrvoLane& lane) {
             lane.peaks = LaneEnvelope(std::vector<float>(OrvoWaveform::points, 0.8f));
             lane.rms = LaneEnvelope(std::vector<float>(OrvoWaveform::points, 0.4f));
         },
         true},
        {"one envelope value",
         [](OrvoLane& lane) {
             std::vector<float> values(OrvoWaveform::points, 0.8f);
             // One value differs by 0.01, so equality has to look at the contents and cannot stop
             // at the length or allow a tolerance that wide.
             values[1234] = 0.81f;
             lane.peaks = LaneEnvelope(std::move(values));
         },
         false},
        {"an envelope one value shorter",
         [](OrvoLane& lane) { lane.rms = LaneEnvelope(std::vector<float>(OrvoWaveform::points - 1, 0.4f)); }, false},
        {"the order of the tags", [](OrvoLane& lane) { std::swap(lane.tags[0], lane.tags[1]); }, false},
        {"a tag's value", [](OrvoLane& lane) { lane.tags[0].value = "Anne"; }, false},
        {"captionIsWarning", [](OrvoLane& lane) { lane.captionIsWarning = true; }, false},
        {"the volume, with the same id", [](OrvoLane& lane) { lane.volume = 0.5; }, false},
        {"the fade-out", [](OrvoLane& lane) { lane.fadeOutSeconds = 2; }, false},
        {"the issue, the last field", [](OrvoLane& lane) { lane.issue = "File missing: a.wav"; }, false},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // A second call to sampleLane gives the same id as base, so each case differs from it only
        // by what its change function does.
        OrvoLane changed = sampleLane(waveform);
        changed.tags = base.tags;
        testCase.change(changed);
        EXPECT_EQ(changed == base, testCase.equal);
        EXPECT_EQ(changed.id, base.id) << "identity is a separate question";
    }

    OrvoLane composed = base;
    OrvoLane decomposed = base;
    // In UTF-8 the first title takes 5 bytes and the second 6, because the accent is a code point
    // of its own there. A bytewise comparison would call them different.
    composed.title = "Caf\u00e9";
    decomposed.title = "Cafe\u0301";
    composed.tags[1].value = "\u00c1gnes";
    decomposed.tags[1].value = "A\u0301gnes";
    EXPECT_EQ(composed, decomposed) << "canonically equivalent texts are the same text";
}

TEST(OrvoLaneTest, EmptyValuesAndAnEmptyKeptPartAreValid) {
    // Start and end both at 30 keep 30 - 30 = 0 seconds. The envelopes are not named here and have
    // to start out empty.
    OrvoLane empty{.id = Uuid::random(), .songID = Uuid::random(), .trimStartSeconds = 30, .trimEndSeconds = 30};
    EXPECT_TRUE(empty.peaks.empty());
    EXPECT_TRUE(empty.rms.values().empty());
    EXPECT_EQ(empty, empty);
    OrvoLane withEmptyStorage = empty;
    withEmptyStorage.peaks = LaneEnvelope(std::vector<float>{});
    EXPECT_EQ(withEmptyStorage, empty) << "no values and an empty array are the same envelope";
}

TEST(OrvoLaneTest, LanesShareTheModelsWaveformsInsteadOfCopyingThem) {
    // The model keeps each measured waveform once; every lane built from it reads that storage.
    const auto waveform = steadyWaveform();
    const std::vector<OrvoLane> lanes(500, sampleLane(waveform));
    for (const OrvoLane& lane : lanes) {
        // Equal addresses prove sharing, where equal values would also pass for a copy.
        ASSERT_EQ(lane.peaks.values().data(), waveform->peaks.data());
        ASSERT_EQ(lane.rms.values().data(), waveform->rms.data());
    }

    // Rebuilding the array and comparing it with the last one: no envelope is copied
    // (texts this short and empty tag lists take no memory either).
    std::vector<OrvoLane> rebuilt;
    // Reserved before the counter starts, since growth of the vector itself would otherwise be
    // counted.
    rebuilt.reserve(lanes.size());
    const testing::AllocationCounter counter;
    for (const OrvoLane& lane : lanes) rebuilt.push_back(lane);
    // Held in a bool so that the count is read before an assertion on the result runs.
    const bool unchanged = rebuilt == lanes;
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_TRUE(unchanged);
}

TEST(OrvoLaneTest, AnEnvelopeKeepsItsWaveformAliveAfterTheModelLetsGo) {
    auto waveform = steadyWaveform();
    const LaneEnvelope peaks = LaneEnvelope::peaksOf(waveform);
    // After this the envelope has to be an owner itself, or the reads below would reach freed
    // storage.
    waveform.reset();
    ASSERT_EQ(peaks.size(), static_cast<std::size_t>(OrvoWaveform::points));
    EXPECT_FLOAT_EQ(peaks[1999], 0.8f);
    // A missing waveform gives an empty envelope, so callers need no null check of their own.
    EXPECT_TRUE(LaneEnvelope::rmsOf(nullptr).empty());
}

} // namespace
} // namespace cadenzio
