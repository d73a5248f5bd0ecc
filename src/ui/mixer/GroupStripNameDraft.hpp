// The text of a group strip's name field while the user edits it: it starts as
// the group's name, follows a new name from the host (dropping an edit in
// progress), is never empty (deleting every character puts L("Group") in its
// place), and on Return gives the name to report: the text without the blanks
// around it, or L("Group") when nothing else is left.
#pragma once

#include <string>

namespace cadenzio {

class GroupStripNameDraft {
public:
    explicit GroupStripNameDraft(std::string name) : name_(name), draft_(std::move(name)) {}

    const std::string& name() const { return name_; }
    const std::string& draft() const { return draft_; }

    /// The user changed the text.
    void edit(std::string text);
    /// The host passed the group's name; a changed name replaces the draft.
    void nameChanged(const std::string& name);
    /// The name Return reports.
    std::string committedName() const;

private:
    std::string name_;
    std::string draft_;
};

} // namespace cadenzio
