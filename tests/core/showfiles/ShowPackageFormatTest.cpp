/*
 * Pins down which error a damaged, foreign or wrongly keyed package gives, how keys are derived
 * and how errors are worded. The fixture packs one small playlist and keeps its bytes; tests alter
 * a copy, or have the index rewritten with edited entries, then unpack the result and compare the
 * error. Byte positions rely on the layout: a 30-byte header holding the index offset, the
 * entries, then the encrypted index. The key and text tests need no package.
 */
#include "PackageFixtures.hpp"

#include "core/localization/Localization.hpp"
#include "core/settings/SettingsStore.hpp"
#include "core/text/Base64.hpp"

namespace cadenzio {
namespace {

using Kind = ShowPackageKind;
using Format = ShowPackageFormat;

std::string hex(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const auto b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text;
}

/// A small playlist file: a text file, an empty file and a file in a subfolder.
class PackedFixture : public ::testing::Test {
protected:
    // Entries are stored in path order, so the index lists empty, manifest.json and media/a.wav as
    // 0, 1 and 2, and the tests address them by those numbers. With a 16-byte nonce per entry and
    // 32 bytes of length, nonce and tag around each chunk, their lengths are 16, 67 and 348.
    void SetUp() override {
        writeFile(source / "manifest.json", "{\"schemaVersion\":1}");
        writeFile(source / "empty", "");
        writeFile(source / "media/a.wav", std::string(300, 'w'));
        ShowPackage::pack(source.path(), package, Kind::orvoPlaylist);
        bytes = readFile(package);
    }

    // Overwrites the packed file with content and unpacks it into a path that does not exist yet.
    // Returns nullopt when unpacking succeeds, so it serves tolerated input as well as refusals.
    std::optional<ShowPackageError> unpackError(const std::string& content, Kind kind = Kind::orvoPlaylist) {
        writeFile(package, content);
        ScratchFolder out;
        return packageError([&] { ShowPackage::unpack(package, out / "x", kind); });
    }

