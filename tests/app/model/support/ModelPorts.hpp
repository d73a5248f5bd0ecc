// Fakes of the model's ports: timers and a clock on virtual time that a test
// moves by hand, a question presenter and file panels that answer as scripted
// and record what they were asked, the work a save waits for run on the test's
// thread or beside it, a key monitor a test presses keys into, and a
// display-awake activity that counts.
#pragma once

#include "app/model/ports/OrvoBusyWork.hpp"
#include "app/model/ports/OrvoDisplayAwake.hpp"
#include "app/model/ports/OrvoFilePanels.hpp"
#include "app/model/ports/OrvoKeyMonitor.hpp"
#include "app/model/ports/OrvoQuestionPresenter.hpp"
#include "app/model/ports/OrvoScheduler.hpp"
#include "core/foundation/Date.hpp"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace cadenzio::testing {

/// Timers on virtual time; also the model's clock. As with Qt's timers, a
/// repeating task never runs again while it runs: a dialog opened inside it would
/// stop it. A task run `soon` runs at the current time, outside the others.
class ManualScheduler final : public OrvoScheduler {
public:
    void repeatEvery(double seconds, std::function<void()> task) override {
        repeating_.push_back({seconds, elapsed_ + seconds, std::move(task)});
    }
    void after(double seconds, std::function<void()> task) override {
        once_.emplace(elapsed_ + seconds, std::move(task));
    }
    void soon(std::function<void()> task) override { after(0, std::move(task)); }

    /// Moves time on, running every task that falls due on the way, in time order.
    void advance(double seconds) {
        advance(seconds, [](const std::function<void()>& repeating) { repeating(); });
    }
    /// Moves time on as `advance` does, running `instead` in place of each
    /// repeating task that falls due (a heartbeat of the test's own).
    void advanceInstead(double seconds, const std::function<void()>& instead) {
        advance(seconds, [&](const std::function<void()>&) { instead(); });
    }

    std::size_t repeatingCount() const { return repeating_.size(); }
    double repeatingPeriod(std::size_t index) const { return repeating_.at(index).period; }
    std::size_t pendingOnceCount() const { return once_.size(); }

    Date now() const { return start_.adding(elapsed_); }
    std::function<Date()> clock() {
        return [this] { return now(); };
    }

private:
    /// `runRepeating` is handed each repeating task that falls due.
    void advance(double seconds, const std::function<void(const std::function<void()>&)>& runRepeating) {
        const double end = elapsed_ + seconds + 1e-9;
        for (;;) {
            double due = end;
            for (const Repeating& task : repeating_)
                if (!task.running) due = std::min(due, task.next);
            if (!once_.empty()) due = std::min(due, once_.begin()->first);
            if (due >= end) break;
            elapsed_ = std::max(elapsed_, due);
            if (!once_.empty() && once_.begin()->first <= due) {
                auto task = std::move(once_.begin()->second);
                once_.erase(once_.begin());
                task();
                continue;
            }
            for (std::size_t i = 0; i < repeating_.size(); ++i) {
                if (repeating_[i].running || repeating_[i].next > due) continue;
                repeating_[i].next += repeating_[i].period;
                repeating_[i].running = true;
                // The task may add timers: it is reached again by its index.
                const std::function<void()> run = repeating_[i].run;
                runRepeating(run);
                repeating_[i].running = false;
                break;
            }
        }
        elapsed_ = end - 1e-9;
    }

    struct Repeating {
        double period;
        double next;
        std::function<void()> run;
        bool running = false;
    };
    Date start_ = Date::fromUnixSeconds(1'800'000'000);
    double elapsed_ = 0;
    std::vector<Repeating> repeating_;
    std::multimap<double, std::function<void()>> once_;
};

/// What a question showed, kept after the question is gone.
struct AskedQuestion {
    std::string title;
    std::string message;
    bool isWarning = false;
    std::vector<std::string> choices;
    std::vector<OrvoQuestion::Choice::Role> roles;
    std::vector<std::optional<std::string>> commandKeys;
};

/// Answers each question with the next queued answer, else with `answer`: the
/// title of the choice to press, or a key the dialog's buttons answer to
/// ("Return", "Escape", "Ctrl+<key>"). None closes the question without a choice.
class ScriptedQuestions final : public OrvoQuestionPresenter {
public:
    std::optional<std::size_t> present(const OrvoQuestion& question) override {
        AskedQuestion record{question.title, question.message, question.isWarning, {}, {}, {}};
        for (const auto& choice : question.choices) {
            record.choices.push_back(choice.title);
            record.roles.push_back(choice.role);
            record.commandKeys.push_back(choice.commandKey);
        }
        asked.push_back(record);
        if (whileShown) whileShown();
        std::optional<std::string> given = answer;
        if (!queued.empty()) {
            given = queued.front();
            queued.pop_front();
        }
        if (!given) return std::nullopt;
        if (*given == "Return") return question.choiceForReturn();
        if (*given == "Escape") return question.choiceForEscape();
        if (given->starts_with("Ctrl+")) return question.choiceForControlKey(given->substr(5));
        for (std::size_t i = 0; i < question.choices.size(); ++i)
            if (question.choices[i].title == *given) return i;
        return std::nullopt;
    }

