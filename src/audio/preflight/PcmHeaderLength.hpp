// Whether a WAV or AIFF file is shorter than its header says: the byte where its
// sample chunk ends by the header, against the file's size. Such a file decodes
// without an error (the decoder stops at the end of what is there), so only the
// header tells that a copy was cut short.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace cadenzio::PcmHeaderLength {

/// The offset just past the sample chunk ("data" of RIFF/WAVE, "SSND" of
/// FORM/AIFF or AIFC) as the header gives it; none for other files, for a length
/// written as unknown (0 or 0xFFFFFFFF) and when the header cannot be read.
std::optional<std::uint64_t> sampleChunkEnd(const std::filesystem::path& path);

/// The file ends before the end of its sample chunk.
bool isCutShort(const std::filesystem::path& path);

} // namespace cadenzio::PcmHeaderLength
