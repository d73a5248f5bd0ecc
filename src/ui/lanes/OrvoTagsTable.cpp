/*
 * Builds the panel's translated heading and its rows, copying tags one to one without sorting or
 * merging, so duplicates stay.
 */
#include "ui/lanes/OrvoTagsTable.hpp"

#include "core/localization/Localization.hpp"

namespace cadenzio {

std::string OrvoTagsTable::heading() { return L("Tags"); }

std::vector<OrvoTagsRow> OrvoTagsTable::rows(const std::vector<SongTag>& tags) {
    std::vector<OrvoTagsRow> rows;
    rows.reserve(tags.size());
    for (const SongTag& tag : tags) rows.push_back({tag.label(), tag.value});
    return rows;
}

} // namespace cadenzio
