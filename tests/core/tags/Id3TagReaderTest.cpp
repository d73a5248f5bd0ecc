/*
 * Checks how ID3 tags of versions 1, 2.2, 2.3 and 2.4 turn into song tags. Frames are built as
 * bytes, joined, wrapped in a tag header and followed by filler that stands for audio; the whole
 * file then goes through readTags and its result is compared in full. Many cases put a plain frame
 * after a difficult one, so the expected tags also show whether the walk carried on at the right
 * byte or stopped.
 */
#include "core/tags/TagFixtures.hpp"

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

using namespace tagfixtures;

// An MP3-like file: the tag, then a few bytes standing for audio.
Tags readId3(int version, const TagBytes& frames, std::uint8_t flags = 0) {
    return readTags(id3Tag(version, frames, flags) + TagBytes(16, 0xAA));
}

// Encoding 3 is UTF-8 and 0 is ISO 8859-1. A value with a zero inside has to come as a std::string
// with its length, since a plain literal would end at the zero.
TagBytes text(std::string_view id, std::string_view value, int version = 4, std::uint8_t encoding = 3) {
    return id3Frame(version, id, id3Text(encoding, bytes(value)));
}

// All cases run under a version 4 header, also the genre frames built as version 3. That works
// because sizes below 128 have the same bytes in both versions, plain in 3 and syncsafe in 4.
TEST(Id3v2, FramesGiveTheirTags) {
    struct Case {
        const char* name;
        TagBytes frames;
        Tags expected;
    };
    // Two strings with different byte orders: FF FE 41 00 is a little-endian A, 00 00 ends it, and
    // FE FF 00 42 is a big-endian B. The mark must therefore be read anew for each string. The
    // literal is split so that the A is not taken into the hex escape.
    const TagBytes utf16Pair = bytes(std::string("\xFF\xFE"
                                                 "A\0\0\0\xFE\xFF\0B",
                                                 10));
    // Several strings, or several comment frames, are joined with " / ". A genre number gives its
    // name, text after it wins over the number, and numbers without a name (80, 255) stay as
    // written. A comment starts with three language bytes and a description up to a zero, so
    // "engxx", zero, "second" gives "second", and "en" is too short to give anything. The unknown
    // encoding 9 drops only its own frame, as the TIT3 after it is still read.
    const Case cases[] = {
        {"several strings", text("TPE1", std::string("A\0B", 3)), tags({{"artist", "A / B"}})},
        {"UTF-16 with a mark per string", id3Frame(4, "TPE1", id3Text(1, utf16Pair)), tags({{"artist", "A / B"}})},
        {"UTF-16BE", id3Frame(4, "TIT2", id3Text(2, bytes(std::string("\0X\0Y", 4)))), tags({{"title", "XY"}})},
        {"ISO 8859-1", id3Frame(4, "TALB", id3Text(0, bytes("Caf\xE9"))), tags({{"album", "Caf\u00E9"}})},
        {"numbered genre", text("TCON", "(17)", 3), tags({{"genre", "Rock"}})},
        {"genre refined", text("TCON", "(17)Indie", 3), tags({{"genre", "Indie"}})},
        {"genre out of range", text("TCON", "(255)", 3), tags({{"genre", "(255)"}})},
        {"genre number 80", text("TCON", "80", 3), tags({{"genre", "80"}})},
        {"genre list", text("TCON", std::string("17\0 (13) ", 9)), tags({{"genre", "Rock / Pop"}})},
        {"replay gain", id3Frame(4, "TXXX", id3Text(3, bytes(std::string("REPLAYGAIN_TRACK_GAIN\0-3 dB", 27)))), {}},
        {"named user text", id3Frame(4, "TXXX", id3Text(3, bytes(std::string("MOOD\0Calm", 9)))),
         tags({{"mood", "Calm"}})},
        {"unnamed user text", id3Frame(4, "TXXX", id3Text(3, bytes(std::string("\0v", 2)))), tags({{"TXXX", "v"}})},
        {"iTunes comment", id3Frame(4, "COMM", id3Text(0, bytes(std::string("engiTunNORM\0 1 2", 16)))), {}},
        {"two comments",
         id3Frame(4, "COMM", id3Text(0, bytes(std::string("eng\0first", 9)))) +
             id3Frame(4, "COMM", id3Text(0, bytes(std::string("engxx\0second", 12)))),
         tags({{"comment", "first / second"}})},
        {"short comment", id3Frame(4, "COMM", id3Text(0, bytes("en"))), {}},
        {"unknown text frame", text("TOPE", "Orig"), tags({{"TOPE", "Orig"}})},
        {"skipped text frame", text("TLEN", "1234"), {}},
        {"picture and bad encoding",
         id3Frame(4, "APIC", id3Text(0, bytes("image/png"))) + text("TIT2", "x", 4, 9) + text("TIT3", "sub"),
         tags({{"subtitle", "sub"}})},
        {"padding ends the frames", text("TIT2", "T") + TagBytes(20, 0) + text("TPE1", "never"),
         tags({{"title", "T"}})},
    };
    for (const Case& c : cases) EXPECT_EQ(readId3(4, c.frames), c.expected) << c.name;
}

