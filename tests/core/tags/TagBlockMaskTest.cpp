// The view of a file that the media library is shown: every tag block it would
// read is found, in every container, and a block past what real files hold is
// made one the library passes over, while real files are shown as they are.
#include "core/tags/TagBlockMask.hpp"
#include "core/tags/TagFile.hpp"
#include "core/tags/TagFixtures.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <optional>
#include <random>

namespace cadenzio {

// Lets a failed comparison print a patch as offset and replacement text, such as "4:JUNK". It
// stands outside the unnamed namespace because argument-dependent lookup for a type nested in
// TagBlockMask searches cadenzio itself, so the test library would not find it inside.
std::ostream& operator<<(std::ostream& out, const TagBlockMask::Patch& patch) {
    return out << patch.offset << ":" << std::string(patch.bytes.begin(), patch.bytes.end());
}

namespace {

using namespace tagfixtures;
using Patch = TagBlockMask::Patch;

// The smallest count that must be hidden: one entry over the limit. Being derived from maxEntries,
// it follows the limit when that changes, and so do the expected offsets, which are computed from
// block sizes.
constexpr std::size_t tooMany = TagBlockMask::maxEntries + 1;

// Declaring the folder before the file matters: locals are destroyed in reverse order, so the file
// is closed before its folder goes. The mask is returned by value and is compared after both are
// gone.
TagBlockMask maskOf(const TagBytes& contents) {
    const ScratchFolder folder;
    const std::unique_ptr<TagFile> file = TagFile::open(folder.write("file", contents));
    return TagBlockMask::of(*file);
}

// Zero times gives empty bytes.
TagBytes repeated(const TagBytes& piece, std::size_t times) {
    TagBytes out;
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

// Gives the entries of one block different keys, N0, N1 and so on, so none of them is a duplicate
// of another.
std::string name(std::size_t index) { return "N" + std::to_string(index); }

// The two ids alternate, starting with ICMT, so a list of 3 holds ICMT, INAM, ICMT. With no
// entries the result is still a LIST chunk, holding just its "INFO" type, which the test of the
// shared limits relies on.
TagBytes infoList(std::size_t entries) {
    TagBytes list = bytes("INFO");
    for (std::size_t i = 0; i < entries; ++i) list += riffChunk(i % 2 ? "INAM" : "ICMT", bytes("a"));
    return riffChunk("LIST", list);
}

// The NUL between description and value is appended as a char, since a string literal would end at
// it. Frame 0 thus holds the encoding byte 3 (UTF-8), then "N0", NUL and "a".
TagBytes id3Frames(std::size_t frames) {
    TagBytes body;
    for (std::size_t i = 0; i < frames; ++i) body += id3Frame(4, "TXXX", id3Text(3, bytes(name(i) + '\0' + "a")));
    return id3Tag(4, body);
}

// Vorbis comments are "key=value" texts, so the first is "N0=a"; vorbisCommentBlock packs the list
// into a block body.
std::vector<std::string> comments(std::size_t count) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < count; ++i) out.push_back(name(i) + "=a");
    return out;
}

// Unlike the other builders, this one repeats a single item type, so a count of these items is a
// count of duplicates. The type is split into two literals because the hex escape would otherwise
// take in the "c" of "cmt" as a further digit.
TagBytes items(std::size_t count) {
    TagBytes out;
    for (std::size_t i = 0; i < count; ++i)
        out += atom("\xA9"
                    "cmt",
                    dataAtom(1, bytes("a")));
    return out;
}

/// Custom items, each with its own name, as FFmpeg reads them wherever it meets one.
TagBytes customItems(std::size_t count) {
    // The four zero bytes in "mean" and "name" are the version and flags that precede their text.
    // The item's key is the "name" text, hence N0, N1 and so on.
    TagBytes out;
    for (std::size_t i = 0; i < count; ++i)
        out += atom("----", atom("mean", TagBytes(4, 0) + bytes("com.apple.iTunes")) +
                                atom("name", TagBytes(4, 0) + bytes(name(i))) + dataAtom(1, bytes("a")));
    return out;
}

// Nests the items as udta, meta, ilst. The meta atom has four bytes of version and flags before
// its first child, so a walk that starts right after its 8-byte header would misread the handler.
// The handler type "mdir" marks the metadata as an item list.
TagBytes userData(std::size_t count) {
    const TagBytes hdlr = atom("hdlr", TagBytes(8, 0) + bytes("mdirappl") + TagBytes(9, 0));
    return atom("udta", atom("meta", TagBytes(4, 0) + hdlr + atom("ilst", items(count))));
}

// The size is 64-bit big-endian and leaves out the 12-byte header, so 400 bytes of data make a
// chunk of 412 bytes that states 400.
TagBytes cafChunk(std::string_view type, const TagBytes& data) { return bytes(type) + be64Bytes(data.size()) + data; }

// compressBound gives the worst case, so the buffer is large enough for whatever comes in.
// compress2 then overwrites size with the length really used, and the resize drops the unused
// tail. The check is an EXPECT because ASSERT macros need a function that returns void.
TagBytes zlibCompressed(const TagBytes& data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    TagBytes packed(size);
    EXPECT_EQ(compress2(packed.data(), &size, data.data(), static_cast<uLong>(data.size()), 9), Z_OK);
    packed.resize(size);
    return packed;
}

/// A compressed movie atom holding `movie`, stating its size (or `statedSize`).
TagBytes compressedMovie(const TagBytes& movie, std::optional<std::uint32_t> statedSize = {}) {
    // The first four bytes of "cmvd" state the inflated size. Passing statedSize changes that
    // number alone, not the zlib data, so a case can claim 17 MiB while holding a movie of three
    // tags.
    return atom("cmov", atom("dcom", bytes("zlib")) +
                            atom("cmvd", be32Bytes(statedSize.value_or(static_cast<std::uint32_t>(movie.size()))) +
                                             zlibCompressed(movie)));
}

/// A movie atom with a header and user data of `count` items, as a compressed movie holds it.
TagBytes movieOfTags(std::size_t count) { return atom("moov", atom("mvhd", TagBytes(100, 0)) + userData(count)); }

/// An ID3v2 frame compressed as the media library reads one: data length
/// indicator, then the zlib bytes; stating `statedSize` inflated bytes.
TagBytes compressedId3Frame(int version, std::uint32_t statedSize) {
    // In version 2.4 the flags 0x09 combine compression (0x08) with a data length indicator
    // (0x01), the four bytes written first. The text needs an explicit length of 3 because of its
    // NUL; with the encoding byte it inflates to 4 bytes, so a statedSize of 4 is the true one.
    return id3Frame(version, "TXXX",
                    be32Bytes(statedSize) + zlibCompressed(id3Text(3, bytes(std::string_view("K\0a", 3)))), 0x09);
}

// The chunk starts with a 32-bit count, followed by key and value as two NUL-terminated strings,
// so the entry count can be read without walking the strings.
TagBytes cafInfo(std::size_t count) {
    TagBytes info = be32Bytes(static_cast<std::uint32_t>(count));
    for (std::size_t i = 0; i < count; ++i) info += bytes(name(i) + '\0' + "a" + '\0');
    return cafChunk("info", info);
}

// The low word goes first and the cast cuts off the upper half: 400 becomes 90 01 followed by six
// zero bytes.
TagBytes le64Bytes(std::uint64_t value) {
    return le32Bytes(static_cast<std::uint32_t>(value)) + le32Bytes(value >> 32);
}

// Joins a four-character code to the remaining bytes of an id. The callers here pass an empty list
// and append wave64Tail themselves.
TagBytes guid(std::string_view first4, std::initializer_list<std::uint8_t> rest) {
    return bytes(first4) + TagBytes(rest);
}
// The twelve bytes that complete a four-character code to a 16-byte Wave64 id. They serve "wave",
// "fmt ", "data" and "junk" here; the outer "riff" and the summary list have endings of their own.
const TagBytes wave64Tail = {0xF3, 0xAC, 0xD3, 0x11, 0x8C, 0xD1, 0x00, 0xC0, 0x4F, 0x8E, 0xDB, 0x8A};
// The stated size includes the 24-byte header (16 of id, 8 of size) but not the zeros that align
// the next chunk to 8 bytes. A summary list of 20 entries has 204 bytes of data, states 228 and
// takes up 232, so a walk must round up to find its neighbour.
TagBytes wave64Chunk(const TagBytes& id, const TagBytes& data) {
    TagBytes chunk = id + le64Bytes(24 + data.size()) + data;
    chunk.resize((chunk.size() + 7) / 8 * 8, 0);
    return chunk;
}
// After a 32-bit count, an entry takes 10 bytes: the id, a length of 2, then "a" and its NUL,
// which the length includes.
TagBytes wave64SummaryList(std::size_t count) {
    TagBytes list = le32Bytes(static_cast<std::uint32_t>(count));
    for (std::size_t i = 0; i < count; ++i) list += bytes("INAM") + le32Bytes(2) + bytes("a") + TagBytes{0};
    return wave64Chunk(
        TagBytes{0xBC, 0x94, 0x5F, 0x92, 0x5A, 0x52, 0xD2, 0x11, 0x86, 0xDC, 0x00, 0xC0, 0x4F, 0x8E, 0xDB, 0x8A}, list);
}
// The outer size covers the whole file, including its own 40-byte head: 16 bytes of "riff" id, 8
// of size and 16 of "wave" id. The first chunk therefore starts at offset 40.
TagBytes wave64File(const TagBytes& chunks) {
    const TagBytes riff = bytes("riff") + TagBytes{0x2E, 0x91, 0xCF, 0x11, 0xA5, 0xD6, 0x28, 0xDB, 0x04, 0xC1, 0, 0};
    return riff + le64Bytes(40 + chunks.size()) + bytes("wave") + wave64Tail + chunks;
}

// An item is the value's size, its flags, a NUL-terminated key and the value. The size in the
// header and footer covers the items and one 32-byte frame, the footer, so the whole tag is 32
// bytes longer than it states. Finding where it starts from the footer must allow for that header.
TagBytes apeTag(std::size_t count) {
    TagBytes entries;
    for (std::size_t i = 0; i < count; ++i) entries += le32Bytes(1) + le32Bytes(0) + bytes(name(i) + '\0' + "a");
    const auto frame = [&](std::uint32_t flags) {
        return bytes("APETAGEX") + le32Bytes(2000) + le32Bytes(static_cast<std::uint32_t>(entries.size() + 32)) +
               le32Bytes(static_cast<std::uint32_t>(count)) + le32Bytes(flags) + TagBytes(8, 0);
    };
    // Bit 31 says that the tag has a header, and bit 29 marks the frame that is the header. Both
    // frames are otherwise identical.
    return frame(0xA0000000) + entries + frame(0x80000000);
}

const TagBytes fmt = riffChunk("fmt ", TagBytes(16, 0));
const TagBytes sound = riffChunk("data", TagBytes(400, 0x11));
// Not marked as the last block, so a FLAC file built from it must go on with another block that
// carries the mark.
const TagBytes streamInfo = flacBlock(0, TagBytes(34, 0), false);
const TagBytes ftyp = atom("ftyp", bytes("M4A ") + be32Bytes(0));
const TagBytes mdat = atom("mdat", TagBytes(400, 0x11));
const TagBytes mp3Audio = TagBytes{0xFF, 0xFB, 0x90, 0x64} + TagBytes(400, 0x11);

// Guards against hiding too much: files with ordinary numbers of tags, and one with a cover of 1
// MB, must need neither a patch nor a cut at either end. No file with an ID3 tag belongs in this
// table, since those are hidden at any size.
TEST(TagBlockMask, RealFilesAreShownAsTheyAre) {
    const struct {
        const char* name;
        TagBytes file;
    } files[] = {
        {"MP3", mp3Audio},
        {"FLAC", bytes("fLaC") + streamInfo + flacBlock(4, vorbisCommentBlock(comments(80)), true)},
        {"WAVE", riffFile("RIFF", fmt + infoList(40) + sound)},
        {"AIFF", aiffFile(aiffChunk("NAME", bytes("Song")) + aiffChunk("SSND", TagBytes(400, 0)))},
        {"CAF", bytes("caff") + TagBytes{0, 1, 0, 0} + cafInfo(10) + cafChunk("data", TagBytes(400, 0))},
        {"M4A with a cover",
         ftyp + mdat +
             atom("moov",
                  atom("mvhd", TagBytes(100, 0)) +
                      atom("udta",
                           atom("meta",
                                TagBytes(4, 0) + atom("hdlr", TagBytes(25, 0)) +
                                    atom("ilst", items(20) + atom("covr", dataAtom(13, TagBytes(1'000'000, 1)))))))},
        {"Wave64", wave64File(wave64SummaryList(20))},
        {"AAC with an APE tag", TagBytes{0xFF, 0xF1} + TagBytes(400, 0x11) + apeTag(20)},
        {"QuickTime movie with a compressed header", ftyp + mdat + atom("moov", compressedMovie(movieOfTags(20)))},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        const TagBlockMask mask = maskOf(file.file);
        EXPECT_TRUE(mask.showsAll()) << mask.begin << " " << mask.patches.size();
    }
}

// A block inside a container is hidden by overwriting its type with one that readers skip. Its
// size stays as it was, so the walk still lands on the next block. The APE tag lies after the
// audio, so it is cut off through the end of the mask instead.
TEST(TagBlockMask, ABlockOfTooManyTagsIsPassedOverInEveryContainer) {
    struct Case {
        const char* name;
        TagBytes file;
        std::vector<Patch> patches;
        std::uint64_t begin;
        std::optional<std::uint64_t> end;
    };
    // The RIFF size is left at 0, so the expected patches also require that the walk goes on past
    // the size stated there. The small list of three entries must stay unpatched, which shows that
    // hiding one block leaves its neighbours alone.
    const TagBytes riffHead = bytes("RIFF") + le32Bytes(0) + bytes("WAVE") + fmt + infoList(3) + sound;
    const TagBytes ds64 = riffChunk("ds64", le64Bytes(0) + le64Bytes(400) + le64Bytes(100));
    // A size of 0xFFFFFFFF in RF64 means that the real one is in "ds64", here 400 bytes for the
    // sound. A walk that took the field literally would never reach the list behind it.
    const TagBytes rf64Head = bytes("RF64") + le32Bytes(0xFFFFFFFF) + bytes("WAVE") + ds64 + fmt + bytes("data") +
                              le32Bytes(0xFFFFFFFF) + TagBytes(400, 0x11);
    const TagBytes cafHead = bytes("caff") + TagBytes{0, 1, 0, 0} + cafChunk("data", TagBytes(400, 0));
    const TagBytes flacHead = bytes("fLaC") + streamInfo + flacBlock(4, vorbisCommentBlock(comments(3)), false);
    // Empty chunks of 8 bytes, 16,000 bytes in all, put the list far behind the start. The 200
    // empty FLAC blocks below do the same with 4 bytes apiece, so neither walk may give up after
    // some number of blocks.
    const TagBytes junks = repeated(riffChunk("junk", {}), 2000);
    const TagBytes paddings = repeated(flacBlock(1, {}, false), 200);
    const TagBytes moovHead = atom("mvhd", TagBytes(100, 0)) + userData(3);
    const TagBytes trak = atom("trak", atom("tkhd", TagBytes(80, 0)) + userData(tooMany));
    const TagBytes moov = atom("moov", moovHead + trak);
    const TagBytes wave64Head = wave64File(wave64Chunk(guid("fmt ", {}) + TagBytes(wave64Tail), TagBytes(16, 0)));
    // Wave64 ids are 16 bytes long, so the patch replaces all of them and not just the four
    // letters.
    const TagBytes wave64Junk = TagBytes{'j', 'u', 'n', 'k'} + wave64Tail;
    // Adds up the 8-byte moov header, what precedes the track, the 8-byte trak header, the 88-byte
    // tkhd atom, and 4 more for the size field of udta. An MP4 type follows its size, so the patch
    // starts 4 bytes into the atom, while RIFF and CAF ids stand at its very start.
    const std::uint64_t trakUdta = ftyp.size() + mdat.size() + 8 + moovHead.size() + 8 + 88 + 4;
    // For FLAC the patch is the single byte that holds both type and last-block mark: 0x01 is
    // padding with more to follow, 0x81 is padding that ends the metadata. Losing the mark would
    // make a reader take audio for another block.
    const Case cases[] = {
        {"WAVE INFO list", riffHead + infoList(tooMany), {{riffHead.size(), bytes("JUNK")}}, 0, {}},
        {"WAVE INFO list after 2000 chunks",
         riffHead + junks + infoList(tooMany),
         {{riffHead.size() + junks.size(), bytes("JUNK")}},
         0,
         {}},
        {"RF64 INFO list after sound of 64-bit length",
         rf64Head + infoList(tooMany),
         {{rf64Head.size(), bytes("JUNK")}},
         0,
         {}},
        {"Wave64 summary list", wave64Head + wave64SummaryList(tooMany), {{wave64Head.size(), wave64Junk}}, 0, {}},
        {"CAF information chunk", cafHead + cafInfo(tooMany), {{cafHead.size(), bytes("free")}}, 0, {}},
        {"FLAC comment block",
         flacHead + flacBlock(4, vorbisCommentBlock(comments(tooMany)), false) + flacBlock(1, {}, true),
         {{flacHead.size(), TagBytes{0x01}}},
         0,
         {}},
        {"last FLAC comment block after 200 others",
         flacHead + paddings + flacBlock(4, vorbisCommentBlock(comments(tooMany)), true),
         {{flacHead.size() + paddings.size(), TagBytes{0x81}}},
         0,
         {}},
        {"MP4 track's user data", ftyp + mdat + moov, {{trakUdta, bytes("free")}}, 0, {}},
        {"APE tag ending the file", mp3Audio + apeTag(tooMany), {}, 0, mp3Audio.size()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TagBlockMask mask = maskOf(c.file);
        // The whole list is compared, so a patch on one of the small blocks fails the case just as
        // a missing one does.
        EXPECT_EQ(mask.patches, c.patches);
        EXPECT_EQ(mask.begin, c.begin);
        EXPECT_EQ(mask.end, c.end);
    }
}

// Tags in front of the file are dropped by moving the beginning past them, however many follow
// each other, while those inside a WAVE or AIFF chunk have the chunk's id patched to JUNK. The
// sizes range from 3 small frames to a cover of 2 MB, as no limit applies here.
TEST(TagBlockMask, Id3TagsAreNeverShownWhateverTheyHold) {
    // FFmpeg reads an ID3v2 tag in ways no reader foretells in full (the extended
    // header of a version 2.3 tag by the sizes of version 2.4, a frame's size by
    // whichever of two readings the next frame fits), and inflates its compressed
    // frames before it reads them: a tag of 889 KB made it hold 850 MB for 22 s at
    // every decode. The tag reader reads the tags; FFmpeg is never shown them.
    struct Case {
        const char* name;
        TagBytes file;
        std::vector<Patch> patches;
        std::uint64_t begin = 0;
    };
    // 17 MiB, just over the 16 MiB that the case names mention. It is merely stated in the frames;
    // none of them holds that much.
    const std::uint32_t pastTheBound = 17 * 1024 * 1024;
    // The length of 14 is needed because the text starts with a NUL: one encoding byte, ten of
    // MIME type, its NUL, picture type 3 and the NUL of an empty description.
    const TagBytes cover = bytes(std::string("\0image/jpeg\0\3\0", 14)) + TagBytes(2'000'000, 0x5A);
    const TagBytes song = id3Frame(4, "TIT2", id3Text(3, bytes("Song")));
    // The 4096 zeros are padding inside the tag. The expected beginning includes them, so the
    // audio has to start right after the padding and not after the last frame.
    const TagBytes mp3Tag = id3Tag(4, song + id3Frame(4, "APIC", cover) + TagBytes(4096, 0));
    const TagBytes compressedTag = id3Tag(4, compressedId3Frame(4, 4) + song);
    const TagBytes bigTag = id3Tag(4, song + compressedId3Frame(4, pastTheBound));
    const TagBytes version3Marks = id3Tag(3, song + compressedId3Frame(3, pastTheBound));
    // Version 2.3 marks compression with 0x80 and puts the decompressed size first. The 20 zeros
    // after it are no zlib stream, so the tag must be passed over without inflating anything.
    const TagBytes version3States = id3Tag(3, id3Frame(3, "TXXX", be32Bytes(pastTheBound) + TagBytes(20, 0), 0x80));
    // The extended header's size, 256 as version 2.3 writes it, 128 as FFmpeg reads it.
    const TagBytes extendedHeader =
        id3Tag(3, TagBytes{0, 0, 1, 0} + TagBytes(128, 0) + compressedId3Frame(3, pastTheBound), 0x40);
    const TagBytes riffHead = bytes("RIFF") + le32Bytes(0) + bytes("WAVE") + fmt;
    const TagBytes aiffHead = bytes("FORM") + be32Bytes(0) + bytes("AIFF") + aiffChunk("SSND", TagBytes(400, 0));
    const Case cases[] = {
        {"MP3 with a cover", mp3Tag + mp3Audio, {}, mp3Tag.size()},
        {"MP3 with a compressed frame", compressedTag + mp3Audio, {}, compressedTag.size()},
        {"ID3v2 tags after each other",
         id3Frames(3) + id3Frames(tooMany) + mp3Audio,
         {},
         id3Frames(3).size() + id3Frames(tooMany).size()},
        {"ID3v2.4 frame stating more than 16 MiB",
         id3Frames(3) + bigTag + mp3Audio,
         {},
         id3Frames(3).size() + bigTag.size()},
        {"ID3v2.3 frame compressed as version 2.4 marks it", version3Marks + mp3Audio, {}, version3Marks.size()},
        {"ID3v2.3 frame with the decompressed size of its version",
         version3States + mp3Audio,
         {},
         version3States.size()},
        {"ID3v2.3 extended header", extendedHeader + mp3Audio, {}, extendedHeader.size()},
        {"FLAC after an ID3v2 tag",
         id3Frames(20) + bytes("fLaC") + streamInfo + flacBlock(4, vorbisCommentBlock(comments(8)), true),
         {},
         id3Frames(20).size()},
        {"WAVE ID3 chunk before the sound",
         riffHead + riffChunk("id3 ", id3Frames(30)) + sound,
         {{riffHead.size(), bytes("JUNK")}}},
        {"WAVE ID3 chunk after the sound",
         riffHead + sound + riffChunk("ID3 ", bigTag),
         {{riffHead.size() + sound.size(), bytes("JUNK")}}},
        {"AIFF ID3 chunk", aiffHead + aiffChunk("ID3 ", id3Frames(30)), {{aiffHead.size(), bytes("JUNK")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TagBytes file = c.file;
        // The FORM chunk states its size, up to which FFmpeg walks.
        if (bytesAre(file, 0, "FORM")) {
            // The stated size leaves out the 8 bytes of "FORM" and of the size itself. It is
            // filled in here because aiffHead is built with 0, before the length of the chunk
            // after it is known.
            const TagBytes size = be32Bytes(static_cast<std::uint32_t>(file.size() - 8));
            std::copy(size.begin(), size.end(), file.begin() + 4);
        }
        const TagBlockMask mask = maskOf(file);
        EXPECT_EQ(mask.patches, c.patches);
        EXPECT_EQ(mask.begin, c.begin);
        EXPECT_FALSE(mask.end);
    }
}

// The patch must land on the type of the compressed atom itself, so that the rest of the movie
// stays visible. The cases move that atom around the tree and hide it for one of two reasons: too
// many tags once inflated, or a stated size over the bound, even with three tags inside.
TEST(TagBlockMask, ACompressedMovieCountsWithWhatItInflatesTo) {
    // FFmpeg inflates a compressed movie atom wherever it walks atoms, before it
    // reads a tag of it: 100,000 tags in a compressed movie of 806 KB took 199 s at
    // every decode, and one stating 1 GiB made it hold 1 GB.
    struct Case {
        const char* name;
        TagBytes file;
        std::vector<Patch> patches;
    };
    const std::uint32_t pastTheBound = 17 * 1024 * 1024;
    // Offset of the atom after ftyp (16 bytes) and mdat (408 bytes), thus 424. The first case
    // expects its patch at 436: 8 bytes of moov header and 4 of the size of "cmov" further on.
    const std::uint64_t movieAt = ftyp.size() + mdat.size();
    const TagBytes mvhd = atom("mvhd", TagBytes(100, 0));
    // One sound description: its fixed fields, then atoms of its own.
    const TagBytes descriptionsHead = TagBytes(4, 0) + be32Bytes(1);
    // 28 bytes of fixed fields and an atom of 38 make 66, after which child atoms may follow. A
    // walk has to step over the fixed fields first, or it would read them as an atom header.
    const TagBytes soundFields = TagBytes(28, 0) + atom("esds", TagBytes(30, 0));
    // Wraps a description in five nested atoms, the 5 * 8 in the expected offset. With the 8 bytes
    // of descriptionsHead, the mp4a header and the sound fields, the patch falls at 666.
    const auto trackWith = [&](const TagBytes& description) {
        return atom("trak", atom("mdia", atom("minf", atom("stbl", atom("stsd", descriptionsHead + description)))));
    };
    // When one compressed movie holds another, the outer one is patched: the inner exists only in
    // inflated data and has no offset in the file. The case with "abcd" has no compression at all;
    // it checks that an unknown atom, 28 bytes long, is stepped over and does not end the walk.
    const Case cases[] = {
        {"compressed movie of too many tags",
         ftyp + mdat + atom("moov", compressedMovie(movieOfTags(tooMany))),
         {{movieAt + 8 + 4, bytes("free")}}},
        {"compressed movie stating more than 16 MiB",
         ftyp + mdat + atom("moov", compressedMovie(movieOfTags(3), pastTheBound)),
         {{movieAt + 8 + 4, bytes("free")}}},
        {"compressed movie at the top level",
         ftyp + compressedMovie(movieOfTags(tooMany)) + mdat,
         {{ftyp.size() + 4, bytes("free")}}},
        {"compressed movie in user data",
         ftyp + mdat + atom("moov", mvhd + atom("udta", compressedMovie(movieOfTags(tooMany)))),
         {{movieAt + 8 + mvhd.size() + 8 + 4, bytes("free")}}},
        {"compressed movie among a track's sample descriptions",
         ftyp + mdat +
             atom("moov", mvhd + trackWith(atom("mp4a", soundFields + compressedMovie(atom("udta", items(tooMany)))))),
         {{movieAt + 8 + mvhd.size() + 5 * 8 + descriptionsHead.size() + 8 + soundFields.size() + 4, bytes("free")}}},
        {"compressed movie in a compressed movie",
         ftyp + mdat + atom("moov", compressedMovie(atom("moov", mvhd + compressedMovie(movieOfTags(tooMany))))),
         {{movieAt + 8 + 4, bytes("free")}}},
        {"compressed movie in a movie atom by another name",
         ftyp + mdat + atom("hoov", compressedMovie(movieOfTags(tooMany))),
         {{movieAt + 8 + 4, bytes("free")}}},
        {"movie after an atom of a type nobody knows",
         atom("abcd", TagBytes(20, 0)) + ftyp + atom("moov", userData(tooMany)),
         {{28 + ftyp.size() + 8 + 4, bytes("free")}}},
        {"compressed movie in a protection box",
         ftyp + mdat + atom("moov", mvhd + atom("sinf", compressedMovie(movieOfTags(tooMany)))),
         {{movieAt + 8 + mvhd.size() + 8 + 4, bytes("free")}}},
        {"compressed movie in a protection scheme's box",
         ftyp + mdat + atom("moov", mvhd + atom("sinf", atom("schi", compressedMovie(movieOfTags(3), pastTheBound)))),
         {{movieAt + 8 + mvhd.size() + 8 + 8 + 4, bytes("free")}}},
        {"compressed movie of custom items outside an item list",
         ftyp + mdat + atom("moov", compressedMovie(atom("moov", mvhd + customItems(tooMany)))),
         {{movieAt + 8 + 4, bytes("free")}}},
        {"compressed movie in a codec's box",
         ftyp + mdat + atom("moov", mvhd + atom("wave", compressedMovie(movieOfTags(3), pastTheBound))),
         {{movieAt + 8 + mvhd.size() + 8 + 4, bytes("free")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TagBlockMask mask = maskOf(c.file);
        EXPECT_EQ(mask.patches, c.patches);
        EXPECT_EQ(mask.begin, 0);
        EXPECT_FALSE(mask.end);
    }
}

// The limits are one budget spent in file order. A block that does not fit is hidden and costs
// nothing, so a later one that fits is still shown: after half the entries, a list of half + 1 is
// refused, yet the empty list behind it passes.
TEST(TagBlockMask, TheShownBlocksStayWithinTheLimitsTogether) {
    const TagBytes head = bytes("RIFF") + le32Bytes(0) + bytes("WAVE") + fmt + sound;
    const std::size_t half = TagBlockMask::maxEntries / 2;
    // Makes size and entry count independent, because they weigh together: 12 MB in 4 entries is
    // shown, but 12 MB in one entry leaves no room for 5 small ones, and 200 entries of 10,000
    // bytes are refused at just 2 MB.
    const auto bigList = [](std::size_t entries, std::size_t bytesEach) {
        TagBytes list = bytes("INFO");
        for (std::size_t i = 0; i < entries; ++i) list += riffChunk("ICMT", TagBytes(bytesEach, 'a'));
        return riffChunk("LIST", list);
    };
    struct Case {
        const char* name;
        std::vector<TagBytes> blocks;
        // Runs parallel to blocks: the value at i tells whether block i stays visible, so both
        // lists need the same length.
        std::vector<bool> shown;
    };
    const Case cases[] = {
        {"all the entries", {infoList(half), infoList(half)}, {true, true}},
        {"an entry too many", {infoList(half), infoList(half + 1), infoList(0)}, {true, false, true}},
        {"a cover of 12 MB beside a few tags", {bigList(4, 3'000'000)}, {true}},
        {"a cover of 12 MB beside more tags", {bigList(1, 12'000'000), infoList(5)}, {true, false}},
        {"one block over 16 MiB", {bigList(1, 17'000'000), infoList(5)}, {false, true}},
        {"long texts in many tags", {bigList(200, 10'000)}, {false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TagBytes file = head;
        std::vector<Patch> expected;
        for (std::size_t i = 0; i < c.blocks.size(); ++i) {
            // Must come before the block is appended, while the file's size is still the offset at
            // which the block's id will stand.
            if (!c.shown[i]) expected.push_back({file.size(), bytes("JUNK")});
            file += c.blocks[i];
        }
        EXPECT_EQ(maskOf(file).patches, expected);
    }
}

// Tries all 152 combinations of start and length, including empty reads and ones that begin or end
// inside a patch. A read of 2 bytes at offset 5 sees "IS" in the file and must become "UN", the
// middle of JUNK.
TEST(TagBlockMask, PatchesAreShownInEveryReadThatTouchesThem) {
    const TagBlockMask mask{.begin = 0, .end = {}, .patches = {{4, bytes("JUNK")}, {10, bytes("x")}}};
    const TagBytes file = bytes("0123LIST89ABCDEF");
    const TagBytes shown = bytes("0123JUNK89xBCDEF");
    for (std::size_t first = 0; first < file.size(); ++first) {
        for (std::size_t length = 0; first + length <= file.size(); ++length) {
            TagBytes read(file.begin() + first, file.begin() + first + length);
            // The buffer is changed in place, and its file offset is passed along, since the
            // patches are stored by position in the file.
            mask.apply(first, read);
            EXPECT_EQ(read, TagBytes(shown.begin() + first, shown.begin() + first + length)) << first << "+" << length;
        }
    }
}

// Mutates small files of every container at random: the mask is found without
// failing and is always one a reader can be shown (CADENZIO_TAG_FUZZ_ITERATIONS
// sets the number of rounds for longer local runs).
TEST(TagBlockMask, SeededMutationsGiveAWellFormedMask) {
    const std::vector<TagBytes> seeds = {
        id3Frames(3) + id3Frames(40) + mp3Audio + apeTag(5),
        bytes("fLaC") + streamInfo + flacBlock(4, vorbisCommentBlock(comments(40)), false) + flacBlock(1, {}, true),
        riffFile("RIFF", fmt + infoList(30) + sound + riffChunk("id3 ", id3Frames(20))),
        bytes("RF64") + le32Bytes(0xFFFFFFFF) + bytes("WAVE") +
            riffChunk("ds64", le64Bytes(0) + le64Bytes(40) + le64Bytes(10)) + fmt + riffChunk("data", TagBytes(40, 1)) +
            infoList(10),
        wave64File(wave64Chunk(guid("data", {}) + wave64Tail, TagBytes(40, 1)) + wave64SummaryList(20)),
        aiffFile(aiffChunk("SSND", TagBytes(40, 0)) + aiffChunk("ID3 ", id3Frames(20))),
        bytes("caff") + TagBytes{0, 1, 0, 0} + cafInfo(20) + cafChunk("data", TagBytes(40, 0)),
        ftyp + mdat + atom("moov", userData(20) + atom("trak", userData(10)) + atom("meta", TagBytes(4, 0))),
        ftyp + mdat + atom("moov", compressedMovie(movieOfTags(20) + compressedMovie(movieOfTags(5)))),
    };
    int iterations = 1500;
    if (const char* env = std::getenv("CADENZIO_TAG_FUZZ_ITERATIONS")) iterations = std::atoi(env);
    // Written over four bytes at a random place, these can land in size and count fields and make
    // them zero, tiny or far larger than the file.
    const std::uint32_t extremes[] = {0, 1, 7, 8, 24, 0x7F, 0xFF, 0xFFFF, 0x7FFFFFFF, 0xFFFFFFFF};
    // The fixed seed makes a failing round repeatable. The draws form one sequence, so adding a
    // seed file or a further draw changes the mutants of the rounds that follow.
    std::mt19937 random(20241217);
    const ScratchFolder folder;
    for (int round = 0; round < iterations; ++round) {
        TagBytes file = seeds[random() % seeds.size()];
        // Applies one to four changes in a row. A truncation can leave nothing, and the check for
        // an empty file then ends the loop before the next remainder by zero.
        for (int m = 1 + static_cast<int>(random() % 4); m > 0 && !file.empty(); --m) {
            const std::size_t at = random() % file.size();
            switch (random() % 4) {
            case 0: file[at] = static_cast<std::uint8_t>(random()); break;
            case 1: {
                const std::uint32_t value = extremes[random() % std::size(extremes)];
                // Both byte orders are tried because the containers differ: RIFF sizes are
                // little-endian, those of MP4, AIFF and CAF big-endian.
                const TagBytes written = random() % 2 ? be32Bytes(value) : le32Bytes(value);
                // Near the end of the file fewer than four bytes are written, so this kind of
                // change never lengthens it.
                for (std::size_t i = 0; i < 4 && at + i < file.size(); ++i) file[at + i] = written[i];
                break;
            }
            case 2: file.resize(at); break;
            default:
                file.insert(file.begin() + static_cast<std::ptrdiff_t>(at), file.begin(),
                            file.begin() + static_cast<std::ptrdiff_t>(at / 2));
                break;
            }
        }
        const std::unique_ptr<TagFile> opened = TagFile::open(folder.write("mutant", file));
        const TagBlockMask mask = TagBlockMask::of(*opened);
        EXPECT_LE(mask.begin, file.size());
        EXPECT_LE(mask.end.value_or(file.size()), file.size());
        // End of the patch before, from which the next may start. The checks thus require patches
        // sorted by offset, without overlap, and within the file.
        std::uint64_t free = 0;
        for (const Patch& patch : mask.patches) {
            EXPECT_GE(patch.offset, free);
            EXPECT_LE(patch.offset + patch.bytes.size(), file.size());
            free = patch.offset + patch.bytes.size();
        }
        // Stops at the first bad round, because the failure state persists and would otherwise
        // blame each later round too. The number reported is enough to find the mutant again with
        // the same seed.
        if (HasFailure()) {
            ADD_FAILURE() << "round " << round;
            return;
        }
    }
}

} // namespace
} // namespace cadenzio
