/*
 * Checks how OrvoDroppedFiles::load gathers files that providers deliver one at a time from other
 * threads. Each provider is handed an answer function; once the last has answered, load posts one
 * piece of work to the queue, and that work passes the sorted list to the completion. The queue
 * runs only when a test calls run, so a test can look at what was posted between two answers, and
 * results are written on the test's own thread.
 */
#include "ui/lanes/OrvoDroppedFiles.hpp"

#include "support/WaitFor.hpp"
#include "ui/lanes/LaneFixtures.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace cadenzio {
namespace {

using Files = std::vector<std::filesystem::path>;

/// A main queue that other threads may post to; the test runs it.
class ThreadSafeQueue {
public:
    // The returned function points back to the queue, which must outlive it; the delay is ignored.
    MainQueuePost post() {
        return [this](double, std::function<void()> work) {
            const std::lock_guard lock(mutex_);
            work_.push_back(std::move(work));
        };
    }
    /// Runs what has been posted so far; returns how many pieces of work ran.
    std::size_t run() {
        std::deque<std::function<void()>> due;
        {
            // The work is taken out under the lock but run after its release, so that it may post
            // again without a deadlock; such later work waits for the next run.
            const std::lock_guard lock(mutex_);
            due.swap(work_);
        }
        for (auto& work : due) work();
        return due.size();
    }

private:
    std::mutex mutex_;
    std::deque<std::function<void()>> work_;
};

/// Providers that answer only when the test says so, each from a thread of its own.
struct HeldProviders {
    std::vector<OrvoDroppedFiles::Answer> answers;

    std::vector<OrvoDroppedFiles::Provider> make(std::size_t count) {
        std::vector<OrvoDroppedFiles::Provider> providers;
        // Answers are kept in the order load calls the providers, and answer() indexes them by it,
        // so load must have called them all by the time it returns.
        for (std::size_t i = 0; i < count; ++i)
            providers.push_back([this](OrvoDroppedFiles::Answer answer) { answers.push_back(std::move(answer)); });
        return providers;
    }
    void answer(std::size_t index, std::optional<std::filesystem::path> file) {
        // Joining lets the answer finish before the test goes on, so the order of answers is exact
        // though each comes from another thread.
        std::thread([&, index] { answers.at(index)(file); }).join();
    }
};

TEST(OrvoDroppedFilesTest, EveryLoadedFileArrivesOnceSortedByFileNameWhateverOrderTheyAnswerIn) {
    // The folders run against the wanted order, so sorting by whole path would fail, and 10 must
    // come after 2, so digits compare as numbers.
    const Files names{"/a/Track 10.wav", "/b/track 2.wav", "/c/Track 1.wav"};
    const std::vector<std::vector<std::size_t>> orders{{0, 1, 2}, {2, 1, 0}, {1, 2, 0}};
    for (const std::vector<std::size_t>& order : orders) {
        ThreadSafeQueue queue;
        HeldProviders held;
        std::vector<Files> completions;
        OrvoDroppedFiles::load(held.make(3), queue.post(), [&](Files files) { completions.push_back(files); });
        for (const std::size_t index : order) {
            EXPECT_EQ(queue.run(), 0u) << "nothing before the last answer";
            held.answer(index, names[index]);
        }
        EXPECT_EQ(queue.run(), 1u);
        EXPECT_EQ(completions, (std::vector<Files>{{"/c/Track 1.wav", "/b/track 2.wav", "/a/Track 10.wav"}}));
    }
}

TEST(OrvoDroppedFilesTest, FailedItemsAreLeftOutAndADropWithoutItemsNeverCompletes) {
    ThreadSafeQueue queue;
    HeldProviders held;
    std::vector<Files> completions;
    OrvoDroppedFiles::load(held.make(3), queue.post(), [&](Files files) { completions.push_back(files); });
    held.answer(0, "/music/b.wav");
    held.answer(1, std::nullopt);
    held.answer(2, "/music/a.wav");
    held.answer(2, "/music/late.wav"); // a second answer finds nothing left to complete
    queue.run();
    EXPECT_EQ(completions, (std::vector<Files>{{"/music/a.wav", "/music/b.wav"}}));

    completions.clear();
    HeldProviders failing;
    OrvoDroppedFiles::load(failing.make(2), queue.post(), [&](Files files) { completions.push_back(files); });
    failing.answer(1, std::nullopt);
    failing.answer(0, std::nullopt);
    queue.run();
    // One completion with an empty list, not no completion: failed items still count as answered.
    EXPECT_EQ(completions, (std::vector<Files>{{}}));

    completions.clear();
    OrvoDroppedFiles::load({}, queue.post(), [&](Files files) { completions.push_back(files); });
    EXPECT_EQ(queue.run(), 0u);
    EXPECT_TRUE(completions.empty());
}

TEST(OrvoDroppedFilesTest, NamesAreCollatedByTheRulesOfTheInterfaceLanguage) {
    // Case and accents count less than letters; Czech puts "ch" after "h" and "č" after "c".
    const Files dropped{"/x/hrad.wav", "/x/Chata.wav", "/x/čaj.wav", "/x/Cesta.wav", "/x/dum.wav"};
    struct Case {
        AppLanguage language;
        Files sorted;
    };
    for (const Case& c : std::initializer_list<Case>{
             {AppLanguage::english, {"/x/čaj.wav", "/x/Cesta.wav", "/x/Chata.wav", "/x/dum.wav", "/x/hrad.wav"}},
             {AppLanguage::czech, {"/x/Cesta.wav", "/x/čaj.wav", "/x/dum.wav", "/x/hrad.wav", "/x/Chata.wav"}},
         }) {
        // Set before load and kept until the result is in, as the order depends on the language in
        // force.
        const test::InterfaceLanguage language(c.language);
        ThreadSafeQueue queue;
        std::vector<OrvoDroppedFiles::Provider> providers;
        for (const auto& file : dropped)
            providers.push_back([file](OrvoDroppedFiles::Answer answer) { std::thread(answer, file).detach(); });
        std::optional<Files> result;
        OrvoDroppedFiles::load(providers, queue.post(), [&](Files files) { result = files; });
        // The threads answer in no fixed order or time, so the queue is run again and again until
        // the completion has come.
        ASSERT_TRUE(testing::waitFor([&] {
            queue.run();
            return result.has_value();
        }));
        EXPECT_EQ(*result, c.sorted) << c.language.rawValue();
    }
}

} // namespace
} // namespace cadenzio
