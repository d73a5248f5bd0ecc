// The name editor of a group's row in the output patch grid: it shows the
// group's name until the user types, shows the name again when the text is
// cleared, and commits on Return a trimmed, non-empty name that differs from the
// current one; after a submit it shows the current name until the host passes a
// new one.
#pragma once

#include <optional>
#include <string>

namespace cadenzio {

class GroupNameDraft {
public:
    /// The field comes on screen: the draft starts as the name.
    explicit GroupNameDraft(std::string name) : name_(name), draft_(std::move(name)) {}

    const std::string& name() const { return name_; }
    const std::string& draft() const { return draft_; }
    /// The field's text: the draft, or the name while the draft is empty.
    const std::string& fieldText() const { return draft_.empty() ? name_ : draft_; }

    void edit(std::string text) { draft_ = std::move(text); }
    /// The host passed a name; a new one replaces the draft.
    void nameChanged(const std::string& name);
    /// Return: the name to commit, if any; the draft goes back to the current name in every case.
    std::optional<std::string> submit();

private:
    std::string name_;
    std::string draft_;
};

} // namespace cadenzio
