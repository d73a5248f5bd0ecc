/*
 * Keeps the name being typed apart from the group's own name and puts a default in place of blank
 * text.
 */
#include "ui/mixer/GroupStripNameDraft.hpp"

#include "core/localization/Localization.hpp"
#include "core/text/TrimmedText.hpp"

namespace cadenzio {

void GroupStripNameDraft::edit(std::string text) { draft_ = text.empty() ? L("Group") : std::move(text); }

void GroupStripNameDraft::nameChanged(const std::string& name) {
    // A repeat of the known name must not overwrite what is being typed.
    if (name == name_) return;
    name_ = name;
    draft_ = name;
}

std::string GroupStripNameDraft::committedName() const {
    const std::string_view trimmed = trimmedWhitespace(draft_);
    return trimmed.empty() ? L("Group") : std::string(trimmed);
}

} // namespace cadenzio
