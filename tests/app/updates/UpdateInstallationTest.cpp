/*
 * Installs signed test releases over a small 0.47.0 installation in a scratch folder and checks
 * what is on disk afterwards. An install goes through fixed steps: constructing
 * UpdateInstallation, writing the archive to the path it names, verifying it against a public key,
 * then installing, which switches the "current" link. The tests cover success, refusals that must
 * leave everything as it was, a second install at the same time, and a separate process killed
 * while unpacking. Most of them compare a snapshot of the folder from before with one from after.
 */
#include "app/updates/UpdateInstallation.hpp"
#include "app/updates/UpdateError.hpp"
#include "app/updates/UpdatePublicKey.hpp"
#include "app/updates/support/TestInstall.hpp"
#include "app/updates/support/TestRelease.hpp"

#include "core/io/AtomicFile.hpp"
#include "core/text/Base64.hpp"
#include "support/ChildProcess.hpp"
#include "support/ScratchFolder.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace cadenzio {
namespace {

using testing::ScratchFolder;
using testing::TestArchiveEntry;
using testing::TestInstall;
using testing::TestRelease;
using testing::TestSigningKey;

// GoogleTest builds a new fixture for each test, so every test starts with its own folder, key and
// 0.47.0 installation.
class UpdateInstallationTest : public ::testing::Test {
protected:
    /// Installs the release over the running 0.47.0 as the updater does.
    std::filesystem::path install(const TestRelease& release, const TestSigningKey& signer) {
        // Lives until the helper returns. That matters to tests that install twice, because a
        // second UpdateInstallation is refused while another one exists.
        UpdateInstallation installation(installed.location(), release.item, "0.47.0");
        // The archive path comes from the installation, so the object has to exist before the
        // download can be put in place.
        writeFileAtomically(installation.archivePath(), release.archive);
        // The signer may differ from the key that signed the release, which is how a foreign
        // signature is tested. Verification throws on a mismatch, so install() is then not
        // reached.
        installation.verify(*UpdatePublicKey::parse(signer.publicKeyBase64()));
        return installation.install();
    }
    // Signed with the fixture's own key, so verification succeeds unless a test alters the archive
    // or passes another signer.
    TestRelease release(const std::string& version) { return TestRelease::of(version, key, "https://example.org/a"); }

