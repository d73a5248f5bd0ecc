/*
 * Checks the settings store on disk and in memory: values keep their types across a reopen, a file
 * that cannot be used is moved aside under the suffix .unreadable, and the store then starts empty
 * and can be written again. The file tests share a fixture that gives each of them a folder of its
 * own, and they open a second store on the same path to see what really reached the disk.
 */
#include "core/settings/SettingsStore.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/json/JsonText.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace cadenzio {
namespace {

class SettingsFileTest : public testing::Test {
protected:
    // The process id keeps parallel runs apart, and clearing first removes what an aborted run
    // with the same id left. The folder is not created, so a test that writes a file itself has to
    // do that.
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("cadenzio-settings-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
};

TEST_F(SettingsFileTest, ValuesSurviveAReopenInAnOwnerOnlyFile) {
    const auto path = folder / "Cadenzio" / "Domain.json";
    {
        // The scope destroys the store before the file is examined. Its parent folders do not
        // exist yet, so the store has to create them.
        auto store = SettingsStore::file(path);
        store->setString("Cadenzio.language", "cs");
        store->setBool("orvoRemoteEnabled", true);
        store->setNumber("orvoResumeSeconds", 12.5);
        store->setString("gone", "x");
        store->remove("gone");
    }
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    auto reopened = SettingsStore::file(path);
    EXPECT_EQ(reopened->string("Cadenzio.language"), "cs");
    EXPECT_EQ(reopened->boolean("orvoRemoteEnabled"), true);
    EXPECT_EQ(reopened->number("orvoResumeSeconds"), 12.5);
    EXPECT_FALSE(reopened->string("gone"));
    EXPECT_FALSE(reopened->string("orvoRemoteEnabled")) << "a value of another type is not a text";
    // No temporary files are left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.parent_path()), {}), 1);
}

TEST_F(SettingsFileTest, AnUnreadableFileIsKeptAside) {
    const auto path = folder / "Broken.json";
    std::filesystem::create_directories(folder);
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the store opens the file.
    std::ofstream(path) << "{ not json";
    auto store = SettingsStore::file(path);
    EXPECT_FALSE(store->string("anything"));
    EXPECT_TRUE(std::filesystem::exists(folder / "Broken.json.unreadable"));
    store->setString("k", "v");
    // The first store is still alive here, so setString must have written the file itself and not
    // left it to the destructor.
    EXPECT_EQ(SettingsStore::file(path)->string("k"), "v");
}

TEST_F(SettingsFileTest, HostileFilesAreKeptAsideAndTheStoreStartsEmpty) {
    // Nested 100,000 deep, the first read or write of the key would overflow the
    // stack; a FIFO would hang the start; /dev/zero would be read until memory ends.
    const auto nested = [](int depth) {
        // A depth of 2 gives {"k":[[]]}: the arrays lie inside one object, which adds a level.
        return "{\"k\":" + std::string(static_cast<std::size_t>(depth), '[') +
               std::string(static_cast<std::size_t>(depth), ']') + "}";
    };
    const struct {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
    } cases[] = {
        {"nested 100,000 deep", [&](const auto& path) { std::ofstream(path) << nested(100'000); }},
        {"nested 10,000 deep", [&](const auto& path) { std::ofstream(path) << nested(10'000); }},
        {"a FIFO", [](const auto& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {"a link to /dev/zero", [](const auto& path) { std::filesystem::create_symlink("/dev/zero", path); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous row left both a new Domain.json and an .unreadable entry, which would spoil
        // the checks of this one.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const auto path = folder / "Domain.json";
        c.make(path);
        auto store = SettingsStore::file(path);
        EXPECT_FALSE(store->value("k"));
        // symlink_status looks at the entry itself, so the moved link counts without being
        // followed.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(folder / "Domain.json.unreadable")));
        store->setString("k", "v");
        EXPECT_EQ(SettingsStore::file(path)->string("k"), "v");
    }
    // Nesting within the limit is kept.
    const auto path = folder / "Deep.json";
    // One level less than the limit, because the surrounding object takes the last one.
    std::ofstream(path) << nested(maxJsonNesting - 1);
    EXPECT_TRUE(SettingsStore::file(path)->value("k"));
}

TEST(SettingsStore, NonFiniteNumbersAreRefused) {
    auto store = SettingsStore::inMemory();
    // JSON has no form for infinity. The refused call must also leave the key unset.
    EXPECT_THROW(store->setNumber("x", std::numeric_limits<double>::infinity()), JsonEncodingError);
    EXPECT_FALSE(store->number("x"));
}

} // namespace
} // namespace cadenzio
