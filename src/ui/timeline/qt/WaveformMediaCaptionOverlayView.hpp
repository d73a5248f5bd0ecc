// The chip over a lane that names its imported media file, with the sample rate
// or another detail (WaveformMediaCaption), in the quiet chip style. It takes no
// mouse input: clicks and drags reach the lane beneath it.
#pragma once

#include "ui/timeline/qt/LaneChipView.hpp"
#include "ui/tracks/TrackImportedMediaCaption.hpp"

namespace cadenzio {

class WaveformMediaCaptionOverlayView final : public LaneChipView {
    Q_OBJECT
public:
    explicit WaveformMediaCaptionOverlayView(QWidget* parent = nullptr);

    void setCaption(const TrackImportedMediaCaption& caption);
    const TrackImportedMediaCaption& caption() const { return caption_; }

private:
    TrackImportedMediaCaption caption_;
};

} // namespace cadenzio
