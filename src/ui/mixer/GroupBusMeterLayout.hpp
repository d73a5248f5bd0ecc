// Where the parts of a group's level meter lie: one LED column for a mono
// group, a left and a right column marked "L" and "R" for a stereo group, each
// with a clip dot above its bar, and an optional column of dB ticks in front.
// The meter's frame is `width` × (`height` + 16) with the columns standing on
// its bottom edge; a column is `height` + 18 high, so the frame cuts the top
// 2 pt off the clip dots. Coordinates are within the frame.
#pragma once

#include "core/model/GroupOutputLayout.hpp"
#include "ui/drawing/DrawGeometry.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace cadenzio {

struct GroupBusMeterColumn {
    /// The 5-pt clip dot.
    DrawRect clipDot;
    bool isClipping = false;
    /// The LED bar, bar width × `height`.
    DrawRect bar;
    /// The meter position shown, within 0 ... 1.
    double travel = 0;
    /// The 9-pt-high frame of the channel letter under the bar.
    DrawRect markFrame;
    /// "L", "R", or empty for the single column of a mono group.
    std::string_view channelMark;
    /// The untranslated accessibility label: "Group level", "Group L" or "Group R".
    std::string_view label;

    /// The column's accessibility value, L("%.1f dBFS") of the travel's level.
    std::string accessibilityValue() const;
};

class GroupBusMeterLayout {
public:
    static constexpr double spacing = 2;
    static constexpr double clipDotSize = 5;
    static constexpr double markHeight = 9;
    static constexpr double markFontSize = 7;
    static constexpr double markOpacity = 0.85;
    static constexpr double unlitClipDotOpacity = 0.2;
    static constexpr double tickColumnWidth = 4;
    /// The least bar height for which the tick column is shown.
    static constexpr double minimumTickHeight = 48;
    static constexpr double minimumStereoBarWidth = 6;

    static GroupBusMeterLayout make(GroupOutputLayout layout, double leftTravel, double rightTravel, bool leftClipping,
                                    bool rightClipping, double width, double height, bool showScaleTicks);

    /// The travel within 0 ... 1; a value that is not a number is 0.
    static double clampedTravel(double travel);
    /// The height of the meter's frame for bars `height` high.
    static double frameHeight(double height) { return height + 16; }

    DrawSize frame() const { return frame_; }
    /// The tick column, when it is shown.
    const std::optional<DrawRect>& ticks() const { return ticks_; }
    int columnCount() const { return columnCount_; }
    const GroupBusMeterColumn& column(int i) const { return columns_[static_cast<std::size_t>(i)]; }

    /// The clip dot's colour: the meter red when clipping, else faint secondary text.
    static RgbaColor clipDotColor(bool isClipping, const DesignTokens& tokens);
    /// The channel letter's colour (transparent without a letter).
    static RgbaColor markColor(std::string_view channelMark, const DesignTokens& tokens);

private:
    DrawSize frame_;
    std::optional<DrawRect> ticks_;
    std::array<GroupBusMeterColumn, 2> columns_{};
    int columnCount_ = 0;
};

} // namespace cadenzio
