// The title of a song on a setlist tile: a single click selects the song; a
// double click or a right click turns the title into an inline editor, in which
// Return (or moving the focus away) commits a new name and Escape abandons it.
// This is its state machine; the widget turns mouse and key events into its
// calls and shows `fieldText()` or the editor.
//
// A commit reports the text without white space and line breaks at its ends, and
// only when that is not empty and differs from the title (canonically equivalent
// texts count as equal). Editing always reports its end before any commit.
#pragma once

#include "ui/geometry/ViewGeometry.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace cadenzio {

class SongTitleLabelState {
public:
    /// How far the pointer may move between press and release for a click to select.
    static constexpr double clickSlop = 6;

    struct Callbacks {
        std::function<void()> onSelect;
        std::function<void(const std::string&)> onRenameCommit;
        std::function<void(bool)> onEditingChanged;
    };

    /// The caller passes the title and the latest closures. While editing, the
    /// typed text stays; the new title is what Escape restores and a commit is compared with.
    void update(std::string title, Callbacks callbacks);

    /// A press of the left button; `clickCount` 2 or more is the press of a double click.
    void press(int clickCount, ViewPoint windowPoint);
    void drag(ViewPoint windowPoint);
    void release();
    void rightPress();

    /// Return or Enter in the editor, with the editor's text.
    void returnPressed(std::string_view editorText);
    void escapePressed();
    /// The editor lost the focus (Tab, a click elsewhere): commits as Return does.
    void editorLostFocus(std::string_view editorText);

    bool isEditing() const { return isEditing_; }
    const std::string& title() const { return title_; }
    /// The text the label shows: the title, or after a commit the committed text
    /// until the next update; when editing begins, the editor's starting text.
    const std::string& fieldText() const { return fieldText_; }
    bool hasPendingClick() const { return pendingSelectClick_; }

private:
    void beginEditing();
    void endEditing(bool commit, std::string_view editorText);

    std::string title_;
    Callbacks callbacks_;
    std::string fieldText_;
    bool isEditing_ = false;
    bool pendingSelectClick_ = false;
    std::optional<ViewPoint> selectPressInWindow_;
};

} // namespace cadenzio
