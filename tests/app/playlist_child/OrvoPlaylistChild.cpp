// A model in a process of its own that the tests kill in the middle of its work.
//
// "save" and "saveas" save a playlist again and again: every round renames all
// songs "Version <n>" and saves ("save") or saves under the other of two names,
// the second file first ("saveas"), then prints "saved <n>". Numbering goes on
// from the version the first file holds.
//
// "open" hands a playlist file to the untitled playlist, which has an edit not
// saved, and prints "asked" once the file is read and its question is open; the
// question is never answered.
//
//   cadenzio_orvo_playlist_child <library folder> save <playlist file>
//   cadenzio_orvo_playlist_child <library folder> saveas <playlist file> <other file>
//   cadenzio_orvo_playlist_child <library folder> open <playlist file>
#include "app/model/OrvoModel.hpp"
#include "audio/device/FakeAudioDevice.hpp"
#include "core/showfiles/ShowPackage.hpp"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

using namespace cadenzio;

namespace {

/// Says that it is asked, then waits until the process is killed.
class UnansweredQuestions final : public OrvoQuestionPresenter {
public:
    std::optional<std::size_t> present(const OrvoQuestion&) override {
        std::puts("asked");
        std::fflush(stdout);
        for (;;) ::pause();
    }
};

int saveUntilKilled(OrvoModel& model, const std::string& mode, const std::filesystem::path (&files)[2]) {
    model.switchTo(OrvoModel::prepareWorkingFolder(files[0], model.openRoot()).folder, files[0],
                   ShowPackage::identity(files[0]), OrvoModel::driveOf(files[0]), false, true);
    int version = 0;
    if (!model.document().songs.empty()) {
        const std::string& title = model.document().songs.front().title;
        if (title.starts_with("Version ")) version = std::stoi(title.substr(8));
    }
    for (int round = 1;; ++round) {
        ++version;
        for (const Song& song : std::vector<Song>(model.document().songs))
            model.rename(song.id, "Version " + std::to_string(version));
        const bool saved = mode == "save" ? model.saveNow() : model.saveAs(files[round % 2]);
        if (!saved) {
            std::printf("failed %s\n", model.status().c_str());
            return 1;
        }
        std::printf("saved %d\n", version);
        std::fflush(stdout);
    }
}

int openUntilKilled(OrvoModel& model, const std::filesystem::path& file) {
    model.setCrossfade(2);
    model.openPlaylist(file);
    // The reading's result comes back through the heartbeat, which is run here by hand.
    for (;;) {
        model.tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    const std::string mode = argv[2];
    const std::filesystem::path files[2] = {argv[3], argc > 4 ? argv[4] : argv[3]};
    if (mode != "save" && mode != "saveas" && mode != "open") return 2;

    testing::FakeDeviceSystem devices;
    OrvoModelPorts ports;
    ports.settings = SettingsStore::inMemory();
    ports.environment.libraryFolder = std::filesystem::path(argv[1]);
    ports.environment.isTestHost = true;
    ports.devices = &devices;
    ports.makeMIDIOutput = PlaybackEngine::noMIDIOutput;
    ports.questions = std::make_shared<UnansweredQuestions>();
    OrvoModel model(std::move(ports));
    return mode == "open" ? openUntilKilled(model, files[0]) : saveUntilKilled(model, mode, files);
}
