/*
 * Turns the countdown's state at one moment into lists of fills and texts for a stage of a given
 * size. It first picks an arrangement: either a wall clock, a song panel and a large set clock, or
 * a reader for the lyrics with an optional bar of compact times and a note band above it. Each
 * part is laid out from the top down and gives its bottom edge to the next, and the last part
 * takes the height that is left. Text is measured through the same TextMetrics throughout, because
 * the positions depend on the measured widths and heights. The count-in banner goes to a separate
 * overlay list.
 */
#include "ui/stage/SetCountdownStageLayout.hpp"

#include "core/localization/Localization.hpp"
#include "core/stage/SetCountdownFormat.hpp"
#include "core/stage/SlotFormat.hpp"
#include "core/text/UnicodeText.hpp"
#include "ui/drawing/TextBlock.hpp"
#include "ui/stage/SlotFormatColor.hpp"

#include <algorithm>
#include <limits>

namespace cadenzio {
namespace {

using Weight = DrawFont::Weight;
using Design = DrawFont::Design;
using Alignment = TextBlock::Alignment;

// Given as the width limit where a text should keep its natural width.
constexpr double kUnlimited = std::numeric_limits<double>::infinity();
constexpr double kDividerThickness = 1;

// Wall-clock bar.
constexpr DrawFont kWallClockFont{44, Weight::medium, Design::monospaced};
constexpr double kWallClockPadding = 20;
// Song panel.
constexpr double kSongPanelSidePadding = 28;
constexpr double kSongPanelVerticalPadding = 20;
constexpr double kSongRowSpacing = 20;
// The least width kept free between the clock and the next title in the one-row form of the song
// panel. It counts in the test for that form and is not drawn.
constexpr double kSongRowSpacerMinimum = 16;
constexpr double kSongColumnSpacing = 8;
constexpr double kSongPairBaseSize = 34;
constexpr DrawFont kSongTitleFont{32, Weight::bold, Design::standard};
constexpr double kSongTitleMinimumScale = 0.65;
constexpr DrawFont kNextSongFont{22, Weight::semibold, Design::standard};
constexpr double kNextSongMinimumScale = 0.75;
constexpr double kNextSongMaximumWidth = 280;
constexpr int kTitleLines = 2;
// Set panel.
constexpr DrawFont kPlaylistNameFont{17, Weight::semibold, Design::standard}; // the title-2 text style
constexpr double kPlaylistNameMinimumScale = 0.7;
constexpr double kPlaylistNameTopPadding = 20;
constexpr double kPlaylistNameTrailingPadding = 28;
constexpr double kSpacerMinimum = 8;
constexpr double kHeroHeightShare = 0.55;
constexpr double kHeroCharacterWidth = 0.48;
// A floor for the divisor of the hero size, so short times don't grow without bound. At 0.48 per
// character it gives way from 12 characters on (5.76).
constexpr double kHeroMinimumCharacters = 5.5;
constexpr double kHeroMinimumBaseSize = 96;
constexpr double kHeroSidePadding = 24;
// Slot line.
constexpr DrawFont kSlotHeadlineFont{44, Weight::bold, Design::rounded};
constexpr DrawFont kSlotDetailFont{26, Weight::medium, Design::standard};
constexpr double kSlotHeadlineMinimumScale = 0.5;
constexpr double kSlotLineTopPadding = 8;
constexpr double kSlotLineSpacing = 4;
constexpr double kSlotLineSidePadding = 24;
// Time pair, in base sizes.
constexpr double kPairSpacing = 0.12;
constexpr double kSlashSize = 0.85;
// Below this scale the pair is left wider than its room rather than shrunk further.
constexpr double kPairMinimumScale = 0.08;
// Compact times bar.
constexpr double kCompactSidePadding = 24;
constexpr double kCompactVerticalPadding = 12;
constexpr double kCompactSpacing = 22;
constexpr DrawFont kCompactWallClockFont{30, Weight::medium, Design::monospaced};
constexpr DrawFont kCompactTitleFont{30, Weight::bold, Design::standard};
constexpr double kCompactTitleMinimumScale = 0.5;
constexpr DrawFont kCompactLabelFont{11, Weight::semibold, Design::standard};
constexpr DrawFont kCompactClockFont{34, Weight::bold, Design::monospaced};
constexpr DrawFont kCompactSlotFont{22, Weight::bold, Design::rounded};
constexpr double kCompactSlotMinimumScale = 0.5;
// Note band.
constexpr double kNoteSizeShare = 0.55;
constexpr double kNoteMinimumSize = 22;
constexpr double kNoteSidePadding = 24;
constexpr double kNoteVerticalPadding = 10;
// Count-in banner.
constexpr DrawFont kCountInFont{34, Weight::heavy, Design::rounded};
constexpr double kCountInSidePadding = 28;
constexpr double kCountInVerticalPadding = 10;
constexpr double kCountInTop = 14;

void fill(DrawList& list, DrawRect rect, RgbaColor color, double cornerRadius = 0) {
    list.push_back(DrawFill{rect, color, cornerRadius});
}

/// A total and a remaining time side by side with a "/" between them, aligned on
/// their baseline; the remaining time in its warning colour.
struct TimePair {
    std::string total;
    std::string remaining;
    // The size before scaling. The slash and the gaps derive from it, so it must be set before
    // fitWidth or any measuring.
    double baseSize = 0;
    RgbaColor remainingColor;
    // Applies to the fonts alone; the gaps keep their size from baseSize.
    double scale = 1;

