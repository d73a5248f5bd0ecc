/*
 * Builds the mask in one pass: the ID3v2 tags at the start are cut off, the bytes after them
 * choose at most one container walk, the APE tag at the end is judged last, and the patches are
 * sorted. The walks charge the blocks they show to running totals kept in the scan, so whether a
 * block fits depends on what was shown before it. A refused block inside a container has only its
 * header overwritten, so no offset moves. Applying the mask to a read relies on the sorted order.
 */
#include "core/tags/TagBlockMask.hpp"

#include "core/tags/TagBlockScan.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace cadenzio {
namespace {

constexpr std::uint64_t id3HeaderBytes = 10;
constexpr std::uint8_t id3FooterFlag = 0x10;
constexpr std::uint8_t flacVorbisCommentBlock = 4;
constexpr std::uint8_t flacPaddingBlock = 1;
constexpr std::uint64_t apeFooterBytes = 32;
constexpr std::uint32_t apeLatestVersion = 2000;
constexpr std::uint32_t apeMostFields = 65536;
constexpr std::uint32_t apeHasHeaderFlag = 0x80000000u;
constexpr std::uint32_t apeIsHeaderFlag = 0x20000000u;

// An ID3v2 header as the library recognises one.
bool isId3Header(TagByteView header) {
    // The length test comes first because the rest index into the header. A size byte carries
    // seven bits, so one with its top bit set rules the header out.
    return header.size() >= id3HeaderBytes && bytesAre(header, 0, "ID3") && header[3] != 0xFF && header[4] != 0xFF &&
           ((header[6] | header[7] | header[8] | header[9]) & 0x80) == 0;
}

// The ID3v2 tags that open the file, which the library reads before any container:
// left out of the view. Returns where they end.
std::uint64_t leadingId3Tags(TagBlockScan& scan) {
    // Stays 0 when no tag starts the file. Patch offsets still count from the file's start, not
    // from here.
    scan.mask().begin = scan.id3TagsEnd(0);
    return scan.mask().begin;
}

// The comment blocks among the metadata blocks after the "fLaC" marker at `base`:
// one entry per comment (the count the block states, as far as its bytes hold them).
void flac(TagBlockScan& scan, std::uint64_t base) {
    TagFileWindow& bytes = scan.bytes();
    std::uint64_t p = base + 4;
    for (;;) {
        const TagByteView header = bytes.view(p, 4);
        if (header.size() < 4) return;
        const std::uint8_t first = header[0];
        const std::uint64_t length = be24(header, 1);
        if ((first & 0x7F) == flacVorbisCommentBlock) {
            std::uint64_t comments = 0;
            const TagByteView vendor = bytes.view(p + 4, 4);
            // The vendor length and the comment count take 8 bytes of the block. Taking off no
            // more than the length keeps a block shorter than that from wrapping round to a huge
            // allowance.
            if (vendor.size() == 4 && le32(vendor, 0) <= length - std::min<std::uint64_t>(length, 8)) {
                const TagByteView count = bytes.view(p + 8 + le32(vendor, 0), 4);
                // Each comment has a four-byte length of its own, so a 400-byte block that states
                // a million comments counts as 100.
                if (count.size() == 4) comments = std::min<std::uint64_t>(le32(count, 0), length / 4);
            }
            // Only the type changes: 0x84 becomes 0x81, which keeps the last-block flag, and the
            // length bytes after it still lead to the next block.
            scan.block(comments, length, p, std::string(1, static_cast<char>((first & 0x80) | flacPaddingBlock)));
        }
        if (first & 0x80) return;
        p += 4 + length;
    }
}

// An APE tag that ends the file, read as the library reads one; left out of the
// view, with whatever follows its start, when it does not fit.
void apeTag(TagBlockScan& scan) {
    const std::uint64_t size = scan.file().size();
    if (size < apeFooterBytes) return;
    const TagBytes footer = scan.file().read(size - apeFooterBytes, apeFooterBytes);
    if (footer.size() < apeFooterBytes || !bytesAre(footer, 0, "APETAGEX")) return;
    const std::uint32_t tagBytes = le32(footer, 12), fields = le32(footer, 16), flags = le32(footer, 20);
    // A stated size below the footer's 32 bytes wraps in the cast (20 gives 4294967284) and so
    // fails the size limit too.
    if (le32(footer, 8) > apeLatestVersion ||
        static_cast<std::uint32_t>(tagBytes - apeFooterBytes) > maxTagBlockBytes || tagBytes > size - apeFooterBytes ||
        fields > apeMostFields || (flags & apeIsHeaderFlag))
        return;
    // The stated size covers the items and the footer but not the header. In a 5000-byte file, a
    // tag of 1000 bytes with a header starts at 5000 - 1032 = 3968.
    const std::uint64_t tagAndHeader = tagBytes + ((flags & apeHasHeaderFlag) ? apeFooterBytes : 0);
    const std::uint64_t start = size - std::min(size, tagAndHeader);
    if (!scan.fits(fields, size - start)) scan.mask().end = start;
}

bool isMp4AtomType(TagByteView type) {
    static constexpr std::array<std::string_view, 16> topLevel = {
        "ftyp", "moov", "mdat", "free", "skip", "wide", "pnot", "junk",
        "uuid", "pict", "moof", "styp", "udta", "ediw", "prfl", "\x82\x82\x7F\x7D"};
    return std::any_of(topLevel.begin(), topLevel.end(),
                       [&](std::string_view name) { return bytesAre(type, 0, name); });
}

// Whether the library takes the file from `base` for MP4 or QuickTime, as it
// probes: an atom of a type it knows among the atoms in its probe's first
// megabyte, past any it does not know, where a size too small for a header moves
// on by four bytes.
bool probesAsMp4(TagFileWindow& bytes, std::uint64_t base) {
    constexpr std::uint64_t probeBytes = 1 << 20;
    const std::uint64_t end = base + std::min(probeBytes, bytes.size() - std::min(base, bytes.size()));
    for (std::uint64_t p = base; p <= end && end - p >= 8;) {
        const TagByteView header = bytes.view(p, 16);
        if (header.size() < 8) return false;
        std::uint64_t size = be32(header, 0);
        std::uint64_t least = 8;
        // A size of 1 means that the real size follows as 64 bits. Where those bytes are not
        // there, the 1 stays, is less than 8, and the probe moves on by four bytes.
        if (size == 1 && header.size() >= 16 && end - p >= 16) {
            size = be64(header, 8);
            least = 16;
        } else if (size == 0) {
            size = end - p;
        }
        if (size < least) {
            p += 4;
            continue;
        }
        // Tested before the size is held against the probe's end, so a known atom far longer than
        // a megabyte still counts.
        if (isMp4AtomType(header.subspan(4, 4))) return true;
        if (size > end - p) return false;
        p += size;
    }
    return false;
}

const std::array<std::uint8_t, 16> wave64Riff = {'r',  'i',  'f',  'f',  0x2E, 0x91, 0xCF, 0x11,
                                                 0xA5, 0xD6, 0x28, 0xDB, 0x04, 0xC1, 0x00, 0x00};
const std::array<std::uint8_t, 16> wave64Wave = {'w',  'a',  'v',  'e',  0xF3, 0xAC, 0xD3, 0x11,
                                                 0x8C, 0xD1, 0x00, 0xC0, 0x4F, 0x8E, 0xDB, 0x8A};

bool startsWith(TagByteView bytes, std::size_t at, const std::array<std::uint8_t, 16>& guid) {
    return bytes.size() >= at + guid.size() && std::equal(guid.begin(), guid.end(), bytes.begin() + at);
}

} // namespace

