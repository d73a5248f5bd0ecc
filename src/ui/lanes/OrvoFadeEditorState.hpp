// What the fade editor shows and does, without the widgets: the operator types a
// fade length in seconds and sets it on this song, or, after a confirmation, on
// every song of the playlist. The editor never closes itself; its callbacks
// report the result and the presenter closes it.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace cadenzio {

class OrvoFadeEditorState {
public:
    /// Longest fade the editor sets; longer typed lengths are cut to it.
    static constexpr double maximumSeconds = 600;
    /// Applying to all songs needs at least this many songs.
    static constexpr int minimumSongsForAll = 2;

    struct Inputs {
        bool isFadeIn = true;
        /// The fade's current length, shown when the editor opens.
        double seconds = 0;
        /// Songs in the playlist.
        int songCount = 0;
        /// Set this song's fade to the length.
        std::function<void(double)> onSet;
        /// Set the same fade (in or out) on every song.
        std::function<void(double)> onSetAll;
        /// Close without a change.
        std::function<void()> onCancel;
    };

    /// The editor as it opens: the current length with one decimal in the field.
    explicit OrvoFadeEditorState(Inputs inputs);

    /// The length a typed text sets: none for text that is not a finite number of
    /// at least 0; else the number cut to the maximum and brought to the nearest
    /// tenth of a second (halves away from zero). 0 switches the fade off.
    static std::optional<double> typedLength(const std::string& text);

    const Inputs& inputs() const { return inputs_; }
    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    /// Whether the operator chose to apply to all songs and has not answered the question yet.
    bool confirmsAll() const { return confirmsAll_; }

    /// "Fade-in" or "Fade-out", in the interface language.
    std::string title() const;
    bool isValid() const { return typedLength(text_).has_value(); }
    bool canSubmit() const { return isValid(); }
    bool canApplyToAll() const { return isValid() && inputs_.songCount >= minimumSongsForAll; }
    /// Whether the question replaces the button row: while confirming, with a valid length.
    bool showsConfirmation() const { return confirmsAll_ && isValid(); }
    /// "Set 3.0 s on all 12 songs?", in the interface language; empty without a valid length.
    std::string confirmationText() const;

    /// Return in the field or "OK": sets the typed length on this song when it is valid.
    void submit();
    /// "Apply to all songs": asks the question.
    void chooseApplyToAll();
    /// The question's "Cancel": back to the button row.
    void cancelApplyToAll() { confirmsAll_ = false; }
    /// "Set on all": sets the typed length on every song.
    void setOnAll();
    /// "Cancel" of the button row (Escape).
    void cancel();
    /// Return: the default action of what is shown.
    void defaultAction();

private:
    Inputs inputs_;
    std::string text_;
    bool confirmsAll_ = false;
};

} // namespace cadenzio
