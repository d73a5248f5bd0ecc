/*
 * Splits the mixer row's width into equal slots in one pass. It counts the slots that fit, shares
 * the width among them, then adds up the content to see whether it overflows.
 */
#include "ui/mixer/MixerRowLayout.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio {

MixerRowLayout MixerRowLayout::make(double width, double height, int groupCount, bool canAddGroup) {
    MixerRowLayout row;
    const double usable = width - 2 * padding;
    const double addSlot = canAddGroup ? addButtonWidth + spacing : 0;
    // n strips have only n - 1 gaps, so one spacing is added back before dividing by the pitch. At
    // width 600 with the add button, (580 - 30 + 4) / 72 gives 7 slots of about 75.1 pt.
    const double fitting = (usable - addSlot + spacing) / stripPitch;
    // A fit that is not a finite number (no usable width) counts as one slot.
    const double whole = std::isfinite(fitting) ? std::trunc(fitting) : 0;
    row.visibleSlots = whole >= 1 ? static_cast<int>(std::min<double>(slotCount, whole)) : 1;
    const int visible = row.visibleSlots;
    const double shared = (usable - addSlot - (visible - 1) * spacing) / visible;
    row.stripWidth = std::isfinite(shared) ? std::max(shared, minimumStripWidth) : minimumStripWidth;
    const int groups = std::max(groupCount, 0);
    row.totalSlots = std::max(groups, visible);
    row.emptySlots = row.totalSlots - groups;
    row.hasAddButton = canAddGroup;
    const double content = addSlot + (row.totalSlots - 1) * spacing + row.stripWidth * row.totalSlots;
    // Negated so that a NaN width, for which each comparison is false, counts as scrolling.
    row.scrolls = !(usable + scrollTolerance >= content);
    row.contentWidth = row.scrolls ? content + 2 * padding : std::max(width, content + 2 * padding);
    row.slotHeight = std::max(height - 2 * padding, 0.0);
    return row;
}

DrawRect MixerRowLayout::slot(int i) const {
    return {padding + i * (stripWidth + spacing), padding, stripWidth, slotHeight};
}

DrawRect MixerRowLayout::addButton() const {
    return {padding + totalSlots * (stripWidth + spacing), padding, addButtonWidth, slotHeight};
}

} // namespace cadenzio
