/*
 * Finds where the sample chunk of a WAV or AIFF file should end and compares that with the file's
 * real size. It walks the chunk headers by seeking from one to the next, without reading the
 * samples. Whatever cannot be determined yields no end, and such a file does not count as cut
 * short.
 */
#include "audio/preflight/PcmHeaderLength.hpp"

#include "core/io/AtomicFile.hpp"
#include "core/io/FileHandle.hpp"

#include <array>
#include <string_view>

namespace cadenzio::PcmHeaderLength {
namespace {

// Chunks walked before giving up on finding the samples.
constexpr int maxChunks = 64;

// The bytes 00 00 01 00 give 256 in big-endian order and 65,536 in little-endian order.
std::uint32_t word(const std::uint8_t* bytes, bool bigEndian) {
    return bigEndian ? (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
                           (std::uint32_t{bytes[2]} << 8) | bytes[3]
                     : (std::uint32_t{bytes[3]} << 24) | (std::uint32_t{bytes[2]} << 16) |
                           (std::uint32_t{bytes[1]} << 8) | bytes[0];
}

// Compares exactly four bytes, so the tag must have four characters; the bytes need no terminator.
bool is(const std::uint8_t* bytes, std::string_view tag) {
    return std::string_view(reinterpret_cast<const char*>(bytes), 4) == tag;
}

} // namespace

std::optional<std::uint64_t> sampleChunkEnd(const std::filesystem::path& path) {
    try {
        FileHandle file = FileHandle::openForReading(path);
        std::array<std::uint8_t, 12> head{};
        if (file.readUpTo(head) != head.size()) return std::nullopt;
        bool bigEndian = false;
        std::string_view samples;
        if (is(head.data(), "RIFF") && is(head.data() + 8, "WAVE")) {
            samples = "data";
        } else if (is(head.data(), "FORM") && (is(head.data() + 8, "AIFF") || is(head.data() + 8, "AIFC"))) {
            bigEndian = true;
            samples = "SSND";
        } else {
            return std::nullopt;
        }
        // The first chunk follows the 12 bytes of container tag, length and form type.
        std::uint64_t offset = head.size();
        for (int chunk = 0; chunk < maxChunks; ++chunk) {
            std::array<std::uint8_t, 8> header{};
            file.seek(offset);
            if (file.readUpTo(header) != header.size()) return std::nullopt;
            const std::uint32_t size = word(header.data() + 4, bigEndian);
            if (is(header.data(), samples)) {
                if (size == 0 || size == 0xFFFFFFFF) return std::nullopt;
                // A sample chunk at offset 36 with a length of 1,000 ends at 36 + 8 + 1,000 =
                // 1,044.
                return offset + header.size() + size;
            }
            // Chunks are padded to an even length.
            offset += header.size() + size + (size & 1);
        }
    } catch (const FileError&) {
    }
    return std::nullopt;
}

bool isCutShort(const std::filesystem::path& path) {
    const std::optional<std::uint64_t> end = sampleChunkEnd(path);
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // Only a smaller file counts: with an end of 1,044, 900 bytes are cut short, while chunks
    // after the samples do no harm.
    return end && !error && size < *end;
}

} // namespace cadenzio::PcmHeaderLength
