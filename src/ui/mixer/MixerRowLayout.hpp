// How the group mixer row shares its width: as many strips of at least 68 pt as
// fit side by side (at most 16 slots), dashed empty slots filling the slots no
// group takes, and a 26-pt add button at the end. Every strip and empty slot
// gets the same width, also when more groups than slots make the row scroll.
// Positions are in the row's content, whose padding is 10 pt on every side.
#pragma once

#include "ui/drawing/DrawGeometry.hpp"

namespace cadenzio {

struct MixerRowLayout {
    static constexpr double padding = 10;
    static constexpr double spacing = 4;
    static constexpr double addButtonWidth = 26;
    /// A 68-pt strip and its gap, for counting the strips that fit.
    static constexpr double stripPitch = 72;
    static constexpr double minimumStripWidth = 68;
    /// The most slots that share the width, and the leading groups that cannot be removed.
    static constexpr int slotCount = 16;
    /// How far the content may be wider than the usable width before the row scrolls.
    static constexpr double scrollTolerance = 0.5;
    static constexpr double emptySlotCornerRadius = 8;
    static constexpr double emptySlotDash = 3;
    static constexpr double emptySlotOpacity = 0.6;

    /// Slots shown side by side, 1 ... 16.
    int visibleSlots = 1;
    double stripWidth = minimumStripWidth;
    /// Strips and empty slots together: the larger of the group count and the visible slots.
    int totalSlots = 1;
    int emptySlots = 0;
    bool hasAddButton = false;
    bool scrolls = false;
    /// The width of the content with its padding (at least the row's width when it does not scroll).
    double contentWidth = 0;
    /// The height of strips, empty slots and the add button.
    double slotHeight = 0;

    /// The layout of `groupCount` groups in a row `width` × `height`. A width
    /// that is not finite counts as one that fits a single slot.
    static MixerRowLayout make(double width, double height, int groupCount, bool canAddGroup);

    /// The frame of slot i (groups first, then the empty slots) in the content.
    DrawRect slot(int i) const;
    /// The add button's frame in the content.
    DrawRect addButton() const;
};

} // namespace cadenzio