    DrawFont clockFont() const { return DrawFont{baseSize, Weight::bold, Design::monospaced}.scaled(scale); }
    DrawFont slashFont() const {
        return DrawFont{kSlashSize * baseSize, Weight::semibold, Design::monospaced}.scaled(scale);
    }
    // At a base size of 34 each gap is 0.12 × 34 = 4.08, whatever the scale.
    double spacing() const { return kPairSpacing * baseSize; }

    double textsWidth(TextMetrics& metrics) const {
        return metrics.width(total, clockFont()) + metrics.width("/", slashFont()) +
               metrics.width(remaining, clockFont());
    }
    double width(TextMetrics& metrics) const { return textsWidth(metrics) + 2 * spacing(); }
    // The larger ascent of the two fonts, so that neither the digits nor the slash rise above the
    // top given to draw.
    double ascent(TextMetrics& metrics) const {
        return std::max(metrics.line(clockFont()).ascent, metrics.line(slashFont()).ascent);
    }
    double height(TextMetrics& metrics) const {
        return ascent(metrics) + std::max(metrics.line(clockFont()).descent, metrics.line(slashFont()).descent);
    }

    /// Shrinks the texts (not below 8 % of their size) until the pair fits `maxWidth`.
    void fitWidth(double maxWidth, TextMetrics& metrics) {
        // textsWidth measures at the current scale, so an earlier fit has to be undone before the
        // natural width is taken.
        scale = 1;
        const double natural = textsWidth(metrics);
        // The gaps don't shrink, so they come off the room first. With a base size of 100 and a
        // maxWidth of 624 the gaps take 24 and leave 600; texts 800 wide then get the scale 600 /
        // 800 = 0.75.
        const double room = maxWidth - 2 * spacing();
        // The check for a positive width keeps the division valid. A room of zero or less ends at
        // the minimum scale.
        if (natural > room && natural > 0) scale = std::max(room / natural, kPairMinimumScale);
    }

    void draw(DrawList& list, double left, double top, const DesignTokens& tokens, TextMetrics& metrics) const {
        // The three texts share this baseline, and x moves on by the same widths and gaps that
        // width() adds up, so the drawn pair fills exactly the width callers used to place it.
        const double baseline = top + ascent(metrics);
        double x = left;
        list.push_back(DrawText{{x, baseline}, total, clockFont(), tokens.textPrimary()});
        x += metrics.width(total, clockFont()) + spacing();
        list.push_back(DrawText{{x, baseline}, "/", slashFont(), tokens.textSecondary()});
        x += metrics.width("/", slashFont()) + spacing();
        list.push_back(DrawText{{x, baseline}, remaining, clockFont(), remainingColor});
    }
};

double singleLineWidth(std::string_view text, const DrawFont& font, TextMetrics& metrics) {
    return TextBlock::make(text, font, kUnlimited, metrics).width;
}

// Lives for a single make call and fills the layout it is given. It keeps references to the state,
// tokens, metrics and layout, so these must outlive it.
class Builder {
public:
    Builder(const SetCountdownDisplayState& state, Date now, DrawSize size, const DesignTokens& tokens,
            TextMetrics& metrics, SetCountdownStageLayout& layout)
        : state_(state), now_(now), size_(size), tokens_(tokens), metrics_(metrics), layout_(layout) {}

