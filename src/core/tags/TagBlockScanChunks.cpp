// The tag blocks of the chunked containers, walked as the media library walks
// them: RIFF, RIFX and RF64 WAVE files (INFO lists, and ID3 chunks, which are
// always passed over), Wave64 (the summary list), AIFF and AIFC (ID3 chunks,
// always passed over) and CAF (the information chunk). The library walks every
// chunk to the file's end, so these walks do too.
#include "core/tags/TagBlockScan.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace cadenzio {
namespace {

constexpr std::string_view riffFiller = "JUNK";

// The entries of a RIFF INFO list from `start` to `end`: one per sub-chunk, counted
// no further than past `limit`. Where a sub-chunk's size runs past the list, the
// rest of it counts as sub-chunks of the least size, as many as a reader that
// reads on there might find.
std::uint64_t infoEntries(TagFileWindow& bytes, std::uint64_t start, std::uint64_t end, std::uint64_t limit) {
    std::uint64_t entries = 0;
    std::uint64_t p = start;
    while (p <= end && end - p >= 8 && entries <= limit) {
        const TagByteView header = bytes.view(p, 8);
        if (header.size() < 8) break;
        const std::uint64_t size = le32(header, 4);
        if (size > end - p - 8) return entries + (end - p) / 8;
        ++entries;
        p += 8 + size + (size & 1);
    }
    return entries;
}

} // namespace

void scanRiff(TagBlockScan& scan, std::uint64_t base) {
    TagFileWindow& bytes = scan.bytes();
    const TagByteView head = bytes.view(base, 12);
    if (head.size() < 12) return;
    const bool bigEndian = bytesAre(head, 0, "RIFX");
    const bool rf64 = bytesAre(head, 0, "RF64");
    std::uint64_t p = base + 12;
    // RF64: the data chunk's length is the one its "ds64" chunk states.
    std::uint64_t rf64DataSize = 0;
    if (rf64) {
        const TagByteView ds64 = bytes.view(p, 32);
        if (ds64.size() < 32 || !bytesAre(ds64, 0, "ds64")) return;
        rf64DataSize = le32(ds64, 16) | std::uint64_t{le32(ds64, 20)} << 32;
        p += 8 + le32(ds64, 4);
    }
    for (;;) {
        const TagByteView header = bytes.view(p, 8);
        if (header.size() < 8) return;
        const std::uint64_t size = bigEndian ? be32(header, 4) : le32(header, 4);
        const std::uint64_t contents = p + 8;
        std::uint64_t next = contents + size;
        if (bytesAre(header, 0, "data")) {
            // A data chunk of unknown length runs to the file's end: no chunk follows it.
            if (!rf64 && size == 0) return;
            if (rf64) next = contents + rf64DataSize;
        } else if (bytesAre(header, 0, "LIST")) {
            const TagByteView type = bytes.view(contents, 4);
            if (size >= 4 && bytesAre(type, 0, "INFO")) {
                const std::uint64_t end = std::min(contents + size, scan.file().size());
                scan.block(infoEntries(bytes, contents + 4, end, scan.room()), size, p, riffFiller);
            }
        } else if (bytesAre(header, 0, "id3 ") || bytesAre(header, 0, "ID3 ")) {
            scan.passOver(p, riffFiller);
        }
        // Chunks keep the parity of the first: a chunk of odd length is padded.
        next += (next - base) & 1;
        if (next <= p) return;
        p = next;
    }
}

void scanWave64(TagBlockScan& scan, std::uint64_t base) {
    static constexpr std::array<std::uint8_t, 16> summaryList = {0xBC, 0x94, 0x5F, 0x92, 0x5A, 0x52, 0xD2, 0x11,
                                                                 0x86, 0xDC, 0x00, 0xC0, 0x4F, 0x8E, 0xDB, 0x8A};
    static constexpr std::array<std::uint8_t, 16> data = {'d',  'a',  't',  'a',  0xF3, 0xAC, 0xD3, 0x11,
                                                          0x8C, 0xD1, 0x00, 0xC0, 0x4F, 0x8E, 0xDB, 0x8A};
    static constexpr std::array<char, 16> junk = {'j',    'u',    'n',    'k',    '\xF3', '\xAC', '\xD3', '\x11',
                                                  '\x8C', '\xD1', '\x00', '\xC0', '\x4F', '\x8E', '\xDB', '\x8A'};
    TagFileWindow& bytes = scan.bytes();
    std::uint64_t p = base + 40;
    for (;;) {
        const TagByteView header = bytes.view(p, 24);
        if (header.size() < 24) return;
        const std::uint64_t size = le32(header, 16) | std::uint64_t{le32(header, 20)} << 32;
        if (size <= 24 || size > (std::uint64_t{1} << 62)) return;
        const bool isSound = std::equal(data.begin(), data.end(), header.begin());
        if (std::equal(summaryList.begin(), summaryList.end(), header.begin())) {
            const TagByteView count = bytes.view(p + 24, 4);
            const std::uint64_t entries = count.size() == 4 ? std::min<std::uint64_t>(le32(count, 0), size / 8) : 0;
            scan.block(entries, size - 24, p, std::string_view(junk.data(), junk.size()));
        }
        // The sound is not padded; every other chunk is, to a multiple of eight bytes.
        p += isSound ? size : (size + 7) / 8 * 8;
    }
}

void scanAiff(TagBlockScan& scan, std::uint64_t base) {
    TagFileWindow& bytes = scan.bytes();
    const TagByteView head = bytes.view(base, 12);
    if (head.size() < 12) return;
    // The library reads the chunks the FORM chunk holds.
    const std::uint64_t end = base + 8 + be32(head, 4);
    std::uint64_t p = base + 12;
    while (p < end) {
        const TagByteView header = bytes.view(p, 8);
        if (header.size() < 8) return;
        const std::uint64_t size = be32(header, 4);
        if (bytesAre(header, 0, "ID3 ")) scan.passOver(p, riffFiller);
        p += 8 + size + (size & 1);
    }
}

void scanCaf(TagBlockScan& scan, std::uint64_t base) {
    TagFileWindow& bytes = scan.bytes();
    std::uint64_t p = base + 8;
    for (;;) {
        const TagByteView header = bytes.view(p, 12);
        if (header.size() < 12) return;
        const auto size = static_cast<std::int64_t>(be64(header, 4));
        // Only the sound may run to the file's end; the walk ends there.
        if (size < 0) return;
        if (bytesAre(header, 0, "info")) {
            const TagByteView count = bytes.view(p + 12, 4);
            // Each entry is two texts of a byte at least.
            const std::uint64_t entries =
                count.size() == 4 ? std::min<std::uint64_t>(be32(count, 0),
                                                            (scan.file().size() - std::min(scan.file().size(), p)) / 2)
                                  : 0;
            scan.block(entries, static_cast<std::uint64_t>(size), p, "free");
        }
        p += 12 + static_cast<std::uint64_t>(size);
    }
}

} // namespace cadenzio
