/*
 * Runs each upload on its own thread and keeps the threads in a list guarded by a mutex. A thread
 * works on copies of the client, queue and endpoint, so it does not touch the sender itself.
 */
#include "core/reports/ProblemReportSender.hpp"

namespace cadenzio {

ProblemReportSender::ProblemReportSender(std::shared_ptr<HttpClient> client, MainQueue mainQueue, std::string endpoint)
    : client_(std::move(client)), mainQueue_(std::move(mainQueue)), endpoint_(std::move(endpoint)) {}

ProblemReportSender::~ProblemReportSender() {
    std::list<Upload> uploads;
    {
        const std::lock_guard lock(mutex_);
        uploads.swap(uploads_);
    }
    // All are asked to stop before the first is joined, so that they wind down together rather
    // than one after another.
    for (Upload& upload : uploads) upload.thread.request_stop();
    // Each thread is joined as the list goes.
}

void ProblemReportSender::send(ProblemReport report, Completion completion) {
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::jthread thread([client = client_, mainQueue = mainQueue_, endpoint = endpoint_, report = std::move(report),
                         completion = std::move(completion), finished](std::stop_token stop) {
        ProblemReport::SendResult result = report.sendResult(*client, endpoint, stop);
        if (!stop.stop_requested() && completion)
            mainQueue([completion, result = std::move(result)] { completion(result); });
        // Set last, so that joining a finished thread takes hardly any time.
        finished->store(true);
    });
    // Declared before the lock and so destroyed after it: the joins happen with the mutex
    // released.
    std::list<Upload> done;
    const std::lock_guard lock(mutex_);
    // Threads whose upload is over are joined here rather than piling up.
    for (auto upload = uploads_.begin(); upload != uploads_.end();) {
        // Taken before the splice, which moves the element into the other list.
        const auto next = std::next(upload);
        if (upload->finished->load()) done.splice(done.end(), uploads_, upload);
        upload = next;
    }
    uploads_.push_back({std::move(thread), std::move(finished)});
}

} // namespace cadenzio
