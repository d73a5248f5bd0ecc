// The engine's decoder of songs as a test holds it: the decode of a song whose
// title is held waits, before it reads anything, until the test lets it go or
// the engine asks it to stop, so that a test has a song still decoding for as
// long as it needs, whatever the machine's pace. Other songs decode at once.
#pragma once

#include "audio/engine/PlaybackEngine.hpp"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace cadenzio::testing {

class HeldDecodes {
public:
    /// The decoder to hand to the engine; it must not outlive this object.
    PlaybackEngine::SongMediaDecoder decoder();

    /// Decodes of the song from now on wait until it is released.
    void hold(const std::string& title);
    void release(const std::string& title);
    void releaseAll();

    /// Waits until `count` decodes of the song have begun (held ones included).
    bool awaitStarted(const std::string& title, int count = 1,
                      std::chrono::milliseconds limit = std::chrono::seconds(60));
    int started(const std::string& title) const;
    /// Held decodes the engine asked to stop.
    int stopped(const std::string& title) const;
    /// Decodes that gave their media.
    int finished(const std::string& title) const;
    /// The nice value of the thread that began the song's last decode.
    int niceOf(const std::string& title) const;

private:
    DecodedSongMedia decode(const SongDecodeContext& context, std::stop_token stop);
    /// The song's entry under the lock; 0 without one.
    int countOf(const std::map<std::string, int>& counts, const std::string& title) const;

    mutable std::mutex lock_;
    std::condition_variable_any changed_;
    std::set<std::string> held_;
    std::map<std::string, int> started_;
    std::map<std::string, int> stopped_;
    std::map<std::string, int> finished_;
    std::map<std::string, int> nice_;
};

} // namespace cadenzio::testing
