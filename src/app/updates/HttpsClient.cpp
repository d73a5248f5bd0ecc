/*
 * Turns one bounded GET into either a complete body or a Failure. fetch() fills in a request with
 * the limits, lets the shared client stream the body to the sink, then maps transport errors,
 * other statuses and a cut body to a Failure kind. fetchText() runs on fetch() with a sink that
 * collects the pieces. isHTTPSAddress() is a check for callers; fetch() relies on the request's
 * httpsOnly flag instead.
 */
#include "app/updates/HttpsClient.hpp"

#include "core/localization/Localization.hpp"

#include <algorithm>
#include <limits>

namespace cadenzio {
namespace {

constexpr double connectTimeoutSeconds = 30;
// A transfer slower than one byte a second for a minute has stalled.
constexpr double stallSeconds = 60;
constexpr int maxRedirects = 5;

} // namespace

HttpsClient::HttpsClient(HttpClient& http) : http_(http) {}

bool HttpsClient::isHTTPSAddress(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    // The length is compared first, so std::equal does not read past the end of a short address.
    const bool secure = url.size() > scheme.size() &&
                        std::equal(scheme.begin(), scheme.end(), url.begin(),
                                   [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b); });
    if (!secure) return false;
    std::string_view authority = url.substr(scheme.size());
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    // A bracketed IPv6 address may hold colons; a port follows the last colon otherwise.
    const std::string_view host = authority.starts_with('[') ? authority.substr(0, authority.find(']'))
                                                             : authority.substr(0, authority.find(':'));
    // A bracketed host keeps its opening bracket here: "[::1]:443" gives "[::1", while "[]" gives
    // just "[", which names no host.
    return !host.empty() && host != "[";
}

void HttpsClient::fetch(const std::string& url, std::uint64_t maxBytes,
                        const std::function<void(std::string_view)>& sink, std::stop_token stop) const {
    using Kind = Failure::Kind;
    HttpRequest request;
    request.url = url;
    // A download takes as long as it needs while it keeps moving.
    request.timeoutSeconds = std::numeric_limits<double>::infinity();
    request.connectTimeoutSeconds = connectTimeoutSeconds;
    request.stallSeconds = stallSeconds;
    request.httpsOnly = true;
    request.maxRedirects = maxRedirects;
    request.maxAnswerBytes = maxBytes;
    HttpResponse response;
    try {
        response = http_.performStreaming(request, sink, std::move(stop));
    } catch (const HttpTransportError& error) {
        switch (error.reason()) {
        case HttpTransportError::Reason::schemeRefused:
            throw Failure(Kind::failed, L("only HTTPS addresses are allowed"));
        case HttpTransportError::Reason::stopped: throw Failure(Kind::cancelled, L("the transfer was cancelled"));
        case HttpTransportError::Reason::failed: break;
        }
        throw Failure(Kind::failed, error.what());
    }
    // The sink may already have taken pieces when these checks throw, so a caller must drop them
    // on a Failure. The status goes first: a cut body with status 404 is reported by its status.
    if (response.status != 200) throw Failure(Kind::failed, L("the server answered with status %ld", response.status));
    if (response.cut) throw Failure(Kind::tooLarge, L("it is larger than %ld bytes", maxBytes));
}

std::string HttpsClient::fetchText(const std::string& url, std::uint64_t maxBytes, std::stop_token stop) const {
    std::string body;
    fetch(
        url, maxBytes, [&body](std::string_view piece) { body.append(piece); }, std::move(stop));
    return body;
}

} // namespace cadenzio
