// Writing waveform caches off the main thread: the latest table of a folder is
// what the file holds once flushed, nothing handed over is lost when the writer
// goes, and a cache that cannot be written says so in the playback log.
#include "app/model/OrvoWaveformCacheWriter.hpp"
#include "app/model/OrvoWaveformCache.hpp"
#include "audio/support/SharedPlaybackLog.hpp"
#include "support/ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;

OrvoWaveformCacheWriter::Table table(float level) {
    return {{"song.wav", OrvoWaveform{{level, level / 2}, {level / 4, level / 8}}}};
}

TEST(OrvoWaveformCacheWriter, TheLatestTableOfEachFolderIsWrittenAndNothingIsLostAtTheEnd) {
    ScratchFolder first;
    ScratchFolder second;
    {
        OrvoWaveformCacheWriter writer;
        for (const float level : {0.1f, 0.2f, 0.3f}) writer.write(first.path(), table(level));
        writer.flush();
        EXPECT_EQ(OrvoWaveformCache::load(first.path()), table(0.3f));
        writer.write(second.path(), table(0.5f));
        writer.write(first.path(), table(0.7f));
    }
    EXPECT_EQ(OrvoWaveformCache::load(first.path()), table(0.7f));
    EXPECT_EQ(OrvoWaveformCache::load(second.path()), table(0.5f));
}

TEST(OrvoWaveformCacheWriter, ACacheThatCannotBeWrittenSaysSoInTheLogAndTheOldFileStays) {
    ScratchFolder folder;
    testing::writeFile(folder / "file", "a file where the working folder would be");
    const OrvoWaveformCacheWriter::Table notANumber = {
        {"odd.wav", OrvoWaveform{{0.5f, std::numeric_limits<float>::quiet_NaN()}, {0.25f, 0.125f}}}};
    OrvoWaveformCacheWriter writer;
    writer.write(folder.path(), table(0.3f));
    writer.flush();
    writer.write(folder.path(), notANumber);
    writer.write(folder / "file", table(0.5f));
    writer.flush();
    EXPECT_EQ(OrvoWaveformCache::load(folder.path()), table(0.3f));
    const std::vector<std::string> lines = testing::sharedLogLines("WAVEFORM_CACHE_FAILED ");
    for (const fs::path& cache : {folder / "waveforms-v2.json", folder / "file" / "waveforms-v2.json"}) {
        SCOPED_TRACE(cache);
        EXPECT_EQ(
            std::count_if(lines.begin(), lines.end(),
                          [&](const std::string& line) { return line.find(cache.string()) != std::string::npos; }),
            1);
    }
}

} // namespace
} // namespace cadenzio
