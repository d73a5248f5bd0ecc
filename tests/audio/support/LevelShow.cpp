/*
 * Builds a show whose songs are told apart by the constant level of their samples, and plays it on
 * a test engine. The constructor writes the media and fills songs, levels and the document; load()
 * hands the document to the engine, and the playing methods then step the engine and look at its
 * snapshot or output. Two engine callbacks record titles in the order they are reported.
 */
#include "audio/support/LevelShow.hpp"

#include "audio/support/WavFile.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio::testing {

bool allAt(std::span<const float> samples, float level) {
    // An empty stretch passes too, so the check proves something only when there are samples.
    return std::all_of(samples.begin(), samples.end(), [&](float sample) { return std::abs(sample - level) < 1e-5f; });
}

LevelShow::LevelShow(const std::vector<Entry>& entries, PlaylistAdvanceMode mode, double crossfadeMilliseconds) {
    for (const Entry& entry : entries) {
        levels[entry.title] = entry.level;
        const std::string media =
            rig.addMedia(entry.title + ".wav", constantSamples(entry.seconds, 48000, 2, entry.level));
        songs.push_back(EngineRig::audioSong(entry.title, media, entry.seconds));
    }
    document = EngineRig::document(songs, mode, crossfadeMilliseconds);
    // Both callbacks capture `this`: the object has to stay at its address while the engine may
    // call them.
    rig.engine.setOnActiveSongDidChange([this](const Song& song, const auto&) { current.push_back(song.title); });
    rig.engine.setOnNextSongDidPreload([this](const Song& song, const auto&) { preloaded.push_back(song.title); });
}

void LevelShow::load() {
    rig.load(document);
    document = *rig.engine.document();
}

std::optional<Uuid> LevelShow::currentSongID() const { return rig.engine.snapshot().currentSongID; }

const Song& LevelShow::song(const std::string& title) const {
    // The title has to be one of the constructor's entries.
    return *std::find_if(songs.begin(), songs.end(), [&](const Song& song) { return song.title == title; });
}

bool LevelShow::becameCurrent(const std::string& title) const {
    return std::find(current.begin(), current.end(), title) != current.end();
}

bool LevelShow::playUntilCurrent(const std::string& title) {
    return rig.pumpUntil(
        [&] {
            rig.cycle();
            return currentSongID() == song(title).id;
        },
        levelShowDecodeLimit);
}

bool LevelShow::soundsOnceReleased(const std::string& title) {
    rig.decodes.release(title);
    if (!playUntilCurrent(title)) return false;
    rig.cycles(2); // past the jump's short fade-in
    return allAt(rig.cycles(4), levels.at(title));
}

} // namespace cadenzio::testing