// The window spans the whole file, so walks use file offsets throughout. The file and the mask are
// held by reference and must outlive the scan.
TagBlockScan::TagBlockScan(const TagFile& file, TagBlockMask& mask)
    : file_(file), bytes_(file, 0, file.size()), mask_(mask) {}

bool TagBlockScan::fits(std::uint64_t entries, std::uint64_t bytes) {
    // Every block costs the library some work: it counts as one entry at least.
    entries = std::max<std::uint64_t>(entries, 1);
    // The shown entries never exceed the maximum, so this subtraction cannot wrap, nor can the sum
    // below it.
    if (bytes > maxTagBlockBytes || entries > TagBlockMask::maxEntries - shown_.entries) return false;
    const std::uint64_t allEntries = shown_.entries + entries;
    // Dividing avoids a product that could overflow. With 16 entries and 3 MiB shown, a block of
    // 16 entries and 1 MiB is refused: 32 entries allow 2 MiB in all. A refusal leaves the totals
    // as they were, so a smaller block may still fit later.
    if (bytes > TagBlockMask::maxEntriesTimesBytes / allEntries ||
        shown_.bytes > TagBlockMask::maxEntriesTimesBytes / allEntries - bytes)
        return false;
    shown_.entries = allEntries;
    shown_.bytes += bytes;
    return true;
}

