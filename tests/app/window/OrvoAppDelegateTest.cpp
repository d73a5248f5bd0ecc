// The application's delegate on a real model (without audio): the files it is
// asked to open, all held back in their order until the model is handed over,
// each opened in turn (and named as the next takes its place) or named with why
// not, and its answer to a request to quit.
#include "app/window/OrvoAppDelegate.hpp"
#include "app/model/support/ModelRig.hpp"
#include "audio/support/WavFile.hpp"
#include "core/library/OrvoLibrary.hpp"
#include "core/showfiles/ShowBundleIO.hpp"
#include "core/showfiles/ShowPackage.hpp"
#include "support/ScratchFolder.hpp"

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;

/// A playlist file of one song.
fs::path playlistFile(const fs::path& folder, const std::string& name) {
    const fs::path source = folder / (name + "-source");
    ShowDocument document = OrvoLibrary::newDocument(name);
    testing::ModelRig::addSong(document, source, "Song", 1);
    ShowBundleIO::save(document, source);
    const fs::path file = folder / (name + ".cadenzioorvo");
    ShowPackage::pack(source, file, ShowPackageKind::orvoPlaylist);
    return file;
}

/// A model whose untitled playlist has unsaved changes; each file it opens is recorded.
struct ChangedModel {
    ChangedModel() {
        rig.writeLibrary({2});
        rig.start();
        model().setOnChange([this](OrvoModel::Property property) {
            if (property == OrvoModel::Property::playlistFileURL && model().playlistFileURL())
                opened.push_back(model().playlistFileURL()->filename().string());
        });
        model().setFullMode(true);
        // The first opening gives the changes up; nothing is asked after it.
        rig.questions->answer = "Don’t save";
    }
    OrvoModel& model() { return *rig.model; }
    /// Runs the model until every file handed over has been read and asked about,
    /// and `count` files have opened (or that long).
    void settle(std::size_t count) {
        rig.serviceUntil([&] { return !model().openingName() && opened.size() >= count; });
    }

    testing::ModelRig rig;
    std::vector<std::string> opened;
};

TEST(OrvoAppDelegate, FilesHandedOverBeforeTheModelComesAreAllHeldAndOpenedInTurn) {
    testing::ScratchFolder scratch;
    const fs::path first = playlistFile(scratch.path(), "First");
    const fs::path capitals = scratch.path() / "Second.CADENZIOORVO";
    fs::rename(playlistFile(scratch.path(), "Second"), capitals);
    const fs::path notes = scratch.path() / "notes.txt";
    testing::writeFile(notes, "a text");
    ChangedModel changed;

    // Two hand-overs before the window exists: neither takes the place of the other.
    OrvoAppDelegate delegate;
    delegate.open({notes, first});
    delegate.open({capitals});
    EXPECT_FALSE(changed.model().playlistFileURL());
    EXPECT_TRUE(changed.rig.questions->asked.empty());

    delegate.setModel(&changed.model());
    changed.settle(2);
    EXPECT_EQ(changed.opened, (std::vector<std::string>{"First.cadenzioorvo", "Second.CADENZIOORVO"}));
    EXPECT_EQ(changed.model().status(),
              "“notes.txt” is not a Cadenzio Orvo playlist file. “First” was opened, then “Second” after it.");

    // With the model there, a file opens at once.
    delegate.open({first});
    changed.settle(3);
    EXPECT_EQ(changed.opened.back(), "First.cadenzioorvo");
}

