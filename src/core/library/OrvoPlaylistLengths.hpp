// The transport length of every entry of the library's playlist, worked out once
// per document: the playlist's total and the set time left, which the clocks show
// on every heartbeat, then look up no song.
#pragma once

#include "core/model/ShowDocument.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace cadenzio {

class OrvoPlaylistLengths {
public:
    OrvoPlaylistLengths() = default;
    explicit OrvoPlaylistLengths(const ShowDocument& document);

    /// Every entry, skipped ones included; 0 for an entry whose song is missing and
    /// for a document without the playlist.
    double totalSeconds() const { return totalSeconds_; }
    /// The set time left from the current entry, as `OrvoLibrary::remainingSeconds`.
    double remainingSeconds(std::int64_t currentIndex, double elapsedInCurrent, double crossfadeSeconds,
                            std::optional<std::int64_t> nextIndex, std::optional<std::int64_t> stopAfterIndex) const;

private:
    struct Entry {
        double seconds = 0;
        bool isSkipped = false;
    };
    std::vector<Entry> entries_;
    double totalSeconds_ = 0;
};

} // namespace cadenzio
