// What the problem report tests share: a sample report, the form of an upload's
// boundary, the body of an upload as its format describes it, written out by hand
// so that the upload is checked against something it did not make, and a reader
// of multipart bodies that splits at the boundary and nothing else.
#pragma once

#include "core/reports/ProblemReport.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cadenzio::testing {

/// A report from a Debian machine with a USB sound card, of the kind, with the
/// description and the log.
inline ProblemReport sampleProblemReport(ProblemReport::Kind kind, std::string description,
                                         std::optional<std::string> log) {
    return ProblemReport{.kind = kind,
                         .app = "orvo-mac",
                         .description = std::move(description),
                         .contact = "jana@example.cz",
                         .version = "0.47.0",
                         .build = "",
                         .os = "Debian GNU/Linux 12 (bookworm) · Linux 6.1.0-18-amd64 x86_64",
                         .device = "LENOVO 20XWCTO1WW",
                         .audioDevice = "Scarlett 2i2 (2 ch)",
                         .log = std::move(log)};
}

/// An upload's boundary: "Cadenzio-" and an upper-case UUID.
inline constexpr std::string_view reportBoundaryPattern =
    "Cadenzio-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}";

inline std::string referenceReportBody(const ProblemReport& report, std::string_view boundary) {
    const std::string b(boundary);
    const auto part = [&](const char* name, const std::string& value) {
        return "--" + b + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
    };
    std::string body = part("app", report.app) +
                       part("kind", report.kind == ProblemReport::Kind::crash ? "crash" : "report") +
                       part("description", report.description) + part("contact", report.contact) +
                       part("version", report.version) + part("build", report.build) + part("os", report.os) +
                       part("device", report.device) + part("audio_device", report.audioDevice);
    if (report.log && !report.log->empty())
        body += "--" + b + "\r\nContent-Disposition: form-data; name=\"log\"; filename=\"cadenzio.log\"\r\n" +
                "Content-Type: text/plain\r\n\r\n" + *report.log + "\r\n";
    return body + "--" + b + "--\r\n";
}

/// Each part's headers and content, split at "\r\n--<boundary>"; the parts must
/// follow one another and end with the closing delimiter.
struct MultipartPart {
    std::string headers;
    std::string content;
};

inline std::vector<MultipartPart> splitMultipart(const std::string& body, std::string_view boundary) {
    const std::string delimiter = "--" + std::string(boundary);
    std::vector<MultipartPart> parts;
    if (body.rfind(delimiter + "\r\n", 0) != 0) return parts;
    std::size_t at = delimiter.size() + 2;
    for (;;) {
        const std::size_t next = body.find("\r\n" + delimiter, at);
        if (next == std::string::npos) return {};
        const std::string part = body.substr(at, next - at);
        const std::size_t headersEnd = part.find("\r\n\r\n");
        if (headersEnd == std::string::npos) return {};
        parts.push_back({part.substr(0, headersEnd), part.substr(headersEnd + 4)});
        at = next + 2 + delimiter.size();
        if (body.compare(at, 4, "--\r\n") == 0) return at + 4 == body.size() ? parts : std::vector<MultipartPart>{};
        if (body.compare(at, 2, "\r\n") != 0) return {};
        at += 2;
    }
}

} // namespace cadenzio::testing
