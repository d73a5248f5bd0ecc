/*
 * Reduces the model's selection to its size and derives the count and the hint from that number;
 * the button titles don't depend on it and are static.
 */
#include "app/window/OrvoSelectionBarState.hpp"

#include "app/model/OrvoModel.hpp"
#include "core/localization/Localization.hpp"

namespace cadenzio {

OrvoSelectionBarState OrvoSelectionBarState::of(const OrvoModel& model) {
    // The cast is needed, as braces don't allow an implicit narrowing from the unsigned size.
    return {static_cast<std::int64_t>(model.selectedIndices().size())};
}

std::string OrvoSelectionBarState::countText() const { return L("Selected: %ld", selectedCount); }

std::string OrvoSelectionBarState::hint() const {
    return selectedCount == 0 ? L("Tap the songs you want to remove") : std::string();
}

std::string OrvoSelectionBarState::selectAllTitle() { return L("Select all"); }
std::string OrvoSelectionBarState::removeTitle() { return L("Remove"); }
std::string OrvoSelectionBarState::doneTitle() { return L("Done"); }

} // namespace cadenzio
