// The finding groups of the pre-show check, each returning its findings in its
// own order; the checker runs them in the order listed here. Used only by
// PreflightChecker.
#pragma once

#include "core/model/ShowDocument.hpp"
#include "core/preflight/PreflightChecker.hpp"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cadenzio::PreflightFindingGroups {

using Findings = std::vector<PreflightFinding>;

// The show: saving, files, structure, sound card, routing and mutes.
Findings saveFindings(const PreflightEnvironment& environment);
Findings fileFindings(const ShowDocument& document, const PreflightEnvironment& environment,
                      const PreflightChecker::FileStatusTable& fileStatus);
Findings structureFindings(const ShowDocument& document);
Findings audioFindings(const ShowDocument& document, const PreflightEnvironment& environment);
Findings routingFindings(const ShowDocument& document);
Findings muteFindings(const ShowDocument& document, const PreflightEnvironment& environment);

// The running system: MIDI outputs, video, countdown, playlist and system facts.
Findings midiFindings(const ShowDocument& document, const PreflightEnvironment& environment);
Findings videoFindings(const ShowDocument& document, const PreflightEnvironment& environment);
Findings countdownFindings(const PreflightEnvironment& environment);
Findings playlistFindings(const ShowDocument& document, const PreflightEnvironment& environment);
Findings systemFindings(const PreflightEnvironment& environment);

// Shared by the groups.

/// The track's media is among the files the check reads.
bool isReadByTheCheck(const TrackDefinition& track);

/// A finding id of a prefix and an id in its upper-case text form.
std::string findingID(std::string_view prefix, const Uuid& id);
/// Moves the findings of `more` to the end of `findings`.
inline void append(Findings& findings, Findings&& more) {
    std::move(more.begin(), more.end(), std::back_inserter(findings));
}
/// At most `cap` names (all without a cap) joined with ", ".
std::string joinedNames(const std::vector<const std::string*>& names, std::optional<std::size_t> cap);

} // namespace cadenzio::PreflightFindingGroups
