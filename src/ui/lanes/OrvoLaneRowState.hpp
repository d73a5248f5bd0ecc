// What a lane row does, without the widgets: it keeps the row's view-local state
// (the trim and fade values of a running drag, the fade editor, renaming, the
// tags popover, a reorder drag), turns clicks into the list's callbacks by the
// selection rules, offers the context menu, and builds the ruler that does the
// mouse work on the waveform area. A trim or fade drag shows as a preview at once
// and reaches the owner once, at mouse-up, through `onTrim` or `onFade`; the
// preview stays until the next turn of the main queue.
//
// Callbacks are called through copies and after the state has changed, so an
// owner may replace or destroy the row from inside any of them. Callbacks handed
// out (the ruler's, the fade editor's, queued work) do nothing once the state is
// gone.
#pragma once

#include "ui/controls/MainQueuePost.hpp"
#include "ui/drawing/CappedDisplayText.hpp"
#include "ui/drawing/DrawGeometry.hpp"
#include "ui/lanes/OrvoFadeEdit.hpp"
#include "ui/lanes/OrvoFadeEditorState.hpp"
#include "ui/lanes/OrvoLaneRowInputs.hpp"
#include "ui/lanes/OrvoLaneTimes.hpp"
#include "ui/lanes/SelectionModifiers.hpp"
#include "ui/lanes/TimelineRulerScrubRouter.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cadenzio {

class OrvoLaneRowState {
public:
    /// How far the pointer must travel on the header before a press becomes a reorder drag.
    static constexpr double reorderDragThreshold = 4;

    enum class MenuAction { play, rename, toggleSkipped, showTags, remove };

    /// One line of the context menu; a divider has no text and no action.
    struct MenuEntry {
        std::string text;
        bool enabled = false;
        std::optional<MenuAction> action;

        bool isDivider() const { return !action.has_value(); }
        friend bool operator==(const MenuEntry&, const MenuEntry&) = default;
    };

    explicit OrvoLaneRowState(MainQueuePost post);
    ~OrvoLaneRowState();
    OrvoLaneRowState(const OrvoLaneRowState&) = delete;
    OrvoLaneRowState& operator=(const OrvoLaneRowState&) = delete;

    /// Takes the list's values for this row, the lane's texts from the document
    /// (title, tag line, file name, issue) capped for display: the row measures,
    /// shapes and paints no more of them. A row given another entry or another
    /// index starts afresh: no previews, no editor, no renaming, no popover. True
    /// when the values differ from the last ones at most in where the playheads
    /// stand: only the waveform area shows the difference.
    bool setInputs(OrvoLaneRowInputs inputs);
    const OrvoLaneRowInputs& inputs() const { return inputs_; }
    /// Called after every change of the view-local state.
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

    const OrvoLanePreviews& previews() const { return previews_; }
    std::optional<OrvoFadeEdit> fadeEditor() const { return fadeEditor_; }
    bool isRenaming() const { return isRenaming_; }
    const std::string& nameDraft() const { return nameDraft_; }
    /// Whether the rename field should hold the keyboard focus.
    bool nameFocused() const { return nameFocused_; }
    bool showsTags() const { return showsTags_; }

    /// The trims and fades in effect: the previews where a drag runs, else the lane's.
    OrvoLaneTimes times() const { return OrvoLaneTimes::of(inputs_.lane, previews_); }
    /// The fade-in and fade-out in effect, held inside the kept part.
    std::pair<double, double> fades() const;

    /// A Shift- or Command-click: extends or toggles the selection (nothing on the
    /// playing entry) and returns true; false without either key.
    bool modifierSelect(SelectionModifiers modifiers);
    void numberButtonClicked(SelectionModifiers modifiers);
    /// A click on the name column; only Shift and Command clicks do something.
    void nameColumnClicked(SelectionModifiers modifiers) { modifierSelect(modifiers); }
    void skipButtonClicked();
    /// A click on the layer that covers the row while the list selects.
    void selectionLayerClicked(SelectionModifiers modifiers);

    /// The context menu; none while the list selects.
    std::vector<MenuEntry> menu() const;
    void choose(MenuAction action);

    /// The rename field starts from the title the list gave, not the one shown,
    /// within the lanes' title cap (OrvoLane::titleCap): whole for any real title.
    void startRenaming();
    void editName(std::string text) { nameDraft_ = std::move(text); }
    /// Return in the field: reports the name as typed, unless it is the text the
    /// field started from: a rename that changes nothing renames nothing, and the
    /// title stays whole where the field holds less of it.
    void submitRename();
    /// Escape: back to the title, nothing reported.
    void cancelRename();
    /// The field gained or lost the keyboard focus; losing it while renaming reports the name.
    void nameFocusChanged(bool focused);

    void tagsClosed() { setShowsTags(false); }

    /// The ruler over a waveform area of the given size, with the current callbacks.
    TimelineRulerScrubRouter router(DrawSize size) const;
    void commitTrim();
    void commitFade();

    /// The fade editor's inputs for the fade it edits (the fade-in while none is open).
    OrvoFadeEditorState::Inputs fadeEditorInputs() const;
    /// The popover closed by a click outside it.
    void fadeEditorClosed() { setFadeEditor(std::nullopt); }

    /// A press, move and release of the main button on the header's own area
    /// (y in points, downwards): past the threshold, a reorder drag reported
    /// through the reorder hooks.
    void reorderPressed(double y);
    void reorderMoved(double y);
    void reorderReleased();

private:
    using Lifetime = std::weak_ptr<OrvoLaneRowState*>;

    /// Runs `change` on the state when it still exists.
    template <class Change>
    static void ifAlive(const Lifetime& lifetime, Change&& change);

    static bool differInPlayheadsOnly(const OrvoLaneRowInputs& before, const OrvoLaneRowInputs& after);
    void changed();
    void resetViewState();
    void setPreviews(OrvoLanePreviews previews);
    void setFadeEditor(std::optional<OrvoFadeEdit> editor);
    void setShowsTags(bool shows);
    void postClearing(std::function<void(OrvoLanePreviews&)> clear);

    MainQueuePost post_;
    std::function<void()> onChange_;
    OrvoLaneRowInputs inputs_;
    bool hasInputs_ = false;
    CappedDisplayText title_;
    CappedDisplayText tagLine_;
    CappedDisplayText fileName_;
    CappedDisplayText issue_;
    OrvoLanePreviews previews_;
    std::optional<OrvoFadeEdit> fadeEditor_;
    bool isRenaming_ = false;
    std::string nameDraft_;
    /// What the rename field started from.
    std::string renamedFrom_;
    bool nameFocused_ = false;
    bool showsTags_ = false;
    std::optional<double> reorderPressY_;
    bool reorderDragging_ = false;
    std::shared_ptr<OrvoLaneRowState*> self_;
};

} // namespace cadenzio
