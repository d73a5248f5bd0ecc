/*
 * Feeds the tag reader files whose sizes, counts or contents are extreme, cut short or
 * contradictory, and compares the exact tags that come back. The tests nest chunks, atoms, pages
 * and frames by adding byte strings, then pass the file to readTags or write it to a scratch
 * folder for AudioTagReader::read. Walk limits are tried from both sides: a tag just within the
 * limit is read, one step further it is not. Bounds on fields and text come from the reader's
 * constants, while walk counts and 16 MiB are written out here. The last test mutates valid files
 * from a fixed seed and checks rules rather than exact tags.
 */
#include "core/tags/AudioTagReader.hpp"
#include "core/tags/TagFixtures.hpp"
#include "core/tags/TagText.hpp"
#include "support/CollidingStringKeys.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <sys/stat.h>

namespace cadenzio {
namespace {

using namespace tagfixtures;

// 16777216 bytes, the size above which the tests expect a block to be passed over. The mutation
// test also writes it into files as one of its extreme sizes.
constexpr std::uint32_t sixteenMiB = 16 * 1024 * 1024;

// Reserves the final length first, so appending thousands of pieces does not reallocate on the
// way. Zero times gives an empty result.
TagBytes repeated(const TagBytes& piece, std::size_t times) {
    TagBytes out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) out.insert(out.end(), piece.begin(), piece.end());
    return out;
}

// The text chunk has to lie inside a LIST chunk whose payload opens with the four letters INFO;
// the reader then gives it as the title.
TagBytes titleInfo(std::string_view title) {
    return riffChunk("LIST", bytes("INFO") + riffChunk("INAM", bytes(title)));
}

// Gives the comment packet alone, in spite of the plural. Callers put an OpusHead packet before it
// in the same stream.
TagBytes opusHeaders(std::string_view title) {
    return bytes("OpusTags") + vorbisCommentBlock({"TITLE=" + std::string(title)});
}

// Places the tag in the last element a walk still visits, then one element further on. Elements
// without tags count as well: for FLAC, 1 stream info + 126 paddings + the comment make 128
// blocks, and one more padding moves the comment to 129. MP4 counts ftyp too, so 4094 free atoms
// put moov at place 4096.
TEST(HostileTagInput, WalksStopAtTheirCounts) {
    // The last argument is FLAC's last-block flag. It stays false up to the comment block, because
    // a set flag would end the metadata before the count is reached.
    const TagBytes streamInfo = flacBlock(0, TagBytes(34, 0), false);
    const TagBytes padding = flacBlock(1, {}, false);
    const TagBytes comment = flacBlock(4, vorbisCommentBlock({"TITLE=Late"}), true);
    const TagBytes junk = riffChunk("junk", TagBytes(2, 0));
    const TagBytes ftyp = atom("ftyp", bytes("M4A ") + be32Bytes(0));
    const TagBytes free = atom("free", {});
    // The payload of meta starts with four bytes of version and flags, so the item list begins
    // only after them.
    const TagBytes moov = atom(
        "moov", atom("udta", atom("meta", TagBytes(4, 0) + atom("ilst", atom("\xA9nam", dataAtom(1, bytes("Late")))))));
    const TagBytes opusId = oggStream(7, {bytes("OpusHead") + TagBytes(11, 1)});
    // A page of stream 9 set between pages of stream 7. It adds nothing to the Opus packets but
    // still uses up the page count: 1 + 510 + 1 = 512.
    const TagBytes otherPage = oggPage(9, {3}, bytes("abc"));
    struct Case {
        const char* name;
        TagBytes file;
        bool readsTheTag;
    };
    const Case cases[] = {
        {"FLAC block 128", bytes("fLaC") + streamInfo + repeated(padding, 126) + comment, true},
        {"FLAC block 129", bytes("fLaC") + streamInfo + repeated(padding, 127) + comment, false},
        {"RIFF chunk 1024", riffFile("RIFF", repeated(junk, 1023) + titleInfo("Late")), true},
        {"RIFF chunk 1025", riffFile("RIFF", repeated(junk, 1024) + titleInfo("Late")), false},
        {"RIFF 10,000 chunks", riffFile("RIFF", repeated(junk, 10000) + titleInfo("Late")), false},
        {"AIFF chunk 1025", aiffFile(repeated(aiffChunk("junk", {}), 1024) + aiffChunk("NAME", bytes("Late"))), false},
        {"MP4 atom 4096", ftyp + repeated(free, 4094) + moov, true},
        {"MP4 atom 4097", ftyp + repeated(free, 4095) + moov, false},
        {"Ogg page 512", opusId + repeated(otherPage, 510) + oggStream(7, {opusHeaders("Late")}), true},
        {"Ogg page 513", opusId + repeated(otherPage, 511) + oggStream(7, {opusHeaders("Late")}), false},
    };
    for (const Case& c : cases) {
        const Tags read = readTags(c.file);
        EXPECT_EQ(read, c.readsTheTag ? tags({{"title", "Late"}}) : Tags{}) << c.name;
    }
}

TEST(HostileTagInput, SizesThatOverrunOrLoop) {
    const TagBytes ftyp = atom("ftyp", bytes("M4A ") + be32Bytes(0));
    const TagBytes ilst = atom("ilst", atom("\xA9nam", dataAtom(1, bytes("T"))));
    // Only the payload of moov: the size cases below write its header by hand, each with a
    // different size field.
    const TagBytes moovPayload = atom("udta", atom("meta", TagBytes(4, 0) + ilst));
    const TagBytes fmt = riffChunk("fmt ", TagBytes(16, 0));
    // The FLAC case writes its block header by hand: 0x84 is the last-block flag 0x80 with type 4,
    // and the length 0xFFFFFF is 16777215, one byte under 16 MiB, so it is the end of the file
    // that cuts the block and not the size limit.
    struct Case {
        const char* name;
        TagBytes file;
        Tags expected;
    };
    // An MP4 size of 5 cannot cover the 8-byte atom header, nor a 64-bit size of 8 the 16-byte
    // one, so these give nothing. RIFF, AIFF, FLAC and ID3 blocks that merely claim too much are
    // read as far as the bytes go: the AIFF name claims 100 bytes, has 3 and gives "Cut". An MP4
    // atom that runs past the end gives nothing instead.
    const Case cases[] = {
        {"MP4 size 0 runs to the end", ftyp + be32Bytes(0) + bytes("moov") + moovPayload, tags({{"title", "T"}})},
        {"MP4 64-bit size", ftyp + be32Bytes(1) + bytes("moov") + be64Bytes(16 + moovPayload.size()) + moovPayload,
         tags({{"title", "T"}})},
        {"MP4 huge 64-bit size", ftyp + be32Bytes(1) + bytes("moov") + be64Bytes(~0ull) + moovPayload, {}},
        {"MP4 64-bit size below 16", ftyp + be32Bytes(1) + bytes("moov") + be64Bytes(8) + moovPayload, {}},
        {"MP4 size 5", ftyp + be32Bytes(5) + bytes("moov") + moovPayload, {}},
        {"MP4 size past the end", ftyp + be32Bytes(0xFFFFFFFF) + bytes("moov") + moovPayload, {}},
        {"MP4 free-form name of 4 bytes",
         m4aFile(atom("----", atom("name", be32Bytes(0)) + dataAtom(1, bytes("v")))),
         {}},
        {"RIFF chunk size 0xFFFFFFFF",
         riffFile("RIFF", fmt + bytes("LIST") + le32Bytes(0xFFFFFFFF) + bytes("INFO")),
         {}},
        {"RIFF LIST cut short",
         riffFile("RIFF", fmt + bytes("LIST") + le32Bytes(64) + bytes("INFO") + riffChunk("INAM", bytes("Cut"))),
         tags({{"title", "Cut"}})},
        {"AIFF text chunk cut short", aiffFile(bytes("NAME") + be32Bytes(100) + bytes("Cut")),
         tags({{"title", "Cut"}})},
        {"FLAC block past the end",
         bytes("fLaC") + TagBytes{0x84, 0xFF, 0xFF, 0xFF} + vorbisCommentBlock({"TITLE=Cut"}),
         tags({{"title", "Cut"}})},
        {"Ogg segment table cut short", bytes("OggS") + TagBytes(22, 0) + TagBytes{200, 1, 2}, {}},
        {"Ogg body cut short", oggPage(1, {19}, bytes("OpusHead")), {}},
        {"ID3 tag size past the end",
         bytes("ID3") + TagBytes{4, 0, 0} + syncsafeBytes(1000) + id3Frame(4, "TIT2", id3Text(0, bytes("x"))),
         tags({{"title", "x"}})},
    };
    for (const Case& c : cases) EXPECT_EQ(readTags(c.file), c.expected) << c.name;
}

// What a path leads to decides, not whether it is a link: a link to a regular file is followed, a
// link to a device is refused.
TEST(HostileTagInput, OnlyRegularFilesAreRead) {
    ScratchFolder folder;
    const auto title =
        folder.write("title.mp3", id3Tag(4, id3Frame(4, "TIT2", id3Text(3, bytes("Linked")))) + TagBytes(16, 0));
    std::filesystem::create_symlink(title, folder.path() / "link.mp3");
    EXPECT_EQ(AudioTagReader::read(folder.path() / "link.mp3"), tags({{"title", "Linked"}}));
    // Mode 0600 lets the owner read it, so missing permission cannot explain an empty result.
    // Opening a fifo for reading normally blocks until a writer comes, so a reader that opened it
    // without checking could hang here.
    ASSERT_EQ(::mkfifo((folder.path() / "fifo.mp3").c_str(), 0600), 0);
    // This device never reaches an end, so reading until the end of the file would not finish.
    std::filesystem::create_symlink("/dev/zero", folder.path() / "zero.mp3");
    for (const char* name : {"fifo.mp3", "zero.mp3"})
        EXPECT_EQ(AudioTagReader::read(folder.path() / name), Tags{}) << name;
}

TEST(HostileTagInput, BlocksOver16MiBArePassedOver) {
    const TagBytes fmt = riffChunk("fmt ", TagBytes(16, 0));
    // The chunk is built to match its declared size: 4 bytes of INFO, 12 of INAM (8 header, 3
    // letters, 1 padding) and zeros for the rest add up to 16 MiB + 2. The size is even, so no
    // padding byte follows, and the next chunk starts where the reader expects it.
    const TagBytes big = bytes("LIST") + le32Bytes(sixteenMiB + 2) + bytes("INFO") + riffChunk("INAM", bytes("Big")) +
                         TagBytes(sixteenMiB + 2 - 4 - 12, 0);
    // Getting "Small" shows that the large chunk is stepped over by its size and does not end the
    // walk.
    EXPECT_EQ(readTags(riffFile("RIFF", fmt + big + titleInfo("Small"))), tags({{"title", "Small"}}));

    // A first Ogg packet that grows past 16 MiB ends the walk before the comment packet.
    const TagBytes hugeFirst = bytes("OpusHead") + TagBytes(sixteenMiB, 0);
    EXPECT_EQ(readTags(oggStream(7, {hugeFirst, opusHeaders("After")})), Tags{});

    // An item list over 16 MiB gives nothing (and so no data atom is ever over 16 MiB).
    const TagBytes ftyp = atom("ftyp", bytes("M4A ") + be32Bytes(0));
    const TagBytes title = atom("\xA9nam", dataAtom(1, bytes("T")));
    // Wraps the items in a complete file, so that only the size of the ilst payload differs
    // between the two checks below.
    const auto m4a = [&](const TagBytes& items) {
        return ftyp + atom("moov", atom("udta", atom("meta", TagBytes(4, 0) + atom("ilst", items))));
    };
    // The free atom alone takes 8 + 16 MiB, so the list is over the limit and even the title at
    // its start is lost.
    EXPECT_EQ(readTags(m4a(title + atom("free", TagBytes(sixteenMiB, 0)))), Tags{});
    // Title, 8-byte atom header and filler add up to exactly 16 MiB: the limit itself is still
    // allowed.
    EXPECT_EQ(readTags(m4a(title + atom("free", TagBytes(sixteenMiB - 8 - title.size(), 0)))), tags({{"title", "T"}}));
}

TEST(HostileTagInput, AFileOfManyTagsGivesItsFirstOnesInEveryFormat) {
    // A file of a million one-letter tags gave every one of them, to be stored
    // with its song and written in every save: a file's first fields are read and
    // the rest left out. Names that hash alike, as a file may choose them, come
    // through in their order like any others.
    using Collector = AudioTagReader::Collector;
    // Twice the bound, so that at least half of the fields must be left out in each format.
    const std::size_t offered = 2 * Collector::maxFields;
    const std::vector<std::string> alike = testing::keysOfOneStringHash(offered);
    std::vector<std::string> names, fourLetterIds, comments, alikeComments;
    TagBytes frames, info, mp4Items;
    for (std::size_t i = 0; i < offered; ++i) {
        names.push_back("Field" + std::to_string(i));
        std::string id = "X";
        // Writes i in base 26, lowest digit first: 0 gives XAAA, 1 gives XBAA and 27 gives XBBA.
        // The ids stay distinct up to 26 * 26 * 26 = 17576 fields; beyond that they would repeat
        // and merge.
        for (std::size_t rest = i, letter = 0; letter < 3; ++letter, rest /= 26)
            id += static_cast<char>('A' + rest % 26);
        fourLetterIds.push_back(id);
        comments.push_back(names[i] + "=v");
        alikeComments.push_back(alike[i] + "=v");
        // The zero is added as a char to a std::string, which keeps it as the separator between
        // description and value. Inside a plain literal it would end the text.
        frames += id3Frame(4, "TXXX", id3Text(3, bytes(names[i] + '\0' + "v")));
        info += riffChunk(id, bytes("v"));
        // The name atom carries four bytes of version and flags before its text.
        mp4Items += atom("----", atom("name", be32Bytes(0) + bytes(names[i])) + dataAtom(1, bytes("v")));
    }
    // The first fields, as many as the kept bytes hold (names that hash alike are long).
    const auto firstOf = [](const std::vector<std::string>& keys) {
        Tags expected;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < Collector::maxFields; ++i) {
            // What a field costs is its key and its value, and the value "v" is one byte.
            kept += keys[i].size() + 1;
            // Stopping here equals leaving out single fields only while no later key is shorter,
            // since the reader still takes a short field after one that did not fit. New key lists
            // must keep to that.
            if (kept > Collector::maxStoredBytes) break;
            expected.push_back({keys[i], "v"});
        }
        return expected;
    };
    const TagBytes opusId = bytes("OpusHead") + TagBytes(11, 1);
    struct Case {
        const char* name;
        TagBytes file;
        Tags expected;
    };
    const Case cases[] = {
        {"FLAC comments", flacFile(comments), firstOf(names)},
        {"FLAC comments whose names hash alike", flacFile(alikeComments), firstOf(alike)},
        {"Opus comments", oggStream(5, {opusId, bytes("OpusTags") + vorbisCommentBlock(comments)}), firstOf(names)},
        {"ID3v2 frames", id3Tag(4, frames) + TagBytes(16, 0), firstOf(names)},
        {"WAVE INFO list", riffFile("RIFF", riffChunk("LIST", bytes("INFO") + info)), firstOf(fourLetterIds)},
        {"AIFF ID3 chunk", aiffFile(aiffChunk("ID3 ", id3Tag(4, frames))), firstOf(names)},
        {"MP4 items", m4aFile(mp4Items), firstOf(names)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Tags read = readTags(c.file);
        // Ends the test on a wrong count. The comparison after it reports only true or false,
        // where EXPECT_EQ would also print tags from both lists.
        ASSERT_EQ(read.size(), c.expected.size());
        EXPECT_TRUE(read == c.expected);
    }
}

TEST(HostileTagInput, TheTagsKeptOfAFileStayWithinTheirBytes) {
    // Each kept tag is as long as a text may be; those that would take the kept
    // bytes past their bound are left out, and a short one after them still fits.
    using Collector = AudioTagReader::Collector;
    const std::string longValue(4000, 'x');
    std::vector<std::string> comments;
    // The title comes first here although its comment is the last in the file: the reader is
    // expected to put it ahead of the other fields.
    Tags expected = tags({{"title", "Short"}});
    std::size_t kept = 0;
    for (int i = 0; i < 100; ++i) {
        const std::string name = "F" + std::to_string(i);
        comments.push_back(name + "=" + longValue);
        // The same sum the reader is expected to keep, name plus value. F0 to F9 take 4002 bytes
        // each and F10 to F15 take 4003, together 64038; F16 would bring it to 68041.
        if (kept + name.size() + longValue.size() <= Collector::maxStoredBytes) {
            kept += name.size() + longValue.size();
            expected.push_back({name, longValue});
        }
    }
    comments.push_back("TITLE=Short");
    // Pins the result of the loop above: 16 long fields and the title. A changed bound or value
    // length shows up here first.
    EXPECT_EQ(expected.size(), 17u);
    EXPECT_EQ(readTags(flacFile(comments)), expected);
}

/// One letter and `pairs` pairs of combining marks out of canonical order (U+0301 U+0316).
std::string letterWithMarks(std::size_t pairs) {
    // Each mark takes two bytes in UTF-8, so the text has 1 + 4 * pairs bytes.
    std::string text = "a";
    for (std::size_t i = 0; i < pairs; ++i) text += "\u0301\u0316";
    return text;
}

/// The text `times` times over.
std::string times(std::string_view text, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) out += text;
    return out;
}

