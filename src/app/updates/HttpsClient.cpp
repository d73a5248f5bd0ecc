#include "app/updates/HttpsClient.hpp"

#include "core/localization/Localization.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <mutex>

namespace cadenzio {
namespace {

constexpr long connectTimeoutSeconds = 30;
// A transfer slower than one byte a second for a minute has stalled.
constexpr long stallSeconds = 60;
constexpr long maxRedirects = 5;

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
    const std::function<void(std::string_view)>* sink = nullptr;
    const std::atomic<bool>* cancelled = nullptr;
    std::uint64_t maxBytes = 0;
    std::uint64_t received = 0;
    bool tooLarge = false;
    std::exception_ptr sinkFailure;
};

std::size_t receive(char* data, std::size_t size, std::size_t count, void* context) {
    auto& transfer = *static_cast<Transfer*>(context);
    const std::size_t bytes = size * count;
    if (bytes > transfer.maxBytes - transfer.received) {
        transfer.tooLarge = true;
        return 0;
    }
    transfer.received += bytes;
    try {
        (*transfer.sink)(std::string_view(data, bytes));
    } catch (...) {
        transfer.sinkFailure = std::current_exception();
        return 0;
    }
    return bytes;
}

int progress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto& transfer = *static_cast<Transfer*>(context);
    return transfer.cancelled != nullptr && transfer.cancelled->load() ? 1 : 0;
}

using CurlHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

} // namespace

HttpsClient::HttpsClient(Options options) : options_(std::move(options)) { initialiseCurlOnce(); }

bool HttpsClient::isHTTPSAddress(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    return url.size() > scheme.size() && std::equal(scheme.begin(), scheme.end(), url.begin(), [](char a, char b) {
               return a == (b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b);
           });
}

void HttpsClient::fetch(const std::string& url, std::uint64_t maxBytes,
                        const std::function<void(std::string_view)>& sink, const std::atomic<bool>* cancelled) const {
    using Kind = Failure::Kind;
    CurlHandle curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) throw Failure(Kind::failed, L("the network library could not start"));

    Transfer transfer;
    transfer.sink = &sink;
    transfer.cancelled = cancelled;
    transfer.maxBytes = maxBytes;
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, maxRedirects);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    if (options_.caFile) curl_easy_setopt(handle, CURLOPT_CAINFO, options_.caFile->c_str());
    curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, connectTimeoutSeconds);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, stallSeconds);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &receive);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &progress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);

    const CURLcode result = curl_easy_perform(handle);
    if (transfer.sinkFailure) std::rethrow_exception(transfer.sinkFailure);
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    switch (result) {
    case CURLE_OK:
        if (status != 200) throw Failure(Kind::failed, L("the server answered with status %ld", status));
        return;
    case CURLE_HTTP_RETURNED_ERROR: throw Failure(Kind::failed, L("the server answered with status %ld", status));
    case CURLE_UNSUPPORTED_PROTOCOL: throw Failure(Kind::failed, L("only HTTPS addresses are allowed"));
    case CURLE_FILESIZE_EXCEEDED: throw Failure(Kind::tooLarge, L("it is larger than %ld bytes", maxBytes));
    case CURLE_WRITE_ERROR:
        if (transfer.tooLarge) throw Failure(Kind::tooLarge, L("it is larger than %ld bytes", maxBytes));
        break;
    case CURLE_ABORTED_BY_CALLBACK: throw Failure(Kind::cancelled, L("the transfer was cancelled"));
    default: break;
    }
    throw Failure(Kind::failed, errorText[0] != '\0' ? std::string(errorText) : curl_easy_strerror(result));
}

std::string HttpsClient::fetchText(const std::string& url, std::uint64_t maxBytes,
                                   const std::atomic<bool>* cancelled) const {
    std::string body;
    fetch(
        url, maxBytes, [&body](std::string_view piece) { body.append(piece); }, cancelled);
    return body;
}

} // namespace cadenzio
