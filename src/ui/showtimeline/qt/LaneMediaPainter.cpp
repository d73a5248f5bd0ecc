/*
 * Paints the parts of a lane with a QPainter whose origin is the lane's top-left corner. The
 * shapes and opacities come largely from the Qt-free helpers, LaneMediaDrawing, ClickLaneGrid and
 * MarovendaTrackLane; the code here turns them into Qt rectangles, paths, pens and fonts. The
 * functions share no state and can be called in whatever order the layers should stack. Each
 * public one brackets its painting with save and restore, so hints, pens, clips and translations
 * do not leak into the caller's next layer.
 */
#include "ui/showtimeline/qt/LaneMediaPainter.hpp"

#include "ui/drawing/qt/DrawListPainter.hpp"
#include "ui/drawing/qt/QtTextMetrics.hpp"
#include "ui/geometry/qt/QtGeometry.hpp"
#include "ui/help/qt/HelpSymbolPainter.hpp"
#include "ui/showtimeline/LaneMediaDrawing.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cadenzio {

namespace {

namespace Drawing = LaneMediaDrawing;

// The index of a column is its x, so column 5 fills x 5 to 6. A column whose bottom does not lie
// below its top is skipped and leaves a gap.
void fillEnvelope(QPainter& painter, const std::vector<float>& values, ViewSize size, const QColor& color) {
    const std::vector<Drawing::EnvelopeColumn> columns = Drawing::envelopeColumns(values, size);
    for (std::size_t x = 0; x < columns.size(); ++x) {
        const Drawing::EnvelopeColumn& column = columns[x];
        if (column.bottom > column.top)
            painter.fillRect(QRectF(static_cast<double>(x), column.top, 1, column.bottom - column.top), color);
    }
}

} // namespace

void paintLaneWaveform(QPainter& painter, const std::vector<float>& peaks, const std::vector<float>& rms, ViewSize size,
                       RgbaColor color, bool dimmed) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The peaks' opacity depends on whether an RMS envelope follows, so this is settled before the
    // first fill. The RMS goes second because it must lie over the peaks.
    const bool withRMS = !rms.empty();
    fillEnvelope(painter, peaks, size, toQColor(color.fadedTo(Drawing::peakOpacity(dimmed, withRMS))));
    if (withRMS) fillEnvelope(painter, rms, size, toQColor(color.fadedTo(Drawing::rmsOpacity(dimmed))));
    painter.restore();
}

void paintLaneMIDIActivity(QPainter& painter, const std::vector<float>& values, ViewSize size, RgbaColor color,
                           bool dimmed) {
    const std::vector<ViewRect> bars = Drawing::midiBars(values, size);
    if (bars.empty()) return;
    QPainterPath path;
    // The bars share one path that is filled once, so overlapping bars do not add up to a darker
    // patch. Winding fill keeps such overlaps solid, where the default odd-even rule would cut
    // holes into them.
    path.setFillRule(Qt::WindingFill);
    for (const ViewRect& bar : bars)
        path.addRoundedRect(toQRectF(bar), Drawing::midiBarCornerRadius, Drawing::midiBarCornerRadius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, toQColor(color.fadedTo(Drawing::midiOpacity(dimmed))));
    painter.restore();
}

void paintClickLaneLines(QPainter& painter, const ClickLaneGrid& grid, ViewSize size, RgbaColor teal) {
    using Grid = ClickLaneGrid;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor bar = toQColor(teal.fadedTo(Grid::barLineOpacity));
    const QColor beat = toQColor(teal.fadedTo(Grid::beatLineOpacity));
    // Beat lines are shortened by a share of the lane's height at both ends, bar lines by a fixed
    // inset, so only the beat lines' gap grows with the lane.
    const double beatInset = size.height * Grid::beatLineInsetShare;
    for (const Grid::Line& line : grid.lines) {
        if (line.isBar)
            painter.fillRect(QRectF(line.x - Grid::barLineWidth / 2, Grid::barLineInset, Grid::barLineWidth,
                                    size.height - 2 * Grid::barLineInset),
                             bar);
        else
            painter.fillRect(
                QRectF(line.x - Grid::beatLineWidth / 2, beatInset, Grid::beatLineWidth, size.height - 2 * beatInset),
                beat);
    }
    painter.restore();
}

