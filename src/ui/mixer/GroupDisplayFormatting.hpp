// How groups are named on screen: the fixed colour of a group strip by its
// position, the caption of the outputs a group is patched to, and a group's
// title in a track's group menu. Pure functions, callable from any view.
#pragma once

#include "core/model/TrackGroup.hpp"
#include "core/model/TrackKind.hpp"
#include "ui/theme/RgbaColor.hpp"

#include <array>
#include <string>

namespace cadenzio::GroupDisplayFormatting {

/// The eight strip colours, the same in both themes.
inline constexpr std::array<RgbaColor, 8> stripPalette{{
    {0.85, 0.35, 0.55},
    {0.25, 0.72, 0.58},
    {0.45, 0.52, 0.95},
    {0.95, 0.62, 0.28},
    {0.55, 0.78, 0.95},
    {0.72, 0.48, 0.92},
    {0.92, 0.78, 0.32},
    {0.42, 0.82, 0.72},
}};

/// The palette entry at |index| mod 8.
RgbaColor stripColor(int index);

/// "Out 1–2", "Out 5 + 8", "Out 3 (L only)", "Out 4 (R only)", "Out 1" or "Not patched".
std::string outputLabel(const TrackGroup& group);

/// "<name> · Stereo · Out 1–2", with " ↓mix" when a track of the kind would be
/// folded down into the group.
std::string menuTitle(const TrackGroup& group, TrackKind trackKind);

} // namespace cadenzio::GroupDisplayFormatting
