/*
 * Sweeps the label's line from left to right over the sorted stretches that boxes occupy, testing
 * each gap between them. The sweep ends at the first gap of the wanted width and otherwise falls
 * back on the widest one remembered.
 */
#include "ui/lanes/LaneLabelRoom.hpp"

#include <algorithm>
#include <utility>
#include <vector>

namespace cadenzio {

std::optional<LaneLabelRoom> LaneLabelRoom::among(std::span<const DrawRect> boxes, const DrawRect& line, double wanted,
                                                  double least) {
    // The stretches of the line that the boxes in the label's band take, with their clearance.
    std::vector<std::pair<double, double>> taken;
    // Boxes that only touch the band's edge are ignored. A box at x 30, width 20, takes 26 to 54.
    for (const DrawRect& box : boxes)
        if (box.width > 0 && box.y < line.maxY() && box.maxY() > line.y)
            taken.emplace_back(box.x - clearance, box.maxX() + clearance);
    std::sort(taken.begin(), taken.end());

    std::optional<LaneLabelRoom> widest;
    const auto holdsWhole = [&](double from, double to) {
        const double width = to - from;
        if (width >= wanted) return true;
        // The strict comparison keeps the leftmost of equally wide gaps.
        if (width >= least && (!widest || width > widest->width)) widest = LaneLabelRoom{from, width};
        return false;
    };
    double from = line.x;
    for (const auto& [start, end] : taken) {
        if (from >= line.maxX()) break;
        if (start > from) {
            const double to = std::min(start, line.maxX());
            if (holdsWhole(from, to)) return LaneLabelRoom{from, to - from};
        }
        // A box may end inside an earlier, wider one, so the sweep must never move back.
        from = std::max(from, end);
    }
    if (from < line.maxX() && holdsWhole(from, line.maxX())) return LaneLabelRoom{from, line.maxX() - from};
    return widest;
}

} // namespace cadenzio
