/*
 * Turns a show document into a report in one synchronous pass: file verdicts first, then the
 * host's environment, then the findings judged from document, environment and verdicts together.
 * Each stage hands its result on through local variables, so nothing is kept between runs. A stop
 * request is heeded until the environment is asked for; after that the run completes.
 */
#include "audio/preflight/PreflightRun.hpp"

#include "audio/preflight/PreflightFileReader.hpp"
#include "core/preflight/PreflightChecker.hpp"
#include "core/showfiles/ShowBundleIO.hpp"

#include <algorithm>
#include <chrono>
#include <unordered_map>

namespace cadenzio {

std::optional<PreflightReport> PreflightRun::run(const ShowDocument& document,
                                                 const std::optional<std::filesystem::path>& showFolder,
                                                 const Host& host, std::stop_token stop) {
    const Date date = Date::now();
    // Elapsed time is taken from the steady clock, so setting the system clock during a long check
    // cannot distort it.
    const auto started = std::chrono::steady_clock::now();

    PreflightChecker::FileStatusTable fileStatus;
    if (showFolder) {
        // The pointers refer to titles inside `document`, which must stay unchanged while the
        // files are read.
        std::unordered_map<Uuid, const std::string*> titles;
        for (const Song& song : document.songs) titles.emplace(song.id, &song.title);
        const auto progress = [&](std::int64_t done, std::int64_t total, const PreflightFile& file) {
            if (!host.progress) return;
            const auto title = titles.find(file.songID);
            const std::string current =
                title != titles.end() ? *title->second + " \u2013 " + file.trackName : file.trackName;
            host.progress(PreflightState::Running{done, total, current});
        };
        PreflightFileReader::Outcome read = PreflightFileReader::readAll(
            PreflightChecker::files(document), ShowBundleIO::mediaDirectory(*showFolder), stop, progress);
        if (read.stopped) return std::nullopt;
        fileStatus = std::move(read.fileStatus);
    }
    // Catches a stop that came after the last file's verdict, or in a run without a show folder,
    // where no reading could notice it.
    if (stop.stop_requested()) return std::nullopt;

    const PreflightEnvironment environment = host.environment ? host.environment() : PreflightEnvironment{};
    std::vector<PreflightFinding> findings = PreflightChecker::findings(document, environment, fileStatus);
    const auto songCount =
        std::count_if(document.songs.begin(), document.songs.end(), [](const Song& song) { return !song.isPause; });
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    return PreflightReport{std::move(findings), date, static_cast<std::int64_t>(fileStatus.size()), songCount,
                           took.count()};
}

} // namespace cadenzio
