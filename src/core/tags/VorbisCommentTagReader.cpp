/*
 * Finds the comment block in a FLAC file or an Ogg stream and hands its name and value pairs to
 * the collector. Both containers end in `vorbisComment`: `flac` hops from block header to block
 * header, while `ogg` first rebuilds packets from page segments and strips the packet's signature.
 * Lengths come from the file, so each is checked against the bytes at hand before use; on a
 * mismatch reading stops and pairs already collected stay.
 */
#include "core/tags/VorbisCommentTagReader.hpp"

#include "core/tags/TagFile.hpp"
#include "core/tags/TagText.hpp"

#include <optional>
#include <string>

namespace cadenzio {
namespace {

constexpr int maxFlacBlocks = 128;
constexpr int maxOggPages = 512;
constexpr std::uint8_t flacVorbisCommentBlock = 4;

// The second packet of an Ogg stream: a Vorbis or an Opus comment header.
void commentHeader(TagByteView packet, AudioTagReader::Collector& collector) {
    // Both signatures are cut off, 7 bytes for Vorbis and 8 for Opus, so that the block starts at
    // the vendor length either way.
    if (packet.size() < 8) return;
    if (packet[0] == 3 && bytesAre(packet, 1, "vorbis")) {
        VorbisCommentTagReader::vorbisComment(packet.subspan(7), collector);
    } else if (packet.size() >= 9 && bytesAre(packet, 0, "OpusTags")) {
        VorbisCommentTagReader::vorbisComment(packet.subspan(8), collector);
    }
}

} // namespace

void VorbisCommentTagReader::vorbisComment(TagByteView block, AudioTagReader::Collector& collector) {
    if (block.size() < 8) return;
    // Held in 64 bits so that adding 8 cannot wrap. With a vendor length of 5, the count sits at
    // byte 9 and the first comment at 13.
    const std::uint64_t vendorLength = le32(block, 0);
    if (block.size() < vendorLength + 8) return;
    const std::uint32_t count = le32(block, static_cast<std::size_t>(vendorLength) + 4);
    std::size_t p = static_cast<std::size_t>(vendorLength) + 8;
    for (std::uint32_t i = 0; i < count && !collector.full(); ++i) {
        // `p` never passes the block's size, so the subtraction cannot wrap; `p + length` is not
        // compared because it could.
        if (block.size() - p < 4) return;
        const std::uint32_t length = le32(block, p);
        p += 4;
        if (block.size() - p < length) return;
        const std::string comment = TagText::utf8(block.subspan(p, length));
        p += length;
        // Only the first '=' separates, so a value may contain more; a comment without one is
        // skipped.
        const std::size_t equals = comment.find('=');
        if (equals != std::string::npos) {
            collector.addNamed(std::string_view(comment).substr(0, equals),
                               std::string_view(comment).substr(equals + 1));
        }
    }
}

void VorbisCommentTagReader::flac(const TagFile& file, AudioTagReader::Collector& collector, std::uint64_t offset) {
    std::uint64_t p = offset + 4;
    for (int block = 0; block < maxFlacBlocks; ++block) {
        const TagBytes header = file.read(p, 4);
        if (header.size() < 4) return;
        const std::uint32_t length = be24(header, 1);
        // Read before the last-block flag is tested, as the comment block may itself be the last.
        if ((header[0] & 0x7F) == flacVorbisCommentBlock) vorbisComment(file.read(p + 4, length), collector);
        if (header[0] & 0x80) return;
        p += 4 + std::uint64_t{length};
    }
}

void VorbisCommentTagReader::ogg(const TagFile& file, AudioTagReader::Collector& collector) {
    std::uint64_t p = 0;
    std::optional<std::uint32_t> stream;
    // Kept across pages, because a packet may continue on the next page of its stream.
    TagBytes packet;
    int completedPackets = 0;
    for (int page = 0; page < maxOggPages; ++page) {
        const TagBytes header = file.read(p, 27);
        if (header.size() < 27 || !bytesAre(header, 0, "OggS")) return;
        const std::uint32_t serial = le32(header, 14);
        const std::uint8_t segments = header[26];
        const TagBytes lacing = file.read(p + 27, segments);
        if (lacing.size() < segments) return;
        std::uint64_t bodyLength = 0;
        for (const std::uint8_t value : lacing) bodyLength += value;
        const std::uint64_t bodyStart = p + 27 + segments;
        // Moved on before the serial check, so that skipping another stream's page still advances.
        p = bodyStart + bodyLength;
        if (!stream) stream = serial;
        if (serial != *stream) continue;

        const TagBytes body = file.read(bodyStart, bodyLength);
        std::size_t taken = 0;
        for (const std::uint8_t value : lacing) {
            if (body.size() - taken < value) return;
            packet.insert(packet.end(), body.begin() + static_cast<std::ptrdiff_t>(taken),
                          body.begin() + static_cast<std::ptrdiff_t>(taken + value));
            taken += value;
            if (packet.size() > maxTagBlockBytes) return;
            // A segment of 255 means the packet goes on: 300 bytes are laced as 255, 45, and
            // exactly 255 bytes as 255, 0.
            if (value == 255) continue;
            if (++completedPackets == 2) {
                commentHeader(packet, collector);
                return;
            }
            packet.clear();
        }
    }
}

} // namespace cadenzio
