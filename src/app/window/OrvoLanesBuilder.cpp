/*
 * Turns the document and the transport's positions into finished lanes in a few passes over the
 * playlist. Songs and their lengths are resolved first, then each entry's successor, then the zone
 * under each incoming entry, and last the lanes, which read all of these by playlist index. The
 * order matters, because a zone needs both lengths and the final successor. The caption and the
 * detail are worked out separately from the same measured loudness and use the same gain, so the
 * two agree on what evening does to a song.
 */
#include "app/window/OrvoLanesBuilder.hpp"

#include "app/model/OrvoModel.hpp"
#include "app/window/OrvoSongTexts.hpp"
#include "app/window/OrvoTimeText.hpp"
#include "core/library/OrvoLibrary.hpp"
#include "core/localization/Localization.hpp"
#include "core/loudness/LoudnessNormalization.hpp"
#include "core/text/Format.hpp"

#include <algorithm>
#include <unordered_map>

namespace cadenzio {

namespace {

/// At or below this a measured song counts as silent.
constexpr double silentLUFS = -69.9;

// A song not yet measured fails as well, and so does one at exactly -69.9.
bool isMeasuredSound(const Song& song) { return song.measuredLoudnessLUFS && *song.measuredLoudnessLUFS > silentLUFS; }

// The loudness must be present, as it is read without a check; callers ask isMeasuredSound first.
// A missing peak counts as 0 dBFS, full scale.
LoudnessNormalization::Gain evenedGain(const Song& song, double loudnessTarget) {
    return LoudnessNormalization::gain(*song.measuredLoudnessLUFS, song.measuredPeakDBFS.value_or(0), loudnessTarget);
}

// The plus flag keeps the sign on a raise too: 3.26 reads "+3.3 dB".
std::string gainText(const LoudnessNormalization::Gain& gain) { return format("%+.1f dB", {gain.decibels}); }

bool evensLoudness(const Playlist* playlist) { return playlist && playlist->evensLoudness; }

// An empty text means no known issue, also when the inputs carry no issue map.
std::string issueOf(const OrvoLanesBuilder::Inputs& inputs, const Uuid& songID) {
    if (!inputs.songIssues) return {};
    const auto found = inputs.songIssues->find(songID);
    return found == inputs.songIssues->end() ? std::string() : found->second;
}

} // namespace

OrvoLanesBuilder::Inputs OrvoLanesBuilder::of(const OrvoModel& model, OrvoLaneEnvelopes& envelopes,
                                              OrvoSongTexts& texts) {
    // The result points into the model and its callback holds references to the model and the
    // envelopes, so both must outlive it, as must the texts.
    return {
        .document = &model.document(),
        .currentIndex = model.currentIndex(),
        .preselectedIndex = model.preselectedIndex(),
        .stopAfterIndex = model.stopAfterIndex(),
        .isFullMode = model.isFullMode(),
        .loudnessTarget = model.loudnessTarget(),
        .envelopes = [&model, &envelopes](const Song& song) { return envelopes.of(model.waveform(song)); },
        .songIssues = &model.songIssues(),
        .texts = &texts,
    };
}

std::vector<OrvoLane> OrvoLanesBuilder::lanes(const Inputs& inputs) {
    const ShowDocument& document = *inputs.document;
    const Playlist* playlist = OrvoLibrary::playlist(document);
    if (!playlist) return {};
    const std::vector<PlaylistItem>& items = playlist->items;
    const auto count = static_cast<std::int64_t>(items.size());
    // An empty, negative or past-the-end index fails here. Positions that come from the transport
    // must pass this before they index a vector.
    const auto inside = [count](std::optional<std::int64_t> index) { return index && *index >= 0 && *index < count; };
    const auto at = [](std::int64_t index) { return static_cast<std::size_t>(index); };

    // The first song of each id, as the document finds it.
    std::unordered_map<Uuid, const Song*> songsByID;
    // emplace leaves an existing key alone, so a duplicate id keeps the song found first.
    for (const Song& song : document.songs) songsByID.emplace(song.id, &song);
    // An entry without a song keeps null and length 0, so the vectors stay aligned with the
    // playlist's indices.
    std::vector<const Song*> songs(items.size(), nullptr);
    std::vector<double> lengths(items.size(), 0);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (const auto found = songsByID.find(items[i].songID); found != songsByID.end()) {
            songs[i] = found->second;
            lengths[i] = found->second->transportDurationSeconds();
        }
    }

