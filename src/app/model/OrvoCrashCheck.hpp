// The crash check of every start: it looks for crash records of this process
// that appeared since the last check, now and 15, 45, 90, 180 and 300 s later
// (a record can be written a while after the crash), and sends the newest one
// with the number of new ones, after asking, unless the operator chose to send
// crash records automatically. The question waits while music plays. Every
// handled record moves the stored date on, so no record is handled twice; the
// first check only stores its moment, so older records are never reported.
// Main thread only; the records are listed, read and summarised off it (a record
// may be megabytes), and what a scan found is handled back on the main thread.
// Scheduled work and scan results do nothing once the check is gone.
#pragma once

#include "app/model/OrvoQuestion.hpp"
#include "app/model/OrvoReportComposer.hpp"
#include "app/model/ports/OrvoScheduler.hpp"
#include "core/foundation/Date.hpp"
#include "core/reports/ProblemReport.hpp"
#include "core/settings/SettingsStore.hpp"

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace cadenzio {

class OrvoCrashCheck {
public:
    /// When the later scans run, in seconds after the first.
    static constexpr std::array<double, 5> laterScans{15, 45, 90, 180, 300};
    /// How often the question looks again whether playback has stopped.
    static constexpr double questionRetrySeconds = 1.5;
    /// Crash records are far smaller; anything larger is not read.
    static constexpr std::uint64_t maxRecordBytes = std::uint64_t{16} << 20;

    struct Ports {
        std::shared_ptr<SettingsStore> settings;
        std::function<Date()> now = &Date::now;
        std::shared_ptr<OrvoScheduler> scheduler;
        /// Shows the question and runs the chosen action before it returns.
        std::function<void(const OrvoQuestion&)> ask;
        /// The transport is playing (not paused, not stopped).
        std::function<bool()> isPlaying;
        std::function<bool()> sendsAutomatically;
        /// The question's "Always send": switches automatic sending on for good.
        std::function<void()> sendAlways;
        /// Uploads in the background; the outcome is not shown.
        std::function<void(ProblemReport)> send;
        std::filesystem::path folder;
        std::string processName;
        /// Runs the job off the main thread and the step it returns on the main thread.
        std::function<void(std::function<std::function<void()>()>)> inBackground;
    };

    OrvoCrashCheck(Ports ports, std::shared_ptr<const OrvoReportComposer> composer);

    /// The check of a start: stores the moment when there is no checked date yet,
    /// scans now and schedules the later scans.
    void checkForCrashes();

private:
    /// What one scan found: the newest new record's date, and its text and summary
    /// when it could be read.
    struct Found {
        std::optional<Date> newest;
        std::optional<std::string> record;
        std::string summary;
        std::size_t count = 0;
    };
    static Found findNewestRecord(const std::filesystem::path& folder, const std::string& processName, Date since);

    void scanForCrashRecords();
    void handle(Found found);
    /// A store that cannot write keeps the date in memory.
    void storeCheckedDate(Date date);
    void reportCrash(std::string summary, std::string record, std::size_t count);
    void sendCrash(const std::string& summary, const std::string& record, std::size_t count);
    OrvoQuestion question(const std::string& summary, const std::string& record, std::size_t count);
    /// The task, run only while this check exists.
    std::function<void()> whileAlive(std::function<void()> task) const;

    Ports ports_;
    std::shared_ptr<const OrvoReportComposer> composer_;
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
    bool isScanning_ = false;
    /// A scan was due while one ran: it runs once that one is handled.
    bool scansAgain_ = false;
};

} // namespace cadenzio
