/*
 * Turns press, drag and release into a selection, and runs the inline rename from its start to its
 * commit or abandonment. A press arms a selection, which a drag can disarm and the release
 * reports; a double click or a right press goes to beginEditing, and Return, Escape and a lost
 * focus all meet in endEditing.
 */
#include "ui/setlist/SongTitleLabelState.hpp"

#include "core/text/TrimmedText.hpp"
#include "core/text/UnicodeText.hpp"

#include <cmath>

namespace cadenzio {

void SongTitleLabelState::update(std::string title, Callbacks callbacks) {
    callbacks_ = std::move(callbacks);
    title_ = std::move(title);
    if (!isEditing_) fieldText_ = title_;
}

void SongTitleLabelState::press(int clickCount, ViewPoint windowPoint) {
    if (isEditing_) return;
    if (clickCount > 1) {
        pendingSelectClick_ = false;
        selectPressInWindow_.reset();
        beginEditing();
        return;
    }
    pendingSelectClick_ = true;
    selectPressInWindow_ = windowPoint;
}

void SongTitleLabelState::drag(ViewPoint windowPoint) {
    if (!pendingSelectClick_ || !selectPressInWindow_) return;
    const double distance =
        std::hypot(windowPoint.x - selectPressInWindow_->x, windowPoint.y - selectPressInWindow_->y);
    // Disarming lasts for the rest of the press: moving back within the slop does not select. An
    // offset of 3 and 4 is a distance of 5 and still selects.
    if (distance > clickSlop) pendingSelectClick_ = false;
}

void SongTitleLabelState::release() {
    if (isEditing_ || !pendingSelectClick_) return;
    pendingSelectClick_ = false;
    selectPressInWindow_.reset();
    // Copies: a report may hand the label new closures while it runs.
    if (const auto onSelect = callbacks_.onSelect) onSelect();
}

void SongTitleLabelState::rightPress() {
    if (!isEditing_) beginEditing();
}

void SongTitleLabelState::returnPressed(std::string_view editorText) {
    if (isEditing_) endEditing(true, editorText);
}

void SongTitleLabelState::escapePressed() {
    if (isEditing_) endEditing(false, title_);
}

void SongTitleLabelState::editorLostFocus(std::string_view editorText) {
    if (isEditing_) endEditing(true, editorText);
}

void SongTitleLabelState::beginEditing() {
    isEditing_ = true;
    fieldText_ = title_;
    if (const auto onEditingChanged = callbacks_.onEditingChanged) onEditingChanged(true);
}

void SongTitleLabelState::endEditing(bool commit, std::string_view editorText) {
    if (!isEditing_) return;
    // Cleared before the closures run, so a focus loss they cause finds no editing to end and
    // cannot commit twice.
    isEditing_ = false;
    const std::string text(trimmedWhitespace(editorText));
    // The closures may hand over a new title at once: compare with the one in force now.
    const std::string title = title_;
    // Taken before the end is reported, because that report may replace the closures through
    // update.
    const auto onRenameCommit = callbacks_.onRenameCommit;
    if (const auto onEditingChanged = callbacks_.onEditingChanged) onEditingChanged(false);
    if (!commit || text.empty()) {
        fieldText_ = title_;
        return;
    }
    // Set only after the report, since an update made during it overwrites the field text.
    fieldText_ = text;
    if (!canonicallyEqual(text, title) && onRenameCommit) onRenameCommit(text);
}

} // namespace cadenzio
