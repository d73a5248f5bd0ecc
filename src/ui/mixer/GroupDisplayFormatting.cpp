/*
 * Turns a group's position, output patch and layout into the colour and captions shown for it. The
 * menu title is built on outputLabel, so a change to the caption's wording shows there as well.
 */
#include "ui/mixer/GroupDisplayFormatting.hpp"

#include "core/localization/Localization.hpp"
#include "core/model/TrackGroupAssignment.hpp"

#include <cstdint>

namespace cadenzio::GroupDisplayFormatting {

RgbaColor stripColor(int index) {
    // Widened first: the magnitude of the smallest int does not fit in an int.
    const std::int64_t wide = index;
    // Taking the magnitude keeps the remainder from going negative: -3 takes entry 3, and 10 takes
    // entry 2.
    return stripPalette[static_cast<std::size_t>((wide < 0 ? -wide : wide) % 8)];
}

std::string outputLabel(const TrackGroup& group) {
    const std::vector<int> channels = group.resolvedOutputChannels();
    // A missing channel is handled like a negative one, as unpatched.
    const std::int64_t left = channels.empty() ? -1 : channels[0];
    if (group.outputLayout == GroupOutputLayout::mono) {
        if (left < 0) return L("Not patched");
        return L("Out %ld", left + 1);
    }
    const std::int64_t right = channels.size() > 1 ? channels[1] : -1;
    if (left < 0 && right < 0) return L("Not patched");
    if (left < 0) return L("Out %ld (R only)", right + 1);
    // Only an ascending pair of neighbours gets the range form; channels 1 and 0 fall through to
    // "Out 2 + 1".
    if (right == left + 1) return L("Out %ld\u2013%ld", left + 1, right + 1);
    if (right < 0) return L("Out %ld (L only)", left + 1);
    return L("Out %ld + %ld", left + 1, right + 1);
}

std::string menuTitle(const TrackGroup& group, TrackKind trackKind) {
    std::string title = group.name;
    title += " \u00B7 ";
    title += group.outputLayout == GroupOutputLayout::stereo ? L("Stereo") : L("Mono");
    title += " \u00B7 ";
    title += outputLabel(group);
    if (TrackGroupAssignment::isDownmixAssignment(trackKind, group.outputLayout)) title += " \u2193mix";
    return title;
}

} // namespace cadenzio::GroupDisplayFormatting