bool TagBlockScan::inflates(std::uint64_t bytes) {
    if (bytes > maxTagBlockBytes - shown_.inflatedBytes) return false;
    shown_.inflatedBytes += bytes;
    return true;
}

void TagBlockScan::block(std::uint64_t entries, std::uint64_t bytes, std::uint64_t header, std::string_view filler) {
    if (!fits(entries, bytes)) passOver(header, filler);
}

void TagBlockScan::passOver(std::uint64_t header, std::string_view filler) {
    mask_.patches.push_back({header, TagBytes(filler.begin(), filler.end())});
}

std::uint64_t TagBlockScan::id3TagsEnd(std::uint64_t offset) {
    std::uint64_t p = offset;
    while (p <= file_.size() && file_.size() - p >= id3HeaderBytes) {
        const TagByteView header = bytes_.view(p, id3HeaderBytes);
        if (!isId3Header(header)) break;
        // The stated size leaves out the header and the footer. Size bytes 0, 0, 2, 1 mean 257, so
        // the next tag is sought 267 bytes on, or 277 with a version 4 footer.
        p +=
            id3HeaderBytes + syncsafe(header, 6) + (header[3] == 4 && (header[5] & id3FooterFlag) ? id3HeaderBytes : 0);
    }
    // A tag may state more bytes than the file has.
    return std::min(p, file_.size());
}

TagBlockMask TagBlockMask::of(const TagFile& file) {
    TagBlockMask mask;
    TagBlockScan scan(file, mask);
    const std::uint64_t base = leadingId3Tags(scan);
    // Forty bytes reach just to the end of the second Wave64 identifier, which starts at 24, after
    // the first one and an eight-byte size.
    const TagBytes head = file.read(base, 40);
    if (bytesAre(head, 0, "fLaC")) {
        flac(scan, base);
    } else if ((bytesAre(head, 0, "RIFF") || bytesAre(head, 0, "RF64") || bytesAre(head, 0, "RIFX")) &&
               bytesAre(head, 8, "WAVE")) {
        scanRiff(scan, base);
    } else if (startsWith(head, 0, wave64Riff) && startsWith(head, 24, wave64Wave)) {
        scanWave64(scan, base);
    } else if (bytesAre(head, 0, "FORM") && (bytesAre(head, 8, "AIFF") || bytesAre(head, 8, "AIFC"))) {
        scanAiff(scan, base);
    } else if (bytesAre(head, 0, "caff")) {
        scanCaf(scan, base);
    } else if (probesAsMp4(scan.bytes(), base)) {
        scanMp4(scan, base);
    }
    // Runs whatever the container was, and last, so the APE tag gets only the room the other
    // blocks left.
    apeTag(scan);
    // An MP4 walk can patch a compressed movie inside a block before the block itself, so patches
    // do not always arrive in file order.
    std::sort(mask.patches.begin(), mask.patches.end(),
              [](const Patch& a, const Patch& b) { return a.offset < b.offset; });
    return mask;
}

void TagBlockMask::apply(std::uint64_t offset, std::span<std::uint8_t> bytes) const {
    // Finds the first patch that ends past the offset. The search needs the ends to ascend as
    // well, which holds because patches do not overlap.
    auto patch = std::lower_bound(patches.begin(), patches.end(), offset,
                                  [](const Patch& p, std::uint64_t at) { return p.offset + p.bytes.size() <= at; });
    for (; patch != patches.end() && patch->offset < offset + bytes.size(); ++patch) {
        for (std::size_t i = 0; i < patch->bytes.size(); ++i) {
            const std::uint64_t at = patch->offset + i;
            // A patch may straddle the edge of a read: of four bytes at 100, a read from 102 takes
            // the last two. Comparing first keeps the subtraction from wrapping.
            if (at >= offset && at - offset < bytes.size())
                bytes[static_cast<std::size_t>(at - offset)] = patch->bytes[i];
        }
    }
}

} // namespace cadenzio
