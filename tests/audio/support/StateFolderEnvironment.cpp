// Points $XDG_STATE_HOME at a fresh folder for the whole test run, so that the
// playback log and anything else kept in the state folder never reach the
// user's own folder.
#include "audio/diagnostics/AudioPlaybackDiagnostics.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class StateFolderEnvironment : public testing::Environment {
public:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "cadenzio-state-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        ::setenv("XDG_STATE_HOME", folder_.c_str(), 1);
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

[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new StateFolderEnvironment);

} // namespace
