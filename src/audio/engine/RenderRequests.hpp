// What the render thread asks the main thread to do, because it may not do it
// itself: start a next-song preload, decode a song it has to make current but
// finds neither prepared, preloaded nor current, and grow a scratch buffer that
// a larger device buffer outgrew. One slot per kind (a newer request replaces an
// older one), so posting never allocates; a short lock guards the slots.
#pragma once

#include "core/foundation/Uuid.hpp"

#include <cstdint>
#include <mutex>
#include <optional>

namespace cadenzio {

/// What follows once a deferred load has made its item current.
enum class LoadContinuation {
    /// Nothing: the transport stays as it is (the end of a fade-out).
    none,
    /// A load jump: the jump fade-in while playing.
    load,
    /// A cue: play the item from its start, with the jump fade-in.
    cue,
    /// The automatic advance: play the item from its start.
    advance,
};

struct DeferredLoadRequest {
    std::int64_t index = 0;
    Uuid songID;
    LoadContinuation then = LoadContinuation::none;
    /// Numbers the requests; only the newest is served.
    std::int64_t token = 0;
    bool operator==(const DeferredLoadRequest&) const = default;
};

struct PreloadRequest {
    Uuid songID;
    std::int64_t token = 0;
};

struct ScratchNeed {
    std::int64_t frames = 0;
    std::int64_t channels = 0;
};

class RenderRequests final {
public:
    struct Taken {
        std::optional<PreloadRequest> preload;
        std::optional<DeferredLoadRequest> load;
        std::optional<ScratchNeed> scratch;
    };

    void requestPreload(const PreloadRequest& request) {
        std::lock_guard guard(lock_);
        pending_.preload = request;
    }
    void requestLoad(const DeferredLoadRequest& request) {
        std::lock_guard guard(lock_);
        pending_.load = request;
    }
    void requestScratch(ScratchNeed need) {
        std::lock_guard guard(lock_);
        auto& slot = pending_.scratch;
        if (!slot) slot = need;
        if (need.frames > slot->frames) slot->frames = need.frames;
        if (need.channels > slot->channels) slot->channels = need.channels;
    }
    /// Every pending request, leaving none.
    Taken take() {
        std::lock_guard guard(lock_);
        Taken taken = pending_;
        pending_ = {};
        return taken;
    }

private:
    std::mutex lock_;
    Taken pending_;
};

} // namespace cadenzio
