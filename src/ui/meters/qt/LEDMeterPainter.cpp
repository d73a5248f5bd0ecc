#include "ui/meters/qt/LEDMeterPainter.hpp"

#include "ui/geometry/qt/QtGeometry.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace cadenzio::LEDMeterPainter {
namespace {

/// Index into the green, yellow, red colour lists.
int zoneIndex(MeterScale::Zone zone) {
    switch (zone) {
    case MeterScale::Zone::yellow: return 1;
    case MeterScale::Zone::red: return 2;
    case MeterScale::Zone::green: break;
    }
    return 0;
}

/// Rows per fill call: Qt's raster engine hands a fill of about a hundred rows or more
/// to its thread pool, and for a meter the hand-over costs far more than the fill.
constexpr double bandRows = 16;

/// Fills the rounded rectangle with the painter's brush in bands of a few pixel rows:
/// the rows that hold the corners as the rounded shape clipped to them, the rows
/// between as plain rectangles, which cover the same pixels there.
void fillRoundedInBands(QPainter& painter, const QRectF& rect, double radius) {
    const double straightTop = std::ceil(rect.top() + radius);
    const double straightBottom = std::floor(rect.bottom() - radius);
    if (straightBottom - straightTop < bandRows) {
        painter.drawRoundedRect(rect, radius, radius);
        return;
    }
    // Whole pixel rows, wider than the shape, so that the clip cuts no edge pixel.
    const double left = std::floor(rect.left()) - 1, width = std::ceil(rect.width()) + 2;
    const double top = std::floor(rect.top()), bottom = std::ceil(rect.bottom());
    for (const QRectF& corners :
         {QRectF(left, top, width, straightTop - top), QRectF(left, straightBottom, width, bottom - straightBottom)}) {
        painter.save();
        painter.setClipRect(corners, Qt::IntersectClip);
        painter.drawRoundedRect(rect, radius, radius);
        painter.restore();
    }
    for (double y = straightTop; y < straightBottom; y += bandRows)
        painter.drawRect(QRectF(rect.left(), y, rect.width(), std::min(bandRows, straightBottom - y)));
}

} // namespace

void draw(QPainter& painter, const QRectF& rect, double level, const LEDMeterColors& colors) {
    const auto layout = LEDMeterLayout::of(toViewRect(rect));
    if (!layout) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);

    const double radius = layout->troughCornerRadius();
    painter.setBrush(toQColor(colors.trough.fadedTo(LEDMeterLayout::troughOpacity)));
    fillRoundedInBands(painter, rect, radius);

    const QColor lit[] = {toQColor(colors.green), toQColor(colors.yellow), toQColor(colors.red)};
    const QColor unlit[] = {toQColor(colors.green.fadedTo(LEDMeterLayout::unlitOpacity)),
                            toQColor(colors.yellow.fadedTo(LEDMeterLayout::unlitOpacity)),
                            toQColor(colors.red.fadedTo(LEDMeterLayout::unlitOpacity))};
    const double clamped = LEDMeterLayout::clampedLevel(level);
    // Segments of one colour lie next to each other (a zone, lit or not): each such run is
    // filled with one call, bottom run first.
    thread_local std::vector<QRectF> run;
    const int count = layout->segmentCount();
    for (int start = 0; start < count;) {
        const int zone = zoneIndex(layout->zone(start));
        const bool isLit = layout->isLit(start, clamped);
        run.clear();
        int i = start;
        for (; i < count && zoneIndex(layout->zone(i)) == zone && layout->isLit(i, clamped) == isLit; ++i)
            run.push_back(toQRectF(layout->segment(i)));
        painter.setBrush(isLit ? lit[zone] : unlit[zone]);
        painter.drawRects(run.data(), static_cast<int>(run.size()));
        start = i;
    }
    painter.restore();
}

} // namespace cadenzio::LEDMeterPainter
