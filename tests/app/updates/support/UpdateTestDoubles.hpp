// The window's side of the updater in tests: a timer fired by hand and an update
// window that records what it was asked to show and answers when told.
#pragma once

#include "app/updates/UpdateTimer.hpp"
#include "app/updates/UpdateUserDriver.hpp"

#include <chrono>
#include <functional>
#include <vector>

namespace cadenzio::testing {

class ManualUpdateTimer final : public UpdateTimer {
public:
    void repeatEvery(std::chrono::seconds interval, std::function<void()> task) override {
        intervals.push_back(interval);
        tasks.push_back(std::move(task));
    }
    void fire() {
        for (const auto& task : tasks) task();
    }

    std::vector<std::chrono::seconds> intervals;
    std::vector<std::function<void()>> tasks;
};

class RecordingUpdateWindow final : public UpdateUserDriver {
public:
    void show(const UpdatePrompt& prompt, std::function<void(UpdateReply)> reply) override {
        prompts.push_back(prompt);
        reply_ = std::move(reply);
        isOpen = true;
    }
    void dismiss() override {
        isOpen = false;
        ++dismissals;
    }
    bool isApplicationInFocus() const override { return inFocus; }

    /// The operator's answer to the prompt on screen.
    void answer(UpdateReply reply) {
        if (reply_) reply_(reply);
    }
    bool shows(UpdatePrompt::Stage stage) const { return isOpen && !prompts.empty() && prompts.back().stage == stage; }

    std::vector<UpdatePrompt> prompts;
    bool isOpen = false;
    int dismissals = 0;
    bool inFocus = true;

private:
    std::function<void(UpdateReply)> reply_;
};

} // namespace cadenzio::testing
