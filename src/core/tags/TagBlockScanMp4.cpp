// The tag blocks of MP4 and QuickTime files, walked as the media library walks
// them: every "udta", "meta" and "ilst" atom at the top level or in the movie's
// boxes, and every custom item ("----"), which the library reads as a tag
// wherever it meets one, not only in an item list. A block's entries are the
// atoms within it: the user data strings, the items of an item list and the
// values of each item.
//
// A compressed movie atom ("cmov") is inflated by the library wherever it walks
// atoms, and what it inflates to is read as a movie: its blocks count as the
// file's own do, and the bytes inflated count against a bound of their own. A
// compressed movie is shown with all its blocks or not at all: what does not fit
// inside it cannot be passed over on its own, so the whole atom becomes one the
// library steps over. One that states a size past the bound is never inflated
// here to find out what it holds.
#include "core/tags/TagBlockScan.hpp"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace cadenzio {
namespace {

// The library reads no atoms nested deeper than this.
constexpr int maxDepth = 10;
// A compressed movie: the "cmov" atom's header, then a "dcom" atom naming zlib and
// a "cmvd" atom with the inflated size and the compressed bytes.
constexpr std::uint64_t compressedHeaderBytes = 24;
constexpr std::uint64_t inflateStepBytes = 65536;

struct Atom {
    TagByteView type;
    std::uint64_t start = 0;
    std::uint64_t payload = 0;
    std::uint64_t end = 0;
};

bool isType(const Atom& atom, std::string_view type) { return bytesAre(atom.type, 0, type); }

bool isBlock(const Atom& atom) {
    return isType(atom, "udta") || isType(atom, "meta") || isType(atom, "ilst") || isType(atom, "----");
}

// The boxes the library looks into for more atoms, wherever it meets them: those
// of a movie's tracks, and the protection and codec boxes ("sinf", "schi", "wave").
bool isBox(const Atom& atom) {
    static constexpr std::array<std::string_view, 14> boxes = {"moov", "trak", "mdia", "minf", "stbl", "dinf", "edts",
                                                               "mvex", "moof", "traf", "tref", "sinf", "schi", "wave"};
    return std::any_of(boxes.begin(), boxes.end(), [&](std::string_view box) { return isType(atom, box); });
}

// A "hoov" atom, or a "free" one, that opens with a movie header or a compressed
// movie: the library takes it for a movie atom (a free one only when it finds no
// other, which this walk does not wait to know).
bool isMovieInDisguise(TagFileWindow& bytes, const Atom& atom) {
    if (!isType(atom, "hoov") && !isType(atom, "free")) return false;
    const TagByteView first = bytes.view(atom.payload + 4, 4);
    return bytesAre(first, 0, "mvhd") || bytesAre(first, 0, "cmov");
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

// The compressed bytes of a compressed movie atom and the size it states for them
// inflated; none for one the library refuses without inflating anything.
struct CompressedMovie {
    std::uint64_t data = 0;
    std::uint64_t end = 0;
    std::uint64_t inflatedSize = 0;
};

std::optional<CompressedMovie> compressedMovie(TagFileWindow& bytes, const Atom& atom) {
    if (atom.end - atom.payload <= compressedHeaderBytes) return std::nullopt;
    const TagByteView head = bytes.view(atom.payload, compressedHeaderBytes);
    if (head.size() < compressedHeaderBytes || !bytesAre(head, 4, "dcom") || !bytesAre(head, 8, "zlib") ||
        !bytesAre(head, 16, "cmvd"))
        return std::nullopt;
    return CompressedMovie{atom.payload + compressedHeaderBytes, atom.end, be32(head, 20)};
}

// The movie inflated as the library inflates it: whole into its stated size, or
// not at all (none) when the bytes do not end a zlib stream within it.
std::optional<TagBytes> inflated(TagFileWindow& bytes, const CompressedMovie& movie) {
    TagBytes out(static_cast<std::size_t>(movie.inflatedSize));
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return std::nullopt;
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    int result = Z_OK;
    for (std::uint64_t p = movie.data; result == Z_OK && p < movie.end;) {
        const TagByteView piece = bytes.view(p, std::min(inflateStepBytes, movie.end - p));
        if (piece.empty()) break;
        p += piece.size();
        stream.next_in = const_cast<Bytef*>(piece.data());
        stream.avail_in = static_cast<uInt>(piece.size());
        // With the output full, inflating answers that it cannot go on unless only
        // the stream's end is left to read.
        do {
            result = inflate(&stream, Z_NO_FLUSH);
        } while (result == Z_OK && stream.avail_in > 0);
    }
    const std::size_t produced = stream.total_out;
    inflateEnd(&stream);
    if (result != Z_STREAM_END) return std::nullopt;
    out.resize(produced);
    return out;
}

// One walk over atoms: over the file's bytes, where a block that does not fit
// becomes one the library passes over, or over the bytes of a compressed movie,
// which cannot be changed: there the walk fails at the first that does not fit.
class Mp4Walk {
public:
    Mp4Walk(TagBlockScan& scan, TagFileWindow& bytes, bool inFile) : scan_(scan), bytes_(bytes), inFile_(inFile) {}

    /// The atoms of [from, to) at `depth`; false when one did not fit where it
    /// cannot be passed over.
    bool atoms(std::uint64_t from, std::uint64_t to, int depth, bool& movieSeen) {
        if (depth > maxDepth) return !failed_;
        eachAtom(bytes_, from, to, [&](const Atom& atom) {
            if (isBlock(atom)) {
                const std::uint64_t entries = blockEntries(atom, depth);
                if (!failed_) shows(scan_.fits(entries, atom.end - atom.start), atom);
            } else if (isType(atom, "cmov")) {
                shows(compressed(atom, depth), atom);
            } else if (isType(atom, "stsd")) {
                compressedInSampleDescriptions(atom, depth);
            } else if (isType(atom, "moov") || (isType(atom, "hoov") && isMovieInDisguise(bytes_, atom))) {
                // The library reads the first movie atom only.
                if (movieSeen && inFile_) return true;
                movieSeen = true;
                atoms(atom.payload, atom.end, depth + 1, movieSeen);
            } else if (isBox(atom) || isMovieInDisguise(bytes_, atom)) {
                atoms(atom.payload, atom.end, depth + 1, movieSeen);
            }
            return !failed_;
        });
        return !failed_;
    }

private:
    // A block or compressed movie that does not fit: passed over in the file, the
    // end of a walk that cannot pass it over.
    void shows(bool fits, const Atom& atom) {
        if (fits) return;
        if (inFile_)
            scan_.mask().patches.push_back({atom.start + 4, bytes("free")});
        else
            failed_ = true;
    }

    static TagBytes bytes(std::string_view text) { return TagBytes(text.begin(), text.end()); }

    // The atoms within a block, counted no further than past the room left;
    // compressed movies among them are shown on their own.
    std::uint64_t blockEntries(const Atom& block, int depth) {
        const std::uint64_t limit = scan_.room();
        std::uint64_t entries = 0;
        const auto count = [&](const auto& self, std::uint64_t from, std::uint64_t to, int level, bool items) -> void {
            if (level > maxDepth) return;
            eachAtom(bytes_, from, to, [&](const Atom& atom) {
                if (++entries > limit) return false;
                if (isType(atom, "cmov")) {
                    shows(compressed(atom, level), atom);
                } else if (isType(atom, "meta")) {
                    self(self, metaChildren(bytes_, atom), atom.end, level + 1, false);
                } else if (isType(atom, "udta") || isType(atom, "ilst") || items) {
                    self(self, atom.payload, atom.end, level + 1, isType(atom, "ilst"));
                }
                return entries <= limit && !failed_;
            });
        };
        const std::uint64_t from = isType(block, "meta") ? metaChildren(bytes_, block) : block.payload;
        count(count, from, block.end, depth + 1, isType(block, "ilst"));
        return entries;
    }

    // True, and counted, when a compressed movie fits with every block it holds;
    // nothing is counted for one that does not.
    bool compressed(const Atom& atom, int depth) {
        const std::optional<CompressedMovie> movie = compressedMovie(bytes_, atom);
        if (!movie) return true;
        const TagBlockScan::Shown before = scan_.shown();
        // The library holds the compressed bytes and the inflated ones at once.
        if (depth >= maxDepth || !scan_.inflates(movie->end - movie->data + movie->inflatedSize)) return false;
        std::optional<TagBytes> movieBytes = inflated(bytes_, *movie);
        // The library reads nothing of a movie it cannot inflate.
        if (!movieBytes) return true;
        TagFileWindow window(std::move(*movieBytes));
        Mp4Walk inside(scan_, window, false);
        bool movieSeen = false;
        if (inside.atoms(0, window.size(), depth + 1, movieSeen)) return true;
        scan_.showOnly(before);
        return false;
    }

    // The sample descriptions hold codec-specific fields before atoms of their own,
    // which the library walks too: a compressed movie among them is found by its
    // header wherever it starts.
    void compressedInSampleDescriptions(const Atom& stsd, int depth) {
        static constexpr std::string_view marker = "dcomzlib";
        // Where "dcom" stands from the start of a compressed movie atom.
        constexpr std::uint64_t markerAt = 12;
        std::uint64_t p = stsd.payload;
        while (!failed_ && p < stsd.end && stsd.end - p >= marker.size()) {
            const TagByteView piece = bytes_.view(p, std::min(inflateStepBytes, stsd.end - p));
            if (piece.size() < marker.size()) return;
            const auto found = std::search(piece.begin(), piece.end(), marker.begin(), marker.end());
            if (found == piece.end()) {
                // The marker may straddle the next piece.
                p += piece.size() - (marker.size() - 1);
                continue;
            }
            const std::uint64_t at = p + static_cast<std::uint64_t>(found - piece.begin());
            p = at + marker.size();
            if (at - stsd.payload < markerAt) continue;
            const std::uint64_t start = at - markerAt;
            const TagByteView header = bytes_.view(start, 8);
            if (header.size() < 8 || !bytesAre(header, 4, "cmov") || be32(header, 0) < 8) continue;
            const std::array<std::uint8_t, 4> type = {'c', 'm', 'o', 'v'};
            const Atom atom{type, start, start + 8, start + std::min<std::uint64_t>(be32(header, 0), stsd.end - start)};
            shows(compressed(atom, depth + 1), atom);
        }
    }

    TagBlockScan& scan_;
    TagFileWindow& bytes_;
    const bool inFile_;
    bool failed_ = false;
};

} // namespace

void scanMp4(TagBlockScan& scan, std::uint64_t base) {
    bool movieSeen = false;
    Mp4Walk(scan, scan.bytes(), true).atoms(base, scan.file().size(), 0, movieSeen);
}

} // namespace cadenzio
