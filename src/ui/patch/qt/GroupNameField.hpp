// The single-line field in which a group is renamed in the patch grid. Shows the
// group's name until the user types; Return commits a trimmed, non-empty new
// name through `onCommit` and then shows the current name until the host passes
// the new one.
#pragma once

#include "ui/patch/GroupNameDraft.hpp"

#include <QLineEdit>

#include <functional>
#include <string>

namespace cadenzio {

class GroupNameField : public QLineEdit {
    Q_OBJECT
public:
    GroupNameField(const std::string& name, std::function<void(const std::string&)> onCommit,
                   QWidget* parent = nullptr);

    /// The host passes the group's name.
    void setName(const std::string& name);
    const GroupNameDraft& draft() const { return draft_; }

private:
    void showDraft();

    GroupNameDraft draft_;
    std::function<void(const std::string&)> onCommit_;
};

} // namespace cadenzio
