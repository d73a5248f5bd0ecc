/*
 * Connects a line edit to a draft that decides what text is shown and what Return commits.
 */
#include "ui/patch/qt/GroupNameField.hpp"

#include "core/localization/Localization.hpp"

namespace cadenzio {

GroupNameField::GroupNameField(const std::string& name, std::function<void(const std::string&)> onCommit,
                               QWidget* parent)
    : QLineEdit(parent), draft_(name), onCommit_(std::move(onCommit)) {
    setPlaceholderText(QString::fromStdString(L("Group name")));
    showDraft();
    // textEdited is sent for typing only, so the setText in showDraft does not come back here as
    // an edit.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        draft_.edit(text.toStdString());
        if (text.isEmpty()) showDraft();
    });
    connect(this, &QLineEdit::returnPressed, this, [this] {
        const auto committed = draft_.submit();
        showDraft();
        if (committed && onCommit_) onCommit_(*committed);
    });
}

void GroupNameField::setName(const std::string& name) {
    // The same name again leaves a half-typed draft alone.
    if (name == draft_.name()) return;
    draft_.nameChanged(name);
    showDraft();
}

void GroupNameField::showDraft() {
    const QString text = QString::fromStdString(draft_.fieldText());
    // setText moves the cursor to the end, so equal text is not set again.
    if (this->text() != text) setText(text);
}

} // namespace cadenzio
