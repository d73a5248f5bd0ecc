// How much decoded sound one song may hold in memory. The engine holds a song
// whole, as 32-bit float samples, and the playing song, the next one prepared
// beside it and a song chosen meanwhile may all be held at once: one of them may
// take a quarter of the memory the process may use (the machine's physical
// memory, or the lower limit of the control group the process runs in). A
// file's length is judged against it before its sound is decoded or written
// out, and no decode grows past it, whatever the file's header said.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace cadenzio {

class DecodedSoundLimit {
public:
    /// Bytes of decoded sound one song may hold.
    static std::uint64_t bytes();
    /// Frames of `channels` channels that one song may hold (0 without channels).
    static std::int64_t frames(std::int64_t channels);
    /// Throws SoundTooLongError when `frames` frames at `sampleRate`, held with
    /// `channels` channels at `heldRate`, exceed what one song may hold.
    static void judge(std::int64_t frames, double sampleRate, std::int64_t channels, double heldRate);
    /// The lowest memory limit of the control groups `groups` lists (as
    /// /proc/self/cgroup does) and of every group above them, read from the
    /// control-group file system at `root`; the largest number where none is set
    /// or none can be read.
    static std::uint64_t controlGroupLimit(std::string_view groups, const std::filesystem::path& root);

    /// For tests: the bytes one song may hold instead of the machine's share; none
    /// gives the machine's share back. Set it while nothing decodes.
    static void setBytesForTesting(std::optional<std::uint64_t> bytes);
};

} // namespace cadenzio