    void build() {
        // The background goes in first, ahead of the panels and texts that lie on it.
        fill(layout_.items, {0, 0, size_.width, size_.height}, tokens_.background());
        layout_.arrangement = SetCountdownStageLayout::arrangementFor(state_);
        if (layout_.arrangement == SetCountdownStageLayout::Arrangement::times)
            timesArrangement();
        else
            textArrangement(layout_.arrangement == SetCountdownStageLayout::Arrangement::textWithTimes);
        countInBanner();
    }

private:
    // The threshold decides whether the time counts as a warning, and now_ decides the phase of
    // the blink, so the warning times in one layout blink together.
    RgbaColor remainingColor(double remaining, double threshold) const {
        return SetCountdownStageLayout::remainingColor(SetCountdownFormat::isWarning(remaining, threshold), now_,
                                                       tokens_);
    }

    TimePair songPair() const {
        return {SetCountdownFormat::durationClock(state_.songTotalSeconds),
                SetCountdownFormat::durationClock(state_.songRemainingSeconds), kSongPairBaseSize,
                remainingColor(state_.songRemainingSeconds, state_.songWarningSeconds)};
    }

    void divider(double y) { fill(layout_.items, {0, y, size_.width, kDividerThickness}, tokens_.borderSubtle()); }

    // Stacks the three parts by passing y along. The set panel gets the rest of the height, or 0
    // when the two parts above already fill the stage.
    void timesArrangement() {
        double y = wallClockBar();
        divider(y);
        y += kDividerThickness;
        y = songPanel(y);
        setPanel({0, y, size_.width, std::max(size_.height - y, 0.0)});
    }

    double wallClockBar() {
        const TextBlock clock =
            TextBlock::make(SetCountdownFormat::wallClock(now_), kWallClockFont, kUnlimited, metrics_);
        // The bar grows with the measured clock: a text 52 high gives 20 + 52 + 20 = 92. The
        // divider below it is added by the caller and is not part of this height.
        const double height = kWallClockPadding + clock.height() + kWallClockPadding;
        fill(layout_.items, {0, 0, size_.width, height}, tokens_.surface());
        clock.draw(layout_.items, 0, kWallClockPadding, size_.width, Alignment::center, tokens_.textPrimary());
        return height;
    }

