/*
 * Turns the layers that the editor computes for the given tokens into painter calls. They are laid
 * down in a fixed order, guide, curves, then dots, so a later layer covers an earlier one. The
 * painter's state is saved first and restored at the end.
 */
#include "ui/timeline/qt/TrackAutomationLanePainter.hpp"

#include "ui/geometry/qt/QtGeometry.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace cadenzio {

namespace {

using Editor = TrackAutomationLaneEditor;

QPen strokePen(const RgbaColor& color, double width) {
    QPen pen(toQColor(color), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    // Counted in pen widths. Qt's default of 2 would cut off the tips of steep corners much
    // sooner.
    pen.setMiterLimit(10);
    return pen;
}

} // namespace

void paintTrackAutomationLane(QPainter& painter, const TrackAutomationLaneEditor& editor, const DesignTokens& tokens) {
    const Editor::Layers layers = editor.layers(tokens);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // With a brush left set, drawPath would fill the area under each curve.
    painter.setBrush(Qt::NoBrush);

    if (const auto& guide = layers.panCentreGuide) {
        QPen pen = strokePen(guide->color, Editor::guideWidth);
        // Qt counts dashes in pen widths.
        pen.setDashPattern({Editor::guideDash / Editor::guideWidth, Editor::guideDash / Editor::guideWidth});
        painter.setPen(pen);
        painter.drawLine(toQPointF(guide->from), toQPointF(guide->to));
    }

    for (const Editor::Curve& curve : layers.curves) {
        // front() below needs at least one point.
        if (curve.line.empty()) continue;
        QPainterPath path(toQPointF(curve.line.front()));
        for (std::size_t i = 1; i < curve.line.size(); ++i) path.lineTo(toQPointF(curve.line[i]));
        painter.setPen(strokePen(curve.color, curve.width));
        painter.drawPath(path);
    }

    const double radius = Editor::dotDiameter / 2;
    for (const Editor::Dot& dot : layers.dots) {
        const QPointF centre = toQPointF(dot.centre);
        painter.setPen(Qt::NoPen);
        painter.setBrush(toQColor(dot.fill));
        painter.drawEllipse(centre, radius, radius);
        painter.setBrush(Qt::NoBrush);
        // The ring is stroked along the circle's edge, so half its width lies outside dotDiameter.
        painter.setPen(strokePen(dot.ring, dot.ringWidth));
        painter.drawEllipse(centre, radius, radius);
    }
    painter.restore();
}

} // namespace cadenzio
