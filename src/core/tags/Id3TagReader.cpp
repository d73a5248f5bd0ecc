#include "core/tags/Id3TagReader.hpp"

#include "core/tags/TagFile.hpp"
#include "core/tags/TagFileWindow.hpp"
#include "core/tags/TagTables.hpp"
#include "core/tags/TagText.hpp"
#include "core/text/Format.hpp"

#include <algorithm>
#include <optional>
#include <string>

namespace cadenzio {
namespace {

constexpr std::uint8_t unsynchronisationFlag = 0x80;
constexpr std::uint8_t extendedHeaderFlag = 0x40;

// The frame data left after the version 2.3 or 2.4 format flags; none when the
// frame must be skipped (compressed, encrypted, or its flagged parts missing).
std::optional<TagBytes> frameData(int version, std::uint8_t flags, TagByteView data) {
    if (version == 4) {
        if (flags & 0x0C) return std::nullopt;
        if (flags & 0x40) {
            if (data.empty()) return std::nullopt;
            data = data.subspan(1);
        }
        if (flags & 0x01) {
            if (data.size() < 4) return std::nullopt;
            data = data.subspan(4);
        }
        if (flags & 0x02) return TagText::removeUnsync(data);
    } else if (version == 3) {
        if (flags > 63) return std::nullopt;
        if (flags >= 32) {
            if (data.empty()) return std::nullopt;
            data = data.subspan(1);
        }
    }
    return TagBytes(data.begin(), data.end());
}

// A tag body held in memory.
class BodyInMemory {
public:
    explicit BodyInMemory(TagByteView bytes) : bytes_(bytes) {}
    std::uint64_t size() const { return bytes_.size(); }
    /// Fewer bytes at the body's end.
    TagByteView view(std::uint64_t at, std::uint64_t count) const {
        if (at >= bytes_.size()) return {};
        return bytes_.subspan(static_cast<std::size_t>(at),
                              static_cast<std::size_t>(std::min<std::uint64_t>(count, bytes_.size() - at)));
    }

private:
    TagByteView bytes_;
};

// Only text frames, user-defined text and comments can give a tag.
bool mayGiveATag(std::string_view id) { return id.starts_with('T') || id == "COMM" || id == "COM"; }

// Walks the frames of a tag body of the given version and header flags, handing
// `onFrame` the body, the version and each frame's identifier, format flags, data
// offset and size until it answers false, a frame's size runs past the body, or
// the padding starts.
template <class Body, class OnFrame>
void walkFrames(Body& body, int version, std::uint8_t flags, const OnFrame& onFrame) {
    const std::size_t headerSize = version == 2 ? 6 : 10;
    const std::size_t idSize = version == 2 ? 3 : 4;
    std::uint64_t p = 0;
    if (version >= 3 && (flags & extendedHeaderFlag) && body.size() >= 4) {
        const TagByteView extended = body.view(0, 4);
        if (extended.size() < 4) return;
        p = version == 3 ? std::uint64_t{be32(extended, 0)} + 4 : syncsafe(extended, 0);
    }
    while (p + headerSize <= body.size()) {
        const TagByteView header = body.view(p, headerSize);
        if (header.size() < headerSize || header[0] == 0) return;
        const std::string id = TagText::latin1(header.first(idSize));
        const std::uint64_t size = version == 2   ? be24(header, 3)
                                   : version == 3 ? be32(header, 4)
                                                  : syncsafe(header, 4);
        const std::uint8_t frameFlags = version == 2 ? 0 : header[9];
        const std::uint64_t dataStart = p + headerSize;
        if (body.size() - dataStart < size) return;
        p = dataStart + size;
        if (!onFrame(body, version, id, frameFlags, dataStart, size)) return;
    }
}

// Walks the frames of the ID3v2 tag at `offset` of the file, within `length` bytes,
// as `walkFrames` does; nothing for what is no tag of version 2 to 4. An
// unsynchronised tag of version 2.2 or 2.3 is made whole before its frames can be
// found; every other tag is walked in the file.
template <class OnFrame>
void walkTag(const TagFile& file, std::uint64_t offset, std::uint64_t length, const OnFrame& onFrame) {
    if (offset >= file.size()) return;
    length = std::min(length, file.size() - offset);
    const TagBytes header = file.read(offset, 10);
    if (header.size() < 10 || length < 10 || !bytesAre(header, 0, "ID3")) return;
    const int version = header[3];
    if (version < 2 || version > 4) return;
    const std::uint8_t flags = header[5];
    const std::uint64_t bodySize = std::min<std::uint64_t>(syncsafe(header, 6), length - 10);
    if (version < 4 && (flags & unsynchronisationFlag)) {
        const TagBytes resynchronised = TagText::removeUnsync(file.read(offset + 10, bodySize));
        BodyInMemory body(resynchronised);
        walkFrames(body, version, flags, onFrame);
        return;
    }
    TagFileWindow body(file, offset + 10, bodySize);
    walkFrames(body, version, flags, onFrame);
}

std::string v1Field(TagByteView tag, std::size_t start, std::size_t length) {
    TagByteView field = tag.subspan(start, length);
    std::size_t end = 0;
    while (end < field.size() && field[end] != 0) ++end;
    return TagText::latin1(field.first(end));
}

} // namespace

void Id3TagReader::id3v2(const TagFile& file, std::uint64_t offset, std::uint64_t length,
                         AudioTagReader::Collector& collector) {
    walkTag(file, offset, length,
            [&](auto& body, int version, const std::string& id, std::uint8_t frameFlags, std::uint64_t at,
                std::uint64_t size) {
                if (collector.full()) return false;
                if (!mayGiveATag(id)) return true;
                const TagByteView raw = body.view(at, size);
                if (raw.size() < size) return false;
                if (const std::optional<TagBytes> data = frameData(version, frameFlags, raw))
                    id3Frame(id, *data, collector);
                return true;
            });
}

void Id3TagReader::id3Frame(std::string_view id, TagByteView data, AudioTagReader::Collector& collector) {
    if (data.empty() || data[0] > 3) return;
    const std::uint8_t encoding = data[0];
    const TagByteView content = data.subspan(1);

    if (id == "TXXX" || id == "TXX") {
        const TagText::Description description = TagText::id3Description(encoding, content);
        const std::string name = description.text.empty() ? "TXXX" : description.text;
        collector.addNamed(name, TagText::joined(TagText::id3Strings(encoding, description.rest)));
    } else if (id == "COMM" || id == "COM") {
        if (content.size() < 3) return;
        const TagText::Description description = TagText::id3Description(encoding, content.subspan(3));
        if (AudioTagReader::upper(description.text).starts_with("ITUN")) return;
        collector.add("comment", TagText::joined(TagText::id3Strings(encoding, description.rest)));
    } else if (id.starts_with('T')) {
        const std::string frameId(id);
        if (TagTables::id3Skipped().contains(frameId)) return;
        std::vector<std::string> values = TagText::id3Strings(encoding, content);
        const auto known = TagTables::id3Frames().find(frameId);
        const std::string key = known == TagTables::id3Frames().end() ? frameId : known->second;
        if (key == "genre") {
            for (std::string& value : values) value = TagText::genreName(AudioTagReader::trimmed(value));
        }
        collector.add(key, TagText::joined(values));
    }
}

void Id3TagReader::id3v1(const TagFile& file, AudioTagReader::Collector& collector) {
    if (file.size() < 128) return;
    const TagBytes tag = file.read(file.size() - 128, 128);
    if (tag.size() < 128 || !bytesAre(tag, 0, "TAG")) return;
    collector.add("title", v1Field(tag, 3, 30));
    collector.add("artist", v1Field(tag, 33, 30));
    collector.add("album", v1Field(tag, 63, 30));
    collector.add("year", v1Field(tag, 93, 4));
    if (tag[125] == 0 && tag[126] != 0) {
        collector.add("comment", v1Field(tag, 97, 28));
        collector.add("track", format("%d", {tag[126]}));
    } else {
        collector.add("comment", v1Field(tag, 97, 30));
    }
    if (tag[127] <= 79) collector.add("genre", std::string(TagTables::genres()[tag[127]]));
}

} // namespace cadenzio