    std::optional<std::string> answer;
    std::deque<std::optional<std::string>> queued;
    /// Runs while a question is shown, before it is answered.
    std::function<void()> whileShown;
    std::vector<AskedQuestion> asked;
};

/// Answers each panel with the next queued path (none: cancelled) and records the requests.
class ScriptedFilePanels final : public OrvoFilePanels {
public:
    std::vector<std::filesystem::path> chooseToOpen(const OpenRequest& request) override {
        openRequests.push_back(request);
        const std::optional<std::filesystem::path> chosen = next();
        return chosen ? std::vector{*chosen} : std::vector<std::filesystem::path>{};
    }
    std::optional<std::filesystem::path> chooseToSave(const SaveRequest& request) override {
        saveRequests.push_back(request);
        return next();
    }

    std::deque<std::optional<std::filesystem::path>> answers;
    std::vector<OpenRequest> openRequests;
    std::vector<SaveRequest> saveRequests;

private:
    std::optional<std::filesystem::path> next() {
        if (answers.empty()) return std::nullopt;
        std::optional<std::filesystem::path> chosen = answers.front();
        answers.pop_front();
        return chosen;
    }
};

/// Runs each work on the test's own thread, where the file faults a test arms
/// strike; with `beside` set, on a thread of its own, while the test's thread
/// runs `whileWorking` over and over for a work it waits for (a heartbeat, as the
/// window's event loop would), until the work has ended and `whileWorking` ran
/// `turns` times at least, or goes on at once for a work started.
class ScriptedBusyWork final : public OrvoBusyWork {
public:
    void run(const std::function<void()>& work) override {
        ++runs;
        if (beforeWork) std::exchange(beforeWork, nullptr)();
        if (!beside) {
            work();
            return;
        }
        std::exception_ptr failure;
        std::atomic<bool> done = false;
        std::thread worker([&] {
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
            done = true;
        });
        for (int turn = 0; !done || turn < turns; ++turn) {
            if (whileWorking)
                whileWorking();
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        worker.join();
        if (failure) std::rethrow_exception(failure);
    }

    /// Starts the work as `run` runs it, on a thread of its own with `beside` set
    /// (`ended` then called there), else on this thread before it returns.
    void start(std::function<void()> work, std::function<void(std::exception_ptr)> ended) override {
        waitForStarted();
        ++starts;
        if (beforeWork) std::exchange(beforeWork, nullptr)();
        const auto runWork = [work = std::move(work), ended = std::move(ended)] {
            std::exception_ptr failure;
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
            ended(failure);
        };
        if (!beside) {
            runWork();
            return;
        }
        started_ = std::thread(runWork);
    }

    void waitForStarted() override {
        if (started_.joinable()) started_.join();
    }

    ~ScriptedBusyWork() override { waitForStarted(); }

    bool beside = false;
    int turns = 0;
    std::function<void()> whileWorking;
    /// Runs once, on this thread, before the next work starts: what happens to the
    /// files between the model's look at them and its work on them.
    std::function<void()> beforeWork;
    /// The works run so far, and those started.
    int runs = 0;
    int starts = 0;

private:
    std::thread started_;
};

class RecordingKeyMonitor final : public OrvoKeyMonitor {
public:
    void install(std::function<bool(const OrvoKeyEvent&)> installed) override { handler = std::move(installed); }
    bool press(const OrvoKeyEvent& event) const { return handler && handler(event); }

    std::function<bool(const OrvoKeyEvent&)> handler;
};

class CountingDisplayAwake final : public OrvoDisplayAwake {
public:
    class Held final : public Activity {
    public:
        explicit Held(int& alive) : alive_(alive) { ++alive_; }
        ~Held() override { --alive_; }

    private:
        int& alive_;
    };

    std::unique_ptr<Activity> begin(const std::string& reason) override {
        reasons.push_back(reason);
        return std::make_unique<Held>(alive);
    }

    std::vector<std::string> reasons;
    int alive = 0;
};

} // namespace cadenzio::testing
