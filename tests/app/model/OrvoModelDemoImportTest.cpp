// The demonstration import: the synthesized demonstration songs fill an empty
// playlist at start, in the order a file manager lists them, which is then set
// to Full mode with a 4 s crossfade, trims and one quieter song, and saved.
#include "app/model/OrvoModel.hpp"
#include "app/model/support/ImportFixtures.hpp"
#include "app/model/support/ModelRig.hpp"
#include "audio/synthesis/OrvoDemoSongs.hpp"
#include "core/showfiles/ShowBundleIO.hpp"
#include "support/ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <chrono>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;
using testing::ModelRig;
using testing::ScratchFolder;

// Fills a playlist from a folder of files while the model starts, then checks the result in the
// model, in the engine's copy and in the saved bundle. The rig names both folders in the
// environment, so a test writes its files into the demo folder first and only then calls
// startAndSettle. That call runs heartbeats until the import, the measuring and the saving have
// ended, and the tests read the document after it.
struct DemoRig {
    DemoRig() {
        rig.fakeDevices.add("fake:card", 2);
        rig.environment.libraryFolder = library.path();
        rig.environment.importFolder = demo.path();
    }
    /// Starts the model and waits until the songs are in, measured and saved.
    OrvoModel& startAndSettle(std::size_t songs) {
        OrvoModel& model = rig.start();
        // A timeout is recorded as a failure, yet the model is still returned, so the caller's own
        // checks also run and show how far it came.
        EXPECT_TRUE(rig.tickUntil(
            [&] {
                // The song count belongs to the condition because the other three parts can also
                // hold before an import has begun.
                return !model.importProgress() && model.loudnessPending() == 0 && !model.isDirty() &&
                       model.document().songs.size() == songs;
            },
            // The measurements run below other work: minutes on a busy machine.
            60000, std::chrono::milliseconds(5)));
        return model;
    }

    ModelRig rig;
    ScratchFolder library;
    ScratchFolder demo;
};

// Follows the playlist's items, not the order of the document's songs. Each item must name a song
// of the document, since the lookup is dereferenced unchecked.
std::vector<std::string> titles(const OrvoModel& model) {
    std::vector<std::string> result;
    for (const PlaylistItem& item : OrvoLibrary::playlist(model.document())->items)
        result.push_back(model.document().song(item.songID)->title);
    return result;
}

TEST(OrvoModelDemoImport, TheDemonstrationSongsArePlayedInFullModeWithTrimsACrossfadeAndAQuieterThirdSong) {
    DemoRig setup;
    OrvoDemoSongs::write(setup.demo.path(), 8000);
    OrvoModel& model = setup.startAndSettle(8);

    EXPECT_EQ(titles(model), std::vector<std::string>(OrvoDemoSongs::titles.begin(), OrvoDemoSongs::titles.end()));
    const Playlist& playlist = *OrvoLibrary::playlist(model.document());
    EXPECT_EQ(playlist.advanceMode, PlaylistAdvanceMode::automatic);
    EXPECT_EQ(playlist.crossfadeMilliseconds, 4000);
    // The songs last 36, 40, 32, 42, 30, 38, 34 and 40 s.
    const struct {
        // Times are in seconds from the start of the song, and an empty end means no trim there.
        // The third song of 32 s ends at 0.8 × 32 = 25.6, the fourth of 42 s at 42 - 42 / 6 = 35.
        double start;
        std::optional<double> end;
        double volume;
    } expected[] = {{0, std::nullopt, 1}, {6, std::nullopt, 1}, {0, 25.6, 0.71}, {3, 35, 1},
                    {0, std::nullopt, 1}, {6, std::nullopt, 1}, {0, 27.2, 1},    {3, 40 - 40.0 / 6, 1}};
    for (std::size_t i = 0; i < playlist.items.size(); ++i) {
        SCOPED_TRACE(i);
        const Song& song = *model.document().song(playlist.items[i].songID);
        EXPECT_NEAR(song.trimStartSeconds, expected[i].start, 1e-9);
        EXPECT_EQ(song.trimEndSeconds.has_value(), expected[i].end.has_value());
        // Dereferenced only when both ends exist; a missing one has already failed the check
        // above.
        if (song.trimEndSeconds && expected[i].end) {
            EXPECT_NEAR(*song.trimEndSeconds, *expected[i].end, 1e-9);
        }
        EXPECT_EQ(song.tracks[0].mix.volume, expected[i].volume);
        EXPECT_TRUE(song.measuredLoudnessLUFS);
    }
    EXPECT_EQ(model.engine().document()->playlists[0].advanceMode, PlaylistAdvanceMode::automatic)
        << "the engine plays in Full mode";
    // The wait for a model that is not dirty makes this reading of the bundle meaningful.
    EXPECT_EQ(ShowBundleIO::load(model.bundleURL()).songs, model.document().songs) << "saved";
    EXPECT_EQ(ShowBundleIO::load(model.bundleURL()).playlists, model.document().playlists);
}

TEST(OrvoModelDemoImport, FilesComeInTheOrderAFileManagerListsThem) {
    DemoRig setup;
    // Plain byte order would give "Track 10", "Track 2", "track 1". The expected order compares
    // the numbers as numbers and ignores case.
    for (const char* name : {"Track 10.wav", "Track 2.wav", "track 1.wav"}) testing::writeTone(setup.demo / name, 1);
    OrvoModel& model = setup.startAndSettle(3);
    EXPECT_EQ(titles(model), (std::vector<std::string>{"track 1", "Track 2", "Track 10"}));
}

TEST(OrvoModelDemoImport, NothingIsImportedWithoutALibraryFolderOrIntoAPlaylistWithSongs) {
    for (const bool withLibrary : {false, true}) {
        SCOPED_TRACE(withLibrary ? "a playlist with songs" : "no library folder");
        DemoRig setup;
        testing::writeTone(setup.demo / "Song.wav", 1);
        if (withLibrary) {
            setup.rig.writeLibrary({1});
        } else {
            // Takes back the folder that the rig's constructor has set.
            setup.rig.environment.libraryFolder.reset();
        }
        OrvoModel& model = setup.startAndSettle(withLibrary ? 1 : 0);
        EXPECT_EQ(titles(model), withLibrary ? std::vector<std::string>{"Song 1"} : std::vector<std::string>{});
        // The import would have switched to automatic, so manual shows that its playlist settings
        // were left out too.
        EXPECT_EQ(OrvoLibrary::playlist(model.document())->advanceMode, PlaylistAdvanceMode::manual);
    }
}

} // namespace
} // namespace cadenzio
