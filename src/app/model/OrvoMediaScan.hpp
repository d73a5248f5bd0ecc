// Measures one song's audio file for the playlist: its integrated loudness, its
// sample peak and its overview waveform, in one pass over the file read block by
// block, so that memory stays the same however long the file is.
#pragma once

#include "core/waveform/OrvoWaveform.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stop_token>

namespace cadenzio::OrvoMediaScan {

/// Frames read at a time.
inline constexpr std::int64_t blockFrames = 65'536;

struct Result {
    /// The integrated loudness in LUFS (3.0103 dB more for a mono song, which
    /// plays on both sides); none when no block of the file passes the gates.
    std::optional<double> lufs;
    /// The largest sample of the first two channels in dBFS; minus infinity for silence.
    double peakDBFS = 0;
    /// Over all channels, in `OrvoWaveform::points` buckets.
    OrvoWaveform waveform;

    bool operator==(const Result&) const = default;
};

/// None when the file cannot be opened or read, or the stop was requested.
/// Samples that are not numbers count as silence. Any thread.
std::optional<Result> scan(const std::filesystem::path& url, bool isMono, std::stop_token stop = {});

} // namespace cadenzio::OrvoMediaScan
