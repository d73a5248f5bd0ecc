#include "core/tags/Id3TagReader.hpp"

#include "core/tags/TagFile.hpp"
#include "core/tags/TagTables.hpp"
#include "core/tags/TagText.hpp"
#include "core/text/Format.hpp"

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

std::string v1Field(TagByteView tag, std::size_t start, std::size_t length) {
    TagByteView field = tag.subspan(start, length);
    std::size_t end = 0;
    while (end < field.size() && field[end] != 0) ++end;
    return TagText::latin1(field.first(end));
}

} // namespace

void Id3TagReader::id3v2(TagByteView tag, AudioTagReader::Collector& collector) {
    if (tag.size() < 10 || !bytesAre(tag, 0, "ID3")) return;
    const int version = tag[3];
    if (version < 2 || version > 4) return;
    const std::uint8_t flags = tag[5];
    const std::size_t declared = syncsafe(tag, 6);
    TagByteView body = tag.subspan(10, std::min<std::size_t>(declared, tag.size() - 10));
    TagBytes resynchronised;
    if (version < 4 && (flags & unsynchronisationFlag)) {
        resynchronised = TagText::removeUnsync(body);
        body = resynchronised;
    }

    const std::size_t headerSize = version == 2 ? 6 : 10;
    const std::size_t idSize = version == 2 ? 3 : 4;
    std::uint64_t p = 0;
    if (version >= 3 && (flags & extendedHeaderFlag) && body.size() >= 4) {
        p = version == 3 ? std::uint64_t{be32(body, 0)} + 4 : syncsafe(body, 0);
    }
    while (p + headerSize <= body.size()) {
        const std::size_t at = static_cast<std::size_t>(p);
        if (body[at] == 0) break;
        const std::string id = TagText::latin1(body.subspan(at, idSize));
        const std::uint64_t size = version == 2   ? be24(body, at + 3)
                                   : version == 3 ? be32(body, at + 4)
                                                  : syncsafe(body, at + 4);
        const std::size_t dataStart = at + headerSize;
        if (body.size() - dataStart < size) break;
        const TagByteView raw = body.subspan(dataStart, static_cast<std::size_t>(size));
        p = dataStart + size;
        const std::optional<TagBytes> data = frameData(version, version == 2 ? 0 : body[at + 9], raw);
        if (data) id3Frame(id, *data, collector);
    }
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
