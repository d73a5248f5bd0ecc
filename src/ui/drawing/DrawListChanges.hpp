// Where a view's drawing changed between two draw lists of the same layout: the
// places of the items that differ, before and after, so that the view repaints
// those and leaves the rest of its pixels alone. Items are matched by position;
// lists of other lengths or kinds give no places, and the whole view repaints.
#pragma once

#include "ui/drawing/DrawItem.hpp"
#include "ui/drawing/TextMetrics.hpp"

#include <optional>
#include <vector>

namespace cadenzio {

class DrawListChanges {
public:
    /// The places to repaint; empty when the lists are the same; none when only a
    /// repaint of everything is right.
    using Places = std::optional<std::vector<DrawRect>>;

    static Places of(const DrawList& before, const DrawList& after, TextMetrics& metrics);
    /// Where the item is drawn; a text covers its line from the top of the line.
    static DrawRect bounds(const DrawItem& item, TextMetrics& metrics);

    /// Matches the two lists item by item with `same(a, b)` and adds the `bounds`
    /// of both items of each pair that differs.
    template <class Item, class Bounds>
    static Places pairwise(const std::vector<Item>& before, const std::vector<Item>& after, Bounds&& bounds) {
        if (before.size() != after.size()) return std::nullopt;
        std::vector<DrawRect> places;
        for (std::size_t i = 0; i < before.size(); ++i) {
            if (before[i] == after[i]) continue;
            if (before[i].index() != after[i].index()) return std::nullopt;
            places.push_back(bounds(before[i]));
            places.push_back(bounds(after[i]));
        }
        return places;
    }
};

} // namespace cadenzio
