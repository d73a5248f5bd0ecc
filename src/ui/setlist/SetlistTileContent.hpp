// Everything one tile of the setlist strip shows, as plain values computed from
// the strip's inputs and state: the shell's highlight and drag appearance, the
// body of a song (number, title, duration, text button, shared badge) or of a
// pause (number, length), the small buttons over its corners, its state mark and
// its context menu. Geometry is in the tile's own points, origin at its top left.
#pragma once

#include "core/foundation/Uuid.hpp"
#include "ui/drawing/DrawFont.hpp"
#include "ui/geometry/ViewGeometry.hpp"
#include "ui/theme/RgbaColor.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cadenzio {

/// What a click on a part of a tile, or a choice in its menu, asks for.
enum class SetlistTileAction : std::uint8_t {
    select,
    removeItem,
    deleteSong,
    toggleSkipped,
    togglePreselectedNext,
    editText,
    makeIndependent,
    showPauseLength,
};

/// A symbol glyph: its name, the font size and weight it is set in, and its colour.
struct SetlistGlyph {
    std::string symbol;
    DrawFont font;
    RgbaColor color;

    friend bool operator==(const SetlistGlyph&, const SetlistGlyph&) = default;
};

/// A small circular button over a corner of the tile (delete, next song, pause length, skip).
struct SetlistChip {
    SetlistTileAction action = SetlistTileAction::removeItem;
    ViewRect frame;
    SetlistGlyph glyph;
    RgbaColor background;
    /// A circle stroked 1 pt wide over the chip; none for no ring.
    std::optional<RgbaColor> ring;
    std::string tooltip;
    std::string accessibilityLabel;
    double opacity = 1;
    bool takesClicks = true;

    friend bool operator==(const SetlistChip&, const SetlistChip&) = default;
};

/// The mark in the bottom-trailing corner: the play mark of the current tile or
/// the blinking badge of the tile that plays next (whose ring and glyph blink).
struct SetlistStateMark {
    enum class Kind : std::uint8_t { current, nextInOrder };

    Kind kind = Kind::current;
    /// The 16 pt chip.
    ViewRect frame;
    SetlistGlyph glyph;
    RgbaColor background;
    /// The tint of the ring; the current tile's ring is drawn at 0.35 of it.
    RgbaColor tint;
    /// The current tile's song is playing (its mark turns to the playing colour).
    bool isPlaying = false;
    std::string accessibilityLabel;

    friend bool operator==(const SetlistStateMark&, const SetlistStateMark&) = default;
};

/// One entry of the tile's context menu; no action is the divider.
struct SetlistMenuItem {
    std::optional<SetlistTileAction> action;
    std::string title;

    friend bool operator==(const SetlistMenuItem&, const SetlistMenuItem&) = default;
};

/// A glyph button inside the body (the text button, the shared badge).
struct SetlistBodyButton {
    SetlistTileAction action = SetlistTileAction::editText;
    ViewRect frame;
    SetlistGlyph glyph;
    std::string tooltip;
    std::string accessibilityLabel;
    /// The shared badge of the current tile does nothing when clicked.
    bool isEnabled = true;

    friend bool operator==(const SetlistBodyButton&, const SetlistBodyButton&) = default;
};

/// A text set on a baseline.
struct SetlistText {
    std::string text;
    DrawFont font;
    RgbaColor color;
    /// The left end of the baseline.
    ViewPoint origin;

    friend bool operator==(const SetlistText&, const SetlistText&) = default;
};

struct SetlistTileContent {
    Uuid itemID;
    Uuid songID;
    std::int64_t index = 0;
    bool isPause = false;
    bool isCurrent = false;
    bool isNextInOrder = false;
    bool isPlaying = false;
    bool isDragging = false;
    bool isPreselected = false;
    bool isSkipped = false;
    /// Not dragged and no drag under way: the body's parts react to the mouse.
    bool takesClicks = true;
    ViewSize size;

    // The shell.
    RgbaColor fill;
    RgbaColor stroke;
    double lineWidth = 1;
    /// Across, while the tile is dragged.
    double horizontalOffset = 0;
    /// The dashed place beneath the dragged tile: its fill; none for other tiles.
    std::optional<RgbaColor> placeholderFill;
    RgbaColor placeholderOutline;
    /// The accent outline of the tile the dragged one would drop on.
    bool isDropTarget = false;
    bool hasShadow = false;
    /// Higher tiles lie above lower ones; the dragged tile lies above all.
    int zIndex = 0;

    // The grip column.
    ViewRect gripFrame;
    SetlistGlyph gripGlyph;
    std::string gripAccessibilityLabel;

    // The body: the song body or the pause body, dimmed for a skipped entry that is not current.
    ViewRect bodyFrame;
    double bodyOpacity = 1;
    SetlistText position;
    /// A song: the title label's title and frame.
    std::string title;
    ViewRect titleFrame;
    /// A song: its duration; a pause: its length.
    SetlistText duration;
    std::optional<SetlistBodyButton> textButton;
    std::optional<SetlistBodyButton> sharedBadge;
    /// A pause: the pause glyph before the length, and the body's tooltip (the pause's title).
    std::optional<SetlistGlyph> pauseGlyph;
    ViewRect pauseGlyphFrame;
    std::string bodyTooltip;

    /// In overlay order: delete, next song, pause length, skip; only those present.
    std::vector<SetlistChip> chips;
    std::optional<SetlistStateMark> stateMark;
    std::vector<SetlistMenuItem> menu;
};

} // namespace cadenzio
