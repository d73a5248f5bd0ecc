/*
 * Runs each HTTP request as one blocking libcurl transfer on a handle made for that call, so
 * concurrent calls do not share transfer state. perform() and performStreaming() both go through
 * exchange(), which turns the request into curl options and gives curl a pointer to an Exchange on
 * its own stack. During the transfer receive() and progress() work on that record and can end the
 * transfer by their return value. Afterwards exchange() uses the flags they left to tell a
 * deliberate ending, which still yields a response, from a failure, which is thrown.
 */
#include "network/http/CurlHttpClient.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <mutex>

namespace cadenzio {
namespace {

struct Exchange {
    CURL* handle = nullptr;
    /// Where the body of a successful answer goes; null: into `body`.
    const HttpClient::BodySink* sink = nullptr;
    // Bound on the body in bytes; `received` never passes it, so the subtraction in receive()
    // cannot wrap.
    std::uint64_t maxBytes = 0;
    std::uint64_t received = 0;
    std::string body;
    bool cut = false;
    /// A streamed exchange whose answer is not a success: its body is not read.
    bool skipped = false;
    // What the sink threw, kept here because an exception must not unwind through libcurl's C
    // code; exchange() throws it again.
    std::exception_ptr sinkFailure;
    std::stop_token stop;
};

bool isSuccess(long status) { return status >= 200 && status < 300; }

std::size_t receive(char* data, std::size_t size, std::size_t count, void* context) {
    auto& exchange = *static_cast<Exchange*>(context);
    const std::size_t bytes = size * count;
    // With a bound of 8 and chunks of 6 and 4 bytes, the second call takes min(4, 8 - 6) = 2,
    // passes those on and then cuts. A body of exactly 8 bytes is not cut.
    const std::size_t taken =
        static_cast<std::size_t>(std::min<std::uint64_t>(bytes, exchange.maxBytes - exchange.received));
    if (exchange.sink != nullptr) {
        long status = 0;
        curl_easy_getinfo(exchange.handle, CURLINFO_RESPONSE_CODE, &status);
        if (!isSuccess(status)) {
            // Returning 0 makes curl report a write error; this flag lets exchange() return the
            // status all the same.
            exchange.skipped = true;
            return 0;
        }
    }
    try {
        if (exchange.sink == nullptr) {
            exchange.body.append(data, taken);
        } else if (taken > 0) {
            (*exchange.sink)(std::string_view(data, taken));
        }
    } catch (...) {
        exchange.sinkFailure = std::current_exception();
        return 0;
    }
    exchange.received += taken;
    if (taken < bytes) {
        // Taking less than was handed ends the transfer.
        exchange.cut = true;
        return 0;
    }
    return bytes;
}

int progress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // Non-zero ends the transfer.
    return static_cast<Exchange*>(context)->stop.stop_requested() ? 1 : 0;
}

// Owns the handle and the header list, so that both are freed on every way out, also when check()
// throws halfway through the set-up. Both curl calls accept null.
struct EasyHandle {
    CURL* handle = curl_easy_init();
    curl_slist* headers = nullptr;
    ~EasyHandle() {
        curl_slist_free_all(headers);
        curl_easy_cleanup(handle);
    }
};

void check(CURLcode code) {
    if (code != CURLE_OK) throw HttpTransportError(curl_easy_strerror(code));
}

/// A finite span of seconds as milliseconds from 1 ms to a day; anything else a day.
long milliseconds(double seconds) {
    // The lower bound matters because 0 has a meaning of its own in curl's time-out options:
    // 0.0004 s becomes 1 ms, while 2.5 s becomes 2500 ms.
    const double bounded = std::isfinite(seconds) ? std::clamp(seconds, 0.001, 86400.0) : 86400.0;
    return std::lround(bounded * 1000);
}

void appendHeader(EasyHandle& easy, const std::string& line) {
    // When this fails the old list is intact and still belongs to `easy`, so it is replaced only
    // after the null test.
    curl_slist* extended = curl_slist_append(easy.headers, line.c_str());
    if (extended == nullptr) throw HttpTransportError("out of memory");
    easy.headers = extended;
}

HttpTransportError::Reason reasonOf(CURLcode code) {
    using Reason = HttpTransportError::Reason;
    switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL: return Reason::schemeRefused;
    case CURLE_ABORTED_BY_CALLBACK: return Reason::stopped;
    default: return Reason::failed;
    }
}

} // namespace

CurlHttpClient::CurlHttpClient(Options options) : options_(std::move(options)) {
    static std::once_flag once;
    // The global set-up has to come before the first handle, and call_once keeps clients built on
    // different threads from running it twice.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::shared_ptr<CurlHttpClient> CurlHttpClient::shared() {
    static const auto client = std::make_shared<CurlHttpClient>();
    return client;
}