TEST(OrvoAppDelegate, EachFileHandedOverIsOpenedInTurnOrNamedWithWhyNot) {
    testing::ScratchFolder scratch;
    const fs::path a = playlistFile(scratch.path(), "A");
    const fs::path b = playlistFile(scratch.path(), "B");
    const fs::path renamed = scratch.path() / "Tour.backup";
    fs::rename(playlistFile(scratch.path(), "Tour"), renamed);
    const fs::path song = scratch.path() / "Song.wav";
    testing::writeFloatWav(song, 48000, 2, testing::constantSamples(0.5, 48000, 2, 0.25f));
    const fs::path photos = scratch.path() / "Photos";
    fs::create_directories(photos);
    const fs::path concert = scratch.path() / "Concert.cadenziopkg";
    ShowBundleIO::save(OrvoLibrary::newDocument("Show"), scratch.path() / "show-source");
    ShowPackage::pack(scratch.path() / "show-source", concert, ShowPackageKind::show);
    struct Case {
        const char* name;
        std::vector<fs::path> handedOver;
        std::vector<std::string> opened;
        const char* english;
        const char* czech;
    };
    const Case cases[] = {
        {"two playlist files, a song and a playlist under another extension",
         {song, a, renamed, b},
         {"A.cadenzioorvo", "Tour.backup", "B.cadenzioorvo"},
         "“Song.wav” is not a Cadenzio Orvo playlist file. “A” was opened, then “Tour” after it. “Tour” was opened, "
         "then “B” after it.",
         "“Song.wav” není soubor playlistu Cadenzio Orvo. Byl otevřen “A” a po něm “Tour”. Byl otevřen “Tour” a po "
         "něm “B”."},
        {"a folder",
         {photos, a},
         {"A.cadenzioorvo"},
         "“Photos”: This is not a Cadenzio Orvo playlist",
         "“Photos”: Toto není playlist Cadenzio Orvo"},
        {"a show of the other edition",
         {a, concert},
         {"A.cadenzioorvo"},
         "“Concert.cadenziopkg”: This is a Cadenzio Marovenda show. Open it in Cadenzio Marovenda.",
         "“Concert.cadenziopkg”: Toto je show Cadenzio Marovenda. Otevřete ji v Cadenzio Marovenda."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChangedModel changed;
        OrvoAppDelegate delegate;
        delegate.setModel(&changed.model());
        delegate.open(c.handedOver);
        changed.settle(c.opened.size());
        EXPECT_EQ(changed.opened, c.opened);
        EXPECT_EQ(changed.model().status(), c.english);
        changed.model().setLanguage(AppLanguage::czech);
        EXPECT_EQ(changed.model().status(), c.czech);
        changed.model().setLanguage(AppLanguage::english);
    }
}

TEST(OrvoAppDelegate, APlaylistPathWhereNothingIsSaysSoInTheRunningWindow) {
    testing::ScratchFolder scratch;
    testing::ModelRig rig;
    rig.writeLibrary({2});
    OrvoModel& model = rig.start();
    OrvoAppDelegate delegate;
    delegate.setModel(&model);

    // As a second start hands it over: the path of a file that is not there.
    delegate.open({scratch.path() / "Gone.cadenzioorvo"});
    EXPECT_EQ(model.status(), "The playlist file “Gone.cadenzioorvo” was not found.");
    EXPECT_FALSE(model.playlistFileURL());
}

TEST(OrvoAppDelegate, AQuitIsTheModelsDecisionAndGrantedAtOnceWithoutAModel) {
    OrvoAppDelegate delegate;
    EXPECT_EQ(delegate.shouldTerminate(), OrvoModel::TerminateReply::now);

    testing::ModelRig rig;
    rig.writeLibrary({2});
    OrvoModel& model = rig.start();
    model.setFullMode(true);
    delegate.setModel(&model);
    rig.questions->answer = "Cancel";
    EXPECT_EQ(delegate.shouldTerminate(), OrvoModel::TerminateReply::cancel);
    ASSERT_EQ(rig.questions->asked.size(), 1u);
    EXPECT_EQ(rig.questions->asked[0].title, "Save changes before quitting?");
    rig.questions->answer = "Ctrl+D";
    EXPECT_EQ(delegate.shouldTerminate(), OrvoModel::TerminateReply::now);
    delegate.setModel(nullptr);
    EXPECT_EQ(delegate.shouldTerminate(), OrvoModel::TerminateReply::now);
}

} // namespace
} // namespace cadenzio
