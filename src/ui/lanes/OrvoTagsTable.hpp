// What the tags panel of a song shows: a heading, the song's title and one row
// per tag (its display label and its value) in the order given, plus the panel's
// measures in points.
#pragma once

#include "core/model/SongTag.hpp"

#include <string>
#include <vector>

namespace cadenzio {

struct OrvoTagsRow {
    std::string label;
    std::string value;

    friend bool operator==(const OrvoTagsRow&, const OrvoTagsRow&) = default;
};

struct OrvoTagsTable {
    static constexpr int panelWidth = 400;
    static constexpr int inset = 16;
    static constexpr int spacing = 10;
    static constexpr int headerSpacing = 2;
    static constexpr int columnSpacing = 14;
    static constexpr int rowSpacing = 7;
    /// Taller tables scroll.
    static constexpr int maximumTableHeight = 440;

    /// "Tags", in the interface language.
    static std::string heading();
    /// One row per tag; a key without a display label is its own label.
    static std::vector<OrvoTagsRow> rows(const std::vector<SongTag>& tags);
};

} // namespace cadenzio
