#include "ui/lanes/OrvoDroppedFiles.hpp"

#include "core/localization/Localization.hpp"
#include "core/text/LocalizedStandardOrder.hpp"

#include <algorithm>
#include <memory>
#include <mutex>

namespace cadenzio::OrvoDroppedFiles {

namespace {

/// One per drop, shared by the providers' answers; it lives until the last one.
class Collector {
public:
    Collector(std::size_t remaining, MainQueuePost post, Completion completion)
        : remaining_(remaining), post_(std::move(post)), completion_(std::move(completion)),
          order_(Loc::language().rawValue()) {}

    void add(std::optional<std::filesystem::path> file) {
        std::vector<std::filesystem::path> sorted;
        {
            const std::lock_guard lock(mutex_);
            // An answer after the last one has nothing left to complete.
            if (remaining_ == 0) return;
            if (file) files_.push_back(std::move(*file));
            if (--remaining_ > 0) return;
            sorted = std::move(files_);
            std::stable_sort(sorted.begin(), sorted.end(),
                             [this](const std::filesystem::path& a, const std::filesystem::path& b) {
                                 return order_(a.filename().string(), b.filename().string());
                             });
        }
        // Only the last answer gets here, so the completion is taken once.
        post_(0, [completion = std::move(completion_), sorted = std::move(sorted)]() mutable {
            completion(std::move(sorted));
        });
    }

private:
    std::mutex mutex_;
    std::vector<std::filesystem::path> files_;
    std::size_t remaining_;
    MainQueuePost post_;
    Completion completion_;
    const LocalizedStandardOrder order_;
};

} // namespace

void load(std::vector<Provider> providers, MainQueuePost post, Completion completion) {
    if (providers.empty()) return;
    const auto collector = std::make_shared<Collector>(providers.size(), std::move(post), std::move(completion));
    for (const Provider& provider : providers)
        provider([collector](std::optional<std::filesystem::path> file) { collector->add(std::move(file)); });
}

} // namespace cadenzio::OrvoDroppedFiles
