/*
 * Runs a rename from the loaded draft to the reported name, keeping its own editing flag in step
 * with the caller's. Changes from either side go through editingChanged, which starts a new
 * session, loads the draft and posts the focus request. The caller's callbacks may call setInputs
 * again, so values needed across them are copied first.
 */
#include "ui/tracks/TrackNameFieldState.hpp"

#include "core/localization/Localization.hpp"
#include "core/text/TrimmedText.hpp"

namespace cadenzio {

TrackNameFieldState::TrackNameFieldState(MainQueuePost post) : post_(std::move(post)) {}

void TrackNameFieldState::setInputs(TrackNameFieldInputs inputs) {
    // Both comparisons must come before the move below, which overwrites the old inputs. A new
    // name that arrives during editing leaves the draft alone.
    const bool nameChanged = inputs.name != inputs_.name;
    const bool editingChangedByCaller = inputs.isEditing != isEditing_;
    inputs_ = std::move(inputs);
    if (nameChanged && !isEditing_) draft_ = inputs_.name;
    if (editingChangedByCaller) {
        isEditing_ = inputs_.isEditing;
        editingChanged();
    }
    changed();
}

std::string TrackNameFieldState::displayName() const {
    const std::string_view trimmed = trimmedWhitespace(inputs_.name);
    return trimmed.empty() ? L("Track") : std::string(trimmed);
}

void TrackNameFieldState::select() {
    if (isEditing_) return;
    if (inputs_.onSelect) inputs_.onSelect();
}

void TrackNameFieldState::beginRename() {
    draft_ = inputs_.name;
    writeEditing(true);
    changed();
}

void TrackNameFieldState::commit() {
    // Makes a second commit harmless, as when the focus leaves after Return has already ended the
    // edit.
    if (!isEditing_) return;
    const std::string_view trimmed = trimmedWhitespace(draft_);
    draft_ = trimmed.empty() ? L("Track") : std::string(trimmed);
    // A copy: the caller may hand new inputs from inside the callbacks.
    const std::string result = draft_;
    if (result != inputs_.name && inputs_.onCommit) inputs_.onCommit(result);
    writeEditing(false);
    fieldFocused_ = false;
    changed();
}

void TrackNameFieldState::fieldFocusChanged(bool focused) {
    if (focused == fieldFocused_) return;
    fieldFocused_ = focused;
    if (!focused && isEditing_) commit();
    changed();
}

std::string TrackNameFieldState::renameMenuTitle() { return L("Rename\u2026"); }

std::string TrackNameFieldState::placeholder() { return L("Track name"); }

void TrackNameFieldState::writeEditing(bool editing) {
    // Copied because the callback may replace inputs_ while it runs. The flags are set before the
    // call, so an echo of the same value through setInputs counts as no change.
    const auto setEditing = inputs_.setEditing;
    if (editing != isEditing_) {
        isEditing_ = editing;
        inputs_.isEditing = editing;
        editingChanged();
    }
    if (setEditing) setEditing(editing);
}

void TrackNameFieldState::editingChanged() {
    ++editSession_;
    if (!isEditing_) {
        fieldFocused_ = false;
        return;
    }
    draft_ = inputs_.name;
    if (!post_) return;
    // Beginning, ending and beginning again gives sessions 1, 2 and 3: the request from 1 is
    // dropped although editing is on again.
    post_(0, [this, session = editSession_] {
        if (session != editSession_ || !isEditing_) return;
        fieldFocused_ = true;
        changed();
    });
}

void TrackNameFieldState::changed() const {
    if (onChange_) onChange_();
}

} // namespace cadenzio
