/*
 * Checks that a lane holds its points in time order however they arrive: through the constructor,
 * a replacement list, an edit in place or JSON. Order is observed through ids, since points at one
 * time differ in little else. Reading JSON also brings values into the parameter's range and
 * refuses missing keys, unknown names and wrong types with a kind and a path. The display state of
 * a track and the order of the parameter cases are checked the same way, by exact text and raw
 * names.
 */
#include "core/automation/AutomationLane.hpp"
#include "core/automation/TrackAutomationDisplayState.hpp"

#include "support/JsonTestSupport.hpp"

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

using testing::readJson;
using testing::testId;
using testing::writeJson;

// The value defaults to 0.5, inside the range of volume, pan and mute alike, so tests about order
// need only an id and a time.
AutomationPoint point(int id, double time, double value = 0.5) { return {testId(id), time, value}; }

std::vector<int> pointIds(const AutomationLane& lane) {
    std::vector<int> ids;
    for (const auto& p : lane.points()) ids.push_back(p.id.bytes()[15]); // ids below 10 read as themselves
    return ids;
}

TEST(AutomationLane, PointsStaySortedByTimeAndEqualTimesKeepTheirOrder) {
    // Points 6 and 2 share time 2 and 6 is listed first, so it must stay first; ordering ties by
    // id would give 1, 2, 6, 3.
    AutomationLane lane(testId(1), AutomatableParameter::volume, AutomationInterpolation::linear,
                        {point(3, 3), point(1, 1), point(6, 2), point(2, 2)});
    EXPECT_EQ(pointIds(lane), (std::vector<int>{1, 6, 2, 3}));

    lane.setPoints({point(9, 5), point(8, 4), point(7, 4)});
    EXPECT_EQ(pointIds(lane), (std::vector<int>{8, 7, 9}));

    // The callback edits the stored order 8, 7, 9, so points[0] is point 8, which moves from 4 s
    // to 6 s. The lane sorts again after the callback returns: 5 at 0 s, 7 at 4 s, 9 at 5 s, 8 at
    // 6 s.
    lane.changePoints([](std::vector<AutomationPoint>& points) {
        points.push_back(point(5, 0));
        points[0].timeSeconds = 6;
    });
    EXPECT_EQ(pointIds(lane), (std::vector<int>{5, 7, 9, 8}));
    EXPECT_TRUE(AutomationLane::isSortedByTime(lane.points()));

    // Equal times count as sorted, otherwise a lane with a jump at one time would fail its own
    // check.
    const struct {
        std::vector<AutomationPoint> points;
        bool sorted;
    } cases[] = {
        {{}, true}, {{point(1, 1)}, true}, {{point(1, 1), point(2, 1)}, true}, {{point(1, 2), point(2, 1)}, false}};
    for (const auto& c : cases) EXPECT_EQ(AutomationLane::isSortedByTime(c.points), c.sorted);
}

TEST(AutomationLane, JsonIsStrictAndLoadsUnsortedPointsSorted) {
    const std::string text =
        R"({"id":"00000000-0000-0000-0000-000000000001","parameter":"mute","interpolation":"step",)"
        R"("points":[{"id":"00000000-0000-0000-0000-000000000002","timeSeconds":4,"value":1},)"
        R"({"id":"00000000-0000-0000-0000-000000000003","timeSeconds":1.5,"value":0}]})";
    const auto lane = readJson<AutomationLane>(text);
    EXPECT_EQ(lane, AutomationLane(testId(1), AutomatableParameter::mute, AutomationInterpolation::step,
                                   {point(3, 1.5, 0), point(2, 4, 1)}));
    // Writing gives the sorted order, so the text differs from the one read: the point at 1.5 s
    // now comes first.
    EXPECT_EQ(writeJson(lane),
              R"({"id":"00000000-0000-0000-0000-000000000001","parameter":"mute","interpolation":"step",)"
              R"("points":[{"id":"00000000-0000-0000-0000-000000000003","timeSeconds":1.5,"value":0},)"
              R"({"id":"00000000-0000-0000-0000-000000000002","timeSeconds":4,"value":1}]})");

    using K = JsonErrorKind;
    // An opened object that each case below completes. A missing key is reported at the object
    // that lacks it, hence the empty path for the lane and points[0] for a point; a bad value is
    // reported at its own key.
    const std::string id = R"({"id":"00000000-0000-0000-0000-000000000001",)";
    testing::expectReadErrors<AutomationLane>({
        {id + R"("parameter":"pan","points":[]})", K::keyNotFound, ""},
        {id + R"("parameter":"gain","interpolation":"linear","points":[]})", K::dataCorrupted, "parameter"},
        {id + R"("parameter":"pan","interpolation":"Linear","points":[]})", K::dataCorrupted, "interpolation"},
        {id + R"("parameter":"pan","interpolation":"linear","points":[{"id":"00000000-0000-0000-0000-000000000002",)"
              R"("timeSeconds":1}]})",
         K::keyNotFound, "points[0]"},
        {id + R"("parameter":"pan","interpolation":"linear","points":{}})", K::typeMismatch, "points"},
    });
}

