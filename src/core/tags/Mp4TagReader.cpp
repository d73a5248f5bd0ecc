/*
 * Finds the item list of an MP4 file by descending through moov, udta, meta and ilst, then turns
 * each item into a tag. The atom walk takes its bytes through a read function, so the same code
 * serves the file and the list held in memory. Offsets are relative to whichever source the
 * function reads, so an atom must be used with the reader that listed it.
 */
#include "core/tags/Mp4TagReader.hpp"

#include "core/tags/TagFile.hpp"
#include "core/tags/TagTables.hpp"
#include "core/tags/TagText.hpp"
#include "core/text/Format.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cadenzio {
namespace {

// Bounds the atoms listed by one walk; any further ones are ignored.
constexpr std::size_t maxAtomsPerLevel = 4096;

// Start and length describe the payload, with the 8- or 16-byte header already taken off.
struct Atom {
    std::string type;
    std::uint64_t start = 0;
    std::uint64_t length = 0;
};

// Reads at most `count` bytes from `offset`, never past the end of what is read from.
using ReadBytes = std::function<TagBytes(std::uint64_t offset, std::uint64_t count)>;

// Lists the atoms lying side by side between two offsets, without entering them. A malformed or
// overlong atom ends the walk, and those before it are still returned.
std::vector<Atom> atoms(const ReadBytes& read, std::uint64_t from, std::uint64_t to) {
    std::vector<Atom> listed;
    std::uint64_t p = from;
    while (p <= to && to - p >= 8 && listed.size() < maxAtomsPerLevel) {
        // Sixteen bytes cover the long header; near the end a short read of at least 8 still
        // serves an ordinary one.
        const TagBytes header = read(p, 16);
        if (header.size() < 8) break;
        std::uint64_t size = be32(header, 0);
        std::uint64_t headerLength = 8;
        // Size 1 means that the real size follows as 64 bits: a value of 24 leaves a payload of 8
        // after the 16-byte header.
        if (size == 1) {
            if (header.size() < 16) break;
            size = be64(header, 8);
            headerLength = 16;
            if (size < 16) break;
        } else if (size == 0) {
            // Size 0 means that the atom runs to the end of the range.
            size = to - p;
        } else if (size < 8) {
            break;
        }
        // Comparing with the remainder avoids adding a huge 64-bit size to p, which could wrap.
        if (size > to - p) break;
        listed.push_back({TagText::latin1(TagByteView(header).subspan(4, 4)), p + headerLength, size - headerLength});
        p += size;
    }
    return listed;
}

// Gives the first child of the type. A missing parent gives no child, so lookups can be chained
// and checked once at the end.
std::optional<Atom> child(const ReadBytes& read, const std::optional<Atom>& parent, std::string_view type) {
    if (!parent) return std::nullopt;
    for (Atom& atom : atoms(read, parent->start, parent->start + parent->length)) {
        if (atom.type == type) return std::move(atom);
    }
    return std::nullopt;
}

std::string decimal(std::uint32_t value) { return format("%u", {value}); }

// One item of the list; `read` reads from the list's own bytes.
void item(const ReadBytes& read, const Atom& entry, AudioTagReader::Collector& collector) {
    const std::optional<Atom> data = child(read, entry, "data");
    // The payload opens with a 4-byte type word and 4 more bytes, so the value starts at 8.
    if (!data || data->length < 8 || data->length > maxTagBlockBytes) return;
    const TagBytes bytes = read(data->start, data->length);
    if (bytes.size() < 8) return;
    const TagByteView value = TagByteView(bytes).subspan(8);
    std::optional<std::string> text;
    // The low 24 bits of the first word give the value's type, where 1 is UTF-8 text. Numeric
    // items below do without this text.
    if ((be32(bytes, 0) & 0xFFFFFF) == 1) text = TagText::utf8(value);

    if (entry.type == "----") {
        const std::optional<Atom> name = child(read, entry, "name");
        // Four bytes precede the name's text, so a payload of 4 or less holds no name.
        if (!name || name->length <= 4 || !text) return;
        collector.addNamed(TagText::utf8(read(name->start + 4, name->length - 4)), *text);
    } else if (entry.type == "tmpo") {
        if (bytes.size() >= 10) collector.add("bpm", decimal(be16(bytes, 8)));
    } else if (entry.type == "trkn" || entry.type == "disk") {
        if (value.size() < 6) return;
        // The bytes 00 00 00 03 00 0C give "3/12"; with a total of zero the result is "3".
        const std::uint32_t number = be16(value, 2), total = be16(value, 4);
        if (number == 0) return;
        collector.add(entry.type == "trkn" ? "track" : "disc",
                      total == 0 ? decimal(number) : decimal(number) + "/" + decimal(total));
    } else if (entry.type == "gnre") {
        if (bytes.size() < 10) return;
        const std::uint32_t genre = be16(bytes, 8);
        // The stored genre counts from one: 1 takes table entry 0 and 80 takes entry 79.
        if (genre >= 1 && genre <= 80) collector.add("genre", std::string(TagTables::genres()[genre - 1]));
    } else {
        const auto known = TagTables::mp4Atoms().find(entry.type);
        // A table entry with an empty key marks an atom that gives no tag.
        if (known != TagTables::mp4Atoms().end() && !known->second.empty() && text) collector.add(known->second, *text);
    }
}

} // namespace

void Mp4TagReader::mp4(const TagFile& file, AudioTagReader::Collector& collector) {
    const ReadBytes fromFile = [&file](std::uint64_t offset, std::uint64_t count) { return file.read(offset, count); };
    std::optional<Atom> moov;
    for (Atom& atom : atoms(fromFile, 0, file.size())) {
        if (atom.type == "moov") {
            moov = std::move(atom);
            break;
        }
    }
    std::optional<Atom> meta = child(fromFile, child(fromFile, moov, "udta"), "meta");
    if (!meta) return;
    // A child's type lies four bytes after its start. When version and flags come first, those
    // bytes hold the first child's size instead, and the payload must be moved on by four.
    if (!bytesAre(file.read(meta->start + 4, 4), 0, "hdlr")) {
        // Version and flags come first, unless the payload opens with a handler atom.
        const std::uint64_t skipped = std::min<std::uint64_t>(4, meta->length);
        meta->start += skipped;
        meta->length -= skipped;
    }
    const std::optional<Atom> ilst = child(fromFile, meta, "ilst");
    if (!ilst || ilst->length > maxTagBlockBytes) return;

    // The list is read once; its items and their atoms are then walked in memory.
    const TagBytes list = file.read(ilst->start, ilst->length);
    // Clamps each read to the list and gives nothing past its end, as the walk expects. It refers
    // to the list, which must outlive it.
    const ReadBytes fromList = [&list](std::uint64_t offset, std::uint64_t count) -> TagBytes {
        if (offset >= list.size()) return {};
        const std::uint64_t end = offset + std::min<std::uint64_t>(count, list.size() - offset);
        return TagBytes(list.begin() + static_cast<std::ptrdiff_t>(offset),
                        list.begin() + static_cast<std::ptrdiff_t>(end));
    };
    for (const Atom& entry : atoms(fromList, 0, list.size())) {
        if (collector.full()) return;
        item(fromList, entry, collector);
    }
}

} // namespace cadenzio
