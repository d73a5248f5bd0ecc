/*
 * Decides which candidates become tracks, builds the text that reports the outcome, and sorts
 * candidates by name. Planning judges each file by itself first and applies the track limit
 * afterwards. Planning songs reuses the track planner with one file at a time, so both follow the
 * same rules for kinds and channels.
 */
#include "core/import/MediaImportPlanner.hpp"

#include "core/localization/Localization.hpp"
#include "core/product/CadenzioConstants.hpp"
#include "core/text/LocalizedStandardOrder.hpp"

#include <algorithm>
#include <variant>

namespace cadenzio {
namespace {

/// The track kind a candidate becomes, or why it cannot become one, before the
/// song's track limit is considered.
std::variant<TrackKind, ImportSkipReason> trackKindFor(const ImportCandidate& candidate) {
    // The kind is settled before the channel count is looked at, so MIDI files need no count and a
    // video is refused whatever its count.
    if (!candidate.kind) return ImportSkipReason::unsupportedFormat();
    switch (*candidate.kind) {
    case ImportedMediaKind::video: return ImportSkipReason::videoNotSupportedInBatch();
    case ImportedMediaKind::midi: return TrackKind::midi;
    case ImportedMediaKind::audio: break;
    }
    // A missing count is treated like zero, so audio that could not be read and audio reporting no
    // channels get the same reason.
    const std::int64_t channels = candidate.channelCount.value_or(0);
    if (channels < 1) return ImportSkipReason::unreadable();
    if (channels == 1) return TrackKind::audioMono;
    if (channels == 2) return TrackKind::audioStereo;
    return ImportSkipReason::tooManyChannels(channels);
}

} // namespace

// Handles candidates in the given order, so when places run out the earlier files get them. With
// one place left and two usable files, the first becomes a track and the second is skipped for the
// limit.
ImportPlan MediaImportPlanner::plan(const std::vector<ImportCandidate>& candidates, std::int64_t existingTrackCount) {
    ImportPlan plan;
    std::int64_t trackCount = existingTrackCount;
    for (std::size_t index = 0; index < candidates.size(); ++index) {
        const ImportCandidate& candidate = candidates[index];
        const auto outcome = trackKindFor(candidate);
        // A file's own reason comes before the limit, so an unsupported file is reported as such
        // even when the song is full.
        if (const auto* reason = std::get_if<ImportSkipReason>(&outcome)) {
            plan.skipped.push_back({candidate.displayName(), *reason});
        } else if (trackCount >= CadenzioConstants::maxTracksPerSong) {
            plan.skipped.push_back({candidate.displayName(), ImportSkipReason::trackLimitReached()});
        } else {
            plan.tracks.push_back({index, candidate.displayName(), std::get<TrackKind>(outcome)});
            // Only accepted files use up a place; skipped ones leave the count alone.
            ++trackCount;
        }
    }
    return plan;
}

// Each file is planned against an empty song of its own, so the files do not count towards one
// another's track limit.
ImportPlan MediaImportPlanner::planSongs(const std::vector<ImportCandidate>& candidates) {
    ImportPlan songs;
    for (std::size_t index = 0; index < candidates.size(); ++index) {
        ImportPlan single = plan({candidates[index]}, 0);
        for (PlannedTrack& track : single.tracks) {
            // The inner plan saw a list of one and numbered its track 0; the index must point into
            // the caller's list instead.
            track.candidateIndex = index;
            songs.tracks.push_back(std::move(track));
        }
        for (SkippedImport& skip : single.skipped) songs.skipped.push_back(std::move(skip));
    }
    return songs;
}

// Names at most summaryListedSkips files and gives the rest as a number: were that limit 5, eight
// skips would show five lines and then "3 more". Without skips only the first sentence is
// returned.
std::string MediaImportPlanner::summary(std::int64_t imported, std::string_view unit,
                                        const std::vector<SkippedImport>& skipped) {
    std::string text = L("Imported: %ld %@.", imported, unit);
    if (skipped.empty()) return text;
    text += ' ';
    text += L("Skipped %ld:", static_cast<std::int64_t>(skipped.size()));
    const std::size_t listed = std::min(skipped.size(), summaryListedSkips);
    for (std::size_t i = 0; i < listed; ++i) {
        text += "\n\u2022 ";
        text += skipped[i].name;
        text += " \u2013 ";
        text += skipped[i].reason.message();
    }
    if (skipped.size() > summaryListedSkips) {
        text += "\n\u2022 ";
        text += L("\u2026 and %ld more", static_cast<std::int64_t>(skipped.size() - summaryListedSkips));
    }
    return text;
}

// Orders by full file name under the rules of the current interface language. The stable sort
// leaves names that compare equal in the order they were given.
std::vector<ImportCandidate> MediaImportPlanner::sortedByName(std::vector<ImportCandidate> candidates) {
    const LocalizedStandardOrder order(Loc::language().rawValue());
    std::stable_sort(
        candidates.begin(), candidates.end(),
        [&order](const ImportCandidate& a, const ImportCandidate& b) { return order(a.fileName, b.fileName); });
    return candidates;
}

} // namespace cadenzio
