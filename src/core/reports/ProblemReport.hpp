// A report to the maker's report service: a problem the operator described, or
// a crash the application found. It becomes one multipart/form-data POST, and the
// service's answer becomes either the report number it assigned or a SendError
// with a text for the operator.
#pragma once

#include "core/foundation/Uuid.hpp"
#include "core/http/HttpClient.hpp"

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <variant>

namespace cadenzio {

struct ProblemReport {
    enum class Kind { report, crash };

    /// Why a report was not accepted.
    class SendError : public std::exception {
    public:
        enum class Case {
            /// The service answered, but did not accept the report.
            server,
            /// The service refused: too many reports in a short time (HTTP 429).
            tooManyReports,
            /// No answer arrived (no connection, a time-out, any transport failure).
            offline,
        };

        static SendError server(int status) { return SendError(Case::server, status); }
        static SendError tooManyReports() { return SendError(Case::tooManyReports, 0); }
        static SendError offline() { return SendError(Case::offline, 0); }

        Case errorCase() const { return case_; }
        /// The HTTP status of a `server` error (0 when the answer was not HTTP).
        int status() const { return status_; }
        /// The operator's text, in the interface language.
        std::string userMessage() const;
        const char* what() const noexcept override { return "the problem report was not accepted"; }

        friend bool operator==(const SendError& a, const SendError& b) {
            return a.case_ == b.case_ && (a.case_ != Case::server || a.status_ == b.status_);
        }

    private:
        SendError(Case errorCase, int status) : case_(errorCase), status_(status) {}
        Case case_;
        int status_;
    };

    /// The report number the service assigned, or why the report was not accepted.
    class SendResult {
    public:
        static SendResult success(std::int64_t reportNumber) { return SendResult(reportNumber); }
        static SendResult failure(SendError error) { return SendResult(std::move(error)); }

        bool succeeded() const { return std::holds_alternative<std::int64_t>(value_); }
        /// Only for a success.
        std::int64_t reportNumber() const { return std::get<std::int64_t>(value_); }
        /// Only for a failure.
        const SendError& error() const { return std::get<SendError>(value_); }

        friend bool operator==(const SendResult&, const SendResult&) = default;

    private:
        explicit SendResult(std::variant<std::int64_t, SendError> value) : value_(std::move(value)) {}
        std::variant<std::int64_t, SendError> value_;
    };

    /// The time one upload may take.
    static constexpr double requestTimeoutSeconds = 30;

    Kind kind = Kind::report;
    /// The sending application's identifier.
    std::string app;
    std::string description;
    /// An address for a reply; may be empty.
    std::string contact;
    std::string version;
    /// Empty when there is none.
    std::string build;
    std::string os;
    std::string device;
    std::string audioDevice;
    /// Attached diagnostic text, sent as the file "cadenzio.log" when it holds a byte.
    std::optional<std::string> log;

    /// "report" or "crash".
    static std::string_view rawValue(Kind kind);
    /// Exactly "report" or "crash"; anything else gives no kind.
    static std::optional<Kind> kindFromRawValue(std::string_view text);

    /// The report service's address, as the build configured it: an HTTPS URL whose
    /// path is "/api/v1/reports".
    static const std::string& endpoint();

    /// "Cadenzio-" and the upper-case text of a random identifier, chosen anew until
    /// it occurs in none of the report's values, so that nothing typed or attached
    /// can end a part early.
    std::string makeBoundary(const std::function<Uuid()>& randomIdentifier = &Uuid::random) const;

    /// The whole request for this report, sent nowhere: a POST of the nine text parts
    /// and the log part, separated by the boundary, with a 30 s time-out.
    HttpRequest makeRequest(std::string_view endpoint, std::string_view boundary) const;

    /// Sends the report once with a fresh boundary and returns the report number.
    /// Throws only SendError.
    std::int64_t send(HttpClient& client, std::string_view endpoint = ProblemReport::endpoint(),
                      std::stop_token stop = {}) const;
    /// The same, never throwing: the report number or the error.
    SendResult sendResult(HttpClient& client, std::string_view endpoint = ProblemReport::endpoint(),
                          std::stop_token stop = {}) const noexcept;

    friend bool operator==(const ProblemReport&, const ProblemReport&) = default;
};

} // namespace cadenzio
