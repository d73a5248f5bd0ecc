/*
 * Builds tags and audio containers as byte sequences and reads them back through AudioTagReader.
 * Small pieces are joined with operator+ and wrapped from the inside out, since each wrapper
 * computes its size field from the finished payload. The builders check nothing, so a test can
 * also pass contents that break a format's rules. readTags closes the loop: it writes the bytes
 * into a ScratchFolder, reads the tags and lets the folder delete itself.
 */
#include "core/tags/TagFixtures.hpp"

#include "core/tags/AudioTagReader.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <stdlib.h>

namespace cadenzio::tagfixtures {

// A plain literal argument ends at its first NUL, so text with NULs inside has to come as a
// std::string or view with an explicit length.
TagBytes bytes(std::string_view text) { return TagBytes(text.begin(), text.end()); }

TagBytes operator+(TagBytes a, const TagBytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TagBytes& operator+=(TagBytes& a, const TagBytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TagBytes be16Bytes(std::uint32_t v) { return {std::uint8_t(v >> 8), std::uint8_t(v)}; }

// Keeps the low 24 bits: 0x012345 becomes 01 23 45, and anything above is lost.
TagBytes be24Bytes(std::uint32_t v) { return {std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)}; }

TagBytes be32Bytes(std::uint32_t v) {
    return {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)};
}

// The high half goes first, which keeps the whole value big-endian.
TagBytes be64Bytes(std::uint64_t v) { return be32Bytes(std::uint32_t(v >> 32)) + be32Bytes(std::uint32_t(v)); }

TagBytes le32Bytes(std::uint32_t v) {
    return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
}

// Puts seven bits in each byte so that the top bit stays clear and no size byte can look like FF.
// For example, 200 is 1 * 128 + 72 and becomes 00 00 01 48. Bits above the 28th are lost.
TagBytes syncsafeBytes(std::uint32_t v) {
    return {std::uint8_t((v >> 21) & 0x7F), std::uint8_t((v >> 14) & 0x7F), std::uint8_t((v >> 7) & 0x7F),
            std::uint8_t(v & 0x7F)};
}

// The id is written as given, so the caller passes three letters for version 2 and four for the
// later ones.
TagBytes id3Frame(int version, std::string_view id, const TagBytes& data, std::uint8_t formatFlags) {
    const auto size = static_cast<std::uint32_t>(data.size());
    // Version 2 frames have a three-byte size and no flag bytes, so formatFlags has no effect
    // here.
    if (version == 2) return bytes(id) + be24Bytes(size) + data;
    // The same 200-byte frame has the size 00 00 00 C8 in version 3 and 00 00 01 48 in version 4.
    const TagBytes sizeBytes = version == 3 ? be32Bytes(size) : syncsafeBytes(size);
    return bytes(id) + sizeBytes + TagBytes{0, formatFlags} + data;
}

TagBytes id3Text(std::uint8_t encoding, const TagBytes& text) { return TagBytes{encoding} + text; }

// The size is syncsafe in every version and leaves out the ten header bytes. Flags are just
// recorded: a caller that sets the unsynchronisation flag has to pass the body through
// unsynchronised itself.
TagBytes id3Tag(int version, const TagBytes& body, std::uint8_t flags) {
    return bytes("ID3") + TagBytes{std::uint8_t(version), 0, flags} +
           syncsafeBytes(static_cast<std::uint32_t>(body.size())) + body;
}

TagBytes unsynchronised(const TagBytes& body) {
    TagBytes out;
    for (const std::uint8_t b : body) {
        out.push_back(b);
        if (b == 0xFF) out.push_back(0);
    }
    return out;
}

// Fields sit at fixed offsets and unused bytes stay 0, including the album at 63. Nothing is
// clipped, so title and artist should be at most 30 bytes and the comment at most 30.
TagBytes id3v1Tag(std::string_view title, std::string_view artist, const TagBytes& comment, std::uint8_t genre) {
    TagBytes tag(128, 0);
    const auto put = [&](std::size_t at, std::string_view text) {
        std::copy(text.begin(), text.end(), tag.begin() + at);
    };
    put(0, "TAG");
    put(3, title);
    put(33, artist);
    put(93, "1999");
    // Copied as raw bytes, so a test can end the 30 bytes with a 00 and a track number, as ID3v1.1
    // does.
    std::copy(comment.begin(), comment.end(), tag.begin() + 97);
    tag[127] = genre;
    return tag;
}

// Lengths are little-endian even where the block goes into a big-endian FLAC header. No framing
// bit follows the comments.
TagBytes vorbisCommentBlock(const std::vector<std::string>& comments, std::string_view vendor) {
    TagBytes block = le32Bytes(static_cast<std::uint32_t>(vendor.size())) + bytes(vendor) +
                     le32Bytes(static_cast<std::uint32_t>(comments.size()));
    for (const std::string& comment : comments) {
        block += le32Bytes(static_cast<std::uint32_t>(comment.size())) + bytes(comment);
    }
    return block;
}

// The top bit of the type byte marks the last block: type 4 as the last one is written as 84.
TagBytes flacBlock(std::uint8_t type, const TagBytes& data, bool last) {
    return TagBytes{std::uint8_t(type | (last ? 0x80 : 0))} + be24Bytes(static_cast<std::uint32_t>(data.size())) + data;
}

TagBytes flacFile(const std::vector<std::string>& comments) {
    return bytes("fLaC") + flacBlock(0, TagBytes(34, 0), false) + flacBlock(4, vorbisCommentBlock(comments), true);
}

TagBytes oggPage(std::uint32_t serial, const std::vector<std::uint8_t>& lacing, const TagBytes& body) {
    // After the version and type flags come the granule position (8 bytes), the serial, then the
    // page sequence and checksum (4 bytes each). All but the serial are zero.
    TagBytes header = bytes("OggS") + TagBytes{0, 0} + TagBytes(8, 0) + le32Bytes(serial) + TagBytes(8, 0);
    // The count has one byte, so a page can have at most 255 lacing values.
    header.push_back(static_cast<std::uint8_t>(lacing.size()));
    return header + TagBytes(lacing.begin(), lacing.end()) + body;
}

// Works in two passes: all packets are first turned into one run of lacing values and one run of
// data, which are then cut into pages together.
TagBytes oggStream(std::uint32_t serial, const std::vector<TagBytes>& packets, std::size_t segmentsPerPage) {
    std::vector<std::uint8_t> lacing;
    TagBytes data;
    for (const TagBytes& packet : packets) {
        std::size_t left = packet.size();
        // A value below 255 ends a packet: 600 bytes give 255, 255, 90. An exact multiple needs a
        // closing 0, so 510 bytes give 255, 255, 0.
        while (left >= 255) {
            lacing.push_back(255);
            left -= 255;
        }
        lacing.push_back(static_cast<std::uint8_t>(left));
        data += packet;
    }
    TagBytes out;
    std::size_t taken = 0;
    // segmentsPerPage must be from 1 to 255: 0 would never advance, and more would not fit the
    // page's count byte.
    for (std::size_t first = 0; first < lacing.size(); first += segmentsPerPage) {
        const std::size_t end = std::min(lacing.size(), first + segmentsPerPage);
        const std::vector<std::uint8_t> pageLacing(lacing.begin() + first, lacing.begin() + end);
        std::size_t length = 0;
        for (const std::uint8_t v : pageLacing) length += v;
        // The lacing values of a page add up to its body length, so a packet may run on into the
        // next page. With two segments per page, 600 bytes are split into 510 and 90.
        out += oggPage(serial, pageLacing, TagBytes(data.begin() + taken, data.begin() + taken + length));
        taken += length;
    }
    return out;
}

TagBytes riffChunk(std::string_view id, const TagBytes& data) {
    TagBytes chunk = bytes(id) + le32Bytes(static_cast<std::uint32_t>(data.size())) + data;
    // Chunks start at even offsets. The pad byte is not counted in the size: three data bytes give
    // size 3 but take four.
    if (data.size() % 2) chunk.push_back(0);
    return chunk;
}

TagBytes riffFile(std::string_view form, const TagBytes& chunks) {
    // The 4 counts the "WAVE" that follows the size field.
    return bytes(form) + le32Bytes(static_cast<std::uint32_t>(chunks.size() + 4)) + bytes("WAVE") + chunks;
}

// Laid out and padded like a RIFF chunk, but with a big-endian size.
TagBytes aiffChunk(std::string_view id, const TagBytes& data) {
    TagBytes chunk = bytes(id) + be32Bytes(static_cast<std::uint32_t>(data.size())) + data;
    if (data.size() % 2) chunk.push_back(0);
    return chunk;
}

TagBytes aiffFile(const TagBytes& chunks) {
    return bytes("FORM") + be32Bytes(static_cast<std::uint32_t>(chunks.size() + 4)) + bytes("AIFF") + chunks;
}

// Unlike the chunk sizes above, an atom's size includes its own eight header bytes: a payload of
// 10 gives 18.
TagBytes atom(std::string_view type, const TagBytes& payload) {
    return be32Bytes(static_cast<std::uint32_t>(payload.size() + 8)) + bytes(type) + payload;
}

TagBytes dataAtom(std::uint32_t indicator, const TagBytes& value) {
    return atom("data", be32Bytes(indicator) + be32Bytes(0) + value);
}

TagBytes m4aFile(const TagBytes& items, bool metaHasVersion) {
    const TagBytes hdlr = atom("hdlr", TagBytes(8, 0) + bytes("mdirappl") + TagBytes(9, 0));
    // The optional four zero bytes are the version and flags of meta. Without them its children
    // start at once, and a reader has to cope with both layouts.
    const TagBytes metaPayload = (metaHasVersion ? TagBytes(4, 0) : TagBytes{}) + hdlr + atom("ilst", items);
    return atom("ftyp", bytes("M4A ") + be32Bytes(0) + bytes("M4A isom")) + atom("free", TagBytes(4, 0)) +
           atom("moov", atom("mvhd", TagBytes(100, 0)) + atom("udta", atom("meta", metaPayload)));
}

ScratchFolder::ScratchFolder() {
    // mkdtemp replaces the X's in place, so it needs a writable string and gives each object a
    // folder of its own.
    std::string pattern = (std::filesystem::path(testing::TempDir()) / "cadenzio-tags-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a scratch folder");
    path_ = pattern;
}

// Uses the overload with an error code, because an exception must not leave a destructor.
ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path ScratchFolder::write(std::string_view name, const TagBytes& contents) const {
    const std::filesystem::path file = path_ / name;
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(contents.data()), static_cast<std::streamsize>(contents.size()));
    return file;
}

// The folder lives until read has returned its tags. The file name has no extension, so it gives
// no hint of the format.
Tags readTags(const TagBytes& contents) {
    const ScratchFolder folder;
    return AudioTagReader::read(folder.write("file", contents));
}

Tags tags(std::initializer_list<std::pair<const char*, const char*>> pairs) {
    Tags out;
    for (const auto& [key, value] : pairs) out.push_back({key, value});
    return out;
}

} // namespace cadenzio::tagfixtures
