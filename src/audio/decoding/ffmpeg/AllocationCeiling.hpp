// The ceiling on what FFmpeg allocates at once, for the whole process. A file's
// headers may state sizes at will: a compressed tag or movie header that claims a
// gigabyte once inflated, a text frame as long as that. FFmpeg makes room for what
// they state and fills it before it looks at the sound; past the ceiling its
// allocation fails instead, and it passes over that part of the file, or refuses
// the file. No audio file needs a block near the ceiling.
#pragma once

#include <cstddef>

namespace cadenzio::media {

/// The largest block FFmpeg allocates at once: 128 MiB. Its largest for a real file
/// is the packet index of an M4A file, 24 bytes a packet, which it grows by
/// doubling: for the longest sound the decoder holds (2^32 frames of AAC, 4
/// million packets) about 127 MiB.
inline constexpr std::size_t largestAllocation = std::size_t{128} << 20;

/// Sets the ceiling, once in the process: called before every file FFmpeg opens
/// or writes.
void limitAllocations();

} // namespace cadenzio::media
