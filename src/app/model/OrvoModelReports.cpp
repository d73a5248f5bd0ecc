// The problem report sheet's facts and sender, and the crash check of a start:
// the model hands the report composer its selected sound card and the playback
// log, and the crash check its settings, clock, timers, questions, transport
// state and the sender.
#include "app/model/OrvoModel.hpp"

#include "core/reports/CrashRecords.hpp"

namespace cadenzio {

void OrvoModel::setShowsReportSheet(bool shows) { publish(showsReportSheet_, shows, Property::showsReportSheet); }

std::vector<ProblemReportFormState::Fact> OrvoModel::reportFacts() const { return reportComposer_->reportFacts(); }

void OrvoModel::sendProblemReport(std::string description, std::string contact, bool includeLog,
                                  ProblemReportSender::Completion completion) {
    reportSender_.send(reportComposer_->problemReport(std::move(description), std::move(contact), includeLog),
                       std::move(completion));
}

void OrvoModel::checkForCrashes() {
    // The later scans and the question need the main thread's timers.
    if (crashCheck_ || !ports_.scheduler) return;
    OrvoCrashCheck::Ports ports{
        .settings = ports_.settings,
        .now = ports_.now,
        .scheduler = ports_.scheduler,
        // Asked from its timers: the question waits for a turn of the event loop.
        .ask = [this](const OrvoQuestion& question) { inEventLoop([this, question] { ask(question); }); },
        .isPlaying = [this] { return isPlaying(); },
        .sendsAutomatically = [this] { return sendsCrashReportsAutomatically_; },
        .sendAlways = [this] { setSendsCrashReportsAutomatically(true); },
        .send = [this](ProblemReport report) { reportSender_.send(std::move(report), {}); },
        .folder = CrashRecords::folder(),
        .processName = CrashRecords::processName(),
        .inBackground = [this](OrvoWorkPool::Job job) { analysisWorkers_.post(std::move(job)); },
    };
    crashCheck_ = std::make_unique<OrvoCrashCheck>(std::move(ports), reportComposer_);
    crashCheck_->checkForCrashes();
}

} // namespace cadenzio