TEST(HostileTagInput, TextsAreCappedAsTheyAreRead) {
    // Composing a title tag of one letter and 512 KB of marks out of order took a
    // minute, in time that grows with the square of its length: every key and
    // value is capped where it is read, at the end of a whole character, before
    // anything composes, compares, merges or stores it.
    const std::size_t bytes = AudioTagReader::storedCap.bytes;
    const std::string marks = letterWithMarks(128 * 1024);
    const std::string words(6000, 'x');
    std::vector<std::string> repeats;
    // The leading number makes every value different, so none can be dropped as a repeat of
    // another.
    for (int i = 0; i < AudioTagReader::Collector::maxValuesPerKey; ++i)
        repeats.push_back("ARTIST=" + std::to_string(i) + words);
    struct Case {
        const char* name;
        TagBytes file;
        Tags expected;
    };
    // Marks have a tighter cap than bytes: 4 pairs are kept, 17 bytes with the letter, in the
    // order they were written. Otherwise the cut falls at the byte cap, rounded down to a whole
    // character: a cap of 4000 would keep 1333 three-byte letters, or 3999 bytes. The ellipsis
    // comes on top of the cap and appears only when something was cut. Of the repeated field, the
    // first value alone fills the cap.
    const Case cases[] = {
        {"a title of marks", riffFile("RIFF", titleInfo(marks)), {{"title", letterWithMarks(4) + "…"}}},
        {"a field named by marks", flacFile({marks + "=v"}), {{letterWithMarks(4) + "…", "v"}}},
        {"a long title", riffFile("RIFF", titleInfo(words)), {{"title", std::string(bytes, 'x') + "…"}}},
        {"a title of three-byte letters",
         riffFile("RIFF", titleInfo(times("€", 2000))),
         {{"title", times("€", bytes / 3) + "…"}}},
        {"a title as long as the cap",
         riffFile("RIFF", titleInfo(std::string(bytes, 'x'))),
         {{"title", std::string(bytes, 'x')}}},
        {"long repeats of one field", flacFile(repeats), {{"artist", "0" + std::string(bytes - 1, 'x') + "…"}}},
        {"an ordinary title", riffFile("RIFF", titleInfo("Harbour Lights")), tags({{"title", "Harbour Lights"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readTags(c.file), c.expected);
    }
}

// Mutates well-formed files of every container at random and checks that the
// reader neither fails nor gives malformed tags. CADENZIO_TAG_FUZZ_ITERATIONS
// sets the number of rounds (longer local runs).
TEST(HostileTagInput, SeededMutationsGiveWellFormedTagsOrNone) {
    // The literal is split after \xFE because the A is a hex digit and would be taken into the
    // escape. The explicit lengths keep the zero bytes, at which a plain literal would end.
    const TagBytes id3Body = id3Frame(3, "TIT2",
                                      id3Text(1, bytes(std::string("\xFF\xFE"
                                                                   "A\0",
                                                                   4)))) +
                             id3Frame(3, "TXXX", id3Text(0, bytes(std::string("MOOD\0x", 6)))) +
                             id3Frame(3, "COMM", id3Text(3, bytes(std::string("eng\0c", 5)))) +
                             id3Frame(3, "TCON", id3Text(0, bytes("(17)")));
    const TagBytes opusId = bytes("OpusHead") + TagBytes(11, 1);
    const std::vector<TagBytes> seeds = {
        id3Tag(3, unsynchronised(id3Body), 0xC0) + TagBytes(64, 0xFF) + id3v1Tag("t", "a", {}, 3),
        id3Tag(4, id3Frame(4, "TPE1", id3Text(3, bytes("a")), 0x43) + id3Frame(4, "TIT2", id3Text(3, bytes("t")))) +
            TagBytes(8, 0),
        id3Tag(2, id3Frame(2, "TT2", id3Text(0, bytes("t"))) + id3Frame(2, "COM", id3Text(0, bytes("engx\0y")))),
        id3Tag(4, {}) + flacFile({"TITLE=t", "TRACKTOTAL=3", "TRACKNUMBER=1"}),
        oggStream(3, {opusId, opusHeaders("t"), TagBytes(40, 1)}, 2),
        riffFile("RIFF", riffChunk("fmt ", TagBytes(16, 0)) + titleInfo("t") + riffChunk("id3 ", id3Tag(3, id3Body))),
        aiffFile(aiffChunk("NAME", bytes("t")) +
                 aiffChunk("ID3 ", id3Tag(4, id3Frame(4, "TIT2", id3Text(3, bytes("t")))))),
        m4aFile(atom("\xA9nam", dataAtom(1, bytes("t"))) + atom("trkn", dataAtom(0, TagBytes{0, 0, 0, 1, 0, 2})) +
                atom("----", atom("name", be32Bytes(0) + bytes("MOOD")) + dataAtom(1, bytes("v")))),
    };

    int iterations = 3000;
    if (const char* env = std::getenv("CADENZIO_TAG_FUZZ_ITERATIONS")) {
        // On text that is no number, or one too large for an int, from_chars leaves the value
        // alone and 3000 rounds run. "50x" gives 50, and zero or a negative number runs none.
        std::from_chars(env, env + std::strlen(env), iterations);
    }
    // Values near the edges of the size rules: 0 and 1 have a special meaning as MP4 sizes, and 7
    // and 8 lie on either side of an 8-byte header.
    const std::uint32_t extremes[] = {0, 1, 7, 8, 0x7F, 0xFF, 0xFFFF, 0x7FFFFFFF, 0xFFFFFFFF, sixteenMiB};
    // The standard fixes the sequence of this generator, so a failing round can be repeated by its
    // number, and more iterations only add rounds at the end. Changing the seeds or the order of
    // the draws changes the rounds.
    std::mt19937 random(20240611);
    const ScratchFolder folder;
    for (int round = 0; round < iterations; ++round) {
        TagBytes file = seeds[random() % seeds.size()];
        const int mutations = 1 + static_cast<int>(random() % 4);
        // A truncation at offset 0 empties the file, and the next draw would then divide by a size
        // of zero.
        for (int m = 0; m < mutations && !file.empty(); ++m) {
            const std::size_t at = random() % file.size();
            switch (random() % 4) {
            case 0: file[at] = static_cast<std::uint8_t>(random()); break;
            case 1: {
                // Both byte orders are tried, as MP4, AIFF and ID3 store sizes big-endian while
                // RIFF and Ogg use little-endian.
                const TagBytes value = random() % 2 ? be32Bytes(extremes[random() % std::size(extremes)])
                                                    : le32Bytes(extremes[random() % std::size(extremes)]);
                // Near the end of the file only the bytes that still fit are overwritten; the
                // length does not change.
                for (std::size_t i = 0; i < 4 && at + i < file.size(); ++i) file[at + i] = value[i];
                break;
            }
            case 2: file.resize(at); break;
            default:
                file.insert(file.begin() + static_cast<std::ptrdiff_t>(at),
                            file.begin() + static_cast<std::ptrdiff_t>(at / 2),
                            file.begin() + static_cast<std::ptrdiff_t>(at));
                break;
            }
        }
        // The name has no extension, so it gives no hint of the container.
        const Tags read = AudioTagReader::read(folder.write("mutant", file));
        std::set<std::string> keys;
        for (const SongTag& tag : read) {
            EXPECT_FALSE(tag.key.empty());
            EXPECT_FALSE(tag.value.empty());
            // Trimming a stored value again must change nothing, and likewise decoding the key and
            // the value as UTF-8 below.
            EXPECT_EQ(AudioTagReader::trimmed(tag.value), tag.value);
            EXPECT_EQ(TagText::utf8(bytes(tag.key)), tag.key);
            EXPECT_EQ(TagText::utf8(bytes(tag.value)), tag.value);
            // The insert fails on a key seen before: repeated fields have to come back merged into
            // one tag.
            EXPECT_TRUE(keys.insert(tag.key).second) << tag.key;
        }
        // The expectations above do not stop the test, so this names the round once all its tags
        // are checked and leaves before later rounds bury it.
        if (HasFailure()) {
            ADD_FAILURE() << "round " << round;
            return;
        }
    }
}

} // namespace
} // namespace cadenzio
