/*
 * Turns a report into one multipart/form-data POST and the answer into a report number or a
 * SendError. Sending first picks a boundary that none of the free-text values contains, then
 * builds the body with it, performs the request and reads the status before the JSON. The throwing
 * form does the work; the other wraps it and folds what was thrown into a result. Nothing here
 * changes the report, so the same one can be sent again.
 */
#include "core/reports/ProblemReport.hpp"

#include "core/json/JsonText.hpp"
#include "core/localization/Localization.hpp"
#include "core/product/BuildInfo.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <limits>

namespace cadenzio {
namespace {

constexpr std::string_view crlf = "\r\n";

// Opens a part. The boundary passed in is the bare text, without the two leading hyphens.
void appendDelimiter(std::string& body, std::string_view boundary) { body.append("--").append(boundary).append(crlf); }

void appendTextPart(std::string& body, std::string_view boundary, std::string_view name, std::string_view value) {
    appendDelimiter(body, boundary);
    // The second line break makes the empty line that ends the part's headers.
    body.append("Content-Disposition: form-data; name=\"").append(name).append("\"").append(crlf).append(crlf);
    // This line break belongs to the delimiter that follows, not to the value, so the value
    // arrives unchanged.
    body.append(value).append(crlf);
}

/// The report number in the body of an accepted report: the integer member "id" of
/// a JSON object.
std::optional<std::int64_t> reportNumber(const std::string& body) {
    JsonValue answer;
    // The body comes from the network and may be anything; text that is no JSON gives no number
    // rather than an exception.
    try {
        answer = parseJsonText(body);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!answer.is_object()) return std::nullopt;
    const auto id = answer.find("id");
    if (id == answer.end()) return std::nullopt;
    // The unsigned case comes first because the integer test further down also holds for unsigned
    // numbers. 9223372036854775808 is one more than an int64 can hold and gives no number, where a
    // plain conversion would turn it negative.
    if (id->is_number_unsigned()) {
        const auto number = id->get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(number);
    }
    if (id->is_number_integer()) return id->get<std::int64_t>();
    // Fractions such as 4.0 and numbers in quotes end up here.
    return std::nullopt;
}

} // namespace

std::string ProblemReport::SendError::userMessage() const {
    switch (case_) {
    case Case::server: return L("The server did not accept the report (error %ld). Try again later.", status_);
    case Case::tooManyReports: return L("Too many reports in a short time – try again in an hour.");
    case Case::offline: break;
    }
    return L("No internet connection – the report was not sent. Try again later.");
}

std::string_view ProblemReport::rawValue(Kind kind) { return kind == Kind::crash ? "crash" : "report"; }

std::optional<ProblemReport::Kind> ProblemReport::kindFromRawValue(std::string_view text) {
    if (text == "report") return Kind::report;
    if (text == "crash") return Kind::crash;
    return std::nullopt;
}

// The string is made on the first call and lives until the program ends, so the reference can
// serve as a default argument.
const std::string& ProblemReport::endpoint() {
    static const std::string address = BuildInfo::reportEndpoint;
    return address;
}

std::string ProblemReport::makeBoundary(const std::function<Uuid()>& randomIdentifier) const {
    // The kind is left out because it is one of two fixed words.
    const std::array<const std::string*, 8> values{&app,   &description, &contact, &version,
                                                   &build, &os,          &device,  &audioDevice};
    // Ends only when an identifier is found in none of the values, so a function passed in must
    // not keep giving the same one.
    for (;;) {
        std::string boundary = "Cadenzio-" + randomIdentifier().string();
        bool occurs = log && log->find(boundary) != std::string::npos;
        for (const std::string* value : values) occurs = occurs || value->find(boundary) != std::string::npos;
        if (!occurs) return boundary;
    }
}

// The boundary must not occur in any value; makeBoundary gives one that fits this report as it
// stands, so values must not change between the two calls.
HttpRequest ProblemReport::makeRequest(std::string_view endpoint, std::string_view boundary) const {
    std::string body;
    // 1024 bytes are set aside for the delimiters, part headers and short values; a longer body
    // still works, by growing.
    body.reserve(1024 + description.size() + contact.size() + (log ? log->size() : 0));
    appendTextPart(body, boundary, "app", app);
    appendTextPart(body, boundary, "kind", rawValue(kind));
    appendTextPart(body, boundary, "description", description);
    appendTextPart(body, boundary, "contact", contact);
    appendTextPart(body, boundary, "version", version);
    appendTextPart(body, boundary, "build", build);
    appendTextPart(body, boundary, "os", os);
    appendTextPart(body, boundary, "device", device);
    appendTextPart(body, boundary, "audio_device", audioDevice);
    // An empty log is treated like a missing one: the part is left out.
    if (log && !log->empty()) {
        appendDelimiter(body, boundary);
        body.append("Content-Disposition: form-data; name=\"log\"; filename=\"cadenzio.log\"").append(crlf);
        body.append("Content-Type: text/plain").append(crlf).append(crlf);
        body.append(*log).append(crlf);
    }
    // The two hyphens after the boundary mark the end of the whole body.
    body.append("--").append(boundary).append("--").append(crlf);

    HttpRequest request;
    request.url = std::string(endpoint);
    request.method = "POST";
    request.headers = {{"Content-Type", "multipart/form-data; boundary=" + std::string(boundary)}};
    request.body = std::move(body);
    request.timeoutSeconds = requestTimeoutSeconds;
    return request;
}

std::int64_t ProblemReport::send(HttpClient& client, std::string_view endpoint, std::stop_token stop) const {
    HttpResponse response;
    try {
        response = client.perform(makeRequest(endpoint, makeBoundary()), stop);
    } catch (const HttpTransportError&) {
        throw SendError::offline();
    }
    // Tested before the general status check, which would otherwise report 429 as a plain server
    // error.
    if (response.status == 429) throw SendError::tooManyReports();
    if (response.status != 200) throw SendError::server(response.status);
    const auto number = reportNumber(response.body);
    // A 200 without a usable number counts as not accepted, and the operator sees it as error 200.
    if (!number) throw SendError::server(200);
    return *number;
}

ProblemReport::SendResult ProblemReport::sendResult(HttpClient& client, std::string_view endpoint,
                                                    std::stop_token stop) const noexcept {
    try {
        return SendResult::success(send(client, endpoint, std::move(stop)));
    } catch (const SendError& error) {
        return SendResult::failure(error);
    } catch (...) {
        return SendResult::failure(SendError::offline());
    }
}

} // namespace cadenzio