TEST(AutomationLane, PointsAreReadWithinTheirParametersRange) {
    // The values before the first point and after the last act as they are read.
    const struct {
        std::string parameter;
        std::vector<double> values;
        // What each value becomes after loading. Values out of range land on the nearest end, and
        // those inside, such as 0.0005, pass unchanged.
        std::vector<double> read;
    } cases[] = {
        {"volume", {3e38, -3e38, 0.0005, 1}, {3.1622776601683795, 0, 0.0005, 1}},
        {"pan", {1e308, -7, -0.25}, {1, -1, -0.25}},
        {"mute", {2, -1, 0.5}, {1, 0, 0.5}},
    };
    for (const auto& c : cases) {
        std::string points;
        // Ids start at 2 because the lane itself has 1. The index serves as the time, so sorting
        // keeps the order and the values read line up with those written.
        for (std::size_t i = 0; i < c.values.size(); ++i)
            points += (i ? "," : "") + writeJson(point(static_cast<int>(i) + 2, static_cast<double>(i), c.values[i]));
        const auto lane =
            readJson<AutomationLane>(R"({"id":"00000000-0000-0000-0000-000000000001","parameter":")" + c.parameter +
                                     R"(","interpolation":"linear","points":[)" + points + "]}");
        std::vector<double> read;
        for (const AutomationPoint& p : lane.points()) read.push_back(p.value);
        EXPECT_EQ(read, c.read) << c.parameter;
    }
}

TEST(TrackAutomationDisplayState, JsonAndTheHiddenState) {
    EXPECT_EQ(writeJson(TrackAutomationDisplayState::hidden),
              R"({"showVolume":false,"showPan":false,"editFocus":"volume"})");
    const TrackAutomationDisplayState shown{true, false, AutomatableParameter::pan};
    EXPECT_EQ(readJson<TrackAutomationDisplayState>(writeJson(shown)), shown);

    using K = JsonErrorKind;
    // Raw names are case sensitive, and the number 1 is not accepted as a boolean.
    testing::expectReadErrors<TrackAutomationDisplayState>({
        {R"({"showVolume":true,"editFocus":"pan"})", K::keyNotFound, ""},
        {R"({"showVolume":true,"showPan":false,"editFocus":"Volume"})", K::dataCorrupted, "editFocus"},
        {R"({"showVolume":1,"showPan":false,"editFocus":"pan"})", K::typeMismatch, "showVolume"},
    });
}

TEST(AutomatableParameter, CasesInOrder) {
    const std::string_view raws[] = {"volume", "pan", "mute"};
    // Has to stop the test on a mismatch, because the loop indexes both lists by the same count.
    ASSERT_EQ(AutomatableParameter::allCases().size(), std::size(raws));
    for (std::size_t i = 0; i < std::size(raws); ++i)
        EXPECT_EQ(AutomatableParameter::allCases()[i].rawValue(), raws[i]);
}

} // namespace
} // namespace cadenzio
