// Turns the items of a drop into file paths. Each item is loaded by a provider
// that answers later, on a thread of its choosing and in any order; the answers
// are gathered under a lock and, once every provider has answered, handed to the
// caller on the main thread, sorted by file name the way file managers list
// names (letters without regard to case, runs of digits by their value). A
// provider that cannot load its item answers with none and is left out.
#pragma once

#include "ui/controls/MainQueuePost.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace cadenzio::OrvoDroppedFiles {

/// The answer of one provider: the item's path, or none when it could not be loaded.
using Answer = std::function<void(std::optional<std::filesystem::path>)>;
/// Loads one dropped item and calls the answer exactly once, on any thread.
using Provider = std::function<void(Answer answer)>;
using Completion = std::function<void(std::vector<std::filesystem::path> files)>;

/// Asks every provider, in order, and returns at once. When the last one has
/// answered, `post` (which may be called on any thread) runs `completion` with
/// every loaded path sorted by file name; paths with the same file name keep the
/// order in which they arrived. Without providers the completion never runs.
void load(std::vector<Provider> providers, MainQueuePost post, Completion completion);

} // namespace cadenzio::OrvoDroppedFiles
