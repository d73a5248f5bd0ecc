/*
 * Checks how the text of a crash record becomes a one-line summary. A record is one line of JSON
 * as header and a JSON body after it. The summary joins the exception's type and signal with the
 * first symbol of the faulting thread, falls back to the termination indicator when it has none of
 * these, and to "Crash" when nothing usable is found. One table covers present, missing and
 * damaged members, and a second test feeds in a very large damaged body.
 */
#include "core/reports/ProblemReportSupport.hpp"

#include <gtest/gtest.h>


namespace cadenzio {
namespace {

constexpr std::string_view header = R"({"app_name":"Orvo","timestamp":"2025-01-01 10:00:00.00 +0000"})";

// The single line feed is what separates the header from the body, so `header` itself must stay on
// one line.
std::string record(std::string_view body) { return std::string(header) + "\n" + std::string(body); }

TEST(CrashSummaryTest, SummariesFollowTheRecordsMembers) {
    struct Case {
        const char* name;
        std::string ips;
        std::string summary;
    };
    // Thread indexes start at 0, so 1 means the second thread. Its first frame has no symbol,
    // which makes "F" the first one found; "G" must not appear.
    const std::string twoFrames =
        R"("faultingThread": 1, "threads": [{"frames": []}, {"frames": [{"imageOffset": 4}, {"symbol": "F"}, {"symbol": "G"}]}])";
    // An element of a wrong type in threads or frames discards the symbol altogether, even if a
    // good frame comes before it, while a symbol of a wrong type only passes over its own frame.
    // The body ends at the brace that closes its outermost object, so neither a brace inside a
    // string nor one that closes an inner object at the start of a line may end it early.
    const std::vector<Case> cases{
        {"type, signal and the first symbol",
         record(R"({"exception": {"type": "T", "signal": "S"}, )" + twoFrames + "}"), "T (S) · F"},
        {"without an exception, the symbol alone", record("{" + twoFrames + "}"), "F"},
        {"a signal without a type begins with the blank", record(R"({"exception": {"signal": "S"}})"), " (S)"},
        {"a type alone", record(R"({"exception": {"type": "T"}, "termination": {"indicator": "I"}})"), "T"},
        {"the indicator when nothing else is there", record(R"({"termination": {"indicator": "I"}})"), "I"},
        {"the indicator is not used beside a symbol",
         record("{" + twoFrames + R"(, "termination": {"indicator": "I"}})"), "F"},
        {"a single line", std::string(header), "Crash"},
        {"a header and an empty rest", std::string(header) + "\n", "Crash"},
        {"a body that is not JSON", record("not json\n}"), "Crash"},
        {"a body with none of the members", record(R"({"pid": 7})"), "Crash"},
        {"a body that is an array", record(R"([{"exception": {"type": "T"}}])"), "Crash"},
        {"blank lines before the header are skipped", "\n\n" + record(R"({"exception": {"type": "T"}})"), "T"},
        {"a CR LF pair does not end the header", std::string(header) + "\r\n" + R"({"exception": {"type": "T"}})",
         "Crash"},
        {"text after the body's closing brace",
         record("{\n  \"exception\": {\"type\": \"T\"}\n}\nThread 0 crashed with registers:\n  rip 0x1\n"), "T"},
        {"braces and an escaped quote inside a text are passed over",
         record("{\n  \"exception\": {\"type\": \"T}\\\"\\n}[\"}\n}\nmore text"), "T}\"\n}["},
        {"a closing brace inside the body is passed over",
         record("{\n  \"exception\": {\"type\": \"T\",\n\"signal\": \"S\"\n}\n}\nmore text"), "T (S)"},
        {"faulting thread -1", record(R"({"faultingThread": -1, "threads": [{"frames": [{"symbol": "F"}]}]})"),
         "Crash"},
        {"faulting thread equal to the count",
         record(R"({"faultingThread": 1, "threads": [{"frames": [{"symbol": "F"}]}]})"), "Crash"},
        {"a faulting thread that is not an integer",
         record(R"({"faultingThread": "0", "threads": [{"frames": [{"symbol": "F"}]}]})"), "Crash"},
        {"threads with an element that is not an object",
         record(R"({"faultingThread": 0, "threads": [{"frames": [{"symbol": "F"}]}, 3]})"), "Crash"},
        {"frames with an element that is not an object",
         record(R"({"faultingThread": 0, "threads": [{"frames": [{"symbol": "F"}, "G"]}]})"), "Crash"},
        {"a symbol that is not a string is passed over",
         record(R"({"faultingThread": 0, "threads": [{"frames": [{"symbol": 5}, {"symbol": "G"}]}]})"), "G"},
        {"an exception that is not an object", record(R"({"exception": "T", "termination": {"indicator": "I"}})"), "I"},
        {"members of other types count as absent",
         record(R"({"exception": {"type": 1, "signal": null}, "termination": {"indicator": 2}})"), "Crash"},
    };
    for (const Case& testCase : cases) {
        // Adds the case's name to a failure, since all cases share one expectation.
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(ProblemReportSupport::crashSummary(testCase.ips), testCase.summary);
    }
}

TEST(CrashSummaryTest, ADamagedRecordIsReadInOnePass) {
    // An object that never closes, followed by half a million lines that each begin
    // with a closing brace: reading every such prefix again took minutes.
    std::string body = R"({"exception": {"type": "T"}, "threads": [)";
    while (body.size() < (std::size_t{1} << 20)) body += "\n}";
    // The type "T" stands readable at the front, but the body never becomes a complete object, so
    // nothing of it is used.
    EXPECT_EQ(ProblemReportSupport::crashSummary(record(body)), "Crash");
}

} // namespace
} // namespace cadenzio
