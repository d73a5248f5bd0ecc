// An engine rig with a playlist of songs of constant, distinct levels, each a
// given length, that tells which songs became current and which were
// preloaded: what the output holds says which song sounds.
#pragma once

#include "audio/support/EngineRig.hpp"

#include <chrono>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace cadenzio::testing {

/// A limit for a decode of a few seconds of sound under AddressSanitizer with every core busy.
inline constexpr std::chrono::milliseconds levelShowDecodeLimit = std::chrono::seconds(120);

/// Every sample of the stretch is `level` (within float rounding).
bool allAt(std::span<const float> samples, float level);

struct LevelShow {
    struct Entry {
        std::string title;
        float level;
        double seconds = 1;
    };

    LevelShow(const std::vector<Entry>& entries, PlaylistAdvanceMode mode, double crossfadeMilliseconds = 0);
    void load();
    std::optional<Uuid> currentSongID() const;
    const Song& song(const std::string& title) const;
    bool becameCurrent(const std::string& title) const;
    /// Runs device cycles and serves the main thread until the song is current.
    bool playUntilCurrent(const std::string& title);
    /// Lets the song's held decode go; whether the song then becomes current and sounds at its level.
    bool soundsOnceReleased(const std::string& title);

    EngineRig rig;
    std::vector<Song> songs;
    ShowDocument document;
    std::map<std::string, float> levels;
    std::vector<std::string> current;
    std::vector<std::string> preloaded;
};

} // namespace cadenzio::testing