    // Outside Full mode this is 0, which leaves every successor empty and so every lane without
    // zones.
    const double crossfade = inputs.isFullMode ? playlist->crossfadeMilliseconds / 1000 : 0;
    std::vector<std::optional<std::int64_t>> next(items.size());
    if (crossfade > 0) {
        for (std::int64_t i = 0; i < count; ++i) {
            if (items[at(i)].isSkipped) continue;
            const std::optional<std::int64_t> following = playlist->followingPlayableIndex(i);
            // An entry that would follow itself gets no successor, so it shows no crossfade into
            // itself.
            if (following && *following != i) next[at(i)] = following;
        }
        // This overrides the playlist's own order, even for a current entry that is skipped. The
        // chosen index isn't checked here; the reads of next below check it.
        if (inputs.preselectedIndex && inside(inputs.currentIndex))
            next[at(inputs.currentIndex)] = inputs.preselectedIndex;
        // Done last, so that stopping after the current entry also beats a chosen next song.
        if (inside(inputs.stopAfterIndex)) next[at(*inputs.stopAfterIndex)].reset();
    }
    // Where two entries lead into one, the later one's transition decides its zone.
    std::vector<std::optional<double>> zones(items.size());
    // With entries 0, 1 and 2, current 0 and chosen 2, both 0 and 1 lead into 2. The zone under 2
    // is first set from entry 0 and then overwritten from entry 1; entry 1 has no zone of its own,
    // as nothing leads into it.
    for (std::int64_t i = 0; i < count; ++i)
        if (inside(next[at(i)]))
            zones[at(*next[at(i)])] =
                OrvoLibrary::crossfadeZoneSeconds(crossfade, lengths[at(i)], lengths[at(*next[at(i)])]);

    OrvoSongTexts builtTexts;
    OrvoSongTexts& texts = inputs.texts ? *inputs.texts : builtTexts;
    std::vector<OrvoLane> lanes;
    lanes.reserve(items.size());
    for (std::int64_t i = 0; i < count; ++i) {
        const Song* song = songs[at(i)];
        // The entry is left out, but i remains the playlist index for the entries after it.
        if (!song) continue;
        const OrvoSongTexts::Shown& shown = texts.of(*song);
        const PlaylistItem& item = items[at(i)];
        // Also the upper bound of the trim start below: in a song of 180 seconds a start of 200
        // becomes 180, and one of -5 becomes 0.
        const double sourceSeconds = std::max(0.0, song->durationSeconds);
        const Caption captionParts = caption(*song, playlist, inputs.loudnessTarget);
        // Calling an empty std::function would throw, hence the test.
        const OrvoLaneEnvelopes::Pair envelopes =
            inputs.envelopes ? inputs.envelopes(*song) : OrvoLaneEnvelopes::Pair{};
        const std::optional<std::int64_t> following = inside(next[at(i)]) ? next[at(i)] : std::nullopt;
        lanes.push_back(OrvoLane{
            .id = item.id,
            .songID = song->id,
            .title = shown.title,
            .volume = song->tracks.empty() ? 1 : song->tracks.front().mix.volume,
            .sourceSeconds = sourceSeconds,
            .trimStartSeconds = std::min(std::max(0.0, song->trimStartSeconds), sourceSeconds),
            .trimEndSeconds = song->playRegion().resolvedTrimEndSeconds(),
            .peaks = envelopes.peaks,
            .rms = envelopes.rms,
            .caption = captionParts.caption,
            .gainCaption = captionParts.gainCaption,
            .captionIsWarning = captionParts.isWarning,
            .detail = detail(*song, playlist, inputs.loudnessTarget),
            .crossfadeZoneSeconds = following ? zones[at(*following)].value_or(0) : 0,
            .crossfadeInSeconds = zones[at(i)].value_or(0),
            .fadeInSeconds = song->fadeInSeconds,
            .fadeOutSeconds = song->fadeOutSeconds,
            .fileName = shown.fileName,
            .isSkipped = item.isSkipped,
            .stopsAfter = inputs.stopAfterIndex == i,
            .tagLine = shown.tagLine,
            .tags = shown.tags,
            .issue = issueOf(inputs, song->id),
        });
    }
    return lanes;
}

// The checks run from evening switched off, through not measured, to silent; only what passes them
// all has a loudness from which a gain can be worked out.
OrvoLanesBuilder::Caption OrvoLanesBuilder::caption(const Song& song, const Playlist* playlist, double loudnessTarget) {
    const std::string time = orvoTimeText(song.transportDurationSeconds());
    if (!evensLoudness(playlist)) return {time, "", false};
    if (!song.measuredLoudnessLUFS) return {time + " · " + L("measuring…"), "", false};
    if (!isMeasuredSound(song)) return {time, "", false};
    const LoudnessNormalization::Gain gain = evenedGain(song, loudnessTarget);
    return {time, gainText(gain), gain.isLimited};
}

// Unlike the caption, this reports the measurement even when evening is off, so the playlist is
// looked at only after the measured and silent cases.
std::string OrvoLanesBuilder::detail(const Song& song, const Playlist* playlist, double loudnessTarget) {
    if (!song.measuredLoudnessLUFS) return L("Loudness: measuring…");
    if (!isMeasuredSound(song)) return L("Loudness: silent");
    std::string text = L("Loudness: %.1f LUFS", *song.measuredLoudnessLUFS);
    if (!evensLoudness(playlist)) return text;
    const LoudnessNormalization::Gain gain = evenedGain(song, loudnessTarget);
    text += "\n" + L("evened out: %@", gainText(gain));
    if (gain.isLimited)
        text += "\n" + L("The song can't be raised more without its peaks going over −1 dBFS (or over +12 dB) – it "
                         "stays a little quieter.");
    return text;
}

} // namespace cadenzio
