/*
 * Turns a list of drawing items into QPainter calls in list order, so later items cover earlier
 * ones. paintFigureDrawing picks a helper by each item's type, and a clip item limits what follows
 * it until the clip ends. The helpers leave their font, pen and brush set on the painter; the
 * outer save and restore keep those changes from reaching the caller. The measuring function is
 * separate, so that a layout can size its text before any painter exists.
 */
#include "ui/help/qt/FigurePainter.hpp"

#include "ui/drawing/qt/QtTextMetrics.hpp"
#include "ui/help/qt/HelpSymbolPainter.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QPainter>
#include <QPainterPath>

#include <memory>

namespace cadenzio {
namespace {

QRectF toQRect(const DrawRect& rect) { return {rect.x, rect.y, rect.width, rect.height}; }

// One outline serves fill, border and clip, so their edges agree. A circle is the ellipse that
// fits the rectangle and ignores the corner radius.
QPainterPath outline(FigureShape::Kind kind, const QRectF& rect, double cornerRadius) {
    QPainterPath path;
    if (kind == FigureShape::Kind::circle) {
        path.addEllipse(rect);
    } else if (cornerRadius > 0) {
        path.addRoundedRect(rect, cornerRadius, cornerRadius);
    } else {
        path.addRect(rect);
    }
    return path;
}

void paintShape(QPainter& painter, const FigureShape& shape) {
    const QRectF rect = toQRect(shape.rect);
    if (shape.fill) painter.fillPath(outline(shape.kind, rect, shape.cornerRadius), toQColor(*shape.fill));
    // A 2-wide border on a 10 by 10 shape is stroked along an 8 by 8 outline starting at (1, 1),
    // so its outer edge meets the fill's edge. The radius shrinks by the same inset and stops at
    // 0, which gives square corners.
    if (shape.border && shape.borderWidth > 0) {
        // Inside the outline: inset by half the line width.
        const double inset = shape.borderWidth / 2;
        const QRectF inner = rect.adjusted(inset, inset, -inset, -inset);
        painter.strokePath(outline(shape.kind, inner, std::max(0.0, shape.cornerRadius - inset)),
                           QPen(toQColor(*shape.border), shape.borderWidth));
    }
}

void paintText(QPainter& painter, const FigureText& text) {
    painter.setFont(toQFont(text.font));
    painter.setPen(toQColor(text.color));
    const Qt::Alignment horizontal = text.align == FigureText::Align::center ? Qt::AlignHCenter : Qt::AlignLeft;
    const QRectF rect = toQRect(text.rect);
    // Half a unit of slack absorbs the rounding of the whole-number advance: in a rectangle 39.6
    // wide, an advance of 40 is drawn whole, while 41 is elided to fit 39.
    const QString string = QString::fromStdString(text.text);
    // Cut a text that does not fit its rectangle instead of running over its neighbours.
    const QString shown = painter.fontMetrics().horizontalAdvance(string) > rect.width() + 0.5
                              ? painter.fontMetrics().elidedText(string, Qt::ElideRight, int(rect.width()))
                              : string;
    painter.drawText(rect.adjusted(-2, 0, 2, 0), horizontal | Qt::AlignVCenter | Qt::TextDontClip, shown);
}

void paintStroke(QPainter& painter, const FigureStroke& stroke) {
    QPen pen(toQColor(stroke.color), stroke.width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    QPainterPath path;
    for (std::size_t index = 0; index < stroke.points.size(); ++index) {
        const QPointF point(stroke.points[index].x, stroke.points[index].y);
        // Joined points form one line through all of them; otherwise they are taken in pairs. Four
        // unjoined points give the segments 0–1 and 2–3, and an odd last point only moves the pen.
        const bool starts = stroke.joined ? index == 0 : index % 2 == 0;
        if (starts) {
            path.moveTo(point);
        } else {
            path.lineTo(point);
        }
    }
    painter.drawPath(path);
}

} // namespace

void paintFigureDrawing(QPainter& painter, const FigureDrawing& drawing) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Counts the clips still open. An end item without an open clip is ignored, and clips left
    // open are restored after the loop, so the final restore always matches the first save.
    int clips = 0;
    for (const FigureItem& item : drawing.items) {
        std::visit(
            [&](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, FigureShape>) {
                    paintShape(painter, value);
                } else if constexpr (std::is_same_v<T, FigureText>) {
                    paintText(painter, value);
                } else if constexpr (std::is_same_v<T, FigureSymbol>) {
                    HelpSymbolPainter::paint(painter, toQRect(value.rect), value.name, toQColor(value.color));
                } else if constexpr (std::is_same_v<T, FigureStroke>) {
                    paintStroke(painter, value);
                } else if constexpr (std::is_same_v<T, FigureClipBegin>) {
                    painter.save();
                    ++clips;
                    // A nested clip narrows the one around it, and a clip already set by the
                    // caller is respected too. Replacing is used only when there is nothing to
                    // intersect with.
                    painter.setClipPath(outline(FigureShape::Kind::rectangle, toQRect(value.rect), value.cornerRadius),
                                        painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
                } else if (clips > 0) {
                    painter.restore();
                    --clips;
                }
            },
            item);
    }
    while (clips-- > 0) painter.restore();
    painter.restore();
}

FigureTextMeasure qtFigureTextMeasure() {
    // The metrics object is held by a shared pointer, so copies of the returned function use the
    // same one.
    return [metrics = std::make_shared<QtTextMetrics>()](const std::string& text, const DrawFont& font) {
        return DrawSize{metrics->width(text, font), metrics->line(font).height()};
    };
}

} // namespace cadenzio
