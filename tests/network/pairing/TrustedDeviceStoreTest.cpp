/*
 * Checks the store that keeps paired devices in a JSON file, and the server settings that choose a
 * PIN for each role. The file tests write a file or let a store write it, then open a second store
 * on the same path to see what survives. A save or a revoke rewrites the file, readable by its
 * owner only, and a file that does not decode as a whole counts as empty.
 */
#include "network/pairing/TrustedDeviceStore.hpp"
#include "network/pairing/SyncServerSecurity.hpp"

#include "core/io/AtomicFile.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/json/JsonText.hpp"
#include "support/CollidingStringKeys.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace cadenzio {
namespace {

// The fill byte gives each record a recognisable 32 byte secret, so two pairings of the same ID
// can be told apart.
TrustedDevice phone(std::string id, std::uint8_t fill = 7) {
    return TrustedDevice{std::move(id), "Pavel's phone", NetworkSettings::Role::companion,
                         ByteData{std::vector<std::uint8_t>(32, fill)}};
}

class TrustedDeviceFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process ID keeps test processes that run at the same time out of each other's files.
        // IDs are reused, so leftovers are removed first.
        folder = std::filesystem::temp_directory_path() / ("cadenzio-trusted-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        // The Library folder is not created here, so a first save has to make it.
        url = folder / "Library" / "trusted-phones.json";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    unsigned permissions() const {
        // Zeroed, so a file that is missing gives permissions 0 and fails the comparison instead
        // of yielding stray memory.
        struct stat info {};
        ::stat(url.c_str(), &info);
        return info.st_mode & 0777;
    }

    std::filesystem::path folder;
    std::filesystem::path url;
};

TEST_F(TrustedDeviceFileTest, SavedDevicesComeBackFromAnOwnerOnlyFile) {
    {
        FileTrustedDeviceStore store(url);
        EXPECT_TRUE(store.allDevices().empty());
        store.save(phone("A"));
        store.save(phone("B"));
        store.save(phone("A", 9)); // pairing again replaces the secret
        store.revoke("B");
    }
    EXPECT_EQ(permissions(), 0600u);
    const std::string text = *readWholeFile(url);
    // One line without spaces, with the keys in this order. The secret is 32 bytes of 9 in Base64:
    // three such bytes give "CQkJ", and the two left over at the end give "CQk=".
    EXPECT_EQ(text, R"([{"deviceID":"A","name":"Pavel's phone","role":"companion","secret":")" +
                        std::string("CQkJCQkJCQkJCQkJCQkJCQkJCQkJCQkJCQkJCQkJCQk=") + R"("}])");

    FileTrustedDeviceStore reopened(url);
    EXPECT_EQ(reopened.device("A"), phone("A", 9));
    EXPECT_FALSE(reopened.device("B"));
}

TEST_F(TrustedDeviceFileTest, RevokeRewritesAndWiderPermissionsAreNarrowed) {
    writeFileAtomically(url, "[]", {.mode = 0644});
    // Makes sure that the file really starts out too wide; otherwise the check after the revoke
    // would prove nothing.
    ASSERT_EQ(permissions(), 0644u);
    FileTrustedDeviceStore store(url);
    // Nothing is removed, but the file is written again all the same, and that is what narrows its
    // permissions.
    store.revoke("not stored");
    EXPECT_EQ(permissions(), 0600u);
    EXPECT_EQ(*readWholeFile(url), "[]");
}

TEST_F(TrustedDeviceFileTest, UndecodableFilesLoadEmpty) {
    // One bad record spoils the whole file: in the fourth text device A is complete, but B has no
    // secret, so A is not loaded either. An unknown role or a secret that is not Base64 has the
    // same effect.
    const char* files[] = {
        "",
        "{}",
        "not json",
        R"([{"deviceID":"A","name":"n","role":"companion","secret":"AAAA"},{"deviceID":"B","name":"n","role":"companion"}])",
        R"([{"deviceID":"A","name":"n","role":"player","secret":"AAAA"}])",
        R"([{"deviceID":"A","name":"n","role":"companion","secret":"not base64!"}])",
    };
    for (const char* content : files) {
        writeFileAtomically(url, content);
        FileTrustedDeviceStore store(url);
        EXPECT_TRUE(store.allDevices().empty()) << content;
    }
    // After the next save the file holds only the newly saved record.
    FileTrustedDeviceStore store(url);
    store.save(phone("C"));
    // Opened while the first store still exists, so the save must already have reached the disk.
    EXPECT_EQ(FileTrustedDeviceStore(url).allDevices(), std::vector<TrustedDevice>{phone("C")});
}

TEST_F(TrustedDeviceFileTest, ReadsTheFohRoleAndIgnoresUnknownKeys) {
    writeFileAtomically(url, R"([{"deviceID":"X","name":"Desk","role":"foh","secret":"AAAA","extra":1}])");
    FileTrustedDeviceStore store(url);
    const auto device = store.device("X");
    ASSERT_TRUE(device);
    EXPECT_EQ(device->role, NetworkSettings::Role::fohController);
    // "AAAA" decodes to three zero bytes. Loading does not insist on a secret of 32 bytes.
    EXPECT_EQ(device->secret.bytes, std::vector<std::uint8_t>(3, 0));
}

TEST_F(TrustedDeviceFileTest, AFileOfIDsThatHashAlikeLoadsWhole) {
    // A file chooses its device IDs: these all hash alike in the standard
    // library's string hash. Kept in a hash table, loading them took minutes; the
    // store's benchmark times it.
    std::vector<TrustedDevice> devices;
    for (const std::string& id : testing::keysOfOneStringHash(100'000)) devices.push_back(phone(id));
    // Written without the store, so that the test covers loading alone.
    writeFileAtomically(url, writeJsonText(encodeJson(devices)));
    FileTrustedDeviceStore store(url);
    EXPECT_EQ(store.allDevices().size(), devices.size());
    // ASSERT stops at the first mismatch instead of reporting up to 100,000 of them.
    for (const TrustedDevice& device : devices) ASSERT_EQ(store.device(device.deviceID), device);
}

TEST(SyncServerSecurity, PinPerRole) {
    auto limiter = std::make_shared<PINAttemptLimiter>(5, 30);
    SyncServerSecurity security(std::nullopt, std::nullopt, std::make_shared<InMemoryTrustedDeviceStore>(), limiter);
    using Role = NetworkSettings::Role;
    EXPECT_EQ(security.serverName(), "");
    EXPECT_FALSE(security.pin(Role::companion));
    security.setFohPIN("111111");
    // With no player PIN set, a companion uses the FOH PIN.
    EXPECT_EQ(security.pin(Role::companion), "111111");
    EXPECT_EQ(security.pin(Role::fohController), "111111");
    security.setPlayerPIN("");
    // An empty player PIN counts as set, so the FOH PIN no longer stands in for it.
    EXPECT_EQ(security.pin(Role::companion), "");
    security.setPlayerPIN("222222");
    EXPECT_EQ(security.pin(Role::companion), "222222");
    // The master role has no PIN, even with both of the others set.
    EXPECT_FALSE(security.pin(Role::master));
    security.setServerName("Studio");
    EXPECT_EQ(security.serverName(), "Studio");
}

} // namespace
} // namespace cadenzio
