// The show-wide settings of a document: identity and name, sample rate and bit
// depth, sync settings, the preferred output device and buffer, the video
// placeholder and the trim of the whole output.
#pragma once

#include "core/foundation/Uuid.hpp"
#include "core/json/JsonFwd.hpp"
#include "core/model/NetworkSettings.hpp"
#include "core/model/SchemaVersion.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace cadenzio {

struct ShowManifest {
    std::int64_t schemaVersion = SchemaVersion(SchemaVersion::initial).rawValue();
    Uuid showID;
    std::string name;
    double sampleRate = CadenzioConstants::defaultSampleRate; ///< hertz
    std::int64_t bitDepth = CadenzioConstants::defaultBitDepth;
    NetworkSettings network;
    std::optional<std::string> preferredOutputDeviceUID;
    std::optional<std::string> preferredOutputDeviceName;
    std::optional<std::int64_t> preferredAudioBufferFrames;
    /// Carried for the show; nothing here reads it.
    bool usesRehearsalPlaceholderAudio = false;
    /// The placeholder picture or video the video output shows when no song video
    /// plays, relative to the show folder (join with SafeRelativePath).
    std::optional<std::string> videoPlaceholderRelativePath;
    /// The placeholder's source file, of which the file above may be a converted copy.
    std::optional<std::string> videoPlaceholderSourceRelativePath;
    /// File name of the placeholder as shown to the user.
    std::optional<std::string> videoPlaceholderName;
    /// Turning the placeholder off keeps its file.
    bool videoPlaceholderEnabled = true;
    /// The placeholder is shown already before the playlist first starts.
    bool videoPlaceholderBeforePlaylist = false;
    /// Trim of the whole output, kept within -24 ... +12 dB when read.
    double outputTrimDecibels = 0;
    /// Output device chosen for the document on an Android device; stored and passed on.
    std::optional<std::string> androidOutputDevice;

    bool operator==(const ShowManifest&) const = default;
};

/// Fields at their default are left out when written (the first six are always
/// written); reading fills the defaults and clamps the output trim.
template <>
struct JsonCodec<ShowManifest> {
    static JsonValue encode(const ShowManifest& manifest);
    static ShowManifest decode(const JsonReader& reader);
};

} // namespace cadenzio

template <>
struct std::hash<cadenzio::ShowManifest> {
    std::size_t operator()(const cadenzio::ShowManifest& manifest) const noexcept;
};
