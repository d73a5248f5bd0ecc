// One track of a song: what it carries, where its media lies in the show folder,
// the output group it plays through, its own routing and mix, its automation
// lanes, its MIDI destination and control events, and its timecode and click
// settings. Identified by `id`.
#pragma once

#include "core/automation/AutomatableParameter.hpp"
#include "core/automation/AutomationLane.hpp"
#include "core/automation/TrackAutomationDisplayState.hpp"
#include "core/foundation/Uuid.hpp"
#include "core/json/JsonFwd.hpp"
#include "core/model/ClickSettings.hpp"
#include "core/model/MIDIControlEvent.hpp"
#include "core/model/OutputRouting.hpp"
#include "core/model/TimecodeFrameRate.hpp"
#include "core/model/TimecodeOutputMode.hpp"
#include "core/model/TrackKind.hpp"
#include "core/model/TrackMixState.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cadenzio {

struct TrackDefinition {
    /// Stores every value as given, except a media offset below 0 (or NaN), which becomes 0.
    TrackDefinition(Uuid id, std::string name, TrackKind kind, std::optional<Uuid> groupID, OutputRouting routing,
                    TrackMixState mix, std::optional<std::string> mediaRelativePath = std::nullopt,
                    std::optional<std::string> videoSourceRelativePath = std::nullopt,
                    std::optional<double> mediaDurationSeconds = std::nullopt,
                    std::vector<AutomationLane> automation = {},
                    TrackAutomationDisplayState automationVisibility = TrackAutomationDisplayState::hidden,
                    std::optional<std::string> midiDestinationID = std::nullopt,
                    std::optional<TimecodeFrameRate> timecodeFrameRate = std::nullopt,
                    double timecodeStartOffsetSeconds = 0,
                    std::optional<TimecodeOutputMode> timecodeMode = std::nullopt,
                    std::optional<ClickSettings> click = std::nullopt, double mediaOffsetSeconds = 0,
                    std::optional<std::vector<MIDIControlEvent>> midiEvents = std::nullopt);

    Uuid id;
    std::string name;
    TrackKind kind;
    /// The output group the track plays through; absent when not assigned.
    std::optional<Uuid> groupID;
    /// The track's own device and first channel, for when it reaches no group.
    OutputRouting routing;
    TrackMixState mix;
    /// The media file (audio, MIDI or video) relative to the show folder, stored
    /// as read: join it to the folder only through SafeRelativePath.
    std::optional<std::string> mediaRelativePath;
    /// A source video file that belongs to the track, relative to the show folder.
    std::optional<std::string> videoSourceRelativePath;
    std::optional<double> mediaDurationSeconds;
    /// Volume, pan and mute lanes; only the first lane of a parameter counts.
    std::vector<AutomationLane> automation;
    TrackAutomationDisplayState automationVisibility;
    /// Unique id of the MIDI output a MIDI or MTC track sends to.
    std::optional<std::string> midiDestinationID;
    std::optional<TimecodeFrameRate> timecodeFrameRate;
    /// The timecode time at the start of the song's timeline.
    double timecodeStartOffsetSeconds;
    std::optional<TimecodeOutputMode> timecodeMode;
    std::optional<ClickSettings> click;
    /// Where the media's first sample plays on the song's timeline.
    double mediaOffsetSeconds;
    /// Control events the track sends instead of its MIDI file; an empty list is
    /// not the same as none.
    std::optional<std::vector<MIDIControlEvent>> midiEvents;

    /// A media path is present and not empty.
    bool hasMedia() const { return mediaRelativePath && !mediaRelativePath->empty(); }

    /// A copy for pasting: a new id, the name followed directly by `nameSuffix`,
    /// and lanes and points with new ids; everything else (MIDI event ids too) kept.
    TrackDefinition duplicateForPaste(std::string_view nameSuffix) const;

    /// The first lane of the parameter, or a new empty linear lane when there is none.
    AutomationLane automationLane(AutomatableParameter parameter) const;
    /// The lane playback applies for the parameter: the first lane of it, when it
    /// has points and its switch is on (volume and pan lanes need their display
    /// switch; a mute lane needs none). Points into `automation`; null otherwise.
    const AutomationLane* activeAutomationLane(AutomatableParameter parameter) const;

    bool operator==(const TrackDefinition&) const = default;
};

template <>
struct JsonCodec<TrackDefinition> {
    static JsonValue encode(const TrackDefinition& track);
    static TrackDefinition decode(const JsonReader& reader);
};

} // namespace cadenzio
