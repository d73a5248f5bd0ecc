/*
 * Wraps the real song decoder in a gate that a test opens and closes by song title. Decoding
 * threads enter `decode`, record their start and wait while their title is held; the test's thread
 * changes the held set and reads the counts. One mutex guards all of that state, and one condition
 * carries news both ways, so every change wakes all waiters. A hold has to be set before the
 * decode reaches the gate to have an effect.
 */
#include "audio/support/HeldDecodes.hpp"

#include "audio/decoding/DecodeStopped.hpp"
#include "audio/engine/song/SongPreparation.hpp"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace cadenzio::testing {

PlaybackEngine::SongMediaDecoder HeldDecodes::decoder() {
    return [this](const SongDecodeContext& context, std::stop_token stop) { return decode(context, stop); };
}

void HeldDecodes::hold(const std::string& title) {
    std::lock_guard guard(lock_);
    // Titles form a set, so holding one twice still takes a single release.
    held_.insert(title);
}

void HeldDecodes::release(const std::string& title) {
    {
        std::lock_guard guard(lock_);
        held_.erase(title);
    }
    changed_.notify_all();
}

void HeldDecodes::releaseAll() {
    {
        std::lock_guard guard(lock_);
        held_.clear();
    }
    changed_.notify_all();
}

bool HeldDecodes::awaitStarted(const std::string& title, int count, std::chrono::milliseconds limit) {
    std::unique_lock guard(lock_);
    // The count runs over the object's whole life, so a second decode of a song is awaited with a
    // `count` of 2.
    return changed_.wait_for(guard, limit, [&] { return started_[title] >= count; });
}

int HeldDecodes::countOf(const std::map<std::string, int>& counts, const std::string& title) const {
    std::lock_guard guard(lock_);
    const auto found = counts.find(title);
    return found == counts.end() ? 0 : found->second;
}

int HeldDecodes::started(const std::string& title) const { return countOf(started_, title); }
int HeldDecodes::stopped(const std::string& title) const { return countOf(stopped_, title); }
int HeldDecodes::finished(const std::string& title) const { return countOf(finished_, title); }
int HeldDecodes::niceOf(const std::string& title) const { return countOf(nice_, title); }

DecodedSongMedia HeldDecodes::decode(const SongDecodeContext& context, std::stop_token stop) {
    const std::string& title = context.song.title;
    {
        std::unique_lock guard(lock_);
        // On Linux the nice value belongs to the thread, hence the thread id. It is stored before
        // the wait, so a test can read it while the decode is held.
        nice_[title] = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)));
        ++started_[title];
        changed_.notify_all();
        changed_.wait(guard, stop, [&] { return !held_.contains(title); });
        // The wait ends on a release or a stop request. A title still held means a stop; after a
        // release the decode goes on, and the decoder below gets the same stop token.
        if (held_.contains(title)) {
            ++stopped_[title];
            changed_.notify_all();
            throw DecodeStopped();
        }
    }
    // Runs without the lock, so other decodes and the test's calls are not blocked. If it throws,
    // the decode is not counted as finished.
    DecodedSongMedia decoded = SongPreparation::decodeSongMedia(context, stop);
    std::lock_guard guard(lock_);
    ++finished_[title];
    changed_.notify_all();
    return decoded;
}

} // namespace cadenzio::testing
