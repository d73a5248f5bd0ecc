// A main queue the logic tests run by hand: work posted with a delay waits until
// the test's clock has passed its due time; work due at the same time runs in
// the order it was posted.
#pragma once

#include "ui/controls/MainQueuePost.hpp"

#include <functional>
#include <map>
#include <utility>

namespace cadenzio::test {

class ManualMainQueue {
public:
    MainQueuePost post() {
        return [this](double delaySeconds, std::function<void()> work) {
            pending_.emplace(std::make_pair(now_ + delaySeconds, sequence_++), std::move(work));
        };
    }

    double now() const { return now_; }
    std::size_t pendingCount() const { return pending_.size(); }

    /// Moves the clock on by `seconds`, running everything that falls due, in time order.
    void advance(double seconds) {
        const double until = now_ + seconds;
        while (!pending_.empty() && pending_.begin()->first.first <= until + 1e-12) {
            auto node = pending_.extract(pending_.begin());
            now_ = std::max(now_, node.key().first);
            node.mapped()();
        }
        now_ = until;
    }
    /// One turn of the loop: runs what is due now.
    void runDue() { advance(0); }

private:
    double now_ = 0;
    long sequence_ = 0;
    std::map<std::pair<double, long>, std::function<void()>> pending_;
};

} // namespace cadenzio::test
