/*
 * Draws a row of segments and reports clicks on them without changing the choice itself. Painting
 * and hit testing both take their geometry from a layout computed afresh from the current size and
 * option count, so they agree after a resize or a change of options. The owner answers a reported
 * index by passing it to setChosen, which repaints the row.
 */
#include "app/window/qt/SegmentedPicker.hpp"

#include "ui/geometry/qt/QtGeometry.hpp"
#include "ui/theme/qt/QtColor.hpp"
#include "ui/theme/qt/ViewFont.hpp"

#include <QMouseEvent>
#include <QPainter>

namespace cadenzio {

SegmentedPicker::SegmentedPicker(int maximumWidth, std::function<void(int)> onChoose, QWidget* parent)
    : QWidget(parent), onChoose_(std::move(onChoose)) {
    setFont(viewFont(TextStyle::body));
    setMaximumWidth(maximumWidth);
    setFixedHeight(static_cast<int>(SegmentedPickerLayout::height));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

void SegmentedPicker::setOptions(std::vector<std::string> options) {
    // The chosen index is left as it is; one beyond the new options matches no segment, so nothing
    // is drawn as chosen.
    if (options == options_) return;
    options_ = std::move(options);
    update();
}

void SegmentedPicker::setChosen(std::optional<int> index) {
    if (index == chosen_) return;
    chosen_ = index;
    update();
}

void SegmentedPicker::setTokens(const DesignTokens& tokens) {
    tokens_ = tokens;
    update();
}

SegmentedPickerLayout SegmentedPicker::layout() const {
    return {ViewRect{0, 0, static_cast<double>(width()), static_cast<double>(height())},
            static_cast<int>(options_.size())};
}

QSize SegmentedPicker::sizeHint() const { return {maximumWidth(), static_cast<int>(SegmentedPickerLayout::height)}; }

void SegmentedPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const SegmentedPickerLayout geometry = layout();
    painter.setPen(QPen(toQColor(tokens_.borderSubtle()), 1));
    painter.setBrush(toQColor(tokens_.surfaceElevated()));
    const double radius = SegmentedPickerLayout::cornerRadius;
    // A pen one unit wide is centred on its path, so half a unit is taken off each side to keep
    // the outline inside: at a width of 200 the path runs from 0.5 to 199.5 and the stroke covers
    // 0 to 200.
    painter.drawRoundedRect(toQRectF(geometry.bounds).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    for (int i = 0; i < geometry.segmentCount; ++i) {
        // An empty choice equals no index, so every segment is then drawn plain.
        const bool isChosen = chosen_ == i;
        if (isChosen) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(toQColor(tokens_.accent()));
            const double chosenRadius = SegmentedPickerLayout::chosenCornerRadius;
            painter.drawRoundedRect(toQRectF(geometry.chosenShape(i)), chosenRadius, chosenRadius);
        }
        // The pen is set for each segment because the chosen one's background has just switched it
        // off, and the text needs one.
        painter.setPen(toQColor(isChosen ? tokens_.textOnAccent() : tokens_.textPrimary()));
        painter.drawText(toQRectF(geometry.segment(i)), Qt::AlignCenter,
                         QString::fromStdString(options_[static_cast<std::size_t>(i)]));
    }
}

void SegmentedPicker::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !isEnabled()) return;
    const std::optional<int> hit = layout().segmentAt(toViewPoint(event->position()));
    // The segment under the release counts. A click on the one already chosen is not reported, and
    // the new index is not stored here: without a setChosen from the owner the picture stays the
    // same.
    if (hit && hit != chosen_ && onChoose_) onChoose_(*hit);
}

} // namespace cadenzio
