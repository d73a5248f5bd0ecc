// What a track carries: mono or stereo audio, MIDI, LTC or MTC timecode, video or
// a click; with the tests that tell which mixing and which controls apply to it.
#pragma once

#include "core/json/JsonFwd.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace cadenzio {

class TrackKind {
public:
    enum Value : std::uint8_t { audioMono, audioStereo, midi, timecodeLTC, timecodeMTC, video, click };

    constexpr TrackKind(Value value) : value_(value) {}

    /// Every kind, in declaration order.
    static std::span<const TrackKind> allCases();
    /// The kind whose raw text is exactly `raw`, else none.
    static std::optional<TrackKind> fromRawValue(std::string_view raw);

    /// "audio_mono", "audio_stereo", "midi", "timecode_ltc", "timecode_mtc", "video" or "click".
    std::string_view rawValue() const;

    /// True for the two stereo kinds (stereo audio and video).
    bool supportsStereoPanControl() const;
    /// True for the kinds whose sound the mixer adds to the group outputs (the click only while enabled).
    bool participatesInAudioMix() const;
    /// True for every kind but MIDI.
    bool supportsVolumeMixControl() const;

    constexpr operator Value() const { return value_; }

private:
    Value value_;
};

template <>
struct JsonCodec<TrackKind> {
    static JsonValue encode(TrackKind kind);
    static TrackKind decode(const JsonReader& reader);
};

} // namespace cadenzio
