/*
 * Walks the chunks of RIFF and AIFF files and passes those that hold tags to the collector. Both
 * formats share one walk and differ in byte order and in the chunks they accept. RIFF takes its
 * text from the sub-chunks of a LIST, AIFF from whole chunks, and an embedded ID3 chunk goes to
 * the ID3v2 reader in either.
 */
#include "core/tags/ChunkTagReader.hpp"

#include "core/tags/Id3TagReader.hpp"
#include "core/tags/TagFile.hpp"
#include "core/tags/TagTables.hpp"
#include "core/tags/TagText.hpp"

#include <functional>
#include <string>

namespace cadenzio {
namespace {

// An empty chunk advances the walk by just 8 bytes, so without this limit a large file could
// demand a huge number of reads.
constexpr int maxChunkHeaders = 1024;

enum class SizeOrder { littleEndian, bigEndian };

// Walks the chunks that follow the 12-byte file header and hands each chunk that
// `wanted` accepts, and that is at most 16 MiB, to `read` with the offset and size
// of its contents.
void walkChunks(const TagFile& file, SizeOrder order, const std::function<bool(const std::string&)>& wanted,
                const std::function<void(const std::string&, std::uint64_t, std::uint64_t)>& read) {
    std::uint64_t p = 12;
    for (int chunk = 0; chunk < maxChunkHeaders; ++chunk) {
        if (p + 8 > file.size()) return;
        const TagBytes header = file.read(p, 8);
        if (header.size() < 8) return;
        const std::string id = TagText::latin1(TagByteView(header).first(4));
        const std::uint64_t size = order == SizeOrder::littleEndian ? le32(header, 4) : be32(header, 4);
        // A chunk that is too large or not wanted is stepped over; the walk goes on behind it.
        if (size <= maxTagBlockBytes && wanted(id)) read(id, p + 8, size);
        // Contents are padded to an even length: a size of 5 advances by 8 + 5 + 1 = 14. The
        // 64-bit sum cannot wrap for 32-bit sizes.
        p += 8 + size + (size & 1);
    }
}

bool isId3Chunk(const std::string& id) { return id == "id3 " || id == "ID3 "; }

// The sub-chunks of a "LIST" chunk of type "INFO", little-endian sizes.
void infoList(TagByteView list, AudioTagReader::Collector& collector) {
    // Twelve bytes are the least that hold the type and one sub-chunk header.
    if (list.size() <= 11 || !bytesAre(list, 0, "INFO")) return;
    std::size_t p = 4;
    while (list.size() - p >= 8 && !collector.full()) {
        const std::string id = TagText::latin1(list.subspan(p, 4));
        const std::uint32_t size = le32(list, p + 4);
        // A sub-chunk that claims more than is left ends the walk; the tags already added stay.
        if (size > list.size() - (p + 8)) return;
        const auto known = TagTables::infoChunks().find(id);
        collector.add(known == TagTables::infoChunks().end() ? id : known->second,
                      TagText::utf8UpToNul(list.subspan(p + 8, size)));
        p += 8 + std::size_t{size} + (size & 1);
        // The padding of a last odd sub-chunk may be absent: a 17-byte list with one of size 5
        // moves p to 18. Returning here keeps the unsigned subtraction in the loop condition from
        // wrapping.
        if (p > list.size()) return;
    }
}

} // namespace

void ChunkTagReader::riff(const TagFile& file, AudioTagReader::Collector& collector) {
    walkChunks(
        file, SizeOrder::littleEndian, [](const std::string& id) { return id == "LIST" || isId3Chunk(id); },
        [&](const std::string& id, std::uint64_t offset, std::uint64_t size) {
            if (isId3Chunk(id)) {
                Id3TagReader::id3v2(file, offset, size, collector);
            } else {
                infoList(file.read(offset, size), collector);
            }
        });
}

void ChunkTagReader::aiff(const TagFile& file, AudioTagReader::Collector& collector) {
    const auto& textChunks = TagTables::aiffChunks();
    walkChunks(
        file, SizeOrder::bigEndian, [&](const std::string& id) { return isId3Chunk(id) || textChunks.contains(id); },
        [&](const std::string& id, std::uint64_t offset, std::uint64_t size) {
            if (isId3Chunk(id)) {
                Id3TagReader::id3v2(file, offset, size, collector);
            } else {
                // The lookup cannot throw, since the walk accepts only ID3 chunks and keys of this
                // table.
                collector.add(textChunks.at(id), TagText::utf8UpToNul(file.read(offset, size)));
            }
        });
}

} // namespace cadenzio
