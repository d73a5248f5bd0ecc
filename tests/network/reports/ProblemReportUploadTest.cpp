/*
 * Sends sample problem reports through a real CurlHttpClient to an HTTP server on the loopback
 * interface and checks both ends: the request the server recorded and the result the caller gets.
 * Most tests use sendResult, which waits for the answer. One calls client.perform directly to set
 * the time-out and the stop token, and one goes through ProblemReportSender, whose results arrive
 * on a main queue that the test drains by hand. The server is told how to answer, or to keep
 * silent, before a request goes out.
 */
#include "core/reports/ProblemReport.hpp"
#include "core/reports/ProblemReportSender.hpp"
#include "network/http/CurlHttpClient.hpp"
#include "network/support/LoopbackHttpServer.hpp"
#include "support/ProblemReportReference.hpp"
#include "support/TestMainQueue.hpp"

#include <gtest/gtest.h>

#include <future>
#include <regex>

namespace cadenzio {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
using testing::LoopbackHttpServer;
using Result = ProblemReport::SendResult;
using Error = ProblemReport::SendError;

ProblemReport problemReport() {
    return testing::sampleProblemReport(ProblemReport::Kind::report, "The second song stopped.\nThen the fader jumped.",
                                        "2025-01-01T10:00:00Z LOAD song 2\n");
}

/// The boundary of an upload, from its Content-Type; empty when the header is not as it should be.
std::string boundaryOf(const LoopbackHttpServer::Request& request) {
    std::smatch match;
    // The header is kept in a named string because match holds iterators into the text it
    // searched; with a temporary they would dangle by the time match[1] is read.
    const std::string type = request.header("Content-Type");
    // Static, so the pattern is compiled on the first call only. regex_match has to cover the
    // whole header, so text before or after this form gives the empty string as well.
    static const std::regex form("multipart/form-data; boundary=(" + std::string(testing::reportBoundaryPattern) + ")");
    return std::regex_match(type, match, form) ? match[1].str() : std::string();
}

TEST(ProblemReportUploadTest, TheServiceReceivesTheReferenceBodyAndItsAnswerBecomesTheResult) {
    struct Case {
        int status;
        std::string body;
        Result result;
        // Empty means that the text is not checked, not that an empty text is expected.
        std::string message;
    };
    // Success takes status 200 and a JSON object with an integer id. A string, 17.5, a missing id,
    // an array around the object or a body that is not JSON all give server(200), and a 201 fails
    // even with a good id.
    const std::vector<Case> cases{
        {200, R"({"id": 17, "status": "ok"})", Result::success(17), ""},
        {200, R"({"id": "17"})", Result::failure(Error::server(200)),
         "The server did not accept the report (error 200). Try again later."},
        {200, "{}", Result::failure(Error::server(200)), ""},
        {200, R"({"id": 17.5})", Result::failure(Error::server(200)), ""},
        {200, R"([{"id": 17}])", Result::failure(Error::server(200)), ""},
        {200, "<html>ok</html>", Result::failure(Error::server(200)), ""},
        {201, R"({"id": 18})", Result::failure(Error::server(201)),
         "The server did not accept the report (error 201). Try again later."},
        {429, R"({"error": "slow down"})", Result::failure(Error::tooManyReports()),
         "Too many reports in a short time – try again in an hour."},
        {500, "", Result::failure(Error::server(500)), ""},
        // A redirect is not followed: the report goes nowhere else.
        {307, "", Result::failure(Error::server(307)), ""},
    };
    // One server and one client serve all cases, so the counts after the loop cover every upload;
    // a second attempt at any report would show there as an extra request.
    LoopbackHttpServer server;
    CurlHttpClient client;
    const ProblemReport report = problemReport();
    std::set<std::string> boundaries;
    for (const Case& testCase : cases) {
        SCOPED_TRACE(std::to_string(testCase.status) + " " + testCase.body);
        server.answerWith(testCase.status, testCase.body);
        const Result result = report.sendResult(client, server.url());
        EXPECT_EQ(result, testCase.result);
        if (!testCase.message.empty()) {
            EXPECT_EQ(result.error().userMessage(), testCase.message);
        }
        // sendResult has returned by now, so the request it caused is the last one recorded.
        const LoopbackHttpServer::Request received = server.requests().back();
        EXPECT_EQ(received.method, "POST");
        EXPECT_EQ(received.target, "/api/v1/reports");
        const std::string boundary = boundaryOf(received);
        // Without a boundary no reference body can be built, so the test ends here and prints the
        // header it received.
        ASSERT_FALSE(boundary.empty()) << received.header("Content-Type");
        EXPECT_EQ(received.body, testing::referenceReportBody(report, boundary));
        boundaries.insert(boundary);
    }
    EXPECT_EQ(server.requests().size(), cases.size()) << "each report is sent once";
    // The set drops duplicates: with ten cases, one boundary used twice would leave nine entries.
    EXPECT_EQ(boundaries.size(), cases.size()) << "each upload has a boundary of its own";
}

TEST(ProblemReportUploadTest, NothingTypedOrAttachedBreaksTheFraming) {
    LoopbackHttpServer server;
    server.answerWith(200, R"({"id": 5})");
    CurlHttpClient client;
    ProblemReport report = problemReport();
    report.kind = ProblemReport::Kind::crash;
    // Another report's boundary and a part header, a NUL and bytes that are not UTF-8.
    report.description = "--Cadenzio-0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0\r\n"
                         "Content-Disposition: form-data; name=\"kind\"\r\n\r\nreport\r\n\0x\xff\xfe\r\n"s;
    report.contact = "\"quoted\"; name=\"evil\"\r\n\r\n";
    // The s suffix keeps the literal's full length; without it the text would end at the NUL,
    // after "USB ". The byte 0xc3 opens a two-byte UTF-8 sequence that "(" cannot complete.
    report.audioDevice = "USB \0 Audio \xc3("s;
    // The log carries the beginning of a boundary line and a bare "--" line, followed by 300,000
    // bytes that are not UTF-8.
    report.log = "record\0\0\n--Cadenzio-\r\n--\r\n"s + std::string(300000, '\xff');

    EXPECT_EQ(report.sendResult(client, server.url()), Result::success(5));

    const auto received = server.requests().back();
    const std::string boundary = boundaryOf(received);
    ASSERT_FALSE(boundary.empty());
    const auto parts = testing::splitMultipart(received.body, boundary);
    // Nine text fields and the log. A value that broke the framing would change this number or
    // shift the contents below.
    ASSERT_EQ(parts.size(), 10u);
    // Parts are compared by position, so this list also fixes the order in which the fields are
    // sent.
    const std::vector<std::pair<const char*, std::string>> expected{
        {"app", report.app},         {"kind", "crash"},           {"description", report.description},
        {"contact", report.contact}, {"version", report.version}, {"build", report.build},
        {"os", report.os},           {"device", report.device},   {"audio_device", report.audioDevice}};
    for (std::size_t at = 0; at < expected.size(); ++at) {
        // The whole header block is compared, so a text field has no header besides its
        // Content-Disposition; only the log has a Content-Type.
        EXPECT_EQ(parts[at].headers,
                  std::string("Content-Disposition: form-data; name=\"") + expected[at].first + "\"");
        EXPECT_EQ(parts[at].content, expected[at].second) << expected[at].first;
    }
    EXPECT_EQ(parts[9].headers,
              "Content-Disposition: form-data; name=\"log\"; filename=\"cadenzio.log\"\r\nContent-Type: text/plain");
    EXPECT_EQ(parts[9].content, *report.log);
}

TEST(ProblemReportUploadTest, NoConnectionGivesTheOfflineText) {
    CurlHttpClient client;
    const Result result = problemReport().sendResult(
        client, "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::closedPort()) + "/api/v1/reports");
    EXPECT_EQ(result, Result::failure(Error::offline()));
    EXPECT_EQ(result.error().userMessage(), "No internet connection – the report was not sent. Try again later.");
    // A scheme other than HTTP or HTTPS is refused before anything is sent.
    EXPECT_EQ(problemReport().sendResult(client, "file:///etc/passwd"), Result::failure(Error::offline()));
}

TEST(ProblemReportUploadTest, AnExchangeEndsAtTheRequestsTimeOutOrWhenStopped) {
    LoopbackHttpServer server;
    server.keepSilent();
    CurlHttpClient client;
    // The request is made by hand because sendResult, as the other tests call it, takes neither a
    // time-out nor a stop token.
    HttpRequest request = problemReport().makeRequest(server.url(), "Cadenzio-X");
    request.timeoutSeconds = 0.3;
    EXPECT_THROW(client.perform(request), HttpTransportError);

    // Far longer than the ten seconds waited below, so only the stop can end this exchange in
    // time.
    request.timeoutSeconds = 600;
    std::stop_source stop;
    auto exchange = std::async(std::launch::async, [&] { return client.perform(request, stop.get_token()); });
    // The exchange that timed out was the first request. Waiting for the second makes sure that
    // the stop meets an exchange under way, not one that has yet to begin.
    ASSERT_TRUE(server.waitForRequests(2));
    stop.request_stop();
    ASSERT_EQ(exchange.wait_for(10s), std::future_status::ready);
    // get() rethrows on this thread what perform threw on the other one.
    EXPECT_THROW(exchange.get(), HttpTransportError);
}

TEST(ProblemReportUploadTest, ASendNeverHoldsUpTheMainThread) {
    LoopbackHttpServer server;
    server.answerWith(200, R"({"id": 42})");
    server.holdAnswers();
    testing::TestMainQueue mainQueue;
    std::vector<Result> results;
    {
        // The sender has a scope of its own so that its destruction, with an upload still waiting,
        // is part of the test.
        ProblemReportSender sender(std::make_shared<CurlHttpClient>(), mainQueue.poster(), server.url());
        // The call comes back while the service has not answered yet.
        auto sending = std::async(std::launch::async, [&] {
            sender.send(problemReport(), [&](Result result) { results.push_back(result); });
        });
        // The server is still holding its answer, so a send that waited for it would not be ready
        // here.
        ASSERT_EQ(sending.wait_for(10s), std::future_status::ready);
        ASSERT_TRUE(server.waitForRequests(1));
        EXPECT_EQ(mainQueue.pending(), 0u);

        server.release();
        ASSERT_TRUE(mainQueue.waitForTask());
        // The task is queued but has not run: the callback runs in drain(), on this thread, which
        // is why results needs no lock.
        EXPECT_TRUE(results.empty()) << "the result is handed over on the main queue";
        mainQueue.drain();
        EXPECT_EQ(results, std::vector<Result>{Result::success(42)});

        // An upload still waiting when the sender goes is stopped, and its result dropped.
        server.keepSilent();
        sender.send(problemReport(), [&](Result result) { results.push_back(result); });
        ASSERT_TRUE(server.waitForRequests(2));
    }
    // The destroyed sender left no task behind, so results still holds the first upload's answer
    // alone.
    EXPECT_EQ(mainQueue.drain(), 0u);
    EXPECT_EQ(results.size(), 1u);
}

TEST(ProblemReportUploadEndToEnd, ASilentServiceGivesTheOfflineTextAfterThirtySeconds) {
    LoopbackHttpServer server;
    server.keepSilent();
    CurlHttpClient client;
    const auto start = std::chrono::steady_clock::now();
    const Result result = problemReport().sendResult(client, server.url());
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(result, Result::failure(Error::offline()));
    EXPECT_EQ(server.requests().size(), 1u);
    // One second of slack below the 30 s. The upper bound of 60 s is what two waits in a row would
    // take.
    EXPECT_GE(waited, 29s) << "the upload waits the request's 30 s for an answer";
    EXPECT_LT(waited, 60s);
}

} // namespace
} // namespace cadenzio
