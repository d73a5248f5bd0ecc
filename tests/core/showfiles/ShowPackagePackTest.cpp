/*
 * Checks what packing a folder writes and what a failed pack leaves behind. The tests fill a
 * scratch folder, pack it into a second one and then unpack the file, read its index or compute
 * byte positions; one rebuilds the file through a reference writer and compares the two. The
 * positions assume a 30-byte header, a 16-byte nonce before each entry's chunks, and 32 bytes of
 * length, nonce and tag around each chunk. The failure tests expect an earlier target to keep its
 * contents.
 */
#include "PackageFixtures.hpp"
#include "ReferencePackage.hpp"

#include "core/showfiles/PackedFile.hpp"
#include "core/showfiles/ShowPackagePipeline.hpp"

namespace cadenzio {
namespace {

using Kind = ShowPackageKind;
using Format = ShowPackageFormat;
constexpr std::uint64_t kChunk = ShowPackage::chunkSize;

Format::Index indexOf(const fs::path& package, Kind kind = Kind::orvoPlaylist) {
    return Format::readIndex(package, kind, ShowPackageKeys::defaultKeys());
}

TEST(ShowPackagePack, EmptyFolderIsAHeaderAndAnEmptyIndex) {
    ScratchFolder source, folder;
    std::vector<double> progress;
    ShowPackage::pack(source.path(), folder / "p", Kind::show, [&](double f) { progress.push_back(f); });
    const std::string bytes = readFile(folder / "p");
    // 66 bytes are the 30-byte header and a 36-byte index record: 4 of length, 12 of nonce, 4 of
    // content and 16 of tag. With no chunks to report on, progress consists of the closing 1.0.
    ASSERT_EQ(bytes.size(), 66u);
    EXPECT_EQ(bytes.substr(0, 6), std::string("QVPKG\x02", 6));
    EXPECT_EQ(indexOffsetOf(bytes), 30u);
    EXPECT_EQ(indexOf(folder / "p", Kind::show).indexRecordLength, 36u);
    EXPECT_EQ(progress, std::vector<double>{1.0});
    EXPECT_TRUE(unpacked(folder / "p", Kind::show).empty());
}

TEST(ShowPackagePack, RoundTripsEveryFileByteForByte) {
    ScratchFolder source, folder;
    std::string chunk(kChunk, '\0');
    // i * 7 alone would repeat every 256 bytes; adding i / 251 shifts the pattern, so byte 0 is 0
    // and byte 256 is 1, and misplaced data is easier to notice.
    for (std::size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<char>(i * 7 + i / 251);
    writeFile(source / "media/chunk.wav", chunk);
    writeFile(source / "media/chunk+1.wav", chunk + "!");
    writeFile(source / "empty.json", "");
    writeFile(source / ".hidden", "h");
    writeFile(source / "songs/Píseň ☃.json", "{\"title\":\"Píseň\"}");
    // Sizes run from 0 to 12 bytes, so empty files are among them. With the five files above they
    // make the 305 entries expected below.
    for (int i = 0; i < 300; ++i)
        writeFile(source / ("many/" + std::to_string(i % 7) + "/f" + std::to_string(i)),
                  std::string(i % 13, 'a' + i % 26));
    std::vector<double> progress;
    ShowPackage::pack(source.path(), folder / "list.cadenzioorvo", Kind::orvoPlaylist,
                      [&](double f) { progress.push_back(f); });

    EXPECT_EQ(unpacked(folder / "list.cadenzioorvo"), snapshot(source.path()));
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 1.0);

    const auto index = indexOf(folder / "list.cadenzioorvo");
    EXPECT_EQ(index.entries.size(), 305u);
    EXPECT_TRUE(std::is_sorted(index.entries.begin(), index.entries.end(),
                               [](const auto& a, const auto& b) { return a.path < b.path; }));
    // Written in path order, the entries abut from the header to the index.
    std::uint64_t offset = Format::headerSize;
    for (const auto& entry : index.entries) {
        EXPECT_EQ(entry.offset, offset) << entry.path;
        offset += entry.length;
    }
    // Nothing follows the index: its record, length field included, stops exactly at the end of
    // the file.
    EXPECT_EQ(offset + index.indexRecordLength, index.fileSize);
}

/// A folder of every size that matters: empty, one byte, one chunk exactly, several chunks
/// and a byte, a file just under the size sealed on the caller's thread, many small files,
/// all with whole-second modification times.
struct LayoutFolder {
    ScratchFolder source;
    std::map<std::string, std::string> files;
    std::map<std::string, std::int64_t> modifiedMs;

