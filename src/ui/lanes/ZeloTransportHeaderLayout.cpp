/*
 * Works in two passes, both run by the constructor: `measure` sizes every part for a given scale
 * without touching the object, and the `place` methods then turn the chosen sizes into buttons, a
 * notice chip and drawn texts. Each of the five scales is measured first, the first whose width
 * fits is picked, and that one is measured again and placed from left to right around the vertical
 * middle. `Measures` carries the sizes between the passes, so a distance added in one pass must be
 * added in the other too. The accessors afterwards only read the stored results.
 */
#include "ui/lanes/ZeloTransportHeaderLayout.hpp"

#include "core/localization/Localization.hpp"
#include "core/text/UnicodeText.hpp"
#include "ui/drawing/TextBlock.hpp"

#include <algorithm>
#include <limits>

namespace cadenzio {

namespace {

using Weight = DrawFont::Weight;
using Design = DrawFont::Design;
using Alignment = TextBlock::Alignment;

// Given as the width of texts that decide how wide their box becomes, instead of fitting into a
// width fixed beforehand.
constexpr double unlimited = std::numeric_limits<double>::infinity();
/// The caption text style's size.
constexpr double captionFontSize = 10;
/// The smallest scales the shrinking texts may take.
constexpr double titleMinimumScale = 0.55;
constexpr double clockMinimumScale = 0.5;
constexpr double clockSmallLineMinimumScale = 0.6;

/// A line of text of the title column, in its colour, and the text it reads in full.
struct Line {
    TextBlock block;
    RgbaColor color;
    // Kept apart from the block because the drawn text can be cut or, for the playlist name, put
    // in capitals.
    std::string whole;
};

// With the default minimum scale of 1 the text is not made smaller to fit, so a caller that would
// rather shrink than cut has to pass a lower scale.
TextBlock oneLine(std::string_view text, const DrawFont& font, double width, TextMetrics& metrics,
                  double minimumScale = 1) {
    return TextBlock::make(text, font, width, metrics, 1, minimumScale);
}

/// The height of lines stacked with `spacing` between them.
double stackedHeight(const std::vector<const TextBlock*>& blocks, double spacing) {
    double height = 0;
    for (const TextBlock* block : blocks) height += block->height();
    // The size is unsigned, so the `max` with 1 keeps an empty list from wrapping around to a huge
    // gap count. Three blocks with a spacing of 4 add 2 * 4 = 8.
    return height + spacing * static_cast<double>(std::max<std::size_t>(blocks.size(), 1) - 1);
}

// Leaves plate, symbol and accessible name unset. The two clocks stay that way, being only an area
// to click with texts drawn over it.
ZeloTransportHeaderLayout::Button clickable(ZeloTransportHeaderLayout::Control control, DrawRect rect, bool enabled,
                                            std::string tooltip) {
    ZeloTransportHeaderLayout::Button button;
    button.control = control;
    button.rect = rect;
    button.enabled = enabled;
    button.tooltip = std::move(tooltip);
    return button;
}

/// What the chip under the title says: that a song is being prepared, else the song's issue.
std::string noticeOf(const ZeloTransportHeaderInputs& inputs) {
    // The order sets the priority: the current song's preparation comes before that of another
    // song, and both hide the issue. An empty result means that there is no chip.
    if (inputs.isPreparing) return L("Preparing…");
    if (!inputs.songBeingPrepared.empty()) return L("Preparing “%@”…", inputs.songBeingPrepared);
    return inputs.songIssue;
}

} // namespace

// Sizes only, no positions. Parts that are absent keep their zero sizes or empty optionals, which
// the sums and the placing rely on.
struct ZeloTransportHeaderLayout::Measures {
    double scale = 1;
    /// Between the row's parts.
    double spacing = 0;
    /// The clocks' font size.
    double clockFontSize = 0;

    // Shared by all lines of the column and never below 90: a column width of 150 at scale 0.55
    // gives 82.5 and is raised to 90.
    double titleWidth = 0;
    double titleSpacing = 0;
    // The order matters: the playlist name is at index 0 and the song's title at index 1, where
    // `placeTitleColumn` looks for it.
    std::vector<Line> titleLines;
    /// The notice chip's text and its padding and symbol around it.
    std::optional<TextBlock> notice;
    double noticePaddingX = 0;
    double noticePaddingY = 0;
    double noticeSymbolSize = 0;
    // Includes the notice chip, although the chip is not one of `titleLines`.
    double titleHeight = 0;

