// Builders for small tag blocks and container files, written byte by byte, and a
// scratch folder to put them in, for the tag reader's tests.
#pragma once

#include "core/model/SongTag.hpp"
#include "core/tags/TagBytes.hpp"

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cadenzio {
/// Shows a tag as key=value in test failures.
inline std::ostream& operator<<(std::ostream& out, const SongTag& tag) { return out << tag.key << "=" << tag.value; }
} // namespace cadenzio

namespace cadenzio::tagfixtures {

using Tags = std::vector<SongTag>;

/// The bytes of a text, NUL characters included.
TagBytes bytes(std::string_view text);
TagBytes operator+(TagBytes a, const TagBytes& b);
TagBytes& operator+=(TagBytes& a, const TagBytes& b);

TagBytes be16Bytes(std::uint32_t value);
TagBytes be24Bytes(std::uint32_t value);
TagBytes be32Bytes(std::uint32_t value);
TagBytes be64Bytes(std::uint64_t value);
TagBytes le32Bytes(std::uint32_t value);
TagBytes syncsafeBytes(std::uint32_t value);

// ID3v2
/// A frame of the given version (2, 3 or 4) with the format flags byte (versions 3, 4).
TagBytes id3Frame(int version, std::string_view id, const TagBytes& data, std::uint8_t formatFlags = 0);
/// A text frame's data: encoding byte, then the text bytes.
TagBytes id3Text(std::uint8_t encoding, const TagBytes& text);
/// A whole tag with header flags; `body` is written as given (frames, padding).
TagBytes id3Tag(int version, const TagBytes& body, std::uint8_t flags = 0);
/// Inserts a 00 byte after every FF byte (ID3 unsynchronisation).
TagBytes unsynchronised(const TagBytes& body);
/// A 128-byte ID3v1 tag; `comment` fills bytes 97 to 126, `genre` byte 127.
TagBytes id3v1Tag(std::string_view title, std::string_view artist, const TagBytes& comment, std::uint8_t genre);

// Vorbis comments, FLAC, Ogg
TagBytes vorbisCommentBlock(const std::vector<std::string>& comments, std::string_view vendor = "test vendor");
/// One FLAC metadata block with its 4-byte header.
TagBytes flacBlock(std::uint8_t type, const TagBytes& data, bool last);
/// "fLaC", a STREAMINFO block and a last VORBIS_COMMENT block.
TagBytes flacFile(const std::vector<std::string>& comments);
/// Ogg pages of one logical stream carrying the packets, at most `segmentsPerPage`
/// lacing values per page.
TagBytes oggStream(std::uint32_t serial, const std::vector<TagBytes>& packets, std::size_t segmentsPerPage = 255);
/// One Ogg page with the given lacing values and body.
TagBytes oggPage(std::uint32_t serial, const std::vector<std::uint8_t>& lacing, const TagBytes& body);

// RIFF and AIFF
TagBytes riffChunk(std::string_view id, const TagBytes& data);
TagBytes riffFile(std::string_view form, const TagBytes& chunks);
TagBytes aiffChunk(std::string_view id, const TagBytes& data);
TagBytes aiffFile(const TagBytes& chunks);

// MP4
TagBytes atom(std::string_view type, const TagBytes& payload);
/// A "data" atom: type indicator, locale, value.
TagBytes dataAtom(std::uint32_t indicator, const TagBytes& value);
/// ftyp, then moov / udta / meta (with version and flags and an hdlr atom) / ilst holding `items`.
TagBytes m4aFile(const TagBytes& items, bool metaHasVersion = true);

/// A scratch folder, removed with its contents when the object goes away.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path write(std::string_view name, const TagBytes& contents) const;

private:
    std::filesystem::path path_;
};

/// Writes the bytes to a scratch file and reads its tags.
Tags readTags(const TagBytes& contents);

/// Tags from key/value pairs, for expectations.
Tags tags(std::initializer_list<std::pair<const char*, const char*>> pairs);

} // namespace cadenzio::tagfixtures
