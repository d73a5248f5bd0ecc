// Saves a playlist again and again until it is killed, for the tests that kill a
// save at a random moment. Every round renames all songs "Version <n>" and saves
// ("save") or saves under the other of two names, the second file first
// ("saveas"), then prints "saved <n>". Numbering goes on from the version the
// first file holds.
//
//   cadenzio_orvo_save_child <library folder> save <playlist file>
//   cadenzio_orvo_save_child <library folder> saveas <playlist file> <other file>
#include "app/model/OrvoModel.hpp"
#include "audio/device/FakeAudioDevice.hpp"

#include <cstdio>
#include <string>

using namespace cadenzio;

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    const std::string mode = argv[2];
    const std::filesystem::path files[2] = {argv[3], argc > 4 ? argv[4] : argv[3]};
    if (mode != "save" && mode != "saveas") return 2;

    testing::FakeDeviceSystem devices;
    OrvoModelPorts ports;
    ports.settings = SettingsStore::inMemory();
    ports.environment.libraryFolder = std::filesystem::path(argv[1]);
    ports.environment.isTestHost = true;
    ports.devices = &devices;
    ports.makeMIDIOutput = PlaybackEngine::noMIDIOutput;
    OrvoModel model(std::move(ports));
    model.switchTo(OrvoModel::prepareWorkingFolder(files[0], model.openRoot()).folder, files[0], false, true);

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