    // The package lies outside source, so packing source again cannot pick it up. folder must stay
    // declared before package, whose initializer uses it.
    ScratchFolder source, folder;
    fs::path package = folder / "list.cadenzioorvo";
    std::string bytes;
};

// Five bytes decide the kind: "QVPKG" is enough for a show although no header follows, while four
// bytes, another fifth letter or lower case give nullopt. A missing file and a folder give nullopt
// too, not an exception.
TEST_F(PackedFixture, KindComesFromTheMagicAlone) {
    EXPECT_EQ(ShowPackage::kind(package), Kind::orvoPlaylist);
    writeFile(folder / "show", "QVPKG");
    EXPECT_EQ(ShowPackage::kind(folder / "show"), Kind::show);
    for (const std::string content : {"", "QVOP", "QVOPX-and-more", "qvopl"}) {
        writeFile(folder / "other", content);
        EXPECT_EQ(ShowPackage::kind(folder / "other"), std::nullopt) << content;
    }
    EXPECT_EQ(ShowPackage::kind(folder / "missing"), std::nullopt);
    EXPECT_EQ(ShowPackage::kind(folder.path()), std::nullopt);
}

TEST_F(PackedFixture, DamagedFilesGiveTheirErrors) {
    const std::uint64_t indexOffset = indexOffsetOf(bytes);
    const auto index = Format::readIndex(package, Kind::orvoPlaylist, ShowPackageKeys::defaultKeys());
    const std::uint64_t wavOffset = index.entries[2].offset;
    ASSERT_EQ(index.entries[2].path, "media/a.wav");

    const auto edited = [&](const std::function<void(std::string&)>& edit) {
        std::string copy = bytes;
        edit(copy);
        return copy;
    };
    const auto withIndexLength = [&](std::uint32_t length) {
        return edited([&](std::string& b) {
            Format::putUInt32(reinterpret_cast<std::uint8_t*>(b.data()) + indexOffset, length);
        });
    };
    const auto flipped = [&](std::uint64_t at) { return edited([&](std::string& b) { b[at] ^= 0x01; }); };
    const auto corrupted = ShowPackageError::corrupted();
    const auto notAPackage = ShowPackageError::notAPackage();

    // Several cases sit one step outside a bound. Offset 29 lies inside the 30-byte header; 27 is
    // one less than a record's 12-byte nonce and 16-byte tag. After the 4-byte length field, size
    // - indexOffset - 4 bytes remain, so a length with - 3 runs one byte past the end. An entry
    // holds its nonce (16), then the record's length (4), nonce (12), ciphertext (300) and tag
    // (16), so + 300 + 15 hits the tag's last byte.
    const struct {
        const char* name;
        std::string content;
        ShowPackageError error;
    } cases[] = {
        {"empty file", "", notAPackage},
        {"five bytes", "QVOPL", notAPackage},
        {"header of 29 bytes", bytes.substr(0, 29), notAPackage},
        {"wrong magic", edited([](std::string& b) { b.replace(0, 5, "QVXYZ"); }), notAPackage},
        {"the show kind's magic", edited([](std::string& b) { b.replace(0, 5, "QVPKG"); }),
         ShowPackageError::otherKind(Kind::show)},
        {"version 3", edited([](std::string& b) { b[5] = 3; }), ShowPackageError::unsupportedVersion(3)},
        {"version 1 of a playlist", edited([](std::string& b) { b[5] = 1; }), ShowPackageError::unsupportedVersion(1)},
        {"index offset 29", edited([](std::string& b) { setIndexOffset(b, 29); }), corrupted},
        {"index offset with 4 bytes behind it", edited([&](std::string& b) { setIndexOffset(b, b.size() - 4); }),
         corrupted},
        {"index offset past the end", edited([](std::string& b) { setIndexOffset(b, UINT64_MAX); }), corrupted},
        {"index length 27", withIndexLength(27), corrupted},
        {"index length 64 MiB + 1", withIndexLength(0x4000001), corrupted},
        {"index length past the end", withIndexLength(static_cast<std::uint32_t>(bytes.size() - indexOffset - 3)),
         corrupted},
        {"index cut short by one byte", bytes.substr(0, bytes.size() - 1), corrupted},
        {"flipped byte in the index", flipped(bytes.size() - 20), corrupted},
        {"flipped byte in an entry nonce", flipped(wavOffset), corrupted},
        {"flipped byte in a record nonce", flipped(wavOffset + 16 + 4), corrupted},
        {"flipped byte in a ciphertext", flipped(wavOffset + 16 + 4 + 12 + 100), corrupted},
        {"flipped byte in a tag", flipped(wavOffset + 16 + 4 + 12 + 300 + 15), corrupted},
        {"record length past the chunk limit",
         edited([&](std::string& b) { Format::putUInt32(reinterpret_cast<std::uint8_t*>(b.data()) + wavOffset + 16, 0x101001); }),
         corrupted},
    };
    for (const auto& c : cases) EXPECT_EQ(unpackError(c.content), c.error) << c.name;

    // The error carries the file's own kind, not the one asked for.
    EXPECT_EQ(unpackError(bytes, Kind::show), ShowPackageError::otherKind(Kind::orvoPlaylist));
    // Bytes after the index record are tolerated.
    EXPECT_EQ(unpackError(bytes + "trailing"), std::nullopt);
}

// The rewritten index still opens with the right key, so these refusals come from what the entries
// say and not from a damaged index.
TEST_F(PackedFixture, CraftedIndexEntriesAreRefused) {
    using Entries = std::vector<Format::Entry>;
    // Entry 1's length makes offset + length wrap round to 30, a sum that looks like a valid end.
    // Entry 2 is the last, so one more byte of length reaches into the index. An empty file takes
    // exactly its 16-byte nonce, so 17 is refused; it stands alone in the list, so no overlap can
    // be the cause. Chunks are bound to their entry's nonce through the additional data, so a
    // borrowed nonce fails.
    const struct {
        const char* name;
        std::function<void(Entries&)> edit;
    } cases[] = {
        {"offset below the header", [](Entries& e) { e[0].offset = 29; }},
        {"entry running into the index", [](Entries& e) { e[2].length += 1; }},
        {"offset + length overflowing", [](Entries& e) { e[1].length = UINT64_MAX - e[1].offset + 31; }},
        {"entries overlapping", [](Entries& e) { e[1].offset = e[0].offset + 8; }},
        {"two entries sharing their bytes", [](Entries& e) { e.push_back(e[2]), e.back().path = "copy.wav"; }},
        {"path not UTF-8", [](Entries& e) { e[0].path = "bad\xC3("; }},
        {"empty file with length 17", [](Entries& e) { e = {e[0]}, e[0].length = 17; }},
        {"size one byte short of the chunk", [](Entries& e) { e[2].size -= 1; }},
        {"size one byte past the records", [](Entries& e) { e[2].size += 1; }},
        {"nonce of another entry", [](Entries& e) { e[2].nonce = e[1].nonce; }},
    };
    for (const auto& c : cases) {
        writeFile(package, bytes);
        rewriteIndex(package, Kind::orvoPlaylist, c.edit);
        ScratchFolder out;
        EXPECT_EQ(packageError([&] { ShowPackage::unpack(package, out / "x", Kind::orvoPlaylist); }),
                  ShowPackageError::corrupted())
            << c.name;
    }
}

TEST_F(PackedFixture, AnIndexEntryOfLengthZeroPassesTheIndexReader) {
    // An entry of length 0 has no room for even its 16-byte nonce. readIndex accepts it, so code
    // that takes entries from there cannot assume a minimum length; unpack is what refuses it.
    rewriteIndex(package, Kind::orvoPlaylist, [](auto& e) { e = {{"x", {}, 30, 0, 0, 0}}; });
    const auto index = Format::readIndex(package, Kind::orvoPlaylist, ShowPackageKeys::defaultKeys());
    ASSERT_EQ(index.entries.size(), 1u);
    // The file is read again because bytes still holds the index from before the edit.
    EXPECT_EQ(unpackError(readFile(package)), ShowPackageError::corrupted());
}

TEST_F(PackedFixture, OtherKeyMaterialCannotReadTheFile) {
    ShowPackageKeys keys = ShowPackageKeys::defaultKeys();
    // One changed bit is enough. Magic and version lie unencrypted in the header, so the file is
    // still recognised and the failure shows as corrupted, the same error as for damage.
    keys.orvoPlaylist[0] ^= 1;
    ScratchFolder out;
    EXPECT_EQ(packageError([&] { ShowPackage::unpack(package, out / "x", Kind::orvoPlaylist, {}, keys); }),
              ShowPackageError::corrupted());
    // Packed and unpacked with the same other material, it reads.
    ShowPackage::pack(source.path(), folder / "own", Kind::orvoPlaylist, {}, keys);
    ShowPackage::unpack(folder / "own", out / "y", Kind::orvoPlaylist, {}, keys);
    EXPECT_EQ(snapshot(out / "y"), snapshot(source.path()));
}

TEST(ShowPackageKeys, MaterialAndLabelsAreFixedAndDifferByKind) {
    const auto& keys = ShowPackageKeys::defaultKeys();
    EXPECT_NE(keys.show, keys.orvoPlaylist);
    EXPECT_EQ(ShowPackageKeys::keyInfo(Kind::show).size(), 24u);
    EXPECT_EQ(ShowPackageKeys::keyInfo(Kind::orvoPlaylist).size(), 25u);
    EXPECT_EQ(ShowPackageKeys::indexAAD(Kind::show).size(), 11u);
    EXPECT_EQ(ShowPackageKeys::indexAAD(Kind::orvoPlaylist).size(), 11u);
    EXPECT_NE(ShowPackageKeys::indexAAD(Kind::show), ShowPackageKeys::indexAAD(Kind::orvoPlaylist));
    // Known answers (HKDF-SHA256 computed with another tool): files written today must
    // stay readable, so neither the material nor the labels may change.
    Format::Salt salt;
    // A fixed salt of 0, 1, 2 and so on makes the derived key repeatable; packing draws a fresh
    // one for each file.
    for (std::size_t i = 0; i < salt.size(); ++i) salt[i] = static_cast<std::uint8_t>(i);
    EXPECT_EQ(hex(Format::derivedKey(salt, Kind::show, keys)),
              "fba0f2c8c4629995bd06b5ef33fd3798bd26455a0065d66de0bd8f79b01135b3");
    EXPECT_EQ(hex(Format::derivedKey(salt, Kind::orvoPlaylist, keys)),
              "fad2ee8ac6ebdeb38d2f5b9203a6bcc542b267958c39c2281f0bce6d3d40f530");
}

TEST(ShowPackageKeys, SettingsReplaceTheMaterialOfTheirKind) {
    auto settings = SettingsStore::inMemory();
    EXPECT_EQ(ShowPackageKeys::fromSettings(*settings), ShowPackageKeys::defaultKeys());

    // Material is 32 bytes in Base64, set per kind. A value of 31 bytes, or one that does not
    // decode, falls back to the default without an error and does not disturb the other kind's
    // setting.
    const std::vector<std::uint8_t> own(32, 0x5A);
    settings->setString(ShowPackageKeys::orvoPlaylistMaterialSettingsKey, Base64::encode(own));
    settings->setString(ShowPackageKeys::showMaterialSettingsKey, Base64::encode(std::vector<std::uint8_t>(31, 1)));
    const ShowPackageKeys keys = ShowPackageKeys::fromSettings(*settings);
    EXPECT_TRUE(std::ranges::equal(keys.orvoPlaylist, own));
    EXPECT_EQ(keys.show, ShowPackageKeys::defaultKeys().show) << "31 bytes are not key material";
    settings->setString(ShowPackageKeys::showMaterialSettingsKey, "not base64!");
    EXPECT_EQ(ShowPackageKeys::fromSettings(*settings).show, ShowPackageKeys::defaultKeys().show);
}

// The chosen language outlives the test, so the last line sets English again; the checks are
// EXPECT, not ASSERT, so a mismatch does not skip it. The version number and the path given to an
// error do not appear in its text.
TEST(ShowPackageError, TextsInBothLanguages) {
    Loc::setLanguageForTesting(AppLanguage::english);
    EXPECT_STREQ(ShowPackageError::unsupportedVersion(3).what(),
                 "The show package was made by another version of Cadenzio Marovenda");
    EXPECT_STREQ(ShowPackageError::unsafePath("/x").what(), "The show package contains an invalid file path");
    EXPECT_STREQ(ShowPackageError::otherKind(Kind::orvoPlaylist).what(),
                 "This is a Cadenzio Orvo playlist. Open it in Cadenzio Orvo.");
    EXPECT_STREQ(ShowPackageError::otherKind(Kind::show).what(),
                 "This is a Cadenzio Marovenda show. Open it in Cadenzio Marovenda.");
    EXPECT_STREQ(ShowPackageError::notAPackage().what(), "This is not a Cadenzio Marovenda show package");
    EXPECT_STREQ(ShowPackageError::corrupted().what(), "The show package is damaged or incomplete");
    EXPECT_STREQ(ShowPackageError::destinationNotEmpty().what(), "The target folder is not empty");
    Loc::setLanguageForTesting(AppLanguage::czech);
    EXPECT_STREQ(ShowPackageError::corrupted().what(), "Balíček show je poškozený nebo neúplný");
    EXPECT_STREQ(ShowPackageError::otherKind(Kind::orvoPlaylist).what(),
                 "Toto je playlist Cadenzio Orvo. Otevřete ho v Cadenzio Orvo.");
    Loc::setLanguageForTesting(AppLanguage::english);
}

} // namespace
} // namespace cadenzio
