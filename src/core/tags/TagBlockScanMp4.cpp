// The tag blocks of MP4 and QuickTime files, walked as the media library walks
// them: every "udta", "meta" and "ilst" atom at the top level or in the movie's
// boxes. A block's entries are the atoms within it: the user data strings, the
// items of an item list and the values of each item.
#include "core/tags/TagBlockScan.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace cadenzio {
namespace {

// The library reads no atoms nested deeper than this.
constexpr int maxDepth = 10;

struct Atom {
    TagByteView type;
    std::uint64_t start = 0;
    std::uint64_t payload = 0;
    std::uint64_t end = 0;
};

bool isType(const Atom& atom, std::string_view type) { return bytesAre(atom.type, 0, type); }

bool isBlock(const Atom& atom) { return isType(atom, "udta") || isType(atom, "meta") || isType(atom, "ilst"); }

// The boxes the library looks into for more atoms.
bool isBox(const Atom& atom) {
    static constexpr std::array<std::string_view, 10> boxes = {"moov", "trak", "mdia", "minf", "stbl",
                                                               "dinf", "edts", "mvex", "moof", "traf"};
    return std::any_of(boxes.begin(), boxes.end(), [&](std::string_view box) { return isType(atom, box); });
}

// Hands `visit` each atom of [from, to) until it answers false. As the library
// does, an atom that claims more than is left is cut to what is left, a size of 0
// runs to the end, and one too small for its header ends the list.
template <class Visit>
void eachAtom(TagFileWindow& bytes, std::uint64_t from, std::uint64_t to, const Visit& visit) {
    std::uint64_t p = from;
    while (p <= to && to - p >= 8) {
        const TagByteView header = bytes.view(p, 16);
        if (header.size() < 8) return;
        std::uint64_t size = be32(header, 0);
        std::uint64_t headerBytes = 8;
        if (size == 1 && header.size() >= 16 && to - p >= 16) {
            size = be64(header, 8);
            headerBytes = 16;
        } else if (size == 0) {
            size = to - p;
        }
        if (size < headerBytes) return;
        size = std::min(size, to - p);
        // The view lasts until the next read: the type is kept apart.
        const std::array<std::uint8_t, 4> type = {header[4], header[5], header[6], header[7]};
        if (!visit(Atom{type, p, p + headerBytes, p + size})) return;
        p += size;
    }
}

// Where the atoms of a "meta" atom start: at its handler atom, which the library
// looks for in steps of four bytes (some files put version and flags first).
std::uint64_t metaChildren(TagFileWindow& bytes, const Atom& meta) {
    for (std::uint64_t q = meta.payload + 4; q < meta.end && meta.end - q > 8; q += 4) {
        if (bytesAre(bytes.view(q, 4), 0, "hdlr")) return q - 4;
    }
    return meta.end;
}

// The atoms within a block, counted no further than past `limit`.
std::uint64_t blockEntries(TagFileWindow& bytes, const Atom& block, int depth, std::uint64_t limit) {
    std::uint64_t entries = 0;
    const auto count = [&](const auto& self, std::uint64_t from, std::uint64_t to, int level, bool items) -> void {
        if (level > maxDepth) return;
        eachAtom(bytes, from, to, [&](const Atom& atom) {
            if (++entries > limit) return false;
            if (isType(atom, "meta")) {
                self(self, metaChildren(bytes, atom), atom.end, level + 1, false);
            } else if (isType(atom, "udta") || isType(atom, "ilst") || items) {
                self(self, atom.payload, atom.end, level + 1, isType(atom, "ilst"));
            }
            return entries <= limit;
        });
    };
    const std::uint64_t from = isType(block, "meta") ? metaChildren(bytes, block) : block.payload;
    count(count, from, block.end, depth + 1, isType(block, "ilst"));
    return entries;
}

void scanAtoms(TagBlockScan& scan, std::uint64_t from, std::uint64_t to, int depth, bool& movieSeen) {
    if (depth > maxDepth) return;
    TagFileWindow& bytes = scan.bytes();
    eachAtom(bytes, from, to, [&](const Atom& atom) {
        if (isBlock(atom)) {
            scan.block(blockEntries(bytes, atom, depth, scan.room()), atom.end - atom.start, atom.start + 4, "free");
        } else if (isBox(atom)) {
            // The library reads the first movie atom only.
            if (isType(atom, "moov")) {
                if (movieSeen) return true;
                movieSeen = true;
            }
            scanAtoms(scan, atom.payload, atom.end, depth + 1, movieSeen);
        }
        return true;
    });
}

} // namespace

void scanMp4(TagBlockScan& scan, std::uint64_t base) {
    bool movieSeen = false;
    scanAtoms(scan, base, scan.file().size(), 0, movieSeen);
}

} // namespace cadenzio
