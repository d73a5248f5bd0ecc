#include "core/help/HelpSymbolIcons.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace cadenzio {
namespace {

using Entry = std::pair<std::string_view, std::string_view>;

// Sorted by symbol name.
constexpr std::array symbolIcons{
    Entry{"arrow.down.circle", "software-update-available-symbolic"},
    Entry{"arrow.left.and.right.righttriangle.left.righttriangle.right", "media-playlist-consecutive-symbolic"},
    Entry{"arrow.up.arrow.down", "view-sort-ascending-symbolic"},
    Entry{"backward.end.fill", "media-skip-backward-symbolic"},
    Entry{"bolt.fill", "power-profile-performance-symbolic"},
    Entry{"chart.line.downtrend.xyaxis", "audio-volume-low-symbolic"},
    Entry{"doc.badge.plus", "document-new-symbolic"},
    Entry{"dpad", "input-gaming-symbolic"},
    Entry{"exclamationmark.bubble", "dialog-warning-symbolic"},
    Entry{"eye", "view-reveal-symbolic"},
    Entry{"folder", "folder-symbolic"},
    Entry{"forward.end.fill", "media-skip-forward-symbolic"},
    Entry{"gearshape", "emblem-system-symbolic"},
    Entry{"infinity", "media-playlist-repeat-symbolic"},
    Entry{"iphone", "phone-symbolic"},
    Entry{"keyboard", "input-keyboard-symbolic"},
    Entry{"line.3.horizontal", "list-drag-handle-symbolic"},
    Entry{"music.note.list", "emblem-music-symbolic"},
    Entry{"play.circle", "media-playback-start-symbolic"},
    Entry{"play.fill", "media-playback-start-symbolic"},
    Entry{"slider.vertical.3", "audio-card-symbolic"},
    Entry{"speaker.wave.2", "audio-volume-medium-symbolic"},
    Entry{"square.and.arrow.down", "document-save-symbolic"},
    Entry{"square.and.arrow.down.on.square", "document-save-as-symbolic"},
    Entry{"stop.circle", "process-stop-symbolic"},
    Entry{"stop.fill", "media-playback-stop-symbolic"},
    Entry{"waveform", "audio-x-generic-symbolic"},
    Entry{"xmark", "window-close-symbolic"},
};

static_assert(std::is_sorted(symbolIcons.begin(), symbolIcons.end(),
                             [](const Entry& a, const Entry& b) { return a.first < b.first; }));

} // namespace

std::optional<std::string_view> HelpSymbolIcons::themeIconName(std::string_view symbol) {
    const auto found = std::lower_bound(symbolIcons.begin(), symbolIcons.end(), symbol,
                                        [](const Entry& entry, std::string_view name) { return entry.first < name; });
    if (found == symbolIcons.end() || found->first != symbol) return std::nullopt;
    return found->second;
}

} // namespace cadenzio
