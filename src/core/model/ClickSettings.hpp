// The metronome of a click track: tempo, time signature, sound, levels,
// subdivision and where bar 1 falls. Making or decoding settings normalizes them
// into their ranges; code that assigns a field keeps the range itself.
#pragma once

#include "core/foundation/Uuid.hpp"
#include "core/json/JsonFwd.hpp"
#include "core/model/ClickSound.hpp"

#include <optional>
#include <string>

namespace cadenzio {

struct ClickSettings {
    ClickSettings(double bpm, int beatsPerBar, int beatUnit, ClickSound sound, double accentLevel, double beatLevel,
                  int subdivision, double subdivisionLevel, double firstBeatSeconds, bool fromFileStart,
                  std::optional<Uuid> referenceTrackID);

    /// Quarter notes per minute, whatever the beat unit: 30 ... 300.
    double bpm;
    /// Upper number of the time signature: 1 ... 16.
    int beatsPerBar;
    /// Lower number of the time signature: 4 or 8.
    int beatUnit;
    ClickSound sound;
    /// Linear levels 0 ... 1 of the accent (beat 1 of a bar), the other beats and the subdivisions.
    double accentLevel;
    double beatLevel;
    /// Ticks per beat: 1, 2 or 4.
    int subdivision;
    double subdivisionLevel;
    /// Time of bar 1, beat 1 on the song's timeline; 0 or more.
    double firstBeatSeconds;
    /// Also click the lead-in before the first beat, back to time 0.
    bool fromFileStart;
    /// A track the grid refers to; stored and coded only.
    std::optional<Uuid> referenceTrackID;

    /// Length of one beat: (60 / bpm) * (4 / beatUnit).
    double beatSeconds() const;
    double barSeconds() const;
    /// "4/4", "6/8".
    std::string timeSignatureText() const;

    bool operator==(const ClickSettings&) const = default;
};

template <>
struct JsonCodec<ClickSettings> {
    static JsonValue encode(const ClickSettings& settings);
    static ClickSettings decode(const JsonReader& reader);
};

} // namespace cadenzio
