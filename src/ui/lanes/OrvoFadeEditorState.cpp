/*
 * Holds the typed text and a confirmation flag, and derives everything else from them on demand.
 * Each action parses the text anew, so an edit made while the question is open changes the length
 * that gets set.
 */
#include "ui/lanes/OrvoFadeEditorState.hpp"

#include "core/localization/Localization.hpp"
#include "ui/lanes/DecimalText.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio {

// The text reads inputs_, not the moved-from parameter, which relies on inputs_ being declared
// before text_.
OrvoFadeEditorState::OrvoFadeEditorState(Inputs inputs)
    : inputs_(std::move(inputs)), text_(displayDecimal(inputs_.seconds, 1)) {}

// "2.34" gives 2.3 and "700" gives 600; the cut comes before the rounding.
std::optional<double> OrvoFadeEditorState::typedLength(const std::string& text) {
    const std::optional<double> value = parseTypedDecimal(text);
    if (!value || !std::isfinite(*value) || *value < 0) return std::nullopt;
    // Adding 0 turns a typed "-0" into 0, which shows as "0.0" rather than "-0.0".
    return std::round(std::min(*value, maximumSeconds) * 10) / 10 + 0.0;
}

std::string OrvoFadeEditorState::title() const { return inputs_.isFadeIn ? L("Fade-in") : L("Fade-out"); }

std::string OrvoFadeEditorState::confirmationText() const {
    const std::optional<double> length = typedLength(text_);
    if (!length) return {};
    return L("Set %@ on all %ld songs?", displayDecimal(*length, 1) + " s", inputs_.songCount);
}

void OrvoFadeEditorState::submit() {
    const std::optional<double> length = typedLength(text_);
    // Callbacks are called through copies: the presenter may close and destroy the editor inside them.
    if (const auto onSet = inputs_.onSet; length && onSet) onSet(*length);
}

void OrvoFadeEditorState::chooseApplyToAll() {
    if (canApplyToAll()) confirmsAll_ = true;
}

// Does nothing unless the question was asked first, and leaves the flag set afterwards.
void OrvoFadeEditorState::setOnAll() {
    const std::optional<double> length = typedLength(text_);
    if (const auto onSetAll = inputs_.onSetAll; confirmsAll_ && length && onSetAll) onSetAll(*length);
}

void OrvoFadeEditorState::cancel() {
    if (const auto onCancel = inputs_.onCancel) onCancel();
}

void OrvoFadeEditorState::defaultAction() {
    // With invalid text the question is hidden even while the flag is set, so this falls to
    // submit(), which then does nothing.
    if (showsConfirmation()) {
        setOnAll();
    } else {
        submit();
    }
}

} // namespace cadenzio