    // Declared before installed, which is built inside this folder; members are created in this
    // order and destroyed in reverse.
    ScratchFolder scratch;
    TestSigningKey key;
    TestInstall installed{scratch / "app", "0.47.0"};
};

TEST_F(UpdateInstallationTest, SwitchesCurrentToTheNewTreeAndKeepsTheRunningOne) {
    const auto before = installed.contents();
    // The returned path names the new version's own folder and does not go through the "current"
    // link.
    EXPECT_EQ(install(release("0.48.0"), key), installed.root() / "versions/0.48.0/run.sh");
    EXPECT_EQ(installed.currentTarget(), "versions/0.48.0");
    EXPECT_EQ(installed.runCurrent(), "0.48.0\n");
    // A symbolic link in the archive has to arrive as a link with its target unchanged, not as a
    // copy of the file.
    EXPECT_EQ(std::filesystem::read_symlink(installed.tree("0.48.0") / "lib/libcadenzio.so.1"), "libcadenzio.so.1.0");
    for (const auto& [path, contents] : before) {
        // Only the link may change. Every other path from before must still exist with the same
        // contents; at() throws if one is gone.
        if (path != "current") {
            EXPECT_EQ(installed.contents().at(path), contents) << path;
        }
    }
    EXPECT_EQ(installed.versionEntries(), (std::vector<std::string>{"0.47.0", "0.48.0"}));

    // A later install, still from the running 0.47.0, replaces the tree that never ran.
    install(release("0.49.0"), key);
    EXPECT_EQ(installed.runCurrent(), "0.49.0\n");
    // 0.48.0 is gone although "current" pointed to it, because the version passed as running is
    // still 0.47.0, and that tree is the one to keep.
    EXPECT_EQ(installed.versionEntries(), (std::vector<std::string>{"0.47.0", "0.49.0"}));
}

TEST_F(UpdateInstallationTest, RefusesWithoutChangingAnything) {
    const TestSigningKey otherKey;
    // The address is just "u", since nothing in this test parses a feed or downloads.
    const auto withoutRunner = TestRelease::withEntries("0.48.0", {TestArchiveEntry::file("lib/x", "x")}, key, "u");
    // Mode 0644 has no execute bit, and such a run.sh is reported just like a missing one.
    const auto notRunnable =
        TestRelease::withEntries("0.48.0", {TestArchiveEntry::file("run.sh", "#!/bin/sh\n", 0644)}, key, "u");
    // run.sh is present and executable, so the entry that climbs out of the tree is the only
    // reason to refuse.
    const auto escaping = TestRelease::withEntries(
        "0.48.0", {TestArchiveEntry::file("run.sh", "", 0755), TestArchiveEntry::file("../escape", "x")}, key, "u");
    // 2 to the 40th bytes, a tebibyte. The shift needs the 64-bit type, because an int cannot hold
    // the result. The archive has no run.sh either, yet the message expected is the one about
    // size.
    const auto holed =
        TestRelease::withEntries("0.48.0", {TestArchiveEntry::hole("hole", std::uint64_t{1} << 40)}, key, "u");
    const struct {
        std::string name;
        // A function, so that the altered releases are made only when their case runs.
        std::function<TestRelease()> release;
        const TestSigningKey* verifier;
        UpdateError::Code code;
        std::string message;
    } cases[] = {
        {"older", [&] { return release("0.46.9"); }, &key, UpdateError::Code::notNewer,
         "Version 0.46.9 is not newer than the installed version 0.47.0."},
        {"same", [&] { return release("0.47"); }, &key, UpdateError::Code::notNewer,
         "Version 0.47 is not newer than the installed version 0.47.0."},
        {"longer than announced",
         [&] {
             auto made = release("0.48.0");
             // Only the archive changes; the item still announces the old length.
             made.archive += "x";
             return made;
         },
         &key, UpdateError::Code::lengthMismatch, "The download is not as long as the update feed says."},
        {"shorter than announced",
         [&] {
             auto made = release("0.48.0");
             made.archive.pop_back();
             return made;
         },
         &key, UpdateError::Code::lengthMismatch, "The download is not as long as the update feed says."},
        {"tampered",
         [&] {
             auto made = release("0.48.0");
             // Flips one bit in the middle byte. The length stays right, so only the signature can
             // reveal the change.
             made.archive[made.archive.size() / 2] ^= 0x01;
             return made;
         },
         &key, UpdateError::Code::signatureMismatch,
         "The signature of the update does not match. The update was not installed."},
        {"signed by another key", [&] { return release("0.48.0"); }, &otherKey, UpdateError::Code::signatureMismatch,
         "The signature of the update does not match. The update was not installed."},
        {"no executable", [&] { return withoutRunner; }, &key, UpdateError::Code::installFailed,
         "The update could not be installed: the archive does not contain run.sh"},
        {"executable not runnable", [&] { return notRunnable; }, &key, UpdateError::Code::installFailed,
         "The update could not be installed: the archive does not contain run.sh"},
        {"unsafe entry", [&] { return escaping; }, &key, UpdateError::Code::installFailed,
         "The update could not be installed: the archive holds an unsafe entry: ../escape"},
        {"a hole of a terabyte", [&] { return holed; }, &key, UpdateError::Code::installFailed,
         "The update could not be installed: the archive unpacks to more than 64 times its length"},
    };
    const auto before = installed.contents();
    for (const auto& [name, make, verifier, code, message] : cases) {
        SCOPED_TRACE(name);
        try {
            install(make(), *verifier); // the item keeps the length and signature of the archive as made
            // Reached only if nothing was thrown; without it a release installed by mistake would
            // pass as a refusal.
            ADD_FAILURE() << "installed";
        } catch (const UpdateError& error) {
            EXPECT_TRUE(error.is(code)) << error.what();
            EXPECT_EQ(error.what(), message);
        }
        // Checked after each case, which also means the next one starts from an untouched 0.47.0.
        EXPECT_EQ(installed.contents(), before);
        EXPECT_EQ(installed.versionEntries(), std::vector<std::string>{"0.47.0"});
        EXPECT_EQ(installed.runCurrent(), "0.47.0\n");
    }
}

TEST_F(UpdateInstallationTest, RefusesALocationThatIsNotLaidOutForUpdatesAndASecondInstallAtOnce) {
    const auto item = release("0.48.0").item;
    const std::string notLaidOut =
        "The update could not be installed: this copy of Cadenzio Orvo does not run from a folder it can update";
    testing::writeFile(scratch / "plain/run.sh", "");
    // The constructor alone has to refuse, before there is any archive to write.
    EXPECT_THAT([&] { UpdateInstallation(UpdateInstallLocation::ofTree(scratch / "plain", "run.sh"), item, "0.47.0"); },
                ::testing::ThrowsMessage<UpdateError>(notLaidOut));
    // Without the "current" link the folder no longer counts as laid out for updates, even though
    // the versions are still there.
    std::filesystem::remove(installed.root() / "current");
    EXPECT_THAT([&] { UpdateInstallation(installed.location(), item, "0.47.0"); },
                ::testing::ThrowsMessage<UpdateError>(notLaidOut));
    // Puts the link back, so that the next refusal can only come from the install already under
    // way.
    std::filesystem::create_symlink("versions/0.47.0", installed.root() / "current");

    // Has to stay alive during the next check: its existence is what blocks the second one, even
    // within the same process.
    const UpdateInstallation first(installed.location(), item, "0.47.0");
    EXPECT_THAT([&] { UpdateInstallation(installed.location(), item, "0.47.0"); },
                ::testing::ThrowsMessage<UpdateError>(
                    "The update could not be installed: another copy of Cadenzio Orvo is installing an update"));
}

/// Many files, so that unpacking takes long enough to be killed in the middle.
std::vector<TestArchiveEntry> largeTree(const std::string& version) {
    // Starts from the ordinary tree, so the result can still be run once it is installed
    // completely.
    auto entries = testing::versionTree(version);
    for (int file = 0; file < 2000; ++file) {
        std::string contents;
        for (int line = 0; line < 200; ++line) contents += "line " + std::to_string(line * file) + "\n";
        // A hundred files to a folder: file 1234 becomes data/12/1234.
        entries.push_back(
            TestArchiveEntry::file("data/" + std::to_string(file / 100) + "/" + std::to_string(file), contents));
    }
    return entries;
}

// Counts folders as well as files. A missing folder gives 0, and an error on the way ends the
// count, because another process may be changing the tree meanwhile.
std::size_t filesBelow(const std::filesystem::path& folder) {
    std::error_code ignored;
    std::size_t count = 0;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        ++count;
    }
    return count;
}