// Version 2 frames have shorter headers with three-letter ids but fill the same keys. A user text
// described as LABEL is given as the publisher.
TEST(Id3v2, Version2UsesThreeLetterFrames) {
    const TagBytes frames = text("TT2", "Song", 2, 0) +
                            id3Frame(2, "TP1", id3Text(1, bytes(std::string("B\0a\0n\0d\0", 8)))) + // no mark: LE
                            id3Frame(2, "COM", id3Text(0, bytes(std::string("eng\0note", 8)))) +
                            id3Frame(2, "TXX", id3Text(0, bytes(std::string("LABEL\0Indie", 11))));
    EXPECT_EQ(readId3(2, frames),
              tags({{"title", "Song"}, {"artist", "Band"}, {"comment", "note"}, {"publisher", "Indie"}}));
}

TEST(Id3v2, UnsynchronisationOfTheWholeTag) {
    // "\xFF\xE0" would read as a false sync in the stream: stored as FF 00 E0.
    for (const int version : {2, 3}) {
        // The sizes are written before the zero bytes go in: the title frame claims 5 bytes
        // (encoding and four letters) but is stored in 6. The body must be restored before the
        // frames are walked, or the second frame would be looked for one byte too early.
        const TagBytes frames = text(version == 2 ? "TT2" : "TIT2", "a\xFF\xE0z", version, 0) +
                                text(version == 2 ? "TP1" : "TPE1", "\xFF", version, 0);
        EXPECT_EQ(readId3(version, unsynchronised(frames), 0x80),
                  tags({{"title", "a\u00FF\u00E0z"}, {"artist", "\u00FF"}}))
            << version;
    }
    // Version 4 ignores the tag flag and undoes it per frame.
    const TagBytes frame = id3Frame(4, "TIT2", unsynchronised(id3Text(0, bytes("a\xFF\xE0"))), 0x02);
    EXPECT_EQ(readId3(4, frame, 0x80), tags({{"title", "a\u00FF\u00E0"}}));
}

