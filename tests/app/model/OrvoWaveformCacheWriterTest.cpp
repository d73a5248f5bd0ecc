// Writing waveform caches off the main thread: the latest table of a folder is
// what the file holds once flushed, and nothing handed over is lost when the
// writer goes.
#include "app/model/OrvoWaveformCacheWriter.hpp"
#include "app/model/OrvoWaveformCache.hpp"
#include "support/ScratchFolder.hpp"

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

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

} // namespace
} // namespace cadenzio
