/*
 * Composes the caption from the track's kind and frame rate. LTC and MTC have translatable
 * patterns that take the rate as an argument; other kinds get the bare rate text.
 */
#include "ui/timeline/TimecodeTrackCaption.hpp"

#include "core/localization/Localization.hpp"

namespace cadenzio::TimecodeTrackCaption {

std::string label(const TrackDefinition& track) {
    const std::string_view rate = track.timecodeFrameRate.value_or(TimecodeFrameRate::fps25).pickerLabel();
    switch (track.kind) {
    case TrackKind::timecodeLTC: return L("LTC \u00B7 %@ \u00B7 runs with the song", rate);
    case TrackKind::timecodeMTC: return L("MTC \u00B7 %@ \u00B7 quarter-frame", rate);
    default: return std::string(rate);
    }
}

} // namespace cadenzio::TimecodeTrackCaption
