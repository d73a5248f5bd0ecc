// One key press as the window's key monitor sees it: the key, the modifiers
// held, and what has the keyboard at that moment. Ctrl is the modifier of the
// menu shortcuts; Backspace and Delete are the two deleting keys.
#pragma once

namespace cadenzio {

struct OrvoKeyEvent {
    enum class Key { other, s, returnKey, keypadEnter, space, escape, backspace, forwardDelete, left, right, down, up };

    Key key = Key::other;
    bool control = false;
    bool alt = false;
    /// The Super ("Windows") key.
    bool meta = false;
    /// Shift, Caps Lock and keypad state are ignored and not carried.

    /// A modal dialog is up.
    bool modalIsShown = false;
    /// The main window is the active window.
    bool windowIsActive = true;
    /// A popup window has the keyboard.
    bool popupHasFocus = false;
    /// A text field or text editor has the focus.
    bool textFieldHasFocus = false;

    bool operator==(const OrvoKeyEvent&) const = default;
};

} // namespace cadenzio
