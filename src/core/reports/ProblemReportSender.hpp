// Sends problem reports without making the caller wait: each report goes out on
// a thread of its own, and its result comes back through the main queue the
// caller hands in. Several reports may be in flight at once. Destroying the
// sender stops the uploads still running, waits for their threads and drops
// their results.
#pragma once

#include "core/reports/ProblemReport.hpp"

#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace cadenzio {

class ProblemReportSender {
public:
    /// Runs a task on the main thread later; callable from any thread.
    using MainQueue = std::function<void(std::function<void()>)>;
    using Completion = std::function<void(ProblemReport::SendResult)>;

    ProblemReportSender(std::shared_ptr<HttpClient> client, MainQueue mainQueue,
                        std::string endpoint = ProblemReport::endpoint());
    ~ProblemReportSender();
    ProblemReportSender(const ProblemReportSender&) = delete;
    ProblemReportSender& operator=(const ProblemReportSender&) = delete;

    /// Starts the upload and returns at once; the completion, when there is one,
    /// runs on the main queue with the report number or the error.
    void send(ProblemReport report, Completion completion);

private:
    struct Upload {
        std::jthread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };

    const std::shared_ptr<HttpClient> client_;
    const MainQueue mainQueue_;
    const std::string endpoint_;
    std::mutex mutex_;
    std::list<Upload> uploads_;
};

} // namespace cadenzio
