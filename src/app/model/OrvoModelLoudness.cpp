// Evening out loudness: each song's gain toward the playlist's target from its
// measured loudness and peak, handed to the engine. Gains follow from what was
// measured, so they never mark the playlist unsaved; they are saved at once
// when nothing else waits to be saved.
#include "app/model/OrvoModel.hpp"

#include "core/loudness/LoudnessNormalization.hpp"

namespace cadenzio {

namespace {

/// The target of a playlist that names none.
constexpr double kDefaultLoudnessTarget = -16;

} // namespace

double OrvoModel::loudnessTarget() const {
    const Playlist* list = playlist();
    return list && list->loudnessTargetLUFS ? *list->loudnessTargetLUFS : kDefaultLoudnessTarget;
}

void OrvoModel::applyLoudnessGains() {
    if (document_.songs.empty()) return;
    const Playlist* list = playlist();
    const bool evens = list && list->evensLoudness;
    const double target = loudnessTarget();
    const std::optional<Uuid> published = snapshot_.currentSongID;
    const std::optional<Uuid> loaded = engine_.snapshot().currentSongID;
    bool changed = false;
    for (Song& song : document_.songs) {
        double gain = 0;
        if (evens && song.measuredLoudnessLUFS)
            gain = LoudnessNormalization::gain(*song.measuredLoudnessLUFS, song.measuredPeakDBFS.value_or(0), target)
                       .decibels;
        if (gain == song.loudnessGainDecibels) continue;
        song.loudnessGainDecibels = gain;
        // The playing song takes the gain before the document reaches the engine,
        // which then keeps it loaded.
        if (song.id == published || song.id == loaded) engine_.syncSongDefinitionFromUI(song);
        changed = true;
    }
    if (!changed) return;
    documentDidChange();
    reloadEngineKeepingTransport();
    if (!isDirty_) saveAutomatically();
}

} // namespace cadenzio