HttpResponse CurlHttpClient::perform(const HttpRequest& request, std::stop_token stop) {
    return exchange(request, nullptr, std::move(stop));
}

HttpResponse CurlHttpClient::performStreaming(const HttpRequest& request, const BodySink& sink, std::stop_token stop) {
    return exchange(request, &sink, std::move(stop));
}

HttpResponse CurlHttpClient::exchange(const HttpRequest& request, const BodySink* sink, std::stop_token stop) const {
    EasyHandle easy;
    if (easy.handle == nullptr) throw HttpTransportError("the HTTP client could not start");
    CURL* handle = easy.handle;
    Exchange exchange;
    exchange.handle = handle;
    exchange.sink = sink;
    exchange.maxBytes = request.maxAnswerBytes;
    exchange.stop = std::move(stop);
    char errorText[CURL_ERROR_SIZE] = {};

    check(curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str()));
    const char* schemes = request.httpsOnly ? "https" : "http,https";
    check(curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, schemes));
    check(curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, schemes));
    // With no redirects allowed, a 3xx answer is returned to the caller as it stands.
    check(curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, request.maxRedirects > 0 ? 1L : 0L));
    check(curl_easy_setopt(handle, CURLOPT_MAXREDIRS, static_cast<long>(std::max(request.maxRedirects, 0))));
    check(curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L));
    check(curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L));
    if (options_.caFile) check(curl_easy_setopt(handle, CURLOPT_CAINFO, options_.caFile->c_str()));
    // Signals do not carry time-outs: several threads may send at once.
    check(curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L));
    // Only positive infinity means no time-out, which curl takes as 0; NaN becomes a day in
    // milliseconds().
    const bool unbounded = std::isinf(request.timeoutSeconds) && request.timeoutSeconds > 0;
    check(curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, unbounded ? 0L : milliseconds(request.timeoutSeconds)));
    if (request.connectTimeoutSeconds > 0) {
        check(curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(request.connectTimeoutSeconds)));
    }
    if (request.stallSeconds > 0) {
        check(curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L));
        // Curl counts this in whole seconds, so the span is rounded up: 2.5 s gives (2500 + 999) /
        // 1000 = 3, and 0.2 s gives 1 instead of 0, which would turn the stall check off.
        check(curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, (milliseconds(request.stallSeconds) + 999) / 1000));
    }
    // curl_off_t is signed, so a bound above its maximum is lowered to it and cannot turn
    // negative.
    const auto announcedLimit = static_cast<curl_off_t>(
        std::min<std::uint64_t>(request.maxAnswerBytes, std::numeric_limits<curl_off_t>::max()));
    check(curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, announcedLimit));
    if (request.method == "POST") {
        check(curl_easy_setopt(handle, CURLOPT_POST, 1L));
    } else if (request.method != "GET") {
        check(curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.method.c_str()));
    }
    if (request.method != "GET" || !request.body.empty()) {
        check(curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size())));
        // Curl keeps only the pointer, so the request must outlive curl_easy_perform(). The size
        // is set separately because the body may contain zero bytes.
        check(curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.data()));
    }
    for (const auto& [name, value] : request.headers) appendHeader(easy, name + ": " + value);
    // The body goes with the request, without waiting for a "100 Continue".
    appendHeader(easy, "Expect:");
    check(curl_easy_setopt(handle, CURLOPT_HTTPHEADER, easy.headers));
    check(curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText));
    check(curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &receive));
    check(curl_easy_setopt(handle, CURLOPT_WRITEDATA, &exchange));
    check(curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &progress));
    check(curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &exchange));
    // Curl calls progress() only with this option off; otherwise a stop request would go
    // unnoticed.
    check(curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L));

    const CURLcode result = curl_easy_perform(handle);
    // Comes before the result is looked at: a throwing sink also shows up as a write error, which
    // would hide the real cause.
    if (exchange.sinkFailure) std::rethrow_exception(exchange.sinkFailure);
    // A body announced longer than the bound is refused before any of it comes.
    if (result == CURLE_FILESIZE_EXCEEDED) exchange.cut = true;
    if (result != CURLE_OK && !exchange.cut && !exchange.skipped) {
        throw HttpTransportError(errorText[0] != '\0' ? std::string(errorText) : curl_easy_strerror(result),
                                 reasonOf(result));
    }
    long status = 0;
    check(curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status));
    return {static_cast<int>(status), std::move(exchange.body), exchange.cut};
}

} // namespace cadenzio
