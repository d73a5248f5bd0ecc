/*
 * Works out one row's widths and places the parts by them. heightForWidth() and setGeometry() both
 * go through widthsIn(), so the height asked for a wrapped text belongs to the widths the parts
 * then get; a change to the sharing has to stay in that one method. Items keep the order they were
 * added in, and gapAt_ is an index into them that takeAt() keeps in step.
 */
#include "app/window/qt/OrvoTopBarLayout.hpp"

#include <QWidget>

#include <algorithm>

namespace cadenzio {

OrvoTopBarLayout::OrvoTopBarLayout(QWidget* parent) : QLayout(parent) {}

OrvoTopBarLayout::~OrvoTopBarLayout() {
    // The layout owns its items, and QLayout's destructor does not delete them.
    for (QLayoutItem* item : items_) delete item;
}

void OrvoTopBarLayout::addGap() {
    // The place is the number of parts added so far: called after three, it puts index 3 first
    // behind the gap. A later call moves the gap.
    gapAt_ = items_.size();
    invalidate();
}

void OrvoTopBarLayout::setGivingWay(std::vector<GivingWay> order) {
    givingWay_ = std::move(order);
    invalidate();
}

void OrvoTopBarLayout::setWidening(QWidget* part) {
    widening_ = part;
    invalidate();
}

void OrvoTopBarLayout::addItem(QLayoutItem* item) {
    items_.push_back(item);
    invalidate();
}

QLayoutItem* OrvoTopBarLayout::itemAt(int index) const {
    return index >= 0 && index < count() ? items_[static_cast<std::size_t>(index)] : nullptr;
}

QLayoutItem* OrvoTopBarLayout::takeAt(int index) {
    if (index < 0 || index >= count()) return nullptr;
    QLayoutItem* taken = items_[static_cast<std::size_t>(index)];
    items_.erase(items_.begin() + index);
    // With the gap at 3, taking index 1 moves it to 2, while taking index 3 leaves it. The caller
    // owns the item from here on.
    if (static_cast<std::size_t>(index) < gapAt_) --gapAt_;
    invalidate();
    return taken;
}

template <class PartSize>
QSize OrvoTopBarLayout::rowSize(PartSize size) const {
    int width = 0, height = 0, shown = 0;
    for (std::size_t index = 0; index < items_.size(); ++index) {
        if (!isShown(index)) continue;
        const QSize part = size(*items_[index]);
        width += part.width();
        height = std::max(height, part.height());
        ++shown;
    }
    const QMargins margins = contentsMargins();
    // Three shown parts of 50 with a spacing of 8 ask for 150 + 16; with none shown the margins
    // alone remain.
    return {width + spacing() * std::max(shown - 1, 0) + margins.left() + margins.right(),
            height + margins.top() + margins.bottom()};
}

QSize OrvoTopBarLayout::sizeHint() const {
    return rowSize([](const QLayoutItem& item) { return item.sizeHint(); });
}

QSize OrvoTopBarLayout::minimumSize() const {
    return rowSize([](const QLayoutItem& item) { return item.minimumSize(); });
}

bool OrvoTopBarLayout::hasHeightForWidth() const {
    for (std::size_t index = 0; index < items_.size(); ++index)
        if (isShown(index) && items_[index]->hasHeightForWidth()) return true;
    return false;
}

// Parts asking for 100, 150 and 80 with a spacing of 10 lack 50 in a width of 300. If the first is
// named with a width of 70 to go down to, it gives 30, and the last gives the other 20 if its
// least width allows.
OrvoTopBarLayout::Widths OrvoTopBarLayout::widthsIn(int width) const {
    Widths widths{std::vector<int>(items_.size(), 0), 0};
    // What the parts as wide as they ask lack of `width`; less than 0 when room is left.
    int missing = -width;
    bool first = true;
    for (std::size_t index = 0; index < items_.size(); ++index) {
        if (!isShown(index)) continue;
        if (!first) missing += spacing();
        first = false;
        widths.parts[index] = items_[index]->sizeHint().width();
        missing += widths.parts[index];
    }
    const auto giveWay = [&](std::size_t index, int downTo) {
        if (!isShown(index)) return;
        // A part's own least width wins over a smaller `downTo`.
        const int least = std::max(items_[index]->minimumSize().width(), downTo);
        // Room left over makes `missing` negative, and the part then gives 0. The inner max keeps
        // clamp's upper bound from falling below 0 when a part asks for less than its least.
        const int given = std::clamp(missing, 0, std::max(widths.parts[index] - least, 0));
        widths.parts[index] -= given;
        missing -= given;
    };
    std::vector<std::size_t> named;
    for (const GivingWay& step : givingWay_) {
        const int index = indexOf(step.part);
        // A named widget that is not in this layout is passed over.
        if (index < 0) continue;
        named.push_back(static_cast<std::size_t>(index));
        giveWay(named.back(), step.downTo ? step.downTo() : 0);
    }
    for (std::size_t index = items_.size(); index-- > 0;)
        if (std::find(named.begin(), named.end(), index) == named.end()) giveWay(index, 0);
    for (const std::size_t index : named) giveWay(index, 0);

    const int widening = widening_ ? indexOf(widening_) : -1;
    if (widening >= 0 && isShown(static_cast<std::size_t>(widening))) {
        const std::size_t index = static_cast<std::size_t>(widening);
        // With 60 left over, a part of 200 whose most is 240 takes 40 and leaves 20 to the gap.
        const int taken =
            std::clamp(-missing, 0, std::max(items_[index]->maximumSize().width() - widths.parts[index], 0));
        widths.parts[index] += taken;
        missing += taken;
    }
    // If room is still missing here, no part can give more: the gap is 0 and the row runs past its
    // end.
    widths.gap = std::max(-missing, 0);
    return widths;
}

int OrvoTopBarLayout::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    const Widths widths = widthsIn(width - margins.left() - margins.right());
    int height = 0;
    for (std::size_t index = 0; index < items_.size(); ++index) {
        if (!isShown(index)) continue;
        const QLayoutItem& item = *items_[index];
        height = std::max(height, item.hasHeightForWidth() ? item.heightForWidth(widths.parts[index])
                                                           : item.sizeHint().height());
    }
    return height + margins.top() + margins.bottom();
}

void OrvoTopBarLayout::setGeometry(const QRect& rect) {
    // The base stores the rectangle that contentsRect() reads, so it comes first.
    QLayout::setGeometry(rect);
    const QRect inside = contentsRect();
    const Widths widths = widthsIn(inside.width());
    int x = inside.left();
    bool first = true;
    for (std::size_t index = 0; index < items_.size(); ++index) {
        // This stands before the check for hidden parts, so the gap opens even when the part at
        // gapAt_ is hidden. With gapAt_ at the end no index matches, and the room stays at the
        // right.
        if (index == gapAt_) x += widths.gap;
        if (!isShown(index)) continue;
        if (!first) x += spacing();
        first = false;
        items_[index]->setGeometry(QRect(x, inside.top(), widths.parts[index], inside.height()));
        x += widths.parts[index];
    }
}

} // namespace cadenzio
