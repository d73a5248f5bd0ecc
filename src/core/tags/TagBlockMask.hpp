// The view of an audio file that the media library decodes: the file itself, with
// the tag blocks passed over that hold more tags than real files do. The library
// reads every tag of a block into a dictionary before the first sample, in time
// that grows with the square of their number (it looks each name up among those
// it holds) and with their number times their bytes (it joins the values of a
// repeated name by copying what it holds): 300,000 one-letter tags took 40 s, at
// every decode. The blocks are found as the library finds them, in each container
// it reads (RIFF, RF64 and Wave64; AIFF; CAF; FLAC; MP4 and QuickTime; an APE tag
// at the end), and shown to it while together they stay within what real files
// hold. A block past that becomes one the library steps over (a filler chunk, a
// padding block, a free atom), or is left out of the view where it ends the file.
// A compressed movie atom counts with what it inflates to. The sound, and what the
// container says of it, stay as they are, but for a compressed movie past those
// limits: it is stepped over whole, with what it says of the sound, and such a
// file then has no sound to read.
//
// ID3v2 tags, which the system's own tag reader reads and the library needs
// nothing of for the sound, are never shown, whatever they hold: those that open
// any file are left out of the view, and the ID3 chunks of WAVE and AIFF files
// are stepped over. Other files whose blocks are all shown, as every real file's
// are, are shown unchanged.
#pragma once

#include "core/tags/TagBytes.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace cadenzio {

class TagFile;

struct TagBlockMask {
    /// Tag entries (tags, frames, comments, items, atoms) of all shown blocks together.
    static constexpr std::uint64_t maxEntries = maxTagFields;
    /// The entries of all shown blocks times their bytes: room for a cover picture
    /// of several megabytes beside the few dozen tags of a real file.
    static constexpr std::uint64_t maxEntriesTimesBytes = std::uint64_t{64} * 1024 * 1024;

    struct Patch {
        std::uint64_t offset = 0;
        TagBytes bytes;
        bool operator==(const Patch&) const = default;
    };

    /// The view is the file's bytes from `begin` to `end`, or to the file's end
    /// without one, with `patches` put over them.
    std::uint64_t begin = 0;
    std::optional<std::uint64_t> end;
    /// In order of offset, none overlapping another.
    std::vector<Patch> patches;

    /// The mask of the file's tag blocks; a file that cannot be read is shown as it is.
    static TagBlockMask of(const TagFile& file);

    /// True when the view is the file as it is.
    bool showsAll() const { return begin == 0 && !end && patches.empty(); }
    /// Puts over `bytes`, read from the file at `offset`, what the patches change there.
    void apply(std::uint64_t offset, std::span<std::uint8_t> bytes) const;
};

} // namespace cadenzio
