/*
 * Keeps the host's name beside the edited draft; submit() returns a change without adopting it, so
 * name_ moves only when nameChanged() delivers it.
 */
#include "ui/patch/GroupNameDraft.hpp"

#include "core/text/TrimmedText.hpp"

namespace cadenzio {

void GroupNameDraft::nameChanged(const std::string& name) {
    if (name == name_) return;
    name_ = name;
    draft_ = name;
}

std::optional<std::string> GroupNameDraft::submit() {
    std::optional<std::string> committed;
    const std::string_view trimmed = trimmedWhitespace(draft_);
    if (!trimmed.empty() && trimmed != name_) committed = std::string(trimmed);
    draft_ = name_;
    return committed;
}

} // namespace cadenzio
