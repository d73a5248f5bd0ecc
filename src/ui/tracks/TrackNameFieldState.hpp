// The in-place rename of a track's name, without any widget. The caller owns
// whether the name is being edited (a binding: the field reads the value it is
// given and writes it through `setEditing`); the text being edited stays here.
// Beginning a rename loads the current name and asks for the keyboard focus on a
// later turn of the main loop. Return or losing the focus commits: the text
// without the blanks around it (L("Track") when nothing is left) is reported
// once, and only when it differs from the name, and editing ends. There is no
// cancel.
#pragma once

#include "ui/controls/MainQueuePost.hpp"

#include <functional>
#include <string>

namespace cadenzio {

struct TrackNameFieldInputs {
    /// The caller's editing flag.
    bool isEditing = false;
    /// Writes the caller's editing flag.
    std::function<void(bool)> setEditing;
    /// The track's name as stored.
    std::string name;
    /// The name was clicked once.
    std::function<void()> onSelect;
    /// A rename finished with this new name (trimmed, never empty).
    std::function<void(const std::string&)> onCommit;
};

class TrackNameFieldState {
public:
    /// Posts the focus request through `post`.
    explicit TrackNameFieldState(MainQueuePost post);

    /// Takes the caller's latest values; reacts to a changed name or editing flag.
    void setInputs(TrackNameFieldInputs inputs);
    const TrackNameFieldInputs& inputs() const { return inputs_; }
    /// Called after every change of what the field shows.
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

    bool isEditing() const { return isEditing_; }
    const std::string& draft() const { return draft_; }
    /// Whether the text field should hold the keyboard focus.
    bool fieldFocused() const { return fieldFocused_; }
    /// The name without the blanks around it, or L("Track") when nothing is left.
    std::string displayName() const;
    /// The label's tooltip: the name as stored.
    const std::string& toolTip() const { return inputs_.name; }

    /// The label was clicked once.
    void select();
    /// Double-click, right click or "Rename…": load the name and start editing.
    void beginRename();
    /// The user changed the text.
    void editDraft(std::string text) { draft_ = std::move(text); }
    /// Return, or the focus left the field while editing.
    void commit();
    /// The text field gained or lost the keyboard focus.
    void fieldFocusChanged(bool focused);

    /// The menu item that begins a rename.
    static std::string renameMenuTitle();
    /// The text field's placeholder.
    static std::string placeholder();

private:
    /// Writes the caller's flag and reacts as the caller's next update would.
    void writeEditing(bool editing);
    void editingChanged();
    void changed() const;

    MainQueuePost post_;
    TrackNameFieldInputs inputs_;
    bool isEditing_ = false;
    std::string draft_;
    bool fieldFocused_ = false;
    std::function<void()> onChange_;
    /// Counts the editing sessions, so that a focus request of an ended one is dropped.
    unsigned editSession_ = 0;
};

} // namespace cadenzio
