/*
 * Builds the geometry and paint list of one group strip in a single downward pass. Each part is
 * placed below the last and its drawing appended to items on the way, so the order of the code is
 * also the painting order. The meter stays outside items and can be replaced through updateMeter,
 * while hit and toolTip answer from what make stored. A change of selection, mute, layout or size
 * takes a new make.
 */
#include "ui/mixer/GroupStripLayout.hpp"

#include "core/localization/Localization.hpp"
#include "ui/drawing/TextBlock.hpp"
#include "ui/mixer/GroupDisplayFormatting.hpp"

#include <algorithm>
#include <string_view>

namespace cadenzio {
namespace {

constexpr double colourBarWidth = 4;
constexpr double headerSpacing = 4;
constexpr double numberRowSpacing = 3;
constexpr double headerColumnSpacing = 1;
constexpr double badgeHorizontalPadding = 3;
constexpr double badgeVerticalPadding = 1;
constexpr double badgeCornerRadius = 3;
constexpr double colourBarCornerRadius = 2;
constexpr double buttonCornerRadius = 4;

bool contains(const DrawRect& rect, DrawPoint point) {
    // The right and bottom edges lie outside, so a point on the edge shared by two touching parts
    // belongs to one of them, and an empty rectangle holds no point.
    return point.x >= rect.x && point.x < rect.maxX() && point.y >= rect.y && point.y < rect.maxY();
}

/// Places `text` centred in `rect`, on the baseline that centres its line vertically.
DrawText centredText(std::string text, const DrawFont& font, const DrawRect& rect, RgbaColor color,
                     TextMetrics& metrics) {
    const TextMetrics::Line line = metrics.line(font);
    const double width = metrics.width(text, font);
    return DrawText{{rect.x + (rect.width - width) / 2, rect.y + (rect.height - line.height()) / 2 + line.ascent},
                    std::move(text),
                    font,
                    color};
}

} // namespace

double GroupStripLayout::meterWidth(double stripWidth) {
    // The margins equal twice the padding, so the meter fills the inner width: 68 in a strip of
    // 80, 71 in a compact one of 79. The floor of 24 takes over below a strip width of 32.
    return std::max(stripWidth - (isCompact(stripWidth) ? 8 : 12), 24.0);
}

double GroupStripLayout::faderWidth(double stripWidth) {
    // Leaves 1 pt free on each side of the inner width: 66 of 68 in a strip of 80.
    return std::max(stripWidth - (isCompact(stripWidth) ? 10 : 14), 20.0);
}

DrawFont GroupStripLayout::nameFont(double stripWidth) {
    return {isCompact(stripWidth) ? 8.0 : 9.0, DrawFont::Weight::semibold, DrawFont::Design::standard};
}

// Widened before the addition, as the largest int plus 1 would overflow.
std::string GroupStripLayout::groupNumber(int groupIndex) { return "G" + std::to_string(std::int64_t{groupIndex} + 1); }

GroupStripLayout GroupStripLayout::make(const Inputs& in, const DesignTokens& tokens, TextMetrics& metrics) {
    GroupStripLayout strip;
    const double width = in.stripWidth;
    const bool compact = isCompact(width);
    strip.compact_ = compact;
    // Copied because the inputs are not kept: toolTip and updateMeter need these values later.
    strip.isMuted_ = in.group.mix.isMuted;
    strip.outputLayout_ = in.group.outputLayout;
    strip.groupIndex_ = in.groupIndex;
    strip.size_ = {width, in.height};
    const double pad = padding(width);
    const double gap = spacing(width);
    const double inner = std::max(width - 2 * pad, 0.0);
    const RgbaColor stripColor = GroupDisplayFormatting::stripColor(in.groupIndex);
    DrawList& items = strip.items_;

    items.push_back(DrawFill{
        {0, 0, width, in.height}, in.isSelected ? tokens.surfaceSelected() : tokens.surfaceElevated(), cornerRadius});

    // Header: the colour bar beside a column of the number row over the name field.
    const DrawFont numberFont{9, DrawFont::Weight::bold, DrawFont::Design::rounded};
    const DrawFont badgeFont{8, DrawFont::Weight::medium, DrawFont::Design::monospaced};
    const TextMetrics::Line numberLine = metrics.line(numberFont);
    const TextMetrics::Line nameLine = metrics.line(nameFont(width));
    const std::string number = groupNumber(in.groupIndex);
    const double numberWidth = metrics.width(number, numberFont);
    // Without tracks the badge stays empty and its size zero, so the number alone sets the row's
    // height.
    const std::string badge = in.tracksOnBus >= 1 ? std::to_string(in.tracksOnBus) : std::string();
    const TextMetrics::Line badgeLine = metrics.line(badgeFont);
    const DrawSize badgeSize = badge.empty() ? DrawSize{}
                                             : DrawSize{metrics.width(badge, badgeFont) + 2 * badgeHorizontalPadding,
                                                        badgeLine.height() + 2 * badgeVerticalPadding};
    const double numberRowHeight = std::max(numberLine.height(), badgeSize.height);
    const double columnHeight = numberRowHeight + headerColumnSpacing + nameLine.height();
    const double barHeight = compact ? 22 : 26;
    // The taller of the bar and the text column sets the height, and the other is centred against
    // it. With a bar of 26 and a column of 20, the text starts 3 pt below the header's top.
    const double headerHeight = std::max(barHeight, columnHeight);
    strip.header_ = {pad, pad, inner, headerHeight};
    strip.colourBar_ = {pad, pad + (headerHeight - barHeight) / 2, colourBarWidth, barHeight};
    items.push_back(DrawFill{strip.colourBar_, stripColor, colourBarCornerRadius});
    const double columnX = pad + colourBarWidth + headerSpacing;
    const double columnTop = pad + (headerHeight - columnHeight) / 2;
    items.push_back(DrawText{{columnX, columnTop + (numberRowHeight - numberLine.height()) / 2 + numberLine.ascent},
                             number,
                             numberFont,
                             stripColor});
    if (!badge.empty()) {
        const DrawRect badgeRect{columnX + numberWidth + numberRowSpacing,
                                 columnTop + (numberRowHeight - badgeSize.height) / 2, badgeSize.width,
                                 badgeSize.height};
        items.push_back(DrawFill{badgeRect, tokens.timelineBackground().fadedTo(badgeOpacity), badgeCornerRadius});
        items.push_back(centredText(badge, badgeFont, badgeRect, tokens.textSecondary(), metrics));
    }
    // Takes the width that the bar and its gap leave: 68 - 4 - 4 = 60 in a strip of 80.
    strip.nameField_ = {columnX, columnTop + numberRowHeight + headerColumnSpacing,
                        std::max(inner - colourBarWidth - headerSpacing, 0.0), nameLine.height()};
    // From here on y is the top of the next part and grows by that part's height plus the gap. It
    // is not compared with in.height, so the caller's height has to cover the sum.
    double y = pad + headerHeight + gap;

    // Meter, fader and knob, each centred.
    const double meterW = meterWidth(width);
    const double meterH = meterHeight(width);
    strip.meterFrame_ = {pad + (inner - meterW) / 2, y, meterW, GroupBusMeterLayout::frameHeight(meterH)};
    // The last argument leaves the tick column out; updateMeter has to pass the same.
    strip.meter_ = GroupBusMeterLayout::make(in.group.outputLayout, in.leftTravel, in.rightTravel, in.leftClipping,
                                             in.rightClipping, meterW, meterH, false);
    y += strip.meterFrame_.height + gap;
    const double faderW = faderWidth(width);
    strip.fader_ = {pad + (inner - faderW) / 2, y, faderW, in.faderHeight};
    y += in.faderHeight + gap;
    strip.knobFrame_ = {pad + (inner - knobSize) / 2, y, knobSize, knobSize};
    y += knobSize + gap;

    // The chips at the leading edge, the mute button at the trailing edge.
    const DrawFont chipFont{compact ? 8.0 : 9.0, DrawFont::Weight::semibold, DrawFont::Design::rounded};
    const double chipWidth = compact ? 18 : 20;
    const double chipHeight = metrics.line(chipFont).height() + 2 * (compact ? 2 : 3);
    const DrawFont muteFont{compact ? 8.0 : 9.0, DrawFont::Weight::bold, DrawFont::Design::rounded};
    const DrawSize muteSize = compact ? DrawSize{20, 16} : DrawSize{22, 18};
    const double rowHeight = std::max(chipHeight, muteSize.height);
    const double chipTop = y + (rowHeight - chipHeight) / 2;
    strip.monoChip_ = {pad, chipTop, chipWidth, chipHeight};
    strip.stereoChip_ = {pad + chipWidth + (compact ? 1 : 2), chipTop, chipWidth, chipHeight};
    // Aligned to the right inner edge: in a strip of 80 the chips span 6 to 26 and 28 to 48, and
    // the button 52 to 74.
    strip.muteButton_ = {pad + inner - muteSize.width, y + (rowHeight - muteSize.height) / 2, muteSize.width,
                         muteSize.height};
    // The pairs hold copies of the rectangles, so both chips must be placed before this loop.
    for (const auto& [rect, layout] : {std::pair{strip.monoChip_, GroupOutputLayout::mono},
                                       std::pair{strip.stereoChip_, GroupOutputLayout::stereo}}) {
        const bool active = in.group.outputLayout == layout;
        items.push_back(DrawFill{rect, active ? tokens.accent() : tokens.surfaceElevated(), buttonCornerRadius});
        // The idle chip has the same fill as an unselected strip, and the outline sets it apart.
        if (!active) items.push_back(DrawStroke{rect, tokens.borderSubtle(), buttonCornerRadius, 1});
        items.push_back(centredText(layout == GroupOutputLayout::mono ? "M" : "S", chipFont, rect,
                                    active ? tokens.textOnAccent() : tokens.textSecondary(), metrics));
    }
    const bool muted = in.group.mix.isMuted;
    items.push_back(DrawFill{strip.muteButton_, muted ? tokens.danger() : tokens.surface().fadedTo(muteOffOpacity),
                             buttonCornerRadius});
    items.push_back(
        centredText("M", muteFont, strip.muteButton_, muted ? tokens.textOnDanger() : tokens.textSecondary(), metrics));
    y += rowHeight + gap;

    // The outputs caption, shrinking before it is cut short.
    strip.captionText_ = GroupDisplayFormatting::outputLabel(in.group);
    const DrawFont captionFont{7, DrawFont::Weight::regular, DrawFont::Design::monospaced};
    const TextBlock caption = TextBlock::make(strip.captionText_, captionFont, inner, metrics, 1, captionMinimumScale);
    strip.caption_ = {pad, y, inner, caption.height()};
    caption.draw(items, pad, y, inner, TextBlock::Alignment::leading, tokens.textSecondary());

    // Added last so that it is drawn over the edge of the background.
    items.push_back(DrawStroke{{0, 0, width, in.height}, tokens.borderSubtle(), cornerRadius, 1});
    return strip;
}

void GroupStripLayout::updateMeter(double leftTravel, double rightTravel, bool leftClipping, bool rightClipping) {
    // Taking 16 off undoes frameHeight, as in 78 back to 62, so the bars keep their size; the two
    // must change together. The output layout is the one make was given.
    meter_ = GroupBusMeterLayout::make(outputLayout_, leftTravel, rightTravel, leftClipping, rightClipping,
                                       meter_.frame().width, meter_.frame().height - 16, false);
}

GroupStripLayout::Part GroupStripLayout::hit(DrawPoint point) const {
    // The name field lies inside the header, so testing the header first would report a click on
    // the name as one on the header.
    if (contains(nameField_, point)) return Part::none;
    if (contains(header_, point)) return Part::header;
    if (contains(monoChip_, point)) return Part::monoChip;
    if (contains(stereoChip_, point)) return Part::stereoChip;
    if (contains(muteButton_, point)) return Part::muteButton;
    return Part::none;
}

std::string GroupStripLayout::toolTip(Part part) const {
    switch (part) {
    case Part::header: return groupNumber(groupIndex_);
    case Part::monoChip:
    case Part::stereoChip: return L("Output mono / stereo");
    case Part::muteButton: return isMuted_ ? L("Unmute") : L("Mute");
    case Part::none: break;
    }
    return {};
}

} // namespace cadenzio
