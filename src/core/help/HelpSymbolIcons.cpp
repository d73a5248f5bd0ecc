/*
 * Translates symbol names into icon names through a fixed table that is searched by bisection. The
 * table is built at compile time from string literals, so a lookup allocates nothing, needs no
 * set-up and shares no changing state. A compile-time check guards the sort order on which the
 * search depends. Several symbols may share an icon, as "clock" and "clock.fill" do, so an icon
 * name does not lead back to one symbol. The result is just a name; no icon is loaded here.
 */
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
    Entry{"arrow.left.arrow.right", "object-flip-horizontal-symbolic"},
    Entry{"arrow.right.to.line", "go-last-symbolic"},
    Entry{"arrow.up.arrow.down", "view-sort-ascending-symbolic"},
    Entry{"backward.end.fill", "media-skip-backward-symbolic"},
    Entry{"bolt.fill", "cadenzio-bolt-fill-symbolic"},
    Entry{"chart.line.downtrend.xyaxis", "cadenzio-fade-out-symbolic"},
    Entry{"checklist", "checkbox-checked-symbolic"},
    Entry{"checkmark", "object-select-symbolic"},
    Entry{"checkmark.circle", "cadenzio-checkmark-circle-symbolic"},
    Entry{"checkmark.circle.fill", "emblem-default-symbolic"},
    Entry{"chevron.left", "go-previous-symbolic"},
    Entry{"chevron.right", "go-next-symbolic"},
    Entry{"clock", "preferences-system-time-symbolic"},
    Entry{"clock.badge.checkmark", "appointment-soon-symbolic"},
    Entry{"clock.fill", "preferences-system-time-symbolic"},
    Entry{"command", "preferences-desktop-keyboard-shortcuts-symbolic"},
    Entry{"doc.badge.plus", "document-new-symbolic"},
    Entry{"doc.on.doc", "edit-copy-symbolic"},
    Entry{"dpad", "input-gaming-symbolic"},
    Entry{"exclamationmark.bubble", "dialog-warning-symbolic"},
    Entry{"exclamationmark.triangle.fill", "dialog-warning-symbolic"},
    Entry{"eye", "view-reveal-symbolic"},
    Entry{"eye.slash", "view-conceal-symbolic"},
    Entry{"eye.slash.fill", "view-conceal-symbolic"},
    Entry{"folder", "folder-symbolic"},
    Entry{"folder.fill", "folder-symbolic"},
    Entry{"forward.end.fill", "media-skip-forward-symbolic"},
    Entry{"gearshape", "emblem-system-symbolic"},
    Entry{"gearshape.fill", "emblem-system-symbolic"},
    Entry{"hifispeaker.fill", "audio-speakers-symbolic"},
    Entry{"infinity", "cadenzio-infinity-symbolic"},
    Entry{"iphone", "phone-symbolic"},
    Entry{"iphone.gen3.radiowaves.left.and.right", "phone-symbolic"},
    Entry{"keyboard", "input-keyboard-symbolic"},
    Entry{"laptopcomputer", "computer-symbolic"},
    Entry{"lightbulb.fill", "dialog-information-symbolic"},
    Entry{"line.3.horizontal", "cadenzio-line-3-horizontal-symbolic"},
    Entry{"link", "cadenzio-link-symbolic"},
    Entry{"list.bullet.rectangle", "view-list-bullet-symbolic"},
    Entry{"magnifyingglass", "system-search-symbolic"},
    Entry{"metronome.fill", "cadenzio-metronome-symbolic"},
    Entry{"moon.zzz.fill", "weather-clear-night-symbolic"},
    Entry{"music.note.list", "emblem-music-symbolic"},
    Entry{"pause.fill", "media-playback-pause-symbolic"},
    Entry{"pause.rectangle", "cadenzio-pause-rectangle-symbolic"},
    Entry{"pencil", "document-edit-symbolic"},
    Entry{"pianokeys", "cadenzio-piano-keys-symbolic"},
    Entry{"pin", "view-pin-symbolic"},
    Entry{"pin.fill", "view-pin-symbolic"},
    Entry{"play.circle", "cadenzio-play-circle-symbolic"},
    Entry{"play.circle.fill", "cadenzio-play-circle-fill-symbolic"},
    Entry{"play.fill", "media-playback-start-symbolic"},
    Entry{"plus", "list-add-symbolic"},
    Entry{"plus.circle", "cadenzio-plus-circle-symbolic"},
    Entry{"plus.circle.fill", "cadenzio-plus-circle-fill-symbolic"},
    Entry{"plus.rectangle.on.rectangle", "tab-new-symbolic"},
    Entry{"questionmark.circle", "cadenzio-questionmark-circle-symbolic"},
    Entry{"questionmark.circle.fill", "cadenzio-questionmark-circle-fill-symbolic"},
    Entry{"questionmark.folder", "help-faq-symbolic"},
    Entry{"rectangle.grid.1x2.fill", "view-dual-symbolic"},
    Entry{"ruler.fill", "cadenzio-ruler-symbolic"},
    Entry{"slider.horizontal.3", "cadenzio-sliders-symbolic"},
    Entry{"slider.vertical.3", "audio-card-symbolic"},
    Entry{"sparkle", "cadenzio-sparkle-symbolic"},
    Entry{"speaker.fill", "audio-volume-low-symbolic"},
    Entry{"speaker.slash.fill", "audio-volume-muted-symbolic"},
    Entry{"speaker.wave.2", "audio-volume-medium-symbolic"},
    Entry{"speaker.wave.2.fill", "audio-volume-high-symbolic"},
    Entry{"square.and.arrow.down", "document-save-symbolic"},
    Entry{"square.and.arrow.down.on.square", "document-save-as-symbolic"},
    Entry{"square.and.arrow.down.on.square.fill", "folder-download-symbolic"},
    Entry{"square.grid.3x3.fill", "view-app-grid-symbolic"},
    Entry{"stop.circle", "cadenzio-stop-circle-symbolic"},
    Entry{"stop.circle.fill", "cadenzio-stop-circle-fill-symbolic"},
    Entry{"stop.fill", "media-playback-stop-symbolic"},
    Entry{"text.alignleft", "format-justify-left-symbolic"},
    Entry{"text.badge.plus", "cadenzio-text-badge-plus-symbolic"},
    Entry{"timer", "alarm-symbolic"},
    Entry{"trash", "user-trash-symbolic"},
    Entry{"video.fill", "camera-video-symbolic"},
    Entry{"waveform", "audio-x-generic-symbolic"},
    Entry{"waveform.circle.fill", "multimedia-volume-control-symbolic"},
    Entry{"wifi", "network-wireless-symbolic"},
    Entry{"wrench.and.screwdriver.fill", "applications-engineering-symbolic"},
    Entry{"xmark", "window-close-symbolic"},
    Entry{"xmark.circle.fill", "edit-clear-symbolic"},
};

