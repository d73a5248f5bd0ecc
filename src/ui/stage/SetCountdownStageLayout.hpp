// The stage countdown screen laid out for a size at one moment: one of its three
// arrangements, chosen by what the display state asks for and whether the song
// has lyrics, as a list of what to draw; where the lyrics reader goes and what it
// is given; and the count-in banner that lies over everything. Remaining-time
// clocks in their warning zone blink between the danger colour and a faint one,
// by the phase of `now`, which is also the wall clock shown.
#pragma once

#include "core/foundation/Date.hpp"
#include "core/stage/SetCountdownDisplayState.hpp"
#include "ui/drawing/DrawItem.hpp"
#include "ui/drawing/TextMetrics.hpp"
#include "ui/lyrics/LyricsReaderContent.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <optional>

namespace cadenzio {

struct SetCountdownStageLayout {
    enum class Arrangement {
        times,         ///< wall clock, song panel and set panel
        text,          ///< the song's note and lyrics
        textWithTimes, ///< a compact bar of clocks above the note and lyrics
    };

    /// Opacity of the danger colour in the off phase of the warning blink.
    static constexpr double blinkOffOpacity = 0.22;

    Arrangement arrangement = Arrangement::times;
    /// The background and the arrangement, drawn under the lyrics reader.
    DrawList items;
    /// The count-in banner, drawn over everything.
    DrawList overlay;
    /// Where the lyrics reader stands in the text arrangements.
    std::optional<DrawRect> readerRect;
    /// What the lyrics reader is given in the text arrangements.
    LyricsReaderContent reader;

    static SetCountdownStageLayout make(const SetCountdownDisplayState& state, Date now, DrawSize size,
                                        const DesignTokens& tokens, TextMetrics& metrics);

    /// The arrangement the state asks for: the text ones only when the lyrics have
    /// something besides white space and line breaks.
    static Arrangement arrangementFor(const SetCountdownDisplayState& state);

    /// The colour of a remaining-time clock: the danger colour, or in the off phase
    /// of the blink a faint one, while it warns; the primary text colour otherwise.
    static RgbaColor remainingColor(bool warning, Date now, const DesignTokens& tokens);
};

} // namespace cadenzio
