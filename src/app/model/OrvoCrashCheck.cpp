/*
 * Looks for new crash records and carries the newest one to sending, directly or through a
 * question. A scan runs as a background job that works on copies, and its result comes back to the
 * main thread, where the stored date moves on before anything is reported. That date is both the
 * lower bound of the next scan and the mark of what is done. One scan runs at a time; those that
 * fall due meanwhile are merged into a single follow-up.
 */
#include "app/model/OrvoCrashCheck.hpp"

#include "app/model/OrvoSettingsKeys.hpp"
#include "core/io/AtomicFile.hpp"
#include "core/localization/Localization.hpp"
#include "core/reports/ProblemReportSupport.hpp"
#include "core/text/UnicodeText.hpp"

namespace cadenzio {

OrvoCrashCheck::OrvoCrashCheck(Ports ports, std::shared_ptr<const OrvoReportComposer> composer)
    : ports_(std::move(ports)), composer_(std::move(composer)) {}

// The task holds only a weak reference to the liveness flag, so a pending timer or question button
// does not keep the check alive. Testing the flag and then running the task is sound because both
// happen on the main thread, where the check is also destroyed.
std::function<void()> OrvoCrashCheck::whileAlive(std::function<void()> task) const {
    return [alive = std::weak_ptr<const bool>(alive_), task = std::move(task)] {
        if (alive.lock()) task();
    };
}

void OrvoCrashCheck::checkForCrashes() {
    // A value that is not a date counts as none: it would otherwise stop every check for good.
    if (!ports_.settings->number(OrvoSettingsKeys::crashCheckedAt)) storeCheckedDate(ports_.now());
    // Comes after the date is stored, since a scan without a date returns at once.
    scanForCrashRecords();
    for (const double delay : laterScans) ports_.scheduler->after(delay, whileAlive([this] { scanForCrashRecords(); }));
}

void OrvoCrashCheck::scanForCrashRecords() {
    if (isScanning_) {
        // A flag and not a counter: if the scans at 15 and 45 s both fall due during a slow one, a
        // single scan follows.
        scansAgain_ = true;
        return;
    }
    // Read afresh for each scan, because handling the previous one may have moved it.
    const std::optional<double> checkedAt = ports_.settings->number(OrvoSettingsKeys::crashCheckedAt);
    if (!checkedAt) return;
    isScanning_ = true;
    // The job gets copies of the folder, name and date and calls a static function, so it never
    // touches the object off the main thread; only the returned step does, after checking the
    // flag.
    ports_.inBackground([this, folder = ports_.folder, processName = ports_.processName, since = Date{*checkedAt},
                         alive = std::weak_ptr<const bool>(alive_)]() -> std::function<void()> {
        auto found = std::make_shared<Found>(findNewestRecord(folder, processName, since));
        return [this, alive, found] {
            if (alive.lock()) handle(std::move(*found));
        };
    });
}

OrvoCrashCheck::Found OrvoCrashCheck::findNewestRecord(const std::filesystem::path& folder,
                                                       const std::string& processName, Date since) {
    Found found;
    const auto records = ProblemReportSupport::crashReports(folder, processName, since);
    if (records.empty()) return found;
    // The last entry is taken as the newest. Without its date nothing is stored, and a later scan
    // meets the record again.
    found.newest = ProblemReportSupport::modificationDate(records.back());
    if (!found.newest) return found;
    try {
        found.record = readWholeFile(records.back(), maxRecordBytes);
    } catch (const FileError&) {
        // The date is already set here, so the caller still moves past a record that fails to
        // load.
        return found;
    }
    if (!found.record || !isValidUtf8(*found.record)) {
        found.record.reset();
        return found;
    }
    found.summary = ProblemReportSupport::crashSummary(*found.record);
    // Counts all new records though only the newest is read: with three of them, one is sent with
    // the count 3.
    found.count = records.size();
    return found;
}

void OrvoCrashCheck::handle(Found found) {
    // Cleared first, or the follow-up scan below would only mark itself as due again.
    isScanning_ = false;
    if (found.newest) {
        // This record and every older one count as handled from now on; one that
        // cannot be read is never sent.
        storeCheckedDate(*found.newest);
        if (found.record) reportCrash(std::move(found.summary), std::move(*found.record), found.count);
    }
    if (scansAgain_) {
        scansAgain_ = false;
        scanForCrashRecords();
    }
}

void OrvoCrashCheck::storeCheckedDate(Date date) {
    try {
        ports_.settings->setNumber(OrvoSettingsKeys::crashCheckedAt, date.secondsSinceReferenceDate);
    } catch (const FileError&) {
        // The store keeps the date for this run, so no record is handled twice in it.
    }
}

// Either sends at once or waits for a quiet moment to ask. Each retry comes back through here, so
// automatic sending switched on during the wait sends the record without a question.
void OrvoCrashCheck::reportCrash(std::string summary, std::string record, std::size_t count) {
    if (ports_.sendsAutomatically()) {
        sendCrash(summary, record, count);
        return;
    }
    ports_.scheduler->after(questionRetrySeconds, whileAlive([this, summary = std::move(summary),
                                                              record = std::move(record), count]() mutable {
                                // The question waits until the music stops or pauses.
                                if (ports_.isPlaying())
                                    reportCrash(std::move(summary), std::move(record), count);
                                else
                                    ports_.ask(question(summary, record, count));
                            }));
}

// The actions hold their own copies of the texts. Declining needs no action, because the stored
// date has already passed this record.
OrvoQuestion OrvoCrashCheck::question(const std::string& summary, const std::string& record, std::size_t count) {
    using Choice = OrvoQuestion::Choice;
    const auto send = whileAlive([this, summary, record, count] { sendCrash(summary, record, count); });
    return OrvoQuestion(L("Cadenzio Orvo quit unexpectedly last time"),
                        L("Send the crash record to the developer? It helps to fix the problem. It contains the "
                          "version of the app, the system, the sound card, the technical crash record and the end "
                          "of the playback log, which may contain song titles – no music files or playlists."),
                        false,
                        {Choice(L("Send"), Choice::Role::normal, send),
                         Choice(L("Always send"), Choice::Role::normal, whileAlive([this, send] {
                                    // The setting is switched on first, then this record goes out
                                    // as with a plain "Send".
                                    ports_.sendAlways();
                                    send();
                                })),
                         Choice(L("Don't send"), Choice::Role::cancel, [] {})});
}

void OrvoCrashCheck::sendCrash(const std::string& summary, const std::string& record, std::size_t count) {
    ports_.send(composer_->crashReport(summary, record, count));
}

} // namespace cadenzio