/// The tree an attempt is unpacking, if one is under way.
std::optional<std::filesystem::path> treeBeingUnpacked(const TestInstall& installed) {
    for (const auto& entry : std::filesystem::directory_iterator(installed.root() / "versions")) {
        // The working folder alone is not enough; unpacking has begun only when "tree" exists
        // inside it.
        if (entry.path().filename().string().starts_with(".update-") &&
            std::filesystem::exists(entry.path() / "tree")) {
            return entry.path() / "tree";
        }
    }
    return std::nullopt;
}

TEST_F(UpdateInstallationTest, AnInstallKilledHalfWayLeavesTheOldTreeIntactAndRunnable) {
    const auto entries = largeTree("0.48.0");
    TestRelease big = TestRelease::withEntries("0.48.0", entries, key, "https://example.org/a");
    // The tool runs as a process of its own, so it needs the archive as a file.
    testing::writeFile(scratch / "big.tar.xz", big.archive);
    const auto before = installed.contents();

    testing::ChildProcess tool({CADENZIO_UPDATE_INSTALL_TOOL, installed.tree("0.47.0").string(), "run.sh", "0.47.0",
                                (scratch / "big.tar.xz").string(), "0.48.0", Base64::encode(big.item.signature),
                                key.publicKeyBase64()});
    ASSERT_TRUE(tool.started());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::optional<std::filesystem::path> tree;
    while (std::chrono::steady_clock::now() < deadline) {
        tree = treeBeingUnpacked(installed);
        // Fifty entries out of more than 2000 show that unpacking is well under way but far from
        // done. The loop looks again every millisecond to catch that moment.
        if (tree && filesBelow(*tree) >= 50) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(tree) << "the tool never started unpacking";
    tool.terminate();

    // Counted after the kill, when the number no longer grows. A tree moved away in the meantime
    // would count as 0 and fail the next check.
    const std::size_t unpacked = filesBelow(*tree);
    EXPECT_GT(unpacked, 0u);
    EXPECT_LT(unpacked, entries.size()) << "the install finished before it was killed";
    EXPECT_EQ(installed.currentTarget(), "versions/0.47.0");
    EXPECT_EQ(installed.runCurrent(), "0.47.0\n");
    auto after = installed.contents();
    // The killed attempt may leave its working folder behind; apart from that, the installation
    // must match the snapshot.
    std::erase_if(after, [](const auto& entry) { return entry.first.starts_with("versions/.update-"); });
    EXPECT_EQ(after, before);

    // The next attempt clears what the killed one left and installs.
    install(big, key);
    EXPECT_EQ(installed.runCurrent(), "0.48.0\n");
    EXPECT_EQ(installed.versionEntries(), (std::vector<std::string>{"0.47.0", "0.48.0"}));
}

} // namespace
} // namespace cadenzio
