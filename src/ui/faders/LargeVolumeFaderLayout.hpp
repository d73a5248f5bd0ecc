// Geometry of the large fader's row: the scale of marks, the fader (track, fill,
// handle) and the optional post-fader meters with their dB scale. Coordinates
// are those of the row, whose travel runs from y = `travelTop` (top) down to
// `travelTop` + 300 (bottom).
#pragma once

#include "ui/faders/FaderScale.hpp"
#include "ui/geometry/ViewGeometry.hpp"

#include <optional>
#include <string>
#include <vector>

namespace cadenzio {

struct FaderScaleMark {
    std::string label;
    bool isUnity = false;
    ViewRect tick;
    /// The label's right edge and vertical centre.
    ViewPoint labelAnchor;

    friend bool operator==(const FaderScaleMark&, const FaderScaleMark&) = default;
};

class LargeVolumeFaderLayout {
public:
    static constexpr double travelTop = 11;
    static constexpr double scaleWidth = 34;
    static constexpr double faderWidth = 44;
    static constexpr double spacing = 10;
    static constexpr double trackWidth = 6;
    static constexpr double handleHeight = 22;
    static constexpr double meterWidth = 7;
    static constexpr double meterTicksWidth = 26;
    static constexpr double fillOpacity = 0.55;

    explicit LargeVolumeFaderLayout(int meterCount);

    /// The row's size: the three columns side by side, the travel with 11 pt above and below.
    ViewSize size() const;

    std::vector<FaderScaleMark> marks(const FaderScale& scale) const;

    ViewRect fader() const;
    /// The area that takes clicks and drags: the fader enlarged by 11 pt on every side.
    ViewRect faderHitArea() const;
    ViewRect track() const;
    ViewRect fill(double position) const;
    ViewRect handle(double position) const;
    /// The 2 pt line across the handle, on the position.
    ViewRect handleLine(double position) const;

    /// Empty without meters.
    std::vector<ViewRect> meters() const;
    ViewRect meterTicks() const;
    /// The meters with their scale, where the post-fader meter's tooltip applies; none without meters.
    std::optional<ViewRect> meterArea() const;
    /// Bottom-left corner of the "POST" caption: the meters' bottom-left, 14 pt lower.
    ViewPoint postCaptionBottomLeft() const;

private:
    double travelY(double position) const;
    double metersX() const;

    int meterCount_;
};

} // namespace cadenzio