    /// The current song's title, clock and the next song's title; gives the panel's bottom.
    double songPanel(double top) {
        const double left = kSongPanelSidePadding;
        const double room = std::max(size_.width - 2 * kSongPanelSidePadding, 0.0);
        // A missing next song is shown as the end of the set; the replacement text goes through
        // localization.
        const std::string next = state_.nextSongTitle ? *state_.nextSongTitle : L("\u2014 end of set \u2014");
        const TimePair pair = songPair();
        const double pairWidth = pair.width(metrics_);
        const double titleIdeal = singleLineWidth(state_.currentSongTitle, kSongTitleFont, metrics_);
        // A long next title counts with at most 280, so it can't force the stacked form alone; it
        // has two lines and a smaller scale to fit in that frame.
        const double nextFrame = std::min(singleLineWidth(next, kNextSongFont, metrics_), kNextSongMaximumWidth);
        // One row needs three gaps of 20 and the spacer of 16, 76 in all. On a stage 1000 wide the
        // room is 944; a title of 400, a pair of 250 and a next title of 280 need 1006, so the
        // parts are stacked instead.
        const bool wide = titleIdeal + pairWidth + nextFrame + 3 * kSongRowSpacing + kSongRowSpacerMinimum <= room;

        const double contentTop = top + kSongPanelVerticalPadding;
        // The texts are collected apart because the panel's height is known only after they are
        // laid out, while its fill has to come before them in the item list.
        DrawList content;
        double contentHeight = 0;
        if (wide) {
            const TextBlock title = TextBlock::make(state_.currentSongTitle, kSongTitleFont, titleIdeal, metrics_,
                                                    kTitleLines, kSongTitleMinimumScale);
            const TextBlock nextTitle =
                TextBlock::make(next, kNextSongFont, nextFrame, metrics_, kTitleLines, kNextSongMinimumScale);
            contentHeight = std::max({title.height(), pair.height(metrics_), nextTitle.height()});
            // Centres an item in the row by its height: with a row 60 high, one of 40 starts 10
            // below the content's top.
            const auto centred = [&](double height) { return contentTop + (contentHeight - height) / 2; };
            title.draw(content, left, centred(title.height()), title.width, Alignment::leading, tokens_.textPrimary());
            pair.draw(content, left + title.width + kSongRowSpacing, centred(pair.height(metrics_)), tokens_, metrics_);
            // The frame ends at the right edge of the room and the text is aligned to that edge,
            // so the free width falls between the clock and this title.
            nextTitle.draw(content, left + room - nextFrame, centred(nextTitle.height()), nextFrame,
                           Alignment::trailing, tokens_.textSecondary());
        } else {
            // Stacked, both titles may use the whole room, and the next title is no longer held to
            // 280.
            const TextBlock title = TextBlock::make(state_.currentSongTitle, kSongTitleFont, room, metrics_,
                                                    kTitleLines, kSongTitleMinimumScale);
            const TextBlock nextTitle =
                TextBlock::make(next, kNextSongFont, room, metrics_, kTitleLines, kNextSongMinimumScale);
            double y = contentTop;
            title.draw(content, left, y, room, Alignment::leading, tokens_.textPrimary());
            y += title.height() + kSongColumnSpacing;
            pair.draw(content, left, y, tokens_, metrics_);
            y += pair.height(metrics_) + kSongColumnSpacing;
            nextTitle.draw(content, left, y, room, Alignment::leading, tokens_.textSecondary());
            // y has already passed the title, the pair and two gaps of 8, so the difference to
            // contentTop covers them all.
            contentHeight = y + nextTitle.height() - contentTop;
        }
        const double height = kSongPanelVerticalPadding + contentHeight + kSongPanelVerticalPadding;
        fill(layout_.items, {0, top, size_.width, height}, tokens_.surface());
        layout_.items.insert(layout_.items.end(), content.begin(), content.end());
        // Lies inside the panel's last point, unlike the divider of the wall clock bar, so the
        // returned bottom already includes it.
        divider(top + height - kDividerThickness);
        return top + height;
    }

