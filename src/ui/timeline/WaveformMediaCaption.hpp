// The texts of the chip that names the media file imported into a lane: the
// file's name, the MIDI types text when there is one, then the sample rate in
// kilohertz or, without a rate, the detail text; its tooltip is the same texts
// joined with " · ". Shown as they are, not translated.
#pragma once

#include "ui/tracks/TrackImportedMediaCaption.hpp"

#include <string>
#include <vector>

namespace cadenzio::WaveformMediaCaption {

std::vector<std::string> texts(const TrackImportedMediaCaption& caption);
std::string help(const TrackImportedMediaCaption& caption);

} // namespace cadenzio::WaveformMediaCaption
