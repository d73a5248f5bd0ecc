/*
 * Maps track kinds to and from their stored text and answers which controls apply. One table feeds
 * parsing, printing and both JSON directions, so a new kind needs a row there as well as an entry
 * in the list of all cases.
 */
#include "core/model/TrackKind.hpp"

#include "core/json/JsonCoding.hpp"

namespace cadenzio {
namespace {

constexpr TrackKind kAllCases[] = {TrackKind::audioMono,   TrackKind::audioStereo, TrackKind::midi,
                                   TrackKind::timecodeLTC, TrackKind::timecodeMTC, TrackKind::video,
                                   TrackKind::click};

constexpr std::pair<TrackKind, std::string_view> kRawValues[] = {
    {TrackKind::audioMono, "audio_mono"},
    {TrackKind::audioStereo, "audio_stereo"},
    {TrackKind::midi, "midi"},
    {TrackKind::timecodeLTC, "timecode_ltc"},
    {TrackKind::timecodeMTC, "timecode_mtc"},
    {TrackKind::video, "video"},
    {TrackKind::click, "click"},
};
constexpr JsonRawEnum<TrackKind> kRaw{kRawValues, "TrackKind"};

} // namespace

std::span<const TrackKind> TrackKind::allCases() { return kAllCases; }

std::optional<TrackKind> TrackKind::fromRawValue(std::string_view raw) { return kRaw.parse(raw); }

std::string_view TrackKind::rawValue() const { return kRaw.text(*this); }

bool TrackKind::supportsStereoPanControl() const { return value_ == audioStereo || value_ == video; }

// Tested by exclusion, so a newly added kind counts as mixed until it is listed here.
bool TrackKind::participatesInAudioMix() const {
    return value_ != midi && value_ != timecodeLTC && value_ != timecodeMTC;
}

// Timecode kinds pass although they are not part of the audio mix.
bool TrackKind::supportsVolumeMixControl() const { return value_ != midi; }

JsonValue JsonCodec<TrackKind>::encode(TrackKind kind) { return kRaw.encode(kind); }

TrackKind JsonCodec<TrackKind>::decode(const JsonReader& reader) { return kRaw.decode(reader); }

} // namespace cadenzio
