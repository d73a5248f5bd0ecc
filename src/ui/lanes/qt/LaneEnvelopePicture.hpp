// The picture of a lane's waveform envelopes, kept between repaints: a lane is
// repainted on every tick of playback while its envelopes stay the same, and
// filling their thousands of points is by far the dearest part of its picture.
// It is drawn again only when the envelopes, their size, their colours or the
// device's pixel ratio change.
#pragma once

#include "ui/lanes/LaneDrawing.hpp"

#include <QImage>

#include <cstddef>
#include <vector>

class QPainter;

namespace cadenzio {

class LaneEnvelopePicture {
public:
    /// Paints the envelope fills that open `list` and returns how many items that was.
    std::size_t paint(QPainter& painter, const LaneDrawList& list);

private:
    std::vector<LaneEnvelopeFill> drawn_;
    QImage image_;
};

} // namespace cadenzio
