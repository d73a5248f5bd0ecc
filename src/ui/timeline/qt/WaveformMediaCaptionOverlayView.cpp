/*
 * Derives the chip's texts from the caption once, when it is set. The stored copy serves only
 * caption(), so changed values need another call to setCaption.
 */
#include "ui/timeline/qt/WaveformMediaCaptionOverlayView.hpp"

#include "ui/timeline/WaveformMediaCaption.hpp"

namespace cadenzio {

WaveformMediaCaptionOverlayView::WaveformMediaCaptionOverlayView(QWidget* parent) : LaneChipView(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setEmphasized(false);
}

void WaveformMediaCaptionOverlayView::setCaption(const TrackImportedMediaCaption& caption) {
    caption_ = caption;
    setTexts(WaveformMediaCaption::texts(caption));
    setToolTip(QString::fromStdString(WaveformMediaCaption::help(caption)));
}

} // namespace cadenzio