    double clockWidth = 0;
    TextBlock primary;
    TextBlock secondary;
    double songClockHeight = 0;
    std::optional<TextBlock> playlistBig;
    std::optional<TextBlock> playlistSmall;
    double playlistClockHeight = 0;
    double clockGap = 0;
    double clockColumnHeight = 0;

    // `round` selects the play button's diameter instead of the square side, both when the widths
    // are summed and when the buttons are placed.
    struct Slot {
        Control control;
        bool round = false;
    };
    std::vector<Slot> controls;
    double squareSide = 0;
    double playDiameter = 0;
    double buttonGap = 0;
    double symbolSize = 0;
    double playSymbolSize = 0;
    double controlsWidth = 0;

    // Set together with `totalValue` and the box sizes, so a test of the label alone tells whether
    // there is a box.
    std::optional<TextBlock> totalLabel;
    std::optional<TextBlock> totalValue;
    double boxPaddingX = 0;
    double boxPaddingY = 0;
    double boxSpacing = 0;
    double boxWidth = 0;
    double boxHeight = 0;

    double idealWidth = 0;
    double idealHeight = 0;
};

// `inputs_` and `metrics_` are references to the caller's objects, while the tokens are copied.
// Every method that reads the two references runs within this constructor; a public method that
// read them later would need those objects to be still alive.
ZeloTransportHeaderLayout::ZeloTransportHeaderLayout(const ZeloTransportHeaderInputs& inputs, DrawSize size,
                                                     const DesignTokens& tokens, TextMetrics& metrics)
    : inputs_(inputs), tokens_(tokens), metrics_(metrics), clocks_(ZeloTransportClocks::of(inputs)),
      noticeText_(noticeOf(inputs)) {
    std::optional<std::size_t> fitting;
    // The loop goes on after a fit because `idealWidths()` reports all the layouts. The test of
    // `fitting` keeps a later, smaller layout from replacing the first that fits: needs of 900,
    // 810 and 720 in a width of 800 choose index 2.
    for (std::size_t i = 0; i < variants.size(); ++i) {
        idealWidths_[i] = measure(variants[i]).idealWidth;
        if (!fitting && idealWidths_[i] <= size.width) fitting = i;
    }
    // When nothing fits, the last layout is used and the row may run past the right edge. Only the
    // width decides; the height has no say in the choice.
    variantIndex_ = fitting.value_or(variants.size() - 1);
    // `variant()` reads `variantIndex_`, so the index must be set before this call. The loop kept
    // only the widths, hence the second measuring.
    const Measures measures = measure(variant());
    idealHeight_ = measures.idealHeight;
    place(measures, size);
}

const ZeloTransportHeaderLayout::Button* ZeloTransportHeaderLayout::button(Control control) const {
    const auto found = std::find_if(buttons_.begin(), buttons_.end(),
                                    [control](const Button& button) { return button.control == control; });
    // The pointer leads into `buttons_` and lasts no longer than this layout. Null is a normal
    // answer, for example for the click button when the inputs have no click.
    return found == buttons_.end() ? nullptr : &*found;
}

std::vector<ZeloTransportHeaderLayout::Shape> ZeloTransportHeaderLayout::shapes() const {
    std::vector<Shape> shapes;
    shapes.reserve(buttons_.size() + 1);
    if (noticeChip_) shapes.push_back({noticeChip_->plate, noticeChip_->symbol});
    // The clocks have neither plate nor symbol and are skipped, so an index into the result does
    // not match an index into `buttons_`.
    for (const Button& button : buttons_)
        if (button.plate || button.symbol) shapes.push_back({button.plate, button.symbol});
    return shapes;
}

// Runs six times for one layout, so it must stay free of side effects. Many sizes have a lower
// limit that keeps them legible, so a smaller scale does not shrink the row in full proportion.
ZeloTransportHeaderLayout::Measures ZeloTransportHeaderLayout::measure(const ZeloTransportHeaderVariant& shape) const {
    Measures m;
    const double s = shape.scale;
    m.scale = s;
    m.spacing = 20 * s;
    // `timeScale` enlarges the big clock digits, and through `clockWidth` the column, but not the
    // small lines below them. At scale 0.55 and a time scale of 0.8 the product is 12.32, which is
    // raised to 13.
    m.clockFontSize = std::max(28 * s * inputs_.timeScale, 13.0);
    const double clockSmallSize = std::max(12 * s, 9.0);

    // Title column.
    m.titleWidth = std::max(s * inputs_.titleColumnWidth, 90.0);
    m.titleSpacing = 4 * s;
    const double w = m.titleWidth;
    // The full text keeps the name's own spelling, while the drawn one is in capitals.
    m.titleLines.push_back(
        {oneLine(uppercased(inputs_.playlistName), {std::max(10 * s, 8.0), Weight::semibold}, w, metrics_),
         tokens_.textSecondary(), inputs_.playlistName});
    const std::string& notice = noticeText_;
    const bool hasNotice = !notice.empty();
    // The title may take a second line only when neither a tag line nor a notice needs the room
    // beneath it.
    const int titleLines = inputs_.songTagLine.empty() && !hasNotice ? 2 : 1;
    m.titleLines.push_back({TextBlock::make(inputs_.songTitle, {std::max(22 * s, 12.0), Weight::bold}, w, metrics_,
                                            titleLines, titleMinimumScale),
                            tokens_.textPrimary(), inputs_.songTitle});
    // The notice takes the place of the tag line; the two are never shown together.
    if (hasNotice) {
        m.noticePaddingX = 6 * s;
        m.noticePaddingY = 3 * s;
        m.noticeSymbolSize = std::max(11 * s, 9.0);
        // What is left of the column after the padding, the symbol and the gap of 4: 200 - 12 - 11
        // - 4 = 173 at scale 1. `placeNoticeChip` adds the same amounts back, so both must change
        // together. The column's minimum of 90 keeps the result positive.
        m.notice = oneLine(notice, {std::max(11 * s, 9.0), Weight::medium},
                           w - 2 * m.noticePaddingX - m.noticeSymbolSize - 4, metrics_);
    } else if (!inputs_.songTagLine.empty())
        m.titleLines.push_back({oneLine(inputs_.songTagLine, {std::max(13 * s, 10.0), Weight::medium}, w, metrics_),
                                tokens_.textSecondary(), inputs_.songTagLine});
    if (shape.showSubtitle) {
        std::string subtitle = inputs_.subtitle.value_or(L("48 kHz · Zelo multitrack"));
        // The elements of a braced list are evaluated from left to right, so the block is made
        // from `subtitle` before the string is moved away.
        m.titleLines.push_back(
            {oneLine(subtitle, {captionFontSize}, w, metrics_), tokens_.textSecondary(), std::move(subtitle)});
    }
    // The pointers are taken only now that `titleLines` is complete; another `push_back` could
    // move the lines and leave them dangling.
    std::vector<const TextBlock*> titleBlocks;
    for (const Line& line : m.titleLines) titleBlocks.push_back(&line.block);
    m.titleHeight = stackedHeight(titleBlocks, m.titleSpacing);
    // Adds one more spacing and the chip's padded height, matching the step that `placeNoticeChip`
    // takes.
    if (m.notice)
        m.titleHeight += m.titleSpacing + std::max(m.notice->height(), m.noticeSymbolSize) + 2 * m.noticePaddingY;

    // Clock column.
    const double T = m.clockFontSize;
    // Depends on the font size alone (151.2 at 28), so the buttons to the right stay put while the
    // digits change. A longer time shrinks within this width.
    m.clockWidth = 5.4 * T;
    const DrawFont bigClock{T, Weight::semibold, Design::monospaced};
    m.primary = oneLine(clocks_.primaryTimeLabel, bigClock, m.clockWidth, metrics_, clockMinimumScale);
    m.secondary = oneLine(clocks_.secondaryTimeLabel,
                          {clockSmallSize, clocks_.isCountingIn ? Weight::bold : Weight::regular, Design::monospaced},
                          m.clockWidth, metrics_, clockSmallLineMinimumScale);
    // The 2 between the lines appears again in `placeClockColumn`, as does the 1 between the
    // playlist clock's lines.
    m.songClockHeight = m.primary.height() + 2 + m.secondary.height();
    m.clockColumnHeight = m.songClockHeight;
    if (clocks_.playlistClock) {
        m.playlistBig = oneLine(clocks_.playlistClock->big, bigClock, m.clockWidth, metrics_, clockMinimumScale);
        m.playlistSmall = oneLine(clocks_.playlistClock->small, {clockSmallSize, Weight::regular, Design::monospaced},
                                  m.clockWidth, metrics_, clockSmallLineMinimumScale);
        m.playlistClockHeight = m.playlistBig->height() + 1 + m.playlistSmall->height();
        m.clockGap = 2 * s;
        m.clockColumnHeight += m.clockGap + m.playlistClockHeight;
    }

    // Buttons.
    m.squareSide = std::max(36 * s, 24.0);
    m.playDiameter = std::max(52 * s, 30.0);
    m.buttonGap = 10 * s;
    m.symbolSize = std::max(14 * s, 10.0);
    m.playSymbolSize = std::max(22 * s, 13.0);
    // This is the order from left to right. Whatever is added here also needs a case in
    // `placeControls`.
    m.controls = {{Control::previous}, {Control::playPause, true}, {Control::stop}, {Control::fadeOut}};
    // `placeControls` dereferences `stopAfterSong` without a test, relying on this slot being
    // present only when the value is.
    if (inputs_.stopAfterSong) m.controls.push_back({Control::stopAfterSong});
    m.controls.push_back({Control::next});
    if (inputs_.hasClick) m.controls.push_back({Control::click});
    for (const Measures::Slot& slot : m.controls) m.controlsWidth += slot.round ? m.playDiameter : m.squareSide;
    // One gap fewer than there are buttons; the list holds at least five. At scale 1 these five
    // take 4 * 36 + 52 + 4 * 10 = 236.
    m.controlsWidth += m.buttonGap * static_cast<double>(m.controls.size() - 1);

    // The playlist-total box.
    if (!inputs_.playlistRemaining) {
        m.totalLabel = oneLine(L("Playlist total"), {std::max(10 * s, 8.0), Weight::semibold}, unlimited, metrics_);
        m.totalValue = oneLine(ZeloTransportClocks::formatPlaylistDuration(inputs_.playlistTotalDuration), bigClock,
                               unlimited, metrics_);
        m.boxPaddingX = 14 * s;
        m.boxPaddingY = 8 * s;
        m.boxSpacing = 4 * s;
        // The wider of the two texts sets the box's width, as neither was given a limit.
        m.boxWidth = std::max(m.totalLabel->width, m.totalValue->width) + 2 * m.boxPaddingX;
        m.boxHeight = m.totalLabel->height() + m.boxSpacing + m.totalValue->height() + 2 * m.boxPaddingY;
    }

    // The spacing and the minimum gap after the buttons count even without a box. A title column
    // of 200 at scale 1, with a time scale of 1, five buttons and no box, needs 4 + 200 + 20 +
    // 151.2 + 20 + 236 + 20 + 4 + 4 = 659.2.
    m.idealWidth =
        inset + m.titleWidth + m.spacing + m.clockWidth + m.spacing + m.controlsWidth + m.spacing + minimumGap + inset;
    if (m.totalLabel) m.idealWidth += m.spacing + m.boxWidth;
    // The parts stand side by side, so the tallest one decides. `boxHeight` is 0 without a box and
    // then has no effect.
    const double tallest = std::max({m.titleHeight, m.clockColumnHeight, m.playDiameter, m.squareSide, m.boxHeight});
    m.idealHeight = tallest + 2 * inset;
    return m;
}

void ZeloTransportHeaderLayout::place(const Measures& m, DrawSize size) {
    // Each part is centred on this line on its own, so a height that is too small is exceeded
    // equally above and below.
    const double midY = size.height / 2;
    double x = inset;
    placeTitleColumn(m, x, midY);
    x += m.titleWidth + m.spacing;
    placeClockColumn(m, x, midY);
    x += m.clockWidth + m.spacing;
    x = placeControls(m, x, midY);
    if (m.totalLabel) {
        // The same distances as in `idealWidth`. With the buttons ending at 631.2 at scale 1, the
        // box starts at 675.2 or later. In a row that fits, it sits against the right inset; in
        // one that is too narrow, it keeps clear of the buttons and runs past the edge instead.
        const double earliest = x + m.spacing + minimumGap + m.spacing;
        placeTotalBox(m, std::max(size.width - inset - m.boxWidth, earliest), midY);
    }
}

void ZeloTransportHeaderLayout::placeTitleColumn(const Measures& m, double x, double midY) {
    double y = midY - m.titleHeight / 2;
    for (const Line& line : m.titleLines) {
        line.block.draw(texts_, x, y, m.titleWidth, Alignment::leading, line.color);
        // The title is recognised by its address, so the loop has to go through references to the
        // elements, not copies. It is recorded even when uncut, the other lines only when cut.
        if (&line == &m.titleLines[1] || line.block.isCut)
            wholeTexts_.push_back({{x, y, m.titleWidth, line.block.height()}, line.whole});
        y += line.block.height() + m.titleSpacing;
        // The notice stands right under the song's title.
        if (m.notice && &line == &m.titleLines[1]) y = placeNoticeChip(m, x, y);
    }
}

// Sets `noticeChip_` and draws its text. `m.notice` must hold a value, which the caller checks.
double ZeloTransportHeaderLayout::placeNoticeChip(const Measures& m, double x, double y) {
    const double content = std::max(m.notice->height(), m.noticeSymbolSize);
    const double height = content + 2 * m.noticePaddingY;
    const double width = 2 * m.noticePaddingX + m.noticeSymbolSize + 4 + m.notice->width;
    // Has to agree with the first two cases of `noticeOf`, or the colours and symbol would not
    // suit the text.
    const bool preparing = inputs_.isPreparing || !inputs_.songBeingPrepared.empty();
    const RgbaColor foreground = preparing ? tokens_.textOnAccent() : tokens_.textOnDanger();
    const double left = x + m.noticePaddingX;
    noticeChip_ = NoticeChip{
        .plate = {.rect = {x, y, width, height},
                  .fill = (preparing ? tokens_.accent() : tokens_.danger()).fadedTo(0.92),
                  .cornerRadius = 5,
                  .border = {}},
        .symbol = {.name = preparing ? "clock" : "exclamationmark.triangle.fill",
                   .rect = {left, y + (height - m.noticeSymbolSize) / 2, m.noticeSymbolSize, m.noticeSymbolSize},
                   .color = foreground},
    };
    m.notice->draw(texts_, left + m.noticeSymbolSize + 4, y + (height - m.notice->height()) / 2, m.notice->width,
                   Alignment::leading, foreground);
    // Uses `noticeText_`, since the block may hold only the shortened text.
    if (m.notice->isCut) wholeTexts_.push_back({noticeChip_->plate.rect, noticeText_});
    return y + height + m.titleSpacing;
}

void ZeloTransportHeaderLayout::placeClockColumn(const Measures& m, double x, double midY) {
    double y = midY - m.clockColumnHeight / 2;
    const double width = m.clockWidth;

    // The clocks are placed before the buttons and the total box, so they come first in
    // `buttons_`.
    buttons_.push_back(
        clickable(Control::songClock, {x, y, width, m.songClockHeight}, true,
                  L(inputs_.clockMode == ZeloTransportClockMode::countDown ? "Counting down" : "Counting up")));
    m.primary.draw(texts_, x, y, width, Alignment::center, tokens_.textPrimary());
    m.secondary.draw(texts_, x, y + m.primary.height() + 2, width, Alignment::center,
                     clocks_.isCountingIn ? tokens_.accent() : tokens_.textSecondary());

    if (!m.playlistBig) return;
    // Moves from the top of the song clock to the top of the playlist clock, below the gap that
    // `measure` included in the column's height.
    y += m.songClockHeight + m.clockGap;
    buttons_.push_back(clickable(Control::playlistClock, {x, y, width, m.playlistClockHeight}, true,
                                 L(inputs_.playlistClockMode == ZeloTransportClockMode::countDown
                                       ? "Counting down to the end of the playlist – click to count up"
                                       : "Counting up from the start of the playlist – click to count down")));
    m.playlistBig->draw(texts_, x, y, width, Alignment::center, tokens_.textPrimary());
    m.playlistSmall->draw(texts_, x, y + m.playlistBig->height() + 1, width, Alignment::center,
                          tokens_.textSecondary());
}

ZeloTransportHeaderLayout::Button ZeloTransportHeaderLayout::squareButton(Control control, const std::string& symbol,
                                                                          std::string tooltip, bool enabled,
                                                                          std::optional<RgbaColor> highlight,
                                                                          const Measures& m, double x,
                                                                          double midY) const {
    const double side = m.squareSide;
    Button button = clickable(control, {x, midY - side / 2, side, side}, enabled, std::move(tooltip));
    button.plate = Plate{button.rect, highlight.value_or(tokens_.surfaceElevated()), 8, tokens_.borderSubtle()};
    // Starts from the dimmed colour of a disabled button. A highlight goes before the enabled
    // state, so a highlighted button is not dimmed even when disabled.
    RgbaColor color = tokens_.textSecondary().fadedTo(0.35);
    if (highlight)
        color = tokens_.textOnAccent();
    else if (enabled)
        color = tokens_.textPrimary();
    const double glyph = m.symbolSize;
    // Centres the symbol in the square: a side of 36 and a glyph of 14 leave 11 on each side.
    button.symbol = Symbol{symbol, {x + (side - glyph) / 2, midY - glyph / 2, glyph, glyph}, color};
    return button;
}

double ZeloTransportHeaderLayout::placeControls(const Measures& m, double x, double midY) {
    // An empty optional of the same type as the highlights, so that both branches of the
    // conditional expressions below have one type.
    const std::optional<RgbaColor> none;
    for (const Measures::Slot& slot : m.controls) {
        switch (slot.control) {
        case Control::previous:
            buttons_.push_back(
                squareButton(slot.control, "backward.end.fill",
                             L("Previous song (after 2 s of playback it first returns to the start of the song)"),
                             clocks_.previousEnabled, none, m, x, midY));
            break;
        case Control::playPause: {
            const double d = m.playDiameter;
            Button play =
                clickable(slot.control, {x, midY - d / 2, d, d}, true, L(inputs_.isPlaying ? "Pause" : "Play"));
            play.plate = Plate{play.rect, tokens_.accent(), d / 2, std::nullopt};
            const double glyph = m.playSymbolSize;
            play.symbol = Symbol{inputs_.isPlaying ? "pause.fill" : "play.fill",
                                 {x + (d - glyph) / 2, midY - glyph / 2, glyph, glyph},
                                 tokens_.textOnAccent()};
            buttons_.push_back(std::move(play));
            break;
        }
        case Control::stop:
            buttons_.push_back(squareButton(slot.control, "stop.fill", L("Stop (back to the start of the song)"), true,
                                            none, m, x, midY));
            break;
        case Control::fadeOut:
            buttons_.push_back(squareButton(slot.control, "chart.line.downtrend.xyaxis",
                                            L("Fade out and stop (length and what happens next: Settings → General)"),
                                            true, inputs_.isFadingOut ? std::optional(tokens_.accent()) : none, m, x,
                                            midY));
            break;
        case Control::stopAfterSong: {
            const TransportStopAfterSong& stopAfter = *inputs_.stopAfterSong;
            Button button = squareButton(slot.control, stopAfter.isArmed ? "stop.circle.fill" : "stop.circle",
                                         stopAfter.help, stopAfter.isEnabled,
                                         stopAfter.isArmed ? std::optional(tokens_.danger()) : none, m, x, midY);
            // The tooltip is the help text from the inputs, so the spoken name is set separately.
            button.accessibleName = L("Stop after this song");
            buttons_.push_back(std::move(button));
            break;
        }
        case Control::next:
            buttons_.push_back(squareButton(slot.control, "forward.end.fill", L("Next song"), inputs_.canGoNextSong,
                                            none, m, x, midY));
            break;
        case Control::click:
            buttons_.push_back(
                squareButton(slot.control, "metronome.fill",
                             L(inputs_.clickEnabled ? "Click is on for the whole show – click to turn it off"
                                                    : "Click is off for the whole show – click to turn it on"),
                             true, inputs_.clickEnabled ? std::optional(tokens_.accent()) : none, m, x, midY));
            break;
        // The clocks and the total box are placed by other methods and never appear among the
        // slots. A slot without its own case would leave a hole in the row, because `x` still
        // moves on.
        default: break;
        }
        x += (slot.round ? m.playDiameter : m.squareSide) + m.buttonGap;
    }
    // Takes back the gap added after the last button, giving the row's true right edge: from 395.2
    // the five buttons at scale 1 reach 641.2, and the result is 631.2.
    return x - m.buttonGap;
}

void ZeloTransportHeaderLayout::placeTotalBox(const Measures& m, double x, double midY) {
    const DrawRect rect{x, midY - m.boxHeight / 2, m.boxWidth, m.boxHeight};
    Button box = clickable(Control::playlistTotal, rect, true, L("Open the set countdown for the stage"));
    box.plate = Plate{rect, tokens_.surfaceElevated(), 10, tokens_.borderSubtle()};
    buttons_.push_back(std::move(box));
    // Equals the width of the wider text, so the narrower one is centred against it.
    const double innerWidth = rect.width - 2 * m.boxPaddingX;
    const double top = rect.y + m.boxPaddingY;
    m.totalLabel->draw(texts_, x + m.boxPaddingX, top, innerWidth, Alignment::center, tokens_.textSecondary());
    m.totalValue->draw(texts_, x + m.boxPaddingX, top + m.totalLabel->height() + m.boxSpacing, innerWidth,
                       Alignment::center, tokens_.textPrimary());
}

} // namespace cadenzio
