/*
 * Turns groups into a flat list of rows and answers all geometry, naming and hit-test questions
 * from it. The constructor computes row positions and output usage once; the other methods only
 * read them, so changed groups need a new layout. A click goes through cell() to toggle(), which
 * returns the changed patch and leaves this object as it was.
 */
#include "ui/patch/PatchMatrixLayout.hpp"

#include "core/localization/Localization.hpp"

#include <algorithm>

namespace cadenzio {

std::string PatchMatrixRow::id() const { return group.id.string() + "-" + std::to_string(channelIndex); }

PatchMatrixLayout::PatchMatrixLayout(std::vector<TrackGroup> groups, int patchChannelCount,
                                     std::vector<std::string> channelNames, bool rendersNames)
    : columnCount_(std::max(patchChannelCount, 1)), channelNames_(std::move(channelNames)),
      rendersNames_(rendersNames) {
    // Counts the group changes above a row, each adding groupGap. With two stereo groups the rows
    // lie at 0, 27, 60 and 87: the third is 2 * 27 + 6.
    int groupStarts = 0;
    for (TrackGroup& group : groups) {
        // Negative entries mean unpatched and are not counted.
        for (int channel : group.resolvedOutputChannels())
            if (channel >= 0) ++usage_[channel];
        const int channels = group.outputLayout == GroupOutputLayout::stereo ? 2 : 1;
        for (int index = 0; index < channels; ++index) {
            const auto k = static_cast<double>(rows_.size());
            if (index == 0 && !rows_.empty()) ++groupStarts;
            rowYs_.push_back(k * (cellHeight + gap) + groupGap * groupStarts);
            rows_.push_back({group, index});
        }
    }
    for (std::size_t i = 0; i < channelNames_.size(); ++i) {
        const std::string& name = channelNames_[i];
        // A name that merely repeats the channel's 1-based number, such as "3" for the third, does
        // not count as a name.
        if (!name.empty() && name != std::to_string(i + 1)) hasChannelNames_ = true;
    }
}

// Integer division counts the full banks to the left: column 7 starts at 217, column 8 at 8 * 31 +
// 8 = 256.
double PatchMatrixLayout::columnX(int column) { return column * (cellWidth + gap) + bankGap * (column / 8); }

double PatchMatrixLayout::rowY(int row) const { return rowYs_.at(static_cast<std::size_t>(row)); }

// The last column's left edge plus one cell, without a trailing gap: 16 columns make 28 + 15 * 31
// + 8 = 501.
double PatchMatrixLayout::gridWidth() const {
    const int last = columnCount_ - 1;
    return cellWidth + last * (cellWidth + gap) + bankGap * (last / 8);
}

double PatchMatrixLayout::contentHeight() const { return rowYs_.empty() ? 0 : rowYs_.back() + cellHeight; }

int PatchMatrixLayout::usage(int channel) const {
    const auto found = usage_.find(channel);
    return found == usage_.end() ? 0 : found->second;
}

std::string PatchMatrixLayout::channelName(int channel) const {
    if (channel >= 0 && static_cast<std::size_t>(channel) < channelNames_.size() &&
        !channelNames_[static_cast<std::size_t>(channel)].empty())
        return channelNames_[static_cast<std::size_t>(channel)];
    return L("Output %ld", channel + 1);
}

// Cuts at the last colon, so "a:b:out" gives "out"; a name ending in a colon stays whole instead
// of becoming empty.
std::string PatchMatrixLayout::shortChannelName(const std::string& name) {
    const std::size_t colon = name.rfind(':');
    if (colon == std::string::npos || colon + 1 == name.size()) return name;
    return name.substr(colon + 1);
}

ViewRect PatchMatrixLayout::square(int row, int column) const {
    return {columnX(column), rowY(row), cellWidth, cellHeight};
}

int PatchMatrixLayout::patchedChannel(int row) const {
    const PatchMatrixRow& matrixRow = rows_.at(static_cast<std::size_t>(row));
    return matrixRow.group.outputChannel(matrixRow.channelIndex);
}

std::array<ViewPoint, 3> PatchMatrixLayout::checkMark(const ViewRect& square) {
    const double x = square.midX(), y = square.midY();
    return {ViewPoint{x - 5, y}, ViewPoint{x - 1.5, y + 3.5}, ViewPoint{x + 5, y - 4}};
}

std::string PatchMatrixLayout::channelTag(int row) const {
    const PatchMatrixRow& matrixRow = rows_.at(static_cast<std::size_t>(row));
    if (matrixRow.group.outputLayout != GroupOutputLayout::stereo) return {};
    return matrixRow.channelIndex == 0 ? L("L") : L("R");
}

// Positions ascend, so each search stops at the first cell starting beyond the point. Both edges
// belong to a cell: x = 28 hits column 0, x = 30 lies in the gap, x = 31 hits column 1.
std::optional<PatchMatrixCell> PatchMatrixLayout::cell(ViewPoint point) const {
    std::optional<int> column;
    for (int i = 0; i < columnCount_; ++i) {
        const double x = columnX(i);
        if (x > point.x) break;
        if (point.x <= x + cellWidth) {
            column = i;
            break;
        }
    }
    std::optional<int> row;
    for (std::size_t k = 0; k < rowYs_.size(); ++k) {
        const double y = rowYs_[k];
        if (y > point.y) break;
        if (point.y <= y + cellHeight) {
            row = static_cast<int>(k);
            break;
        }
    }
    if (!column || !row) return std::nullopt;
    return PatchMatrixCell{*row, *column};
}

// Only this row's entry changes. For a right channel in {2, 3}, clicking column 5 gives {2, 5} and
// clicking column 3 gives {2, -1}. A row or entry out of range throws.
PatchChange PatchMatrixLayout::toggle(const PatchMatrixCell& cell) const {
    const PatchMatrixRow& row = rows_.at(static_cast<std::size_t>(cell.row));
    std::vector<int> channels = row.group.resolvedOutputChannels();
    int& entry = channels.at(static_cast<std::size_t>(row.channelIndex));
    entry = entry == cell.column ? -1 : cell.column;
    return {row.group.id, std::move(channels), row.group.outputLayout};
}

// A level of 0.1 gives 0.55, and from 0.55 upwards the bar is fully opaque.
double PatchMatrixLayout::levelOpacity(double level) {
    return levelShowsSignal(level) ? std::min(level + 0.45, 1.0) : 0.2;
}

} // namespace cadenzio
