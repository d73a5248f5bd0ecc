// Where everything of the transport header stands and how it looks for one set
// of inputs and one size: the header offers five layouts, each a scaled copy of
// the same row, and shows the first whose ideal width fits (the smallest when
// none does). The row holds the title column, the clock column (song clock, and
// the playlist clock while the remaining playlist time is given), the transport
// buttons and, without the remaining time, the playlist-total box at the
// trailing end. The view paints what this computes and puts a clickable button
// over every entry of `buttons`.
#pragma once

#include "ui/drawing/DrawItem.hpp"
#include "ui/drawing/TextMetrics.hpp"
#include "ui/lanes/ZeloTransportClocks.hpp"
#include "ui/lanes/ZeloTransportHeaderInputs.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace cadenzio {

/// One layout of the header: a factor on font sizes, spacings and widths, and
/// which optional parts it shows.
struct ZeloTransportHeaderVariant {
    double scale = 1;
    bool showMeters = false;
    bool showSubtitle = false;

    friend bool operator==(const ZeloTransportHeaderVariant&, const ZeloTransportHeaderVariant&) = default;
};

class ZeloTransportHeaderLayout {
public:
    /// The layouts in the order they are tried. None shows the meter strip.
    static constexpr std::array<ZeloTransportHeaderVariant, 5> variants{{
        {1.0, false, true},
        {0.9, false, false},
        {0.8, false, false},
        {0.68, false, false},
        {0.55, false, false},
    }};
    /// The row's inset at every edge, not scaled.
    static constexpr double inset = 4;
    /// The least width of the flexible gap before the playlist-total box, not scaled.
    static constexpr double minimumGap = 4;

    enum class Control {
        previous,
        playPause,
        stop,
        fadeOut,
        stopAfterSong,
        next,
        click,
        songClock,
        playlistClock,
        playlistTotal,
    };

    /// The filled shape behind a button's symbol or texts.
    struct Plate {
        DrawRect rect;
        RgbaColor fill;
        /// Half the side for the round play button.
        double cornerRadius = 0;
        /// A 1 pt line inside the shape's edge.
        std::optional<RgbaColor> border;
        friend bool operator==(const Plate&, const Plate&) = default;
    };

    struct Symbol {
        /// The symbol's name ("play.fill").
        std::string name;
        /// A square as wide as the symbol's point size.
        DrawRect rect;
        RgbaColor color;
        friend bool operator==(const Symbol&, const Symbol&) = default;
    };

    /// Under the title: the song's issue (a warning symbol and the text on the
    /// danger colour), or that the song, or the song chosen after it, is being
    /// prepared (on the accent colour).
    struct NoticeChip {
        Plate plate;
        Symbol symbol;
    };

    /// A plate and the symbol on it, as they are painted.
    struct Shape {
        std::optional<Plate> plate;
        std::optional<Symbol> symbol;
        friend bool operator==(const Shape&, const Shape&) = default;
    };

    /// Something clickable, in drawing order of its plate and symbol.
    struct Button {
        Control control = Control::previous;
        /// Where a click lands.
        DrawRect rect;
        bool enabled = true;
        std::string tooltip;
        /// The name read out by accessibility tools; empty: the tooltip serves.
        std::string accessibleName;
        std::optional<Plate> plate;
        std::optional<Symbol> symbol;
    };

    ZeloTransportHeaderLayout(const ZeloTransportHeaderInputs& inputs, DrawSize size, const DesignTokens& tokens,
                              TextMetrics& metrics);

    /// The chosen layout's place in `variants`.
    std::size_t variantIndex() const { return variantIndex_; }
    const ZeloTransportHeaderVariant& variant() const { return variants[variantIndex_]; }
    /// The width each layout needs, in the order of `variants`.
    const std::array<double, variants.size()>& idealWidths() const { return idealWidths_; }
    /// The height the chosen layout needs, its inset included.
    double idealHeight() const { return idealHeight_; }

    const ZeloTransportClocks& clocks() const { return clocks_; }
    const std::vector<Button>& buttons() const { return buttons_; }
    const Button* button(Control control) const;
    /// Drawn under the texts; none without an issue or a song being prepared.
    const std::optional<NoticeChip>& noticeChip() const { return noticeChip_; }
    /// Everything painted under the texts, in painting order: the notice chip, then
    /// the buttons' plates and symbols.
    std::vector<Shape> shapes() const;
    /// Every text, on top of the shapes.
    const DrawList& texts() const { return texts_; }

    /// A text of the title column as it reads in full, and where it stands.
    struct WholeText {
        DrawRect area;
        std::string text;
    };
    /// The song's title (which may be cut) and every other text of the title
    /// column that is cut, the notice over its whole chip.
    const std::vector<WholeText>& wholeTexts() const { return wholeTexts_; }

private:
    struct Measures;

    Measures measure(const ZeloTransportHeaderVariant& shape) const;
    void place(const Measures& measures, DrawSize size);
    void placeTitleColumn(const Measures& measures, double x, double midY);
    /// Returns where the next line starts.
    double placeNoticeChip(const Measures& measures, double x, double y);
    void placeClockColumn(const Measures& measures, double x, double midY);
    double placeControls(const Measures& measures, double x, double midY);
    void placeTotalBox(const Measures& measures, double x, double midY);
    Button squareButton(Control control, const std::string& symbol, std::string tooltip, bool enabled,
                        std::optional<RgbaColor> highlight, const Measures& measures, double x, double midY) const;

    const ZeloTransportHeaderInputs& inputs_;
    DesignTokens tokens_;
    TextMetrics& metrics_;
    ZeloTransportClocks clocks_;
    std::size_t variantIndex_ = 0;
    std::array<double, variants.size()> idealWidths_{};
    double idealHeight_ = 0;
    std::vector<Button> buttons_;
    std::optional<NoticeChip> noticeChip_;
    /// A song being prepared says so rather than what else may be wrong with it.
    std::string noticeText_;
    DrawList texts_;
    std::vector<WholeText> wholeTexts_;
};

} // namespace cadenzio