void paintEmptyLaneHint(QPainter& painter, ViewSize lane, const std::string& text, RgbaColor border,
                        RgbaColor textColor) {
    namespace Lane = MarovendaTrackLane;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(0, 0, lane.width, lane.height)
                             .adjusted(Lane::hintInset, Lane::hintInset, -Lane::hintInset, -Lane::hintInset);
    // With an inset of 6, a lane 12 high or lower has no room for a frame. The text below is still
    // drawn.
    if (frame.width() > 0 && frame.height() > 0) {
        QPen dashed(toQColor(border), 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
        // Qt measures dash patterns in pen widths. The pen is 1 wide, so dash and gap are plain
        // lengths here; another width would scale both.
        dashed.setDashPattern({Lane::hintDash, Lane::hintGap});
        painter.setPen(dashed);
        painter.setBrush(Qt::NoBrush);
        // The stroke lies inside the frame's edge.
        painter.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), Lane::hintCornerRadius - 0.5,
                                Lane::hintCornerRadius - 0.5);
    }
    painter.setFont(toQFont(Lane::hintFont));
    painter.setPen(toQColor(textColor));
    painter.drawText(QRectF(0, 0, lane.width, lane.height), Qt::AlignCenter | Qt::TextWordWrap,
                     QString::fromStdString(text));
    painter.restore();
}

void paintFilmstripPlaceholder(QPainter& painter, ViewSize size, RgbaColor pink, RgbaColor textColor, double phase) {
    namespace Lane = MarovendaTrackLane;
    // Written as a negation so that a NaN width returns too, along with zero and negative ones.
    if (!(size.width > 0)) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(0, 0, size.width, size.height), Lane::placeholderCornerRadius,
                       Lane::placeholderCornerRadius);
    painter.fillPath(box, toQColor(pink.fadedTo(Lane::placeholderFillOpacity)));
    // On a narrow strip the indicator and text are wider than the box and left turns negative:
    // width 60 with text 80 wide gives (60 - 12 - 4 - 80) / 2 = -18. The clip cuts off what sticks
    // out.
    painter.setClipPath(box, Qt::IntersectClip);

    // The indicator and the text side by side, 4 pt apart, centred.
    constexpr double indicator = 12;
    constexpr double spacing = 4;
    const QFont font = toQFont(Lane::placeholderFont);
    const QString text = QString::fromStdString(Lane::placeholderText());
    const double textWidth = QFontMetricsF(font).horizontalAdvance(text);
    const double left = (size.width - indicator - spacing - textWidth) / 2;
    const QPointF centre(left + indicator / 2, size.height / 2);
    // Eight spokes, the one at the phase darkest, fading behind it.
    constexpr int spokes = 8;
    // Phase 0.3 gives floor(2.4) = 2. The modulo brings phase 1 back to spoke 0 instead of a ninth
    // spoke.
    const int lead = static_cast<int>(std::floor(phase * spokes)) % spokes;
    for (int i = 0; i < spokes; ++i) {
        // The quarter turn back puts spoke 0 at the top; as y grows downwards, higher indices run
        // clockwise.
        const double angle = 2 * std::numbers::pi * i / spokes - std::numbers::pi / 2;
        // Counts the steps since the lead passed this spoke; adding the spoke count keeps the
        // remainder from going negative. With lead 2, spoke 7 has age (2 - 7 + 8) % 8 = 3 and
        // opacity 1 - 0.8 × 3 / 8 = 0.7. The oldest, age 7, still shows at 0.3.
        const int age = (lead - i + spokes) % spokes;
        QPen pen(toQColor(textColor.fadedTo(1.0 - 0.8 * age / spokes)), 1.5, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        const QPointF direction(std::cos(angle), std::sin(angle));
        painter.drawLine(centre + direction * 3, centre + direction * (indicator / 2));
    }
    painter.setFont(font);
    painter.setPen(toQColor(textColor));
    // The rectangle is 1 wider than the measured text, which leaves slack for rounding.
    painter.drawText(QRectF(left + indicator + spacing, 0, textWidth + 1, size.height),
                     Qt::AlignVCenter | Qt::AlignLeft, text);
    painter.restore();
}

void paintLaneLabel(QPainter& painter, const MarovendaTrackLane::LaneLabel& label) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath background;
    background.addRoundedRect(toQRectF(label.background), label.cornerRadius, label.cornerRadius);
    painter.fillPath(background, toQColor(label.backgroundColor));
    if (label.symbol)
        HelpSymbolPainter::paint(painter, toQRectF(*label.symbol), label.symbolName, toQColor(label.foreground));
    paintDrawItem(painter, label.text);
    painter.restore();
}

void paintLaneChip(QPainter& painter, const LaneChip& chip, ViewPoint origin) {
    painter.save();
    // The chip's items are placed relative to its own corner, so the origin is moved instead of
    // each item.
    painter.translate(origin.x, origin.y);
    paintDrawList(painter, chip.items);
    painter.restore();
}

} // namespace cadenzio