TEST(Id3v2, FrameFlagsAndExtendedHeaders) {
    struct Case {
        const char* name;
        int version;
        std::uint8_t tagFlags;
        TagBytes body;
        Tags expected;
    };
    // Placed after a frame that cannot be read, to show that the reader steps over it by its size
    // and goes on.
    const TagBytes next = text("TPE1", "Next", 4);
    const TagBytes nextV3 = text("TPE1", "Next", 3);
    // Version 4 puts the group byte first, then four bytes of data length, then the text: 0x43
    // combines 0x40, 0x02 and 0x01. A frame too short for these extra bytes is dropped. The
    // extended header size differs by version: in 3 it leaves out its own four bytes, so 6 is
    // followed by 6 more, while in 4 it includes them, so 6 is followed by 2. An extended header
    // that does not fit in the tag gives no tags.
    const Case cases[] = {
        {"v4 compressed", 4, 0, id3Frame(4, "TIT2", id3Text(0, bytes("x")), 0x08) + next, tags({{"artist", "Next"}})},
        {"v4 encrypted", 4, 0, id3Frame(4, "TIT2", id3Text(0, bytes("x")), 0x04) + next, tags({{"artist", "Next"}})},
        {"v4 grouping", 4, 0, id3Frame(4, "TIT2", TagBytes{7} + id3Text(0, bytes("G")), 0x40), tags({{"title", "G"}})},
        {"v4 empty grouped", 4, 0, id3Frame(4, "TIT2", {}, 0x40) + next, tags({{"artist", "Next"}})},
        {"v4 data length", 4, 0, id3Frame(4, "TIT2", be32Bytes(2) + id3Text(0, bytes("L")), 0x01),
         tags({{"title", "L"}})},
        {"v4 short data length", 4, 0, id3Frame(4, "TIT2", TagBytes{0, 0, 1}, 0x01) + next, tags({{"artist", "Next"}})},
        {"v4 all three", 4, 0,
         id3Frame(4, "TIT2", TagBytes{9} + be32Bytes(3) + unsynchronised(id3Text(0, bytes("\xFF"))), 0x43),
         tags({{"title", "\u00FF"}})},
        {"v3 compressed", 3, 0, id3Frame(3, "TIT2", id3Text(0, bytes("x")), 0x80) + nextV3, tags({{"artist", "Next"}})},
        {"v3 grouping", 3, 0, id3Frame(3, "TIT2", TagBytes{7} + id3Text(0, bytes("G")), 0x20), tags({{"title", "G"}})},
        {"v3 extended header", 3, 0x40, be32Bytes(6) + TagBytes(6, 0) + nextV3, tags({{"artist", "Next"}})},
        {"v4 extended header", 4, 0x40, syncsafeBytes(6) + TagBytes{1, 0} + next, tags({{"artist", "Next"}})},
        {"v3 extended header past the end", 3, 0x40, be32Bytes(0xFFFFFFF0) + nextV3, {}},
        {"v4 extended header past the end", 4, 0x40, syncsafeBytes(0x0FFFFFFF) + next, {}},
        {"extended header flag on a tiny body", 4, 0x40, TagBytes{1, 2}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(readId3(c.version, c.body, c.tagFlags), c.expected) << c.name;
}

TEST(Id3v2, TagIsReadOnlyWithinItsDeclaredSize) {
    // The second frame lies after the declared size: it is audio, not tag.
    const TagBytes first = text("TIT2", "In");
    TagBytes file = id3Tag(4, first) + text("TPE1", "Out");
    EXPECT_EQ(readTags(file), tags({{"title", "In"}}));
    // A frame whose size runs past the tag ends the walk; frames before it count.
    const TagBytes overrun = first + bytes("TPE1") + syncsafeBytes(1000) + TagBytes{0, 0} + id3Text(0, bytes("x"));
    // With 2000 bytes behind the tag, the file has room for the claimed 1000. Only the end of the
    // tag can stop this frame.
    EXPECT_EQ(readTags(id3Tag(4, overrun) + TagBytes(2000, 0)), tags({{"title", "In"}}));
    // A size field over 16 MiB minus the header is not parsed at all.
    TagBytes huge = id3Tag(4, first);
    // With the 10-byte header this makes 16777217 bytes, one more than 16 MiB. The size sits in
    // bytes 6 to 9 of the header, after the letters, the version and the flags.
    const TagBytes size = syncsafeBytes(16777207);
    std::copy(size.begin(), size.end(), huge.begin() + 6);
    EXPECT_EQ(readTags(huge + TagBytes(16, 0)), Tags{});
}

TEST(Id3v2, FramesAroundLargePicturesAreRead) {
    // Pictures are stepped over without being read; the frames around them, in any
    // version and also in an ID3 chunk of a WAVE file, are read as usual.
    TagBytes picture(3 * 65536 + 7, 0xFF);
    picture[0] = 0;
    for (const int version : {2, 3, 4}) {
        SCOPED_TRACE(version);
        const bool v2 = version == 2;
        const TagBytes frames = text(v2 ? "TT2" : "TIT2", "Before", version) +
                                id3Frame(version, v2 ? "PIC" : "APIC", picture) +
                                id3Frame(version, v2 ? "PIC" : "APIC", TagBytes(5, 0)) +
                                text(v2 ? "TP1" : "TPE1", "After", version) + TagBytes(64, 0);
        EXPECT_EQ(readId3(version, frames), tags({{"title", "Before"}, {"artist", "After"}}));
        // The same tag away from the start of the file, so offsets have to be counted from the
        // chunk.
        const TagBytes chunks = riffChunk("fmt ", TagBytes(16, 0)) + riffChunk("id3 ", id3Tag(version, frames));
        EXPECT_EQ(readTags(riffFile("RIFF", chunks)), tags({{"title", "Before"}, {"artist", "After"}}));
    }
    // A picture that runs past the end of the file ends the walk after the frames before it.
    const TagBytes cut = id3Tag(4, text("TIT2", "Only") + id3Frame(4, "APIC", picture));
    // Takes 100 bytes off the end, which leaves the picture's header whole and its data
    // incomplete.
    EXPECT_EQ(readTags(TagBytes(cut.begin(), cut.end() - 100)), tags({{"title", "Only"}}));
}

TEST(Id3v1, FillsItsFieldsWhenNoOtherTagHasAny) {
    const TagBytes audio(300, 0x55);
    TagBytes v11Comment(30, 0);
    // Only 28 bytes are filled. The zero left after them is what marks the last byte as a track
    // number.
    std::fill(v11Comment.begin(), v11Comment.begin() + 28, 'c');
    v11Comment[29] = 7; // byte 126: track 7, byte 125 stays 0
    EXPECT_EQ(readTags(audio + id3v1Tag("Title", "Artist", v11Comment, 17)),
              tags({{"title", "Title"},
                    {"artist", "Artist"},
                    {"year", "1999"},
                    {"track", "7"},
                    {"genre", "Rock"},
                    {"comment", std::string(28, 'c').c_str()}}));
    // Version 1.0: a 30-byte comment, and genre 255 means none.
    const TagBytes v10Comment = bytes(std::string(30, 'd'));
    // All 30 bytes are letters here, so there is no zero before the last one and no track is
    // given. The empty artist gives no tag either.
    EXPECT_EQ(readTags(audio + id3v1Tag("T", "", v10Comment, 255)),
              tags({{"title", "T"}, {"year", "1999"}, {"comment", std::string(30, 'd').c_str()}}));

    // An ID3v2 tag with a readable frame hides ID3v1; one without lets it through.
    const TagBytes v1 = id3v1Tag("Old", "", {}, 255);
    EXPECT_EQ(readTags(id3Tag(3, text("TIT2", "New", 3)) + audio + v1), tags({{"title", "New"}}));
    // The length frame is one the reader skips, so the ID3v2 tag counts as having nothing even
    // though it holds a valid frame.
    EXPECT_EQ(readTags(id3Tag(3, text("TLEN", "5", 3)) + audio + v1), tags({{"title", "Old"}, {"year", "1999"}}));
}

} // namespace
} // namespace cadenzio
