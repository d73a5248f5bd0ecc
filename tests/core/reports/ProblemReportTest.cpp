/*
 * Checks how a problem report becomes an upload: the choice of a multipart boundary, the request
 * built with it, and the errors a failed upload ends in. Expected bodies come from
 * testing::referenceReportBody, a separate builder given the same report and boundary. makeRequest
 * puts values in as they are, so it relies on makeBoundary having picked a text that occurs in
 * none of them. The error texts depend on the language set through Loc, which is shared by the
 * whole process.
 */
#include "core/reports/ProblemReport.hpp"

#include "core/localization/Localization.hpp"
#include "support/ProblemReportReference.hpp"

#include <gtest/gtest.h>

#include <regex>

namespace cadenzio {
namespace {

// Has the form makeBoundary produces: the prefix of 9 characters and a UUID of 36, together 45.
// The same UUID returns below as the taken one.
constexpr std::string_view boundary = "Cadenzio-0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0";

ProblemReport sampleReport() {
    return testing::sampleProblemReport(ProblemReport::Kind::crash, "SEGV_MAPERR (SIGSEGV) · main\n(3×)",
                                        "record\n\n--- playback.log ---\nRENDER late\n");
}

std::string referenceBody(const ProblemReport& report) { return testing::referenceReportBody(report, boundary); }

TEST(ProblemReportTest, RequestIsAMultipartPostOfTheNinePartsAndTheLog) {
    const ProblemReport report = sampleReport();
    const HttpRequest request = report.makeRequest("https://reports.example/api/v1/reports", boundary);
    EXPECT_EQ(request.url, "https://reports.example/api/v1/reports");
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.timeoutSeconds, 30);
    EXPECT_EQ(request.headers, (std::vector<std::pair<std::string, std::string>>{
                                   {"Content-Type", "multipart/form-data; boundary=" + std::string(boundary)}}));
    EXPECT_EQ(request.body, referenceBody(report));

    // Without a log, or with an empty one, the closing delimiter follows the sound card's value;
    // an empty value still has its part.
    for (const std::optional<std::string>& log : {std::optional<std::string>(), std::optional<std::string>("")}) {
        ProblemReport plain = report;
        plain.kind = ProblemReport::Kind::report;
        plain.log = log;
        plain.contact.clear();
        const std::string body = plain.makeRequest("https://reports.example/api/v1/reports", boundary).body;
        EXPECT_EQ(body, referenceBody(plain));
        // The closing delimiter is the boundary with two hyphens on both sides; nothing but a line
        // end may follow it.
        EXPECT_TRUE(body.ends_with("name=\"audio_device\"\r\n\r\nScarlett 2i2 (2 ch)\r\n--" + std::string(boundary) +
                                   "--\r\n"));
        // The first two line ends finish the part's header, the third belongs to the next
        // delimiter, and the empty value lies between them.
        EXPECT_NE(body.find("name=\"contact\"\r\n\r\n\r\n--"), std::string::npos);
    }

