// The song-change notifications an engine operation gives while it holds the
// render lock, kept in order until the lock is released and then delivered on
// the same thread, so that no callback runs under an engine lock. Recording
// copies a reference and never allocates.
#pragma once

#include "audio/engine/song/LoadedSong.hpp"

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace cadenzio {

class EngineEvents final {
public:
    using Bundle = std::shared_ptr<const std::optional<std::filesystem::path>>;
    using SongCallback = std::function<void(const Song&, const std::optional<std::filesystem::path>&)>;

    void activeSongDidChange(std::shared_ptr<const LoadedSong> song, Bundle bundle) {
        record({Kind::activeSongChanged, std::move(song), std::move(bundle)});
    }
    void nextSongPreloadDidClear() { record({Kind::preloadCleared, nullptr, nullptr}); }

    /// Delivers the recorded events in order and forgets them.
    void deliver(const SongCallback& onActiveSongDidChange, const std::function<void()>& onPreloadCleared) {
        for (std::size_t i = 0; i < count_; ++i) {
            Event& event = events_[i];
            if (event.kind == Kind::activeSongChanged) {
                if (onActiveSongDidChange) onActiveSongDidChange(event.song->song(), *event.bundle);
            } else if (onPreloadCleared) {
                onPreloadCleared();
            }
            event = {};
        }
        count_ = 0;
    }

private:
    enum class Kind { activeSongChanged, preloadCleared };
    struct Event {
        Kind kind = Kind::preloadCleared;
        std::shared_ptr<const LoadedSong> song;
        Bundle bundle;
    };
    static constexpr std::size_t capacity = 16;

    /// A full list keeps its first events and lets the newest take the last place,
    /// so the final state is always reported.
    void record(Event event) {
        if (count_ == capacity) --count_;
        events_[count_++] = std::move(event);
    }

    std::array<Event, capacity> events_{};
    std::size_t count_ = 0;
};

} // namespace cadenzio
