#include "core/model/ShowManifest.hpp"

#include "core/foundation/HashCombine.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/levels/OutputTrim.hpp"

namespace cadenzio {

JsonValue JsonCodec<ShowManifest>::encode(const ShowManifest& manifest) {
    return JsonObjectWriter()
        .put("schemaVersion", manifest.schemaVersion)
        .put("showID", manifest.showID)
        .put("name", manifest.name)
        .put("sampleRate", manifest.sampleRate)
        .put("bitDepth", manifest.bitDepth)
        .put("network", manifest.network)
        .put("preferredOutputDeviceUID", manifest.preferredOutputDeviceUID)
        .put("preferredOutputDeviceName", manifest.preferredOutputDeviceName)
        .put("preferredAudioBufferFrames", manifest.preferredAudioBufferFrames)
        .putUnlessDefault("usesRehearsalPlaceholderAudio", manifest.usesRehearsalPlaceholderAudio, false)
        .put("videoPlaceholderRelativePath", manifest.videoPlaceholderRelativePath)
        .put("videoPlaceholderName", manifest.videoPlaceholderName)
        .put("videoPlaceholderSourceRelativePath", manifest.videoPlaceholderSourceRelativePath)
        .putUnlessDefault("videoPlaceholderEnabled", manifest.videoPlaceholderEnabled, true)
        .putUnlessDefault("videoPlaceholderBeforePlaylist", manifest.videoPlaceholderBeforePlaylist, false)
        .putUnlessDefault("outputTrimDecibels", manifest.outputTrimDecibels, 0.0)
        .put("androidOutputDevice", manifest.androidOutputDevice)
        .take();
}

ShowManifest JsonCodec<ShowManifest>::decode(const JsonReader& reader) {
    ShowManifest manifest;
    manifest.schemaVersion = reader.required<std::int64_t>("schemaVersion");
    manifest.showID = reader.required<Uuid>("showID");
    manifest.name = reader.required<std::string>("name");
    manifest.sampleRate = reader.required<double>("sampleRate");
    manifest.bitDepth = reader.required<std::int64_t>("bitDepth");
    manifest.network = reader.required<NetworkSettings>("network");
    manifest.preferredOutputDeviceUID = reader.optional<std::string>("preferredOutputDeviceUID");
    manifest.preferredOutputDeviceName = reader.optional<std::string>("preferredOutputDeviceName");
    manifest.preferredAudioBufferFrames = reader.optional<std::int64_t>("preferredAudioBufferFrames");
    manifest.usesRehearsalPlaceholderAudio = reader.valueOr("usesRehearsalPlaceholderAudio", false);
    manifest.videoPlaceholderRelativePath = reader.optional<std::string>("videoPlaceholderRelativePath");
    manifest.videoPlaceholderName = reader.optional<std::string>("videoPlaceholderName");
    manifest.videoPlaceholderSourceRelativePath = reader.optional<std::string>("videoPlaceholderSourceRelativePath");
    manifest.videoPlaceholderEnabled = reader.valueOr("videoPlaceholderEnabled", true);
    manifest.videoPlaceholderBeforePlaylist = reader.valueOr("videoPlaceholderBeforePlaylist", false);
    manifest.outputTrimDecibels = OutputTrim::clamped(reader.valueOr("outputTrimDecibels", 0.0));
    manifest.androidOutputDevice = reader.optional<std::string>("androidOutputDevice");
    return manifest;
}

} // namespace cadenzio

std::size_t std::hash<cadenzio::ShowManifest>::operator()(const cadenzio::ShowManifest& m) const noexcept {
    return cadenzio::hashValues(m.schemaVersion, m.showID, m.name, m.sampleRate, m.bitDepth, m.network,
                                m.preferredOutputDeviceUID, m.preferredOutputDeviceName, m.preferredAudioBufferFrames,
                                m.usesRehearsalPlaceholderAudio, m.videoPlaceholderRelativePath,
                                m.videoPlaceholderSourceRelativePath, m.videoPlaceholderName, m.videoPlaceholderEnabled,
                                m.videoPlaceholderBeforePlaylist, m.outputTrimDecibels, m.androidOutputDevice);
}
