/*
 * Builds, copies, queries and serializes a track. Decoding gathers the JSON fields and passes them
 * through the constructor, so a loaded track gets the same lower bound on its media offset as one
 * built in code. Copying for a paste starts from a full member copy and then replaces the
 * identities that must not be shared. The two automation queries share one lookup in which the
 * first matching lane wins: one hands out a value and makes up a lane when none exists, the other
 * hands out a pointer, and only for a lane that takes effect.
 */
#include "core/model/TrackDefinition.hpp"

#include "core/foundation/Clamping.hpp"
#include "core/json/JsonCoding.hpp"

namespace cadenzio {
namespace {

// When two lanes carry the same parameter, the later one is never reached. The result points into
// `lanes`, so it dangles once that vector reallocates or is destroyed.
const AutomationLane* firstLane(const std::vector<AutomationLane>& lanes, AutomatableParameter parameter) {
    for (const auto& lane : lanes)
        if (lane.parameter == parameter) return &lane;
    return nullptr;
}

} // namespace

// The bound on the media offset holds only at construction: the member is public and a later
// assignment is not clamped. Several neighbouring parameters share a type, so two swapped
// arguments, such as the media path and the video source path, would still compile.
TrackDefinition::TrackDefinition(Uuid id, std::string name, TrackKind kind, std::optional<Uuid> groupID,
                                 OutputRouting routing, TrackMixState mix, std::optional<std::string> mediaRelativePath,
                                 std::optional<std::string> videoSourceRelativePath,
                                 std::optional<double> mediaDurationSeconds, std::vector<AutomationLane> automation,
                                 TrackAutomationDisplayState automationVisibility,
                                 std::optional<std::string> midiDestinationID,
                                 std::optional<TimecodeFrameRate> timecodeFrameRate, double timecodeStartOffsetSeconds,
                                 std::optional<TimecodeOutputMode> timecodeMode, std::optional<ClickSettings> click,
                                 double mediaOffsetSeconds, std::optional<std::vector<MIDIControlEvent>> midiEvents)
    : id(id), name(std::move(name)), kind(kind), groupID(groupID), routing(std::move(routing)), mix(mix),
      mediaRelativePath(std::move(mediaRelativePath)), videoSourceRelativePath(std::move(videoSourceRelativePath)),
      mediaDurationSeconds(mediaDurationSeconds), automation(std::move(automation)),
      automationVisibility(automationVisibility), midiDestinationID(std::move(midiDestinationID)),
      timecodeFrameRate(timecodeFrameRate), timecodeStartOffsetSeconds(timecodeStartOffsetSeconds),
      timecodeMode(timecodeMode), click(std::move(click)), mediaOffsetSeconds(atLeast(mediaOffsetSeconds, 0)),
      midiEvents(std::move(midiEvents)) {}

TrackDefinition TrackDefinition::duplicateForPaste(std::string_view nameSuffix) const {
    TrackDefinition copy = *this;
    copy.id = Uuid::random();
    copy.name += nameSuffix;
    // The copied lanes still hold the original ids, so they are dropped and rebuilt from this
    // track's own `automation`, which stays untouched.
    copy.automation.clear();
    for (const auto& lane : automation) {
        std::vector<AutomationPoint> points;
        points.reserve(lane.points().size());
        // Time and value are carried over in the same order, so only the identity of each point
        // differs.
        for (const auto& point : lane.points()) points.push_back({Uuid::random(), point.timeSeconds, point.value});
        copy.automation.emplace_back(Uuid::random(), lane.parameter, lane.interpolation, std::move(points));
    }
    return copy;
}

// Returns a copy, so edits reach the track only when the caller stores the lane back. For a
// missing lane each call makes a fresh id, and the track itself is not changed.
AutomationLane TrackDefinition::automationLane(AutomatableParameter parameter) const {
    if (const auto* lane = firstLane(automation, parameter)) return *lane;
    return AutomationLane(Uuid::random(), parameter, AutomationInterpolation::linear, {});
}

const AutomationLane* TrackDefinition::activeAutomationLane(AutomatableParameter parameter) const {
    const auto* lane = firstLane(automation, parameter);
    // An empty first lane ends the search here, even if a later lane for the same parameter has
    // points.
    if (!lane || lane->points().empty()) return nullptr;
    switch (parameter) {
    case AutomatableParameter::volume: return automationVisibility.showVolume ? lane : nullptr;
    case AutomatableParameter::pan: return automationVisibility.showPan ? lane : nullptr;
    case AutomatableParameter::mute: return lane;
    }
    // Reached only by a parameter value outside the three cases above.
    return nullptr;
}

// A media offset of 0 is not written, which matches the 0.0 that decoding falls back on.
JsonValue JsonCodec<TrackDefinition>::encode(const TrackDefinition& track) {
    return JsonObjectWriter()
        .put("id", track.id)
        .put("name", track.name)
        .put("kind", track.kind)
        .put("groupID", track.groupID)
        .put("routing", track.routing)
        .put("mix", track.mix)
        .put("mediaRelativePath", track.mediaRelativePath)
        .put("videoSourceRelativePath", track.videoSourceRelativePath)
        .put("mediaDurationSeconds", track.mediaDurationSeconds)
        .put("automation", track.automation)
        .put("automationVisibility", track.automationVisibility)
        .put("midiDestinationID", track.midiDestinationID)
        .put("timecodeFrameRate", track.timecodeFrameRate)
        .put("timecodeStartOffsetSeconds", track.timecodeStartOffsetSeconds)
        .put("timecodeMode", track.timecodeMode)
        .put("click", track.click)
        .putUnlessDefault("mediaOffsetSeconds", track.mediaOffsetSeconds, 0.0)
        .put("midiEvents", track.midiEvents)
        .take();
}

TrackDefinition JsonCodec<TrackDefinition>::decode(const JsonReader& reader) {
    auto id = reader.required<Uuid>("id");
    auto name = reader.required<std::string>("name");
    auto kind = reader.required<TrackKind>("kind");
    auto groupID = reader.optional<Uuid>("groupID");
    auto routing = reader.required<OutputRouting>("routing");
    auto mix = reader.required<TrackMixState>("mix");
    auto mediaRelativePath = reader.optional<std::string>("mediaRelativePath");
    auto videoSourceRelativePath = reader.optional<std::string>("videoSourceRelativePath");
    auto mediaDurationSeconds = reader.optional<double>("mediaDurationSeconds");
    // Automation, its visibility and the two offsets fall back on the same defaults as the
    // constructor's parameters.
    auto automation = reader.valueOr("automation", std::vector<AutomationLane>{});
    auto automationVisibility = reader.valueOr("automationVisibility", TrackAutomationDisplayState::hidden);
    auto midiDestinationID = reader.optional<std::string>("midiDestinationID");
    auto timecodeFrameRate = reader.optional<TimecodeFrameRate>("timecodeFrameRate");
    auto timecodeStartOffsetSeconds = reader.valueOr("timecodeStartOffsetSeconds", 0.0);
    auto timecodeMode = reader.optional<TimecodeOutputMode>("timecodeMode");
    auto click = reader.optional<ClickSettings>("click");
    auto mediaOffsetSeconds = reader.valueOr("mediaOffsetSeconds", 0.0);
    auto midiEvents = reader.optional<std::vector<MIDIControlEvent>>("midiEvents");
    return TrackDefinition(id, std::move(name), kind, groupID, std::move(routing), mix, std::move(mediaRelativePath),
                           std::move(videoSourceRelativePath), mediaDurationSeconds, std::move(automation),
                           automationVisibility, std::move(midiDestinationID), timecodeFrameRate,
                           timecodeStartOffsetSeconds, timecodeMode, std::move(click), mediaOffsetSeconds,
                           std::move(midiEvents));
}

} // namespace cadenzio
