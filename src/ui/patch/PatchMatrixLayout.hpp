// The output patch grid as numbers: one row per channel of each group (one for
// mono, "L" and "R" for stereo), one column per output channel in banks of 8,
// the squares' places, which output carries how many group channels, the column
// names, the hit test of a point (gaps hit nothing) and the new channel list a
// click on a square makes.
#pragma once

#include "core/foundation/Uuid.hpp"
#include "core/model/GroupOutputLayout.hpp"
#include "core/model/TrackGroup.hpp"
#include "ui/geometry/ViewGeometry.hpp"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace cadenzio {

/// One channel of one group.
struct PatchMatrixRow {
    TrackGroup group;
    /// 0 = mono or left, 1 = right.
    int channelIndex = 0;

    /// The group id in upper case, a hyphen and the channel index.
    std::string id() const;

    friend bool operator==(const PatchMatrixRow&, const PatchMatrixRow&) = default;
};

struct PatchMatrixCell {
    int row = 0;
    /// The output channel, 0-based.
    int column = 0;

    friend constexpr bool operator==(const PatchMatrixCell&, const PatchMatrixCell&) = default;
};

/// A changed patch of one group, as the grid reports it.
struct PatchChange {
    Uuid groupID;
    std::vector<int> channels;
    GroupOutputLayout layout = GroupOutputLayout::stereo;

    friend bool operator==(const PatchChange&, const PatchChange&) = default;
};

class PatchMatrixLayout {
public:
    static constexpr double cellWidth = 28;
    static constexpr double cellHeight = 24;
    static constexpr double gap = 3;
    static constexpr double bankGap = 8;
    static constexpr double groupGap = 6;
    static constexpr double squareCornerRadius = 4;
    static constexpr double nameSlotWidth = 150;
    static constexpr double tagWidth = 14;
    static constexpr double levelBarWidth = cellWidth - 8;
    static constexpr double levelBarHeight = 4;

    PatchMatrixLayout(std::vector<TrackGroup> groups, int patchChannelCount, std::vector<std::string> channelNames,
                      bool rendersNames);

    const std::vector<PatchMatrixRow>& rows() const { return rows_; }
    /// max(patchChannelCount, 1).
    int columnCount() const { return columnCount_; }

    static double columnX(int column);
    double rowY(int row) const;
    double gridWidth() const;
    /// 0 without rows.
    double contentHeight() const;
    /// 100 with channel names, else 32.
    double headerHeight() const { return hasChannelNames_ ? 100 : 32; }
    /// 190 when group names are editable, else 28.
    double labelColumnWidth() const { return rendersNames_ ? 190 : 28; }

    /// How many group channels are patched to the output.
    int usage(int channel) const;
    bool hasChannelNames() const { return hasChannelNames_; }
    /// The name of the channel, or "Output <n>".
    std::string channelName(int channel) const;
    /// The part of a channel name that tells the outputs of one card apart: a port
    /// name's own part after its client ("playback_3" of "system:playback_3"), else
    /// the whole name.
    static std::string shortChannelName(const std::string& name);

    ViewRect square(int row, int column) const;
    /// The output the row's group channel is patched to, -1 when none.
    int patchedChannel(int row) const;
    /// The three points of a check mark drawn through a square.
    static std::array<ViewPoint, 3> checkMark(const ViewRect& square);
    /// The row's channel tag: "L" or "R" for a stereo group, empty for mono.
    std::string channelTag(int row) const;

    /// The cell under a point of the grid; none in the gaps and outside.
    std::optional<PatchMatrixCell> cell(ViewPoint point) const;
    /// The patch a click on the cell makes: the row's entry becomes the column, or -1 when it was the column.
    PatchChange toggle(const PatchMatrixCell& cell) const;

    /// An output's level bar shows its signal in green above 0.02, else it is drawn dim.
    static bool levelShowsSignal(double level) { return level > 0.02; }
    /// The opacity of the level bar's colour: level + 0.45 (at most 1) with signal, else 0.2.
    static double levelOpacity(double level);

private:
    std::vector<PatchMatrixRow> rows_;
    std::vector<double> rowYs_;
    int columnCount_;
    std::vector<std::string> channelNames_;
    std::map<int, int> usage_;
    bool hasChannelNames_ = false;
    bool rendersNames_ = false;
};

} // namespace cadenzio
