// The display values of the playlist's lane list, built from the document and the
// transport's positions: one lane per playlist entry whose song exists, in
// playlist order, with its caption and loudness detail, its texts as the lanes
// show them (OrvoSongTexts) and the crossfade zones at its two ends. Plain values
// in, lanes out; the window builds the lanes afresh whenever the model changes.
//
// Crossfade zones exist only in Full mode with a crossfade: every entry that is
// not skipped leads into the next playable one (round the end when the playlist
// loops), the current entry leads into the chosen next song instead, and the
// entry after which playback stops leads nowhere. A transition's zone is half
// the crossfade, at most half of either song, and is kept under the incoming
// entry, so that it shows at the end of every lane leading into that entry and
// at the start of the entry itself.
#pragma once

#include "app/window/OrvoLaneEnvelopes.hpp"
#include "core/model/Playlist.hpp"
#include "core/model/ShowDocument.hpp"
#include "core/model/Song.hpp"
#include "ui/lanes/OrvoLane.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace cadenzio {

class OrvoModel;
class OrvoSongTexts;

class OrvoLanesBuilder {
public:
    struct Inputs {
        /// Must outlive the build.
        const ShowDocument* document = nullptr;
        /// The entry the transport holds (or is going to).
        std::int64_t currentIndex = 0;
        /// The chosen next song.
        std::optional<std::int64_t> preselectedIndex{};
        /// The entry after which playback stops.
        std::optional<std::int64_t> stopAfterIndex{};
        bool isFullMode = false;
        double loudnessTarget = -16;
        /// A song's waveform envelopes; empty: lanes without envelopes.
        std::function<OrvoLaneEnvelopes::Pair(const Song&)> envelopes{};
        /// What keeps a song from playing, by song id; must outlive the build.
        const std::map<Uuid, std::string>* songIssues = nullptr;
        /// The songs' texts kept from earlier builds; none: worked out for this build alone.
        OrvoSongTexts* texts = nullptr;
    };

    /// The caption line of a lane: the playing length, and the loudness gain applied.
    struct Caption {
        std::string caption;
        /// Empty while loudness evening is off, for a song not yet measured and for a silent one.
        std::string gainCaption;
        /// The gain had to be limited below what evening asks for.
        bool isWarning = false;
        friend bool operator==(const Caption&, const Caption&) = default;
    };

    /// The model's document and positions; the envelopes shared through `envelopes`,
    /// the songs' texts kept in `texts`.
    static Inputs of(const OrvoModel& model, OrvoLaneEnvelopes& envelopes, OrvoSongTexts& texts);

    static std::vector<OrvoLane> lanes(const Inputs& inputs);

    /// `playlist` is the edition's playlist, none without one.
    static Caption caption(const Song& song, const Playlist* playlist, double loudnessTarget);
    /// One to three lines: the measured loudness, the gain evening applies and why it is limited.
    static std::string detail(const Song& song, const Playlist* playlist, double loudnessTarget);
};

} // namespace cadenzio
