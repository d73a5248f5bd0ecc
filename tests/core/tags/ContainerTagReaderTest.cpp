/*
 * Feeds small audio files built in memory to the tag reader and compares the tags found, across
 * FLAC, Ogg, RIFF, AIFF and MP4 containers. The fixture helpers assemble blocks, pages, chunks and
 * atoms, so a test can damage one length or move one part. Each container test pairs a normal
 * layout with awkward ones: misplaced parts, lengths running past the end, unknown entries. Damage
 * is expected to cost the affected entry or the rest of the walk while tags already read are kept,
 * and no error is reported.
 */
#include "core/tags/AudioTagReader.hpp"
#include "core/tags/TagFixtures.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

namespace cadenzio {
namespace {

using namespace tagfixtures;

// The artist is fixed as "Id3", so a result shows which values came from the ID3 tag and which
// from the container around it.
TagBytes id3Title(std::string_view title) {
    return id3Tag(4, id3Frame(4, "TIT2", id3Text(3, bytes(title))) + id3Frame(4, "TPE1", id3Text(3, bytes("Id3"))));
}

TEST(TagContainers, SmallMissingAndUnknownFilesGiveNothing) {
    const ScratchFolder folder;
    EXPECT_EQ(AudioTagReader::read(folder.write("short", bytes("ID3\x04\0\0\0\0\0\0\0"))), Tags{});
    EXPECT_EQ(AudioTagReader::read(folder.path() / "missing.mp3"), Tags{});
    // A folder and, below, a device are not regular audio files. Both must give an empty result
    // without an exception.
    EXPECT_EQ(AudioTagReader::read(folder.path()), Tags{});
    EXPECT_EQ(AudioTagReader::read("/dev/null"), Tags{});
    EXPECT_EQ(readTags(TagBytes(4096, 0x42)), Tags{});
    const auto unreadable = folder.write("unreadable", id3Title("x"));
    std::filesystem::permissions(unreadable, std::filesystem::perms::none);
    if (::access(unreadable.c_str(), R_OK) != 0) { // root reads it anyway
        EXPECT_EQ(AudioTagReader::read(unreadable), Tags{});
    }
}

TEST(TagContainers, FlacCommentsAndALeadingId3Tag) {
    // Names match in any letter case. An entry without an equals sign or with an empty name is
    // skipped, the repeated artist is kept once, and number and total are joined as "3/12".
    const std::vector<std::string> comments = {"TITLE=Flac Song", "artist=Band", "TRACKNUMBER=3", "TRACKTOTAL=12",
                                               "no equals sign",  "=empty name", "ARTIST=Band"};
    EXPECT_EQ(readTags(flacFile(comments)), tags({{"title", "Flac Song"}, {"artist", "Band"}, {"track", "3/12"}}));
    // The ID3 value comes first; the marker is looked for right after the ID3 tag.
    EXPECT_EQ(readTags(id3Title("Id3 Song") + flacFile(comments)),
              tags({{"title", "Id3 Song / Flac Song"}, {"artist", "Id3 / Band"}, {"track", "3/12"}}));
    // Blocks are walked up to the comment block, which may come late.
    const TagBytes padded = bytes("fLaC") + flacBlock(0, TagBytes(34, 0), false) +
                            flacBlock(1, TagBytes(999, 0), false) +
                            flacBlock(4, vorbisCommentBlock({"GENRE=Jazz"}), true);
    // The comment block lies behind a 34-byte and a 999-byte block, so it is found only if each
    // block's length is used to step to the next.
    EXPECT_EQ(readTags(padded), tags({{"genre", "Jazz"}}));
    // Nothing after the last block is read.
    const TagBytes afterLast =
        bytes("fLaC") + flacBlock(0, TagBytes(34, 0), true) + flacBlock(4, vorbisCommentBlock({"GENRE=Jazz"}), true);
    // The first block is flagged as the last one, so the walk must stop there although a valid
    // comment block follows.
    EXPECT_EQ(readTags(afterLast), Tags{});
}

TEST(TagContainers, VorbisCommentBlockBounds) {
    // The layout is a four-byte vendor length, the vendor text, a four-byte count, then each
    // comment behind its own four-byte length. Numbers are little-endian. The offsets below rely
    // on a vendor text of 11 bytes.
    const TagBytes good = vorbisCommentBlock({"TITLE=A", "ALBUM=B"});
    struct Case {
        const char* name;
        TagBytes block;
        Tags expected;
    };
    TagBytes countTooLarge = good;
    // Offset 15 is the low byte of the count, which now claims 255 comments. Reading must end with
    // the data and keep the two that are there.
    countTooLarge[4 + 11] = 0xFF; // comment count low byte: many more than present
    TagBytes secondTooLong = good;
    // Offset 30 lies behind the count, the first length and the seven bytes of "TITLE=A". The
    // second comment now claims 127 bytes where seven remain, so it is dropped and the first one
    // stays.
    secondTooLong[4 + 11 + 4 + 4 + 7] = 0x7F; // length of the second comment
    // A vendor length of 0xFFFFFFFF would wrap if added to an offset in 32 bits, so it must be
    // compared with what remains. The short block has two bytes left where the count needs four. A
    // lone 0xE9 is not valid UTF-8 and is read as Latin-1.
    const Case cases[] = {
        {"whole", good, tags({{"title", "A"}, {"album", "B"}})},
        {"count past the end", countTooLarge, tags({{"title", "A"}, {"album", "B"}})},
        {"second length past the end", secondTooLong, tags({{"title", "A"}})},
        {"vendor length past the end", le32Bytes(0xFFFFFFFF) + TagBytes(20, 'x'), {}},
        {"too short", TagBytes{1, 0, 0, 0, 'x', 0, 0}, {}},
        {"Latin-1 fallback", vorbisCommentBlock({"TITLE=Caf\xE9"}), tags({{"title", "Caf\u00E9"}})},
    };
    for (const Case& c : cases) {
        const TagBytes file = bytes("fLaC") + flacBlock(4, c.block, true);
        EXPECT_EQ(readTags(file), c.expected) << c.name;
    }
}

TEST(TagContainers, OggVorbisAndOpusCommentHeaders) {
    // Vorbis header packets begin with a type byte, 1 for identification and 3 for comments,
    // followed by "vorbis". Opus packets begin with their marker alone.
    const TagBytes vorbisId = TagBytes{1} + bytes("vorbis") + TagBytes(23, 0);
    // The trailing 1 is the framing bit that ends a Vorbis comment header. It is not part of the
    // comments.
    const TagBytes vorbisComments =
        TagBytes{3} + bytes("vorbis") + vorbisCommentBlock({"TITLE=Ogg Song"}) + TagBytes{1};
    const TagBytes opusId = bytes("OpusHead") + TagBytes(11, 1);
    const TagBytes opusComments = bytes("OpusTags") + vorbisCommentBlock({"ARTIST=Opus Band"});
    const TagBytes audio(300, 0x11);
    EXPECT_EQ(readTags(oggStream(7, {vorbisId, vorbisComments, audio})), tags({{"title", "Ogg Song"}}));
    EXPECT_EQ(readTags(oggStream(7, {opusId, opusComments, audio})), tags({{"artist", "Opus Band"}}));

    // A comment packet spread over several pages is read whole.
    const TagBytes longComments =
        bytes("OpusTags") + vorbisCommentBlock({"ARTIST=Long", "COMMENT=" + std::string(2000, 'c')});
    const Tags longRead = readTags(oggStream(7, {opusId, longComments}, 3));
    ASSERT_EQ(longRead.size(), 2u);
    // The full length shows that the parts on separate pages were joined without page headers in
    // between.
    EXPECT_EQ(longRead[1].value.size(), 2000u);

    // Pages of another stream are passed over; the first page chooses the stream.
    const TagBytes interleaved = oggStream(7, {opusId}) +
                                 oggStream(9, {opusId, bytes("OpusTags") + vorbisCommentBlock({"TITLE=Other"})}) +
                                 oggStream(7, {opusComments});
    // The title belongs to stream 9, while the file begins with stream 7, so it must not appear.
    EXPECT_EQ(readTags(interleaved), tags({{"artist", "Opus Band"}}));

    // A second packet that is neither header gives nothing, and the walk ends there.
    EXPECT_EQ(readTags(oggStream(7, {opusId, audio, opusComments})), Tags{});
    // The marker is right, but no comment block follows it.
    EXPECT_EQ(readTags(oggStream(7, {opusId, bytes("OpusTags")})), Tags{});
}

TEST(TagContainers, RiffInfoAndId3Chunks) {
    const TagBytes fmt = riffChunk("fmt ", TagBytes(16, 0));
    // The explicit length 5 keeps the trailing NUL in the chunk, and the reader must strip it.
    // ITCH has no common name here and is reported under its own identifier.
    const TagBytes info = riffChunk("LIST", bytes("INFO") + riffChunk("INAM", bytes(std::string("Song\0", 5))) +
                                                riffChunk("ITCH", bytes("Me")) + riffChunk("ITRK", bytes("4")));
    // The size is odd, and RIFF puts a pad byte after such a chunk. The list behind it is found
    // only if that byte is stepped over.
    const TagBytes data = riffChunk("data", TagBytes(1001, 0));
    EXPECT_EQ(readTags(riffFile("RIFF", fmt + data + info)), tags({{"title", "Song"}, {"track", "4"}, {"ITCH", "Me"}}));
    // RF64 is walked in the same way as RIFF.
    EXPECT_EQ(readTags(riffFile("RF64", fmt + info)), tags({{"title", "Song"}, {"track", "4"}, {"ITCH", "Me"}}));
    EXPECT_EQ(readTags(riffFile("RIFF", fmt + riffChunk("id3 ", id3Title("Embedded")))),
              tags({{"title", "Embedded"}, {"artist", "Id3"}}));
    // A LIST chunk can hold other things. Only the type INFO carries tags, so "adtl" is passed
    // over.
    EXPECT_EQ(readTags(riffFile("RIFF", fmt + riffChunk("LIST", bytes("adtl") + TagBytes(20, 0)))), Tags{});

    // A sub-chunk longer than what remains of the list ends the list.
    const TagBytes overrun = riffChunk("LIST", bytes("INFO") + riffChunk("INAM", bytes("Kept")) + bytes("IART") +
                                                   le32Bytes(999) + bytes("cut"));
    // The second entry claims 999 bytes where three remain. It is dropped, but the title before it
    // stays.
    EXPECT_EQ(readTags(riffFile("RIFF", fmt + overrun)), tags({{"title", "Kept"}}));
    // Without "WAVE" the file is not walked.
    TagBytes notWave = riffFile("RIFF", fmt + info);
    // The form type lies at offset 8, behind the four-byte marker and the four-byte size.
    std::copy_n("AVI ", 4, notWave.begin() + 8);
    EXPECT_EQ(readTags(notWave), Tags{});
}

TEST(TagContainers, AiffTextAndId3Chunks) {
    const TagBytes comm = aiffChunk("COMM", TagBytes(18, 0));
    const TagBytes texts = aiffChunk("NAME", bytes("Aiff Song")) + aiffChunk("AUTH", bytes("Band")) +
                           aiffChunk("(c) ", bytes("2020 Me")) +
                           aiffChunk("ANNO", bytes(std::string("Note\0junk", 9))) + aiffChunk("APPL", bytes("ignored"));
    // The odd size again needs a pad byte to be skipped before the text chunks are reached.
    const TagBytes sound = aiffChunk("SSND", TagBytes(501, 0));
    EXPECT_EQ(readTags(aiffFile(comm + sound + texts)),
              tags({{"title", "Aiff Song"}, {"artist", "Band"}, {"comment", "Note"}, {"copyright", "2020 Me"}}));
    EXPECT_EQ(readTags(aiffFile(comm + aiffChunk("ID3 ", id3Title("Embedded")))),
              tags({{"title", "Embedded"}, {"artist", "Id3"}}));
}

TEST(TagContainers, Mp4ItemList) {
    const auto text = [](std::string_view type, std::string_view value) {
        return atom(type, dataAtom(1, bytes(value)));
    };
    // The names "\xA9" "ART", "alb" and "cmt" are split because a hex escape takes in all hex
    // digits that follow, and A, a and c are such digits. The track atom holds 3 and 12, giving
    // "3/12", while the disc's total is 0 and is left off. Genre numbers are stored one higher
    // than the ID3 list, so 18 means entry 17, Rock.
    const TagBytes items = text("\xA9nam", "M4a Song") +
                           text("\xA9"
                                "ART",
                                "Band") +
                           text("aART", "Various") +
                           atom("trkn", dataAtom(0, be16Bytes(0) + be16Bytes(3) + be16Bytes(12) + be16Bytes(0))) +
                           atom("disk", dataAtom(0, be16Bytes(0) + be16Bytes(1) + be16Bytes(0))) +
                           atom("gnre", dataAtom(0, be16Bytes(18))) + atom("tmpo", dataAtom(21, be16Bytes(128))) +
                           atom("----", atom("mean", be32Bytes(0) + bytes("com.apple.iTunes")) +
                                            atom("name", be32Bytes(0) + bytes("MOOD")) + dataAtom(1, bytes("Calm"))) +
                           atom("----", atom("name", be32Bytes(0) + bytes("iTunSMPB")) + dataAtom(1, bytes("0 0"))) +
                           text("\xA9lyr", "la la") + text("covr", "image") +
                           atom("\xA9too", dataAtom(13, bytes("binary"))) +
                           atom("\xA9"
                                "alb",
                                atom("free", {})) +
                           atom("\xA9"
                                "cmt",
                                dataAtom(1, {}));
    // The gapless data, lyrics, cover and binary item are left out on purpose. An item without a
    // data atom and one with an empty text give no tag either.
    const Tags expected = tags({{"title", "M4a Song"},
                                {"artist", "Band"},
                                {"albumArtist", "Various"},
                                {"track", "3/12"},
                                {"disc", "1"},
                                {"genre", "Rock"},
                                {"bpm", "128"},
                                {"mood", "Calm"}});
    EXPECT_EQ(readTags(m4aFile(items)), expected);
    // The other layout m4aFile can build must give the same tags.
    EXPECT_EQ(readTags(m4aFile(items, false)), expected);

    const auto trkn = [](std::uint32_t number) {
        return atom("trkn", dataAtom(0, be16Bytes(0) + be16Bytes(number) + be16Bytes(0)));
    };
    // Track number 0 means that none is set, so no tag is made.
    EXPECT_EQ(readTags(m4aFile(trkn(0))), Tags{});
    // 81 stands for entry 80, one past the last of the 80 genres numbered from 0.
    EXPECT_EQ(readTags(m4aFile(atom("gnre", dataAtom(0, be16Bytes(81))))), Tags{});
    // The first data atom is too short to hold a value. The item is given up there, without trying
    // the valid atom behind it.
    EXPECT_EQ(readTags(m4aFile(atom("\xA9nam", atom("data", TagBytes{0, 0, 0, 1}) + dataAtom(1, bytes("x"))))), Tags{});
}

TEST(TagContainers, FirstBytesDecideTheContainerNotTheName) {
    const ScratchFolder folder;
    // The extension says MP3 but the content is FLAC, and the content decides.
    EXPECT_EQ(AudioTagReader::read(folder.write("song.mp3", flacFile({"TITLE=Really Flac"}))),
              tags({{"title", "Really Flac"}}));
    // A head that matches no container still gets the ID3v1 look.
    EXPECT_EQ(AudioTagReader::read(folder.write("song.flac", TagBytes(200, 0x33) + id3v1Tag("V1", "", {}, 255))),
              tags({{"title", "V1"}, {"year", "1999"}}));
}

} // namespace
} // namespace cadenzio
