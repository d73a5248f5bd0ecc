// One group channel strip as drawn, from top to bottom: the header that selects
// the group (colour bar, "G" number, track-count badge, name field), the group's
// bus meter, the volume fader, the pan knob, the mono/stereo chips with the
// mute button, and the caption of the outputs. Strips narrower than 80 pt are
// compact: smaller fonts and parts and no decibel readout on the fader. The
// fader's and the name field's frames are given to widgets of their own; the
// rest is painted from `items` and the meter from `meter`.
#pragma once

#include "core/model/TrackGroup.hpp"
#include "ui/drawing/DrawItem.hpp"
#include "ui/drawing/TextMetrics.hpp"
#include "ui/mixer/GroupBusMeterLayout.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <string>

namespace cadenzio {

class GroupStripLayout {
public:
    /// Strips narrower than this are compact.
    static constexpr double compactBelowWidth = 80;
    static constexpr double cornerRadius = 8;
    static constexpr double knobSize = 22;
    static constexpr double badgeOpacity = 0.6;
    static constexpr double muteOffOpacity = 0.7;
    static constexpr double nameMinimumScale = 0.65;
    static constexpr double captionMinimumScale = 0.65;

    /// A part of the strip that takes clicks or shows a tooltip.
    enum class Part { none, header, monoChip, stereoChip, muteButton };

    struct Inputs {
        TrackGroup group;
        int groupIndex = 0;
        double stripWidth = 0;
        double height = 0;
        bool isSelected = false;
        int tracksOnBus = 0;
        /// Left and right meter travels and clip flags, as the host reports them.
        double leftTravel = 0;
        double rightTravel = 0;
        bool leftClipping = false;
        bool rightClipping = false;
        /// The height the fader widget needs at the fader width.
        double faderHeight = 0;
    };

    static GroupStripLayout make(const Inputs& inputs, const DesignTokens& tokens, TextMetrics& metrics);

    static bool isCompact(double stripWidth) { return stripWidth < compactBelowWidth; }
    static double meterWidth(double stripWidth);
    static double meterHeight(double stripWidth) { return isCompact(stripWidth) ? 52 : 62; }
    static double faderWidth(double stripWidth);
    static double spacing(double stripWidth) { return isCompact(stripWidth) ? 3 : 4; }
    static double padding(double stripWidth) { return isCompact(stripWidth) ? 4 : 6; }
    /// The knob is drawn at this scale of its 22-pt frame.
    static double knobScale(double stripWidth) { return isCompact(stripWidth) ? 0.82 : 0.92; }
    /// The name field's font before it shrinks to fit.
    static DrawFont nameFont(double stripWidth);
    /// "G" followed by the 1-based position: the header's number and its tooltip.
    static std::string groupNumber(int groupIndex);

    bool compact() const { return compact_; }
    DrawSize size() const { return size_; }
    /// The header button: the whole width inside the padding.
    const DrawRect& header() const { return header_; }
    const DrawRect& colourBar() const { return colourBar_; }
    const DrawRect& nameField() const { return nameField_; }
    /// The meter's frame (meter width × meter height + 16), centred in the strip.
    const DrawRect& meterFrame() const { return meterFrame_; }
    const GroupBusMeterLayout& meter() const { return meter_; }
    const DrawRect& fader() const { return fader_; }
    /// The knob's 22-pt frame; the knob is drawn at `knobScale` about its centre.
    const DrawRect& knobFrame() const { return knobFrame_; }
    const DrawRect& monoChip() const { return monoChip_; }
    const DrawRect& stereoChip() const { return stereoChip_; }
    const DrawRect& muteButton() const { return muteButton_; }
    const DrawRect& caption() const { return caption_; }
    const std::string& captionText() const { return captionText_; }
    /// Background, border, header, chips, mute button and caption, in painting order.
    const DrawList& items() const { return items_; }

    /// Takes new meter readings; everything else stays.
    void updateMeter(double leftTravel, double rightTravel, bool leftClipping, bool rightClipping);

    /// The part under a point of the strip (the name field counts as none: it takes its own clicks).
    Part hit(DrawPoint point) const;
    /// The tooltip of a part: "G4", L("Output mono / stereo"), L("Mute") or L("Unmute").
    std::string toolTip(Part part) const;

private:
    bool compact_ = false;
    bool isMuted_ = false;
    GroupOutputLayout outputLayout_ = GroupOutputLayout::stereo;
    int groupIndex_ = 0;
    DrawSize size_;
    DrawRect header_, colourBar_, nameField_, meterFrame_, fader_, knobFrame_, monoChip_, stereoChip_, muteButton_,
        caption_;
    GroupBusMeterLayout meter_;
    std::string captionText_;
    DrawList items_;
};

} // namespace cadenzio