    // Values go in unchanged, whatever they hold.
    ProblemReport odd = report;
    // The length of 10 is given because the text holds a NUL, at which a plain literal would end.
    // The value imitates a closing delimiter, and makeRequest still has to copy it byte for byte.
    odd.description = std::string("line\r\n--") + std::string(boundary) + std::string("--\r\n\0tail\xff", 10);
    EXPECT_EQ(odd.makeRequest("https://reports.example/api/v1/reports", boundary).body, referenceBody(odd));
}

TEST(ProblemReportTest, EachBoundaryIsFreshAndOccursInNoValue) {
    const ProblemReport report = sampleReport();
    const std::string first = report.makeBoundary();
    const std::string second = report.makeBoundary();
    const std::regex form(std::string(testing::reportBoundaryPattern));
    EXPECT_TRUE(std::regex_match(first, form)) << first;
    EXPECT_EQ(first.size(), 45u);
    EXPECT_NE(first, second);

    // A report that holds the text of the boundary that comes up first gets the next one.
    const Uuid taken = *Uuid::fromString("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");
    const Uuid free = *Uuid::fromString("11111111-2222-4333-8444-555555555555");
    // Each call gives a new generator that starts at the taken identifier again. A third request
    // would make at() throw, so the tests also fail if makeBoundary asks more often than needed.
    const auto takenThenFree = [&] {
        return [identifiers = std::vector<Uuid>{taken, free}, next = std::size_t{0}]() mutable {
            return identifiers.at(next++);
        };
    };
    // The sample does not contain the taken text, so the first identifier is used.
    EXPECT_EQ(report.makeBoundary(takenThenFree()), "Cadenzio-" + taken.string());
    // The boundary is surrounded by other characters, so the search must find it inside a value
    // and not just compare whole values.
    for (const auto place : {&ProblemReport::description, &ProblemReport::os}) {
        ProblemReport holding = report;
        holding.*place = "…" + std::string(boundary) + "…";
        EXPECT_EQ(holding.makeBoundary(takenThenFree()), "Cadenzio-" + free.string());
    }
    ProblemReport inLog = report;
    inLog.log = "x" + std::string(boundary);
    EXPECT_EQ(inLog.makeBoundary(takenThenFree()), "Cadenzio-" + free.string());
}

TEST(ProblemReportTest, KindsAndErrorTexts) {
    EXPECT_EQ(ProblemReport::kindFromRawValue("report"), ProblemReport::Kind::report);
    EXPECT_EQ(ProblemReport::kindFromRawValue("crash"), ProblemReport::Kind::crash);
    // Raw values are matched in exact case, and an unknown one gives nullopt instead of a default
    // kind.
    EXPECT_EQ(ProblemReport::kindFromRawValue("Crash"), std::nullopt);
    EXPECT_EQ(ProblemReport::kindFromRawValue(""), std::nullopt);
    EXPECT_EQ(ProblemReport::rawValue(ProblemReport::Kind::crash), "crash");

    // Two server errors are equal only if their status codes are.
    EXPECT_EQ(ProblemReport::SendError::server(500), ProblemReport::SendError::server(500));
    EXPECT_NE(ProblemReport::SendError::server(500), ProblemReport::SendError::server(200));
    EXPECT_NE(ProblemReport::SendError::offline(), ProblemReport::SendError::tooManyReports());

    struct Case {
        ProblemReport::SendError error;
        const char* english;
        const char* czech;
    };
    // Status 200 can be an error as well: a reply may arrive with it and still not be an
    // acceptance. The number is carried into the text.
    for (const Case& testCase : std::vector<Case>{
             {ProblemReport::SendError::server(200),
              "The server did not accept the report (error 200). Try again later.",
              "Server hlášení nepřijal (chyba 200). Zkuste to později."},
             {ProblemReport::SendError::tooManyReports(), "Too many reports in a short time – try again in an hour.",
              "Příliš mnoho hlášení v krátké době – zkuste to za hodinu."},
             {ProblemReport::SendError::offline(), "No internet connection – the report was not sent. Try again later.",
              "Bez připojení k internetu – hlášení nebylo odesláno. Zkuste to později."},
         }) {
        EXPECT_EQ(testCase.error.userMessage(), testCase.english);
        // The same error object gives both texts, so the language is looked up at each call. It is
        // set back to English before the next row, whose first check expects English.
        Loc::setLanguageForTesting(AppLanguage::czech);
        EXPECT_EQ(testCase.error.userMessage(), testCase.czech);
        Loc::setLanguageForTesting(AppLanguage::english);
    }
}

TEST(ProblemReportTest, EndpointIsTheServicesHttpsAddress) {
    // regex_match has to cover the whole address, so plain http or anything after the path would
    // fail.
    EXPECT_TRUE(std::regex_match(ProblemReport::endpoint(), std::regex("https://[^/]+/api/v1/reports")))
        << ProblemReport::endpoint();
}

/// A client that fails in a way the upload does not expect.
class BrokenClient final : public HttpClient {
public:
    // The exception leaves perform in place of a response, so sendResult has to catch it and turn
    // it into a result.
    HttpResponse perform(const HttpRequest&, std::stop_token) override { throw std::runtime_error("broken"); }
};

TEST(ProblemReportTest, AnUnexpectedFailureOfTheClientCountsAsOffline) {
    BrokenClient client;
    EXPECT_EQ(sampleReport().sendResult(client, "https://reports.example/api/v1/reports"),
              ProblemReport::SendResult::failure(ProblemReport::SendError::offline()));
}

} // namespace
} // namespace cadenzio