    LayoutFolder() {
        files["empty"] = "";
        files["one"] = "1";
        files["media/exact.wav"] = patterned(kChunk, 1);
        files["media/long.wav"] = patterned(5 * kChunk + 3, 2);
        files["media/short.wav"] = patterned(ShowPackagePipeline::smallWork - 1, 3);
        for (int i = 0; i < 40; ++i)
            files["songs/s" + std::to_string(i) + ".json"] = "{\"n\":" + std::to_string(i) + "}";
        long seconds = 1'600'000'000;
        // put assigns to keys that already exist, so the map being walked gets no new nodes and
        // the references stay valid. Times go up from 1,600,000,001 in path order, so each file
        // has its own and a mix-up of two would show in the index.
        for (const auto& [path, content] : files) put(path, content, ++seconds);
    }
    void put(const std::string& path, const std::string& content, long seconds) {
        files[path] = content;
        writeFile(source / path, content);
        setModified(source / path, seconds);
        modifiedMs[path] = seconds * 1000;
    }
};

// Chunks are sealed on several threads; the file must still be, byte for byte, the one the
// format prescribes: rebuilt independently from the contents and the file's own random draws.
TEST(ShowPackagePack, TheFileIsExactlyWhatTheFormatPrescribes) {
    LayoutFolder folder;
    ScratchFolder out;
    ShowPackage::pack(folder.source.path(), out / "show.cadenziopkg", Kind::show);
    const std::string actual = readFile(out / "show.cadenziopkg");

    const testing::ReferencePackage reference(actual, Kind::show);
    // The index offset is known only after the entries are laid out, so zeros hold the header's
    // place and are later replaced by as many bytes, which keeps the entries' offsets right. files
    // is a std::map, whose order by path is the order the package stores.
    std::string expected(Format::headerSize, '\0');
    std::vector<Format::Entry> entries;
    for (const auto& [path, content] : folder.files)
        entries.push_back(reference.appendEntry(expected, path, content, folder.modifiedMs[path]));
    const std::uint64_t indexOffset = expected.size();
    reference.appendIndex(expected, entries);
    expected.replace(0, Format::headerSize, reference.header(indexOffset));
    EXPECT_TRUE(testing::sameBytes(actual, expected));
}

TEST(ShowPackagePack, ChunksAreAtMostOneMebibyteAndNumberedInTheirData) {
    ScratchFolder source, folder;
    writeFile(source / "a", "");
    writeFile(source / "b", std::string(kChunk, 'b'));
    writeFile(source / "c", std::string(kChunk + 1, 'c'));
    std::vector<double> progress;
    ShowPackage::pack(source.path(), folder / "p", Kind::orvoPlaylist, [&](double f) { progress.push_back(f); });

    const auto entries = indexOf(folder / "p").entries;
    ASSERT_EQ(entries.size(), 3u);
    // An empty file is stored as its nonce alone, while one byte over a chunk costs a further
    // record of 4 + 28 + 1 = 33 bytes.
    EXPECT_EQ(entries[0].offset, 30u);
    EXPECT_EQ(entries[0].length, 16u);
    EXPECT_EQ(entries[1].length, 16 + 4 + 28 + kChunk);
    EXPECT_EQ(entries[2].length, 16 + (4 + 28 + kChunk) + (4 + 28 + 1));
    // One report per chunk, then the final 1.0; none for the empty file.
    EXPECT_EQ(progress.size(), 4u);

    // The second chunk of "c" opens with chunk number 1 in its additional data, and only with it.
    const auto& c = entries[2];
    const auto secondChunk = c.offset + 16 + 4 + 28 + kChunk;
    ShowPackageRecords records(
        Format::derivedKey(indexOf(folder / "p").salt, Kind::orvoPlaylist, ShowPackageKeys::defaultKeys()));
    FileHandle file = FileHandle::openForReading(folder / "p");
    file.seek(secondChunk);
    // The right key and intact bytes are not enough: under chunk number 0 the tag does not verify.
    EXPECT_EQ(packageError([&] { records.read(Format::chunkAAD(c.nonce, 0), file); }), ShowPackageError::corrupted());
    file.seek(secondChunk);
    const auto read = records.read(Format::chunkAAD(c.nonce, 1), file);
    EXPECT_EQ(std::string(read.plaintext.begin(), read.plaintext.end()), "c");
    EXPECT_EQ(read.consumed, 33u);
}

TEST(ShowPackagePack, SwappedChunkRecordsAreCorrupted) {
    ScratchFolder source, folder;
    writeFile(source / "two-chunks", std::string(kChunk, 'x') + std::string(kChunk, 'y'));
    ShowPackage::pack(source.path(), folder / "p", Kind::orvoPlaylist);
    std::string bytes = readFile(folder / "p");
    // The single entry starts right after the header, so its first record lies at 30 + 16 = 46.
    // Both records are equally long, so after the swap the lengths and the index still match and
    // each record is intact in itself; what gives the swap away is the chunk number in the
    // additional data.
    const std::size_t first = 30 + 16, recordSize = 4 + 28 + kChunk;
    const std::string a = bytes.substr(first, recordSize), b = bytes.substr(first + recordSize, recordSize);
    bytes.replace(first, recordSize, b).replace(first + recordSize, recordSize, a);
    writeFile(folder / "p", bytes);
    ScratchFolder out;
    EXPECT_EQ(packageError([&] { ShowPackage::unpack(folder / "p", out / "x", Kind::orvoPlaylist); }),
              ShowPackageError::corrupted());
}

TEST(ShowPackagePack, SameFolderPacksToTheSameLayoutUnderFreshRandomness) {
    ScratchFolder source, folder;
    writeFile(source / "a", "same bytes");
    writeFile(source / "b/c", "other bytes");
    ShowPackage::pack(source.path(), folder / "1", Kind::show);
    ShowPackage::pack(source.path(), folder / "2", Kind::show);
    const auto one = indexOf(folder / "1", Kind::show), two = indexOf(folder / "2", Kind::show);
    EXPECT_EQ(one.fileSize, two.fileSize);
    EXPECT_EQ(indexOffsetOf(readFile(folder / "1")), indexOffsetOf(readFile(folder / "2")));
    EXPECT_NE(one.salt, two.salt);
    for (std::size_t i = 0; i < one.entries.size(); ++i) {
        EXPECT_EQ(one.entries[i].length, two.entries[i].length);
        EXPECT_NE(one.entries[i].nonce, two.entries[i].nonce);
    }
    const std::string first = readFile(folder / "1"), second = readFile(folder / "2");
    // Byte 46 is where the first record of "a" begins. Its 4 length bytes are the same in both
    // files, so the difference must come from the 12-byte nonce and the first 4 bytes of
    // ciphertext.
    EXPECT_NE(first.substr(30 + 16, 20), second.substr(30 + 16, 20));
}

TEST(ShowPackagePack, ListingSkipsFinderFilesAndEveryLink) {
    // Only the folder's own files: a link is none, wherever it leads.
    ScratchFolder outside, source, folder;
    writeFile(outside / "secret", "outside");
    writeFile(source / ".DS_Store", "x");
    writeFile(source / "media/.DS_Store", "x");
    writeFile(source / "Icon\r", "x");
    writeFile(source / ".hidden", "kept");
    writeFile(source / "media/real.wav", "real");
    fs::create_directories(source / "empty-folder");
    fs::create_symlink(outside / "secret", source / "out-link");
    fs::create_symlink(source / "media/real.wav", source / "in-link.wav");
    fs::create_symlink(outside.path(), source / "linked-folder");
    fs::create_symlink(source / "nowhere", source / "dangling");
    // A name in decomposed form is stored composed.
    writeFile(source / "Cafe\xCC\x81", "nfd");

    ShowPackage::pack(source.path(), folder / "p", Kind::orvoPlaylist);
    std::vector<std::string> paths;
    for (const auto& entry : indexOf(folder / "p").entries) paths.push_back(entry.path);
    // The order is by bytes: '.' (0x2E), 'C' (0x43), 'm' (0x6D). The e with its combining accent
    // (65 CC 81) has become the single character C3 A9. A folder without files leaves no entry, so
    // unpacking cannot bring it back.
    EXPECT_EQ(paths, (std::vector<std::string>{".hidden", "Caf\xC3\xA9", "media/real.wav"}));
    // A look at one path sees the folder as the listing does.
    for (const std::string path :
         {".hidden", "media/real.wav", "out-link", "in-link.wav", "linked-folder/secret", "dangling", "empty-folder"})
        EXPECT_EQ(PackedFile::isOwn(source.path(), path), std::ranges::count(paths, path) == 1) << path;
}

TEST(ShowPackagePack, AFileWhoseNameIsNotTextIsLeftOutAndThePackageReadsBack) {
    // A package names its files in UTF-8, and its reader refuses a name that is
    // not; no document can name such a file either.
    ScratchFolder source, folder;
    writeFile(source / "media/Song.wav", "song");
    // 0xC3 announces a second byte, which '.' cannot be.
    writeFile(source / "media/.Caf\xC3.wav", "hidden");
    // ED A0 80 would encode the surrogate U+D800, which UTF-8 does not allow. The folder's name is
    // part of the path, so the file inside is left out too, although its own name is fine.
    writeFile(source / "notes-\xED\xA0\x80/readme", "nested");

    ShowPackage::pack(source.path(), folder / "p", Kind::orvoPlaylist);
    EXPECT_EQ(unpacked(folder / "p"), (std::map<std::string, std::string>{{"media/Song.wav", "song"}}));
}

TEST(ShowPackagePack, FailedPackLeavesTheTargetAndNoTemporaryFile) {
    ScratchFolder source, folder;
    writeFile(source / "a", std::string(10, 'a'));
    writeFile(source / "b", std::string(10, 'b'));
    writeFile(folder / "p", "previous contents");
    // An exception from the progress callback ends the pack and reaches the caller.
    EXPECT_THROW(ShowPackage::pack(source.path(), folder / "p", Kind::orvoPlaylist,
                                   [](double) { throw std::runtime_error("stop"); }),
                 std::runtime_error);
    // A file that became shorter after the folder was listed, before it was read: files are
    // read at most a pipeline's capacity of chunks ahead of what has been written.
    writeFile(source / "a", std::string(ShowPackagePipeline::capacity * kChunk, 'a'));
    // The first report comes while "a" is being written and "b" is still unread. Cutting "b" from
    // 10 bytes to 5 then makes its read come up short of the listed size, which must be an error
    // and not a package with a wrong size.
    EXPECT_THROW(ShowPackage::pack(source.path(), folder / "p", Kind::orvoPlaylist,
                                   [&](double) { fs::resize_file(source / "b", 5); }),
                 FileError);
    EXPECT_EQ(readFile(folder / "p"), "previous contents");
    // Just the target is left in the folder, so neither failure has left a temporary file.
    EXPECT_EQ(snapshot(folder.path()).size(), 1u);
    // A missing source is refused, not packed as an empty folder, and a missing target folder is
    // not created.
    EXPECT_THROW(ShowPackage::pack(source / "missing", folder / "p", Kind::orvoPlaylist), FileError);
    EXPECT_THROW(ShowPackage::pack(source.path(), folder / "no-folder/p", Kind::orvoPlaylist), FileError);
}

TEST(ShowPackagePack, AWriteFailureMidwayFailsThePackAndLeavesTheTarget) {
    ScratchFolder source, folder;
    writeFile(source / "media/a.wav", patterned(5 * kChunk, 4));
    writeFile(source / "songs/b.json", "{}");
    writeFile(folder / "p", "previous contents");
    std::vector<double> progress;
    {
        // Room for two and a half chunks: the header and two records fit, the third crosses the
        // limit. Two of five chunks put the last report at about 0.4. The inner block ends the
        // limit's life before the checks below.
        const FileSizeLimit full(5 * kChunk / 2);
        EXPECT_THROW(ShowPackage::pack(source.path(), folder / "p", Kind::orvoPlaylist,
                                       [&](double f) { progress.push_back(f); }),
                     FileError);
    }
    // Two chunks went in before the third was refused; nothing claimed the pack complete.
    EXPECT_EQ(progress.size(), 2u);
    EXPECT_LT(progress.back(), 0.5);
    EXPECT_EQ(readFile(folder / "p"), "previous contents");
    EXPECT_EQ(snapshot(folder.path()).size(), 1u);
}

} // namespace
} // namespace cadenzio
