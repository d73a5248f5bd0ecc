// Points the XDG data, config and state folders at a fresh folder for the whole
// test run, before any thread starts, so that the playback log, the settings and
// anything else the code under test keeps there never reach the user's own.
#include "audio/diagnostics/AudioPlaybackDiagnostics.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class XdgHomeEnvironment : public testing::Environment {
public:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "cadenzio-home-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"}) {
            const std::filesystem::path path = folder_ / name;
            std::filesystem::create_directories(path);
            ::setenv(name, path.c_str(), 1);
        }
    }
    void TearDown() override {
        // The log writes on its own thread: let it finish before its folder goes.
        cadenzio::AudioPlaybackDiagnostics::shared().waitUntilWritten();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

private:
    std::filesystem::path folder_;
};

[[maybe_unused]] testing::Environment* const environment = testing::AddGlobalTestEnvironment(new XdgHomeEnvironment);

} // namespace