    /// The playlist's name at the top right, and in the middle its clock above the slot line.
    void setPanel(const DrawRect& panel) {
        fill(layout_.items, panel, tokens_.surfaceElevated());

        // Leaves 28 at the right and at least 8 at the left: a panel 800 wide gives the name 764,
        // on one line that may shrink to 70 %.
        const double nameRoom = std::max(panel.width - kPlaylistNameTrailingPadding - kSpacerMinimum, 0.0);
        const TextBlock name =
            TextBlock::make(state_.playlistName, kPlaylistNameFont, nameRoom, metrics_, 1, kPlaylistNameMinimumScale);
        name.draw(layout_.items, panel.maxX() - kPlaylistNameTrailingPadding - name.width,
                  panel.y + kPlaylistNameTopPadding, name.width, Alignment::trailing, tokens_.textSecondary());
        const double nameRowHeight = kPlaylistNameTopPadding + name.height();

        // The base size stays 0 here because it depends on the length of the two strings; it is
        // set below, before anything is measured.
        TimePair pair{SetCountdownFormat::durationClock(state_.playlistTotalSeconds),
                      SetCountdownFormat::durationClock(state_.playlistRemainingSeconds), 0,
                      remainingColor(state_.playlistRemainingSeconds, state_.playlistWarningSeconds)};
        // The longer of the two times sets the size, counted in graphemes rather than bytes.
        const double characters =
            static_cast<double>(std::max(graphemeCount(pair.total), graphemeCount(pair.remaining)));
        // In a panel of 1000 × 500 the smaller of 275 and 1000 is doubled to 550. A time of five
        // characters gives 0.48 × 5 = 2.4, so the floor of 5.5 divides and the size is 100. A low
        // panel still starts at 96.
        pair.baseSize = std::max(2 * std::min(kHeroHeightShare * panel.height, panel.width) /
                                     std::max(kHeroCharacterWidth * characters, kHeroMinimumCharacters),
                                 kHeroMinimumBaseSize);
        // The size above is an estimate from the character count; this step measures the real
        // texts and shrinks them to the room between the side paddings. It has to come before the
        // height is taken, since the scale changes that too.
        pair.fitWidth(std::max(panel.width - 2 * kHeroSidePadding, 0.0), metrics_);
        const double pairHeight = pair.height(metrics_);

        std::optional<TextBlock> headline, detail;
        // Stays 0 without a slot, so the pair is then centred in all the height below the name.
        double slotHeight = 0;
        if (state_.slot) {
            const double room = std::max(panel.width - 2 * kSlotLineSidePadding, 0.0);
            headline = TextBlock::make(SlotFormat::headline(*state_.slot), kSlotHeadlineFont, room, metrics_, 1,
                                       kSlotHeadlineMinimumScale);
            // Padding counts once a headline exists, and the detail adds its own gap: 8 + 50 for
            // the headline and 4 + 30 for the detail make 92.
            slotHeight = kSlotLineTopPadding + headline->height();
            if (const std::optional<std::string> text = SlotFormat::detail(*state_.slot)) {
                detail = TextBlock::make(*text, kSlotDetailFont, room, metrics_);
                slotHeight += kSlotLineSpacing + detail->height();
            }
        }

        // The clock and the slot line are centred as one group below the name. A panel 500 high
        // with a name row of 45, a pair of 120 and a slot line of 92 has 243 free, so 121.5 goes
        // above the pair.
        const double freeHeight = panel.height - nameRowHeight - pairHeight - slotHeight;
        // When the group is too tall the free height counts as 0: the pair starts right below the
        // name row, and what doesn't fit runs past the bottom instead of over the name.
        const double pairTop = panel.y + nameRowHeight + std::max(freeHeight, 0.0) / 2;
        pair.draw(layout_.items, panel.x + (panel.width - pair.width(metrics_)) / 2, pairTop, tokens_, metrics_);
        if (headline) {
            double y = pairTop + pairHeight + kSlotLineTopPadding;
            headline->draw(layout_.items, panel.x, y, panel.width, Alignment::center,
                           SlotFormat::color(state_.slot->level(), tokens_));
            y += headline->height() + kSlotLineSpacing;
            if (detail)
                detail->draw(layout_.items, panel.x, y, panel.width, Alignment::center, tokens_.textSecondary());
        }
    }

    // Places the compact bar and the note band where they are wanted and leaves the rest of the
    // stage to the reader. y stays 0 when neither is shown.
    void textArrangement(bool withTimes) {
        double y = 0;
        if (withTimes) {
            y = compactTimesBar();
            divider(y);
            y += kDividerThickness;
        }
        if (!state_.songNote.empty()) {
            // The note follows the lyrics' size at 55 % but not below 22: lyrics of 60 give 33,
            // while lyrics of 30 would give 16.5 and get 22.
            const DrawFont font{atLeast(kNoteSizeShare * state_.lyricsFontSize, kNoteMinimumSize), Weight::semibold,
                                Design::standard};
            const double room = std::max(size_.width - 2 * kNoteSidePadding, 0.0);
            const TextBlock note = TextBlock::make(state_.songNote, font, room, metrics_);
            // The band's height follows the laid-out note, so a note that wraps to more lines
            // moves the reader down.
            const double height = kNoteVerticalPadding + note.height() + kNoteVerticalPadding;
            fill(layout_.items, {0, y, size_.width, height}, tokens_.accent());
            note.draw(layout_.items, kNoteSidePadding, y + kNoteVerticalPadding, room, Alignment::leading,
                      tokens_.textOnAccent());
            y += height;
        }
        // The height is held at 0 when the bar and the note use up the stage.
        layout_.readerRect = DrawRect{0, y, size_.width, std::max(size_.height - y, 0.0)};
        // The lyrics are not drawn into the items; the reader gets these inputs beside its
        // rectangle. They are matched by position, so their order must follow the reader's
        // members.
        layout_.reader = {
            state_.lyrics,     state_.songElapsedSeconds, state_.songTotalSeconds, state_.lyricsFontSize,  true,
            state_.showChords, state_.transpose,          state_.lyricsMarkers,    state_.lyricsTimeSource};
    }

