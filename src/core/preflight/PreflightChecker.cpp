/*
 * Runs the pre-show check by collecting the findings of each topic into one list and ordering them
 * by severity. The status of the media files comes in as a table, so it has to be gathered before
 * the findings are asked for; the list of files to look at comes from here too. Helpers for the
 * findings' ids and texts complete it.
 */
#include "core/preflight/PreflightChecker.hpp"

#include "core/preflight/PreflightFindingGroups.hpp"
#include "core/text/Format.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace cadenzio {

std::vector<PreflightFinding> PreflightChecker::findings(const ShowDocument& document,
                                                         const PreflightEnvironment& environment,
                                                         const FileStatusTable& fileStatus) {
    using namespace PreflightFindingGroups;
    std::vector<PreflightFinding> all;
    append(all, saveFindings(environment));
    append(all, fileFindings(document, environment, fileStatus));
    append(all, structureFindings(document));
    append(all, audioFindings(document, environment));
    append(all, routingFindings(document));
    append(all, muteFindings(document, environment));
    append(all, midiFindings(document, environment));
    append(all, videoFindings(document, environment));
    append(all, countdownFindings(environment));
    append(all, playlistFindings(document, environment));
    append(all, systemFindings(environment));
    // More serious first; a stable sort keeps the group order within a severity.
    std::stable_sort(all.begin(), all.end(),
                     [](const PreflightFinding& a, const PreflightFinding& b) { return a.severity > b.severity; });
    return all;
}

// `isReadByTheCheck` is true only for a track with a media path, which makes the dereference of
// `mediaRelativePath` valid. Entries follow song order, then track order.
std::vector<PreflightFile> PreflightChecker::files(const ShowDocument& document) {
    std::vector<PreflightFile> files;
    for (const Song& song : document.songs)
        for (const TrackDefinition& track : song.tracks)
            if (PreflightFindingGroups::isReadByTheCheck(track))
                files.push_back({track.id, song.id, track.name, track.kind, *track.mediaRelativePath});
    return files;
}

std::string PreflightChecker::kilohertzText(double hertz) {
    const double kilohertz = hertz / 1000;
    // std::round takes halves away from zero.
    const bool whole = std::fabs(std::round(kilohertz) - kilohertz) < 0.05;
    return format(whole ? "%.0f" : "%.1f", {kilohertz});
}

namespace PreflightFindingGroups {

bool isReadByTheCheck(const TrackDefinition& track) {
    switch (track.kind) {
    case TrackKind::audioMono:
    case TrackKind::audioStereo:
    case TrackKind::midi:
    case TrackKind::video: return track.hasMedia();
    // Timecode and click tracks do not count, even when they carry a media path.
    case TrackKind::timecodeLTC:
    case TrackKind::timecodeMTC:
    case TrackKind::click: return false;
    }
    return false;
}

std::string findingID(std::string_view prefix, const Uuid& id) {
    const std::array<char, 36> text = id.characters();
    std::string result;
    result.reserve(prefix.size() + text.size());
    // The characters come without a terminating zero, so their length is passed along.
    result.append(prefix).append(text.data(), text.size());
    return result;
}

// A cap cuts the list without any mark that names were left out: A, B and C with a cap of 2 give
// "A, B". The pointers within the cap must not be null.
std::string joinedNames(const std::vector<const std::string*>& names, std::optional<std::size_t> cap) {
    const std::size_t count = cap ? std::min(*cap, names.size()) : names.size();
    std::string joined;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) joined += ", ";
        joined += *names[i];
    }
    return joined;
}

} // namespace PreflightFindingGroups

} // namespace cadenzio
