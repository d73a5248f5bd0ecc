#include "network/http/CurlHttpClient.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace cadenzio {
namespace {

struct Exchange {
    std::string body;
    std::stop_token stop;
};

std::size_t keepAnswer(char* data, std::size_t size, std::size_t count, void* context) {
    auto& exchange = *static_cast<Exchange*>(context);
    const std::size_t bytes = size * count;
    const std::size_t room =
        CurlHttpClient::maxAnswerBytes - std::min(exchange.body.size(), CurlHttpClient::maxAnswerBytes);
    exchange.body.append(data, std::min(bytes, room));
    return bytes;
}

int progress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // Non-zero ends the transfer.
    return static_cast<Exchange*>(context)->stop.stop_requested() ? 1 : 0;
}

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

} // namespace

CurlHttpClient::CurlHttpClient() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::shared_ptr<CurlHttpClient> CurlHttpClient::shared() {
    static const auto client = std::make_shared<CurlHttpClient>();
    return client;
}

HttpResponse CurlHttpClient::perform(const HttpRequest& request, std::stop_token stop) {
    EasyHandle easy;
    if (easy.handle == nullptr) throw HttpTransportError("the HTTP client could not start");
    Exchange exchange{{}, std::move(stop)};
    CURL* handle = easy.handle;
    check(curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str()));
    check(curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https"));
    check(curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L));
    // Signals do not carry time-outs: several threads may send at once.
    check(curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L));
    const double timeout =
        std::isfinite(request.timeoutSeconds) ? std::clamp(request.timeoutSeconds, 0.001, 86400.0) : 86400.0;
    check(curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(std::lround(timeout * 1000))));
    if (request.method == "POST") {
        check(curl_easy_setopt(handle, CURLOPT_POST, 1L));
    } else if (request.method != "GET") {
        check(curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.method.c_str()));
    }
    if (request.method != "GET" || !request.body.empty()) {
        check(curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size())));
        check(curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.data()));
    }
    for (const auto& [name, value] : request.headers) {
        const std::string line = name + ": " + value;
        curl_slist* extended = curl_slist_append(easy.headers, line.c_str());
        if (extended == nullptr) throw HttpTransportError("out of memory");
        easy.headers = extended;
    }
    // The body goes with the request, without waiting for a "100 Continue".
    curl_slist* extended = curl_slist_append(easy.headers, "Expect:");
    if (extended == nullptr) throw HttpTransportError("out of memory");
    easy.headers = extended;
    check(curl_easy_setopt(handle, CURLOPT_HTTPHEADER, easy.headers));
    check(curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &keepAnswer));
    check(curl_easy_setopt(handle, CURLOPT_WRITEDATA, &exchange));
    check(curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &progress));
    check(curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &exchange));
    check(curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L));

    check(curl_easy_perform(handle));
    long status = 0;
    check(curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status));
    return {static_cast<int>(status), std::move(exchange.body)};
}

} // namespace cadenzio