    /// A label in small capitals above a remaining time, right-aligned.
    struct CompactTime {
        TextBlock label;
        std::string clock;
        RgbaColor color;
        double clockWidth = 0;
        // Kept with the measured width so that height() and draw() use the same line without
        // measuring again.
        TextMetrics::Line clockLine;

        // The wider of label and clock, since both end at the same right edge.
        double width() const { return std::max(label.width, clockWidth); }
        double height() const { return label.height() + clockLine.height(); }
    };

    CompactTime compactTime(std::string_view label, double seconds, double threshold) const {
        // The clock is measured before it is moved into the result below, where the moved-from
        // string could no longer be used.
        std::string clock = SetCountdownFormat::durationClock(seconds);
        const double clockWidth = metrics_.width(clock, kCompactClockFont);
        // The label is translated first and put in capitals afterwards, because the lookup goes by
        // the text as passed in.
        return {TextBlock::make(uppercased(L(label)), kCompactLabelFont, kUnlimited, metrics_), std::move(clock),
                remainingColor(seconds, threshold), clockWidth, metrics_.line(kCompactClockFont)};
    }

    // Takes the right edge rather than the left: with right at 900, a clock 120 wide starts at
    // 780. Its baseline lies one ascent below the label's bottom.
    void draw(const CompactTime& time, double right, double top) {
        time.label.draw(layout_.items, right - time.label.width, top, time.label.width, Alignment::trailing,
                        tokens_.textSecondary());
        layout_.items.push_back(DrawText{{right - time.clockWidth, top + time.label.height() + time.clockLine.ascent},
                                         time.clock,
                                         kCompactClockFont,
                                         time.color});
    }

    double compactTimesBar() {
        const double room = std::max(size_.width - 2 * kCompactSidePadding, 0.0);
        const TextBlock clock =
            TextBlock::make(SetCountdownFormat::wallClock(now_), kCompactWallClockFont, kUnlimited, metrics_);
        const CompactTime song = compactTime("Song", state_.songRemainingSeconds, state_.songWarningSeconds);
        const CompactTime set = compactTime("Set", state_.playlistRemainingSeconds, state_.playlistWarningSeconds);
        const std::optional<std::string> slotText =
            state_.slot ? std::optional(SlotFormat::headline(*state_.slot)) : std::nullopt;

        // Wall clock, title, spacer, two times and the slot headline, 22 pt apart;
        // the title and the headline share what the others leave.
        const double gaps = (slotText ? 5 : 4) * kCompactSpacing;
        // What the title and the slot headline may share. On a stage 1280 wide the room is 1232; a
        // clock of 130, two times of 140, the spacer of 8 and five gaps (110) leave 704. Without a
        // slot there is one gap less.
        const double shared = std::max(room - clock.width - song.width() - set.width() - kSpacerMinimum - gaps, 0.0);
        const double titleIdeal = singleLineWidth(state_.currentSongTitle, kCompactTitleFont, metrics_);
        const double slotIdeal = slotText ? singleLineWidth(*slotText, kCompactSlotFont, metrics_) : 0;
        double slotRoom = slotIdeal, titleRoom = titleIdeal;
        // If both fit, each keeps its natural width. Otherwise the headline gets its own width up
        // to half and the title the rest: for 704, a title of 500 and a headline of 300 get 404
        // and 300, while a headline of 400 is cut to 352.
        if (titleIdeal + slotIdeal > shared) {
            slotRoom = std::min(slotIdeal, shared / 2);
            titleRoom = shared - slotRoom;
        }
        const TextBlock title = TextBlock::make(state_.currentSongTitle, kCompactTitleFont, titleRoom, metrics_, 1,
                                                kCompactTitleMinimumScale);
        std::optional<TextBlock> slot;
        if (slotText)
            slot = TextBlock::make(*slotText, kCompactSlotFont, slotRoom, metrics_, 1, kCompactSlotMinimumScale);

        // The tallest item sets the height of the row and the others are centred in it; a missing
        // slot counts as 0.
        const double rowHeight =
            std::max({clock.height(), title.height(), song.height(), set.height(), slot ? slot->height() : 0.0});
        const double height = kCompactVerticalPadding + rowHeight + kCompactVerticalPadding;
        fill(layout_.items, {0, 0, size_.width, height}, tokens_.surface());
        const auto centred = [&](double itemHeight) { return kCompactVerticalPadding + (rowHeight - itemHeight) / 2; };

        // The clock and the title are placed from the left edge.
        double x = kCompactSidePadding;
        clock.draw(layout_.items, x, centred(clock.height()), clock.width, Alignment::leading, tokens_.textSecondary());
        x += clock.width + kCompactSpacing;
        title.draw(layout_.items, x, centred(title.height()), title.width, Alignment::leading, tokens_.textPrimary());

        // The other items are placed from the right edge inwards, slot, set, then song, so on
        // screen they read song, set, slot. Spare width collects between the title and the song's
        // time.
        double right = size_.width - kCompactSidePadding;
        if (slot) {
            slot->draw(layout_.items, right - slot->width, centred(slot->height()), slot->width, Alignment::leading,
                       SlotFormat::color(state_.slot->level(), tokens_));
            // Runs only with a slot; otherwise the set's time moves out to the right edge.
            right -= slot->width + kCompactSpacing;
        }
        draw(set, right, centred(set.height()));
        right -= set.width() + kCompactSpacing;
        draw(song, right, centred(song.height()));
        return height;
    }

