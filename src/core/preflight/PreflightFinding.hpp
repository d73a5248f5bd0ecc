// One result line of the pre-show check: what it is about (`id`), how serious it
// is, its text for the user in the current language and the fix-it it offers.
#pragma once

#include "core/preflight/PreflightAction.hpp"
#include "core/preflight/PreflightSeverity.hpp"

#include <optional>
#include <string>

namespace cadenzio {

struct PreflightFinding {
    /// The finding's identity: a fixed key such as "audio-none", or a key prefix
    /// followed by the upper-case id of a song, track or group, or an output number.
    std::string id;
    PreflightSeverity severity = PreflightSeverity::ok;
    /// One line.
    std::string title;
    /// The explanation under the title; lines separated by line feeds.
    std::optional<std::string> detail;
    std::optional<PreflightAction> action;

    /// All five fields equal; two findings with the same id may still differ.
    friend bool operator==(const PreflightFinding&, const PreflightFinding&) = default;
};

} // namespace cadenzio
