/*
 * Recognises an audio file's container from its first twelve bytes and passes the file to the
 * matching tag reader. The reader fills a collector, which is sorted at the end into the list
 * returned. Where the container gave nothing, the ID3v1 tag at the file's end is tried.
 */
#include "core/tags/AudioTagReader.hpp"

#include "core/tags/ChunkTagReader.hpp"
#include "core/tags/Id3TagReader.hpp"
#include "core/tags/Mp4TagReader.hpp"
#include "core/tags/TagFile.hpp"
#include "core/tags/VorbisCommentTagReader.hpp"

namespace cadenzio {
namespace {

// Twelve bytes reach the end of the furthest signature compared, the four characters at offset 8.
constexpr std::uint64_t smallestReadableFile = 12;
// The largest ID3v2 size field read, so that the tag and its 10-byte header fit in 16 MiB.
constexpr std::uint64_t maxId3TagSize = maxTagBlockBytes - 10;

void readContainer(const TagFile& file, TagByteView head, AudioTagReader::Collector& collector) {
    std::uint64_t flacOffset = 0;
    TagBytes afterId3;
    TagByteView looked = head;
    // An ID3v2 tag may precede a FLAC stream, so "fLaC" is looked for behind it: a size field of
    // 2000 puts it at 2010. A tag over the limit is left unread but still stepped over.
    if (bytesAre(head, 0, "ID3")) {
        const std::uint64_t size = syncsafe(head, 6);
        if (size <= maxId3TagSize) Id3TagReader::id3v2(file, 0, 10 + size, collector);
        flacOffset = 10 + size;
        afterId3 = file.read(flacOffset, 12);
        looked = afterId3;
    }
    if (bytesAre(looked, 0, "fLaC")) {
        VorbisCommentTagReader::flac(file, collector, flacOffset);
    } else if (bytesAre(head, 0, "OggS")) {
        VorbisCommentTagReader::ogg(file, collector);
    } else if ((bytesAre(head, 0, "RIFF") || bytesAre(head, 0, "RF64")) && bytesAre(head, 8, "WAVE")) {
        ChunkTagReader::riff(file, collector);
    } else if (bytesAre(head, 0, "FORM") && (bytesAre(head, 8, "AIFF") || bytesAre(head, 8, "AIFC"))) {
        ChunkTagReader::aiff(file, collector);
    } else if (bytesAre(head, 4, "ftyp")) {
        Mp4TagReader::mp4(file, collector);
    }
}

bool isTrimmed(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0'; }

} // namespace

std::vector<SongTag> AudioTagReader::read(const std::filesystem::path& url) {
    const std::unique_ptr<TagFile> file = TagFile::open(url);
    if (!file || file->size() < smallestReadableFile) return {};
    const TagBytes head = file->read(0, smallestReadableFile);
    if (head.size() < smallestReadableFile) return {};
    Collector collector;
    readContainer(*file, head, collector);
    // Tried only when no tag was kept, so its short fixed-width fields never merge with fuller
    // values.
    if (collector.empty()) Id3TagReader::id3v1(*file, collector);
    return collector.sorted();
}

std::string AudioTagReader::trimmed(std::string_view text) {
    // Text made only of trimmed characters leaves begin equal to end and gives an empty string.
    std::size_t begin = 0, end = text.size();
    while (begin < end && isTrimmed(text[begin])) ++begin;
    while (end > begin && isTrimmed(text[end - 1])) --end;
    return std::string(text.substr(begin, end - begin));
}

std::string AudioTagReader::upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

} // namespace cadenzio
