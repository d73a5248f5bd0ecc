// The pre-show check of a show: pure functions that turn a show, the facts about
// the running system and the result of reading each media file into findings,
// each with a severity, a text in the current language and an optional fix-it.
// It never changes the show, never reads a file itself and never fails: whatever
// is wrong becomes a finding. Any thread may call it.
//
// A host calls, in this order: `files` for the media to read; reads each of them
// to its end, recording a status under its track id; gathers the environment;
// `findings`; and builds a report from them.
#pragma once

#include "core/foundation/Uuid.hpp"
#include "core/model/ShowDocument.hpp"
#include "core/preflight/PreflightEnvironment.hpp"
#include "core/preflight/PreflightFile.hpp"
#include "core/preflight/PreflightFileStatus.hpp"
#include "core/preflight/PreflightFinding.hpp"

#include <string>
#include <unordered_map>
#include <vector>

namespace cadenzio {

struct PreflightChecker {
    using FileStatusTable = std::unordered_map<Uuid, PreflightFileStatus>;

    /// Every finding, problems first, then warnings, then `ok` findings; within a
    /// severity in the order of the groups (save, files, structure, sound card,
    /// routing, mutes, MIDI, video, countdown, playlist, system). A listed file
    /// without a status counts as not read: it is never reported as read completely.
    static std::vector<PreflightFinding> findings(const ShowDocument& document, const PreflightEnvironment& environment,
                                                  const FileStatusTable& fileStatus);

    /// The media files to read: the audio, MIDI and video tracks with a recording,
    /// songs and tracks in document order (pause entries included).
    static std::vector<PreflightFile> files(const ShowDocument& document);

    /// A sample rate as kilohertz text without a unit: "48", "44.1", "88.2".
    static std::string kilohertzText(double hertz);
};

} // namespace cadenzio
