// Measuring the songs: the tags of every song that has none are read, and every
// song that lacks its loudness or its waveform is measured, each file on its own
// core, read block by block. Each result is applied on the main thread as it
// comes: loudness and peak into the document (a file that cannot be measured gets
// the -70 LUFS marker and an empty waveform, so it is not tried again), the
// waveform into the table, then the loudness gains. When the last one is in, the
// playlist is saved unless it holds unsaved edits, the waveform cache written and
// the songs added meanwhile measured. Measured values never mark the playlist
// unsaved. Another working folder ends the run: nothing of it reaches the new one.
// The waveform cache is read in the background too; measuring and writing it wait
// until it is in.
#include "app/model/OrvoModel.hpp"

#include "app/model/OrvoWaveformCache.hpp"
#include "core/io/SafeRelativePath.hpp"
#include "core/library/OrvoLibrary.hpp"
#include "core/showfiles/ShowBundleIO.hpp"
#include "core/tags/AudioTagReader.hpp"

#include <cmath>
#include <system_error>
#include <utility>

namespace cadenzio {

namespace fs = std::filesystem;

namespace {

/// Stored as the loudness of a song whose file cannot be measured or is silent.
constexpr double kUnmeasurableLUFS = -70;

/// The file of the song's first track in the working folder's media; none for a
/// song without one or whose path could lead out of the media folder.
std::optional<fs::path> firstTrackFile(const Song& song, const fs::path& bundle) {
    if (song.tracks.empty()) return std::nullopt;
    const std::optional<std::string>& path = song.tracks.front().mediaRelativePath;
    if (!path || path->empty()) return std::nullopt;
    return SafeRelativePath::join(ShowBundleIO::mediaDirectory(bundle), *path);
}

} // namespace

void OrvoModel::scanMissingMedia() {
    readMissingTags();
    if (loudnessPending_ != 0) return;
    // What the cache holds is not measured again: the measuring waits for it.
    if (waveformLoad_.reading) {
        waveformLoad_.scanWaits = true;
        return;
    }
    std::vector<AnalysisJob> jobs;
    for (const Song& song : document_.songs) {
        const std::optional<fs::path> url = firstTrackFile(song, bundleURL_);
        if (!url) continue;
        const std::string& path = *song.tracks.front().mediaRelativePath;
        if (song.measuredLoudnessLUFS && waveforms_.contains(path)) continue;
        jobs.push_back({song.id, path, *url, song.tracks.front().kind == TrackKind::audioMono});
    }
    if (jobs.empty()) return;
    publish(loudnessPending_, static_cast<std::int64_t>(jobs.size()), Property::loudnessPending);
    for (AnalysisJob& job : jobs) {
        analysisWorkers_.post([this, alive = std::weak_ptr(alive_), generation = analysis_.generation,
                               stop = analysis_.stop.get_token(), job = std::move(job)]() -> std::function<void()> {
            if (stop.stop_requested()) return {};
            std::optional<OrvoMediaScan::Result> result = OrvoMediaScan::scan(job.url, job.isMono, stop);
            if (stop.stop_requested()) return {};
            return [this, alive, generation, job, result = std::move(result)] {
                if (!alive.expired() && generation == analysis_.generation) applyScan(job, result);
            };
        });
    }
}

void OrvoModel::applyScan(const AnalysisJob& job, const std::optional<OrvoMediaScan::Result>& result) {
    if (Song* song = mutableSong(job.songID); song && !song->measuredLoudnessLUFS) {
        song->measuredLoudnessLUFS = result && result->lufs ? *result->lufs : kUnmeasurableLUFS;
        // Silence has no peak in decibels that a playlist file could hold.
        song->measuredPeakDBFS =
            result && std::isfinite(result->peakDBFS) ? std::optional(result->peakDBFS) : std::nullopt;
        documentDidChange();
    }
    OrvoWaveform measured = result ? result->waveform : OrvoWaveform{};
    if (const auto [entry, added] = waveforms_.try_emplace(job.mediaPath); added || entry->second != measured) {
        entry->second = std::move(measured);
        cachedPaths_.reset();
        changed(Property::waveforms);
    }
    publish(loudnessPending_, loudnessPending_ - 1, Property::loudnessPending);
    applyLoudnessGains();
    if (loudnessPending_ > 0) return;
    if (!isDirty_) saveAutomatically();
    saveWaveforms();
    scanMissingMedia();
}

void OrvoModel::readMissingTags() {
    if (isReadingTags_) return;
    std::vector<std::pair<Uuid, fs::path>> jobs;
    for (const Song& song : document_.songs)
        if (!song.tags)
            if (const std::optional<fs::path> url = firstTrackFile(song, bundleURL_)) jobs.emplace_back(song.id, *url);
    if (jobs.empty()) return;
    isReadingTags_ = true;
    analysisWorkers_.post([this, alive = std::weak_ptr(alive_), generation = analysis_.generation,
                           stop = analysis_.stop.get_token(), jobs = std::move(jobs)]() -> std::function<void()> {
        std::vector<std::pair<Uuid, std::vector<SongTag>>> read;
        for (const auto& [id, url] : jobs) {
            if (stop.stop_requested()) return {};
            read.emplace_back(id, OrvoLibrary::composedTags(AudioTagReader::read(url)));
        }
        return [this, alive, generation, read = std::move(read)] {
            if (alive.expired() || generation != analysis_.generation) return;
            isReadingTags_ = false;
            bool stored = false;
            for (const auto& [id, tags] : read) {
                if (Song* song = mutableSong(id); song && !song->tags) {
                    song->tags = tags;
                    stored = true;
                }
            }
            if (stored) documentDidChange();
            if (!isDirty_) saveAutomatically();
        };
    });
}

void OrvoModel::cancelAnalysis() {
    ++analysis_.generation;
    analysis_.stop.request_stop();
    analysis_.stop = std::stop_source();
    isReadingTags_ = false;
    publish(loudnessPending_, std::int64_t{0}, Property::loudnessPending);
}

void OrvoModel::saveWaveforms() {
    // Written before the cache is in, the file would lose what it holds.
    if (waveformLoad_.reading) {
        waveformLoad_.saveWaits = true;
        return;
    }
    std::set<std::string> used = OrvoWaveformCache::pathsUsedBy(waveforms_, document_);
    if (cachedPaths_ == used) return;
    waveformWriter_.write(bundleURL_, OrvoWaveformCache::usedBy(waveforms_, document_));
    cachedPaths_ = std::move(used);
}

void OrvoModel::loadWaveforms() {
    waveformLoad_ = {};
    cachedPaths_.reset();
    std::error_code error;
    if (!fs::exists(bundleURL_ / OrvoWaveformCache::fileName, error)) return;
    // Hundreds of songs are tens of megabytes: the window does not wait for them.
    // Another working folder drops what is read for this one.
    waveformLoad_.reading = true;
    analysisWorkers_.post([this, alive = std::weak_ptr(alive_), generation = analysis_.generation,
                           bundle = bundleURL_]() -> std::function<void()> {
        return [this, alive, generation, loaded = OrvoWaveformCache::load(bundle)]() mutable {
            if (!alive.expired() && generation == analysis_.generation) adoptLoadedWaveforms(std::move(loaded));
        };
    });
}

void OrvoModel::adoptLoadedWaveforms(std::map<std::string, OrvoWaveform> loaded) {
    const WaveformLoad waiting = std::exchange(waveformLoad_, {});
    std::set<std::string> paths;
    for (const auto& [path, waveform] : loaded) paths.insert(path);
    if (waveforms_.empty()) cachedPaths_ = std::move(paths);
    for (const auto& [path, measured] : waveforms_) loaded.insert_or_assign(path, measured);
    publish(waveforms_, std::move(loaded), Property::waveforms);
    if (waiting.saveWaits) saveWaveforms();
    if (waiting.scanWaits) scanMissingMedia();
}

} // namespace cadenzio