// An entry in the wrong place stops the build; otherwise the search could miss names that are in
// the table. The order is that of string_view comparison: a name stands before longer names that
// begin with it, and a dot sorts before digits and letters. So "clock.badge.checkmark" belongs
// between "clock" and "clock.fill". Equal neighbours pass the check, so a symbol entered twice
// would still build, and the lookup would return the first of the two.
static_assert(std::is_sorted(symbolIcons.begin(), symbolIcons.end(),
                             [](const Entry& a, const Entry& b) { return a.first < b.first; }));

} // namespace

// The name must match an entry exactly, including letter case, and no shorter form is tried:
// "folder.fill" is found through its own entry, while "trash.fill" gives no value although "trash"
// is listed. The returned view points into a string literal, so it stays valid for the whole run
// of the program.
std::optional<std::string_view> HelpSymbolIcons::themeIconName(std::string_view symbol) {
    // Finds the first entry whose name is not less than the symbol. The comparison takes an entry
    // on the left and a bare name on the right, as lower_bound passes them, and must order names
    // the same way as the check above.
    const auto found = std::lower_bound(symbolIcons.begin(), symbolIcons.end(), symbol,
                                        [](const Entry& entry, std::string_view name) { return entry.first < name; });
    // The search gives the place where a name would stand, not proof that it is there: "clock.a"
    // lands on "clock.badge.checkmark". A name after the last entry, such as "zzz", lands on the
    // end, which has to be ruled out before the entry is read.
    if (found == symbolIcons.end() || found->first != symbol) return std::nullopt;
    return found->second;
}

} // namespace cadenzio