    void countInBanner() {
        const std::optional<std::string> text = SetCountdownFormat::countInBanner(state_.countInRemainingSeconds);
        // Without a banner text the overlay stays empty.
        if (!text) return;
        const TextBlock banner = TextBlock::make(*text, kCountInFont, kUnlimited, metrics_);
        // The capsule wraps the measured text: one of 200 × 40 gives 256 × 60.
        const DrawSize capsule{kCountInSidePadding + banner.width + kCountInSidePadding,
                               kCountInVerticalPadding + banner.height() + kCountInVerticalPadding};
        const double left = (size_.width - capsule.width) / 2;
        // A radius of half the height rounds the ends fully. The banner is centred at a fixed
        // distance from the top, whatever lies below, and takes no height from the other parts.
        fill(layout_.overlay, {left, kCountInTop, capsule.width, capsule.height}, tokens_.accent(), capsule.height / 2);
        banner.draw(layout_.overlay, left + kCountInSidePadding, kCountInTop + kCountInVerticalPadding, banner.width,
                    Alignment::leading, tokens_.textOnAccent());
    }

    const SetCountdownDisplayState& state_;
    Date now_;
    DrawSize size_;
    const DesignTokens& tokens_;
    TextMetrics& metrics_;
    SetCountdownStageLayout& layout_;
};

} // namespace

// The result holds for one moment and one size: now sets both the wall clock's text and the blink
// phase, so the layout has to be made again as time passes or the stage is resized.
SetCountdownStageLayout SetCountdownStageLayout::make(const SetCountdownDisplayState& state, Date now, DrawSize size,
                                                      const DesignTokens& tokens, TextMetrics& metrics) {
    SetCountdownStageLayout layout;
    Builder(state, now, size, tokens, metrics, layout).build();
    return layout;
}

SetCountdownStageLayout::Arrangement SetCountdownStageLayout::arrangementFor(const SetCountdownDisplayState& state) {
    // Lyrics without a visible character, such as blank lines, show the times even when the
    // content asks for text.
    if (!hasVisibleCharacters(state.lyrics)) return Arrangement::times;
    switch (state.content) {
    case StageContent::text: return Arrangement::text;
    case StageContent::both: return Arrangement::textWithTimes;
    case StageContent::times: break;
    }
    // Reached for times, and also for a value that no case names.
    return Arrangement::times;
}

RgbaColor SetCountdownStageLayout::remainingColor(bool warning, Date now, const DesignTokens& tokens) {
    if (!warning) return tokens.textPrimary();
    // In the off phase the time is drawn fainter instead of being left out, and its colour alone
    // changes, so the layout doesn't move as it blinks.
    return SetCountdownFormat::isBlinkPhaseOn(now) ? tokens.danger() : fadedBy(tokens.danger(), blinkOffOpacity);
}

} // namespace cadenzio
