// A main-thread hand-over to the render state: holds the engine's render lock
// and, once it has released it, delivers the song-change notifications recorded
// meanwhile, so that no callback runs under an engine lock. It also keeps the
// longest time a hand-over held the lock, which a render cycle may have waited.
#pragma once

#include "audio/engine/PlaybackEngine.hpp"

#include <algorithm>
#include <chrono>
#include <mutex>

namespace cadenzio {

class PlaybackEngine::RenderLockScope {
public:
    explicit RenderLockScope(PlaybackEngine& engine)
        : engine_(engine), lock_(engine.renderLock_), heldSince_(std::chrono::steady_clock::now()) {
        engine_.currentEvents_ = &engine_.mainEvents_;
        engine_.mainHoldsRenderLock_ = true;
        engine_.refreshCycleDocument();
    }
    ~RenderLockScope() {
        engine_.mainHoldsRenderLock_ = false;
        const auto held = std::chrono::steady_clock::now() - heldSince_;
        lock_.unlock();
        engine_.longestRenderLockHold_ = std::max(engine_.longestRenderLockHold_, held);
        engine_.mainEvents_.deliver(engine_.onActiveSongDidChange_, engine_.onNextSongPreloadDidClear_);
    }
    RenderLockScope(const RenderLockScope&) = delete;
    RenderLockScope& operator=(const RenderLockScope&) = delete;

private:
    PlaybackEngine& engine_;
    std::unique_lock<std::mutex> lock_;
    std::chrono::steady_clock::time_point heldSince_;
};

} // namespace cadenzio
