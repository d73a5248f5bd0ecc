/*
 * Turns clicks, drags and typing on one row into the callbacks its inputs carry, and holds what
 * the row shows in between. Fresh inputs enter through setInputs, which caps the texts, compares
 * the result with the last inputs and drops the view-local state when the entry or index differs.
 * Drags enter through the closures that router builds: they write previews_, which times() lays
 * over the lane's own values, and the end of a drag queues the removal of the previews and hands
 * them to the owner. Closures that can outlive a call hold a weak pointer to self_ and go through
 * ifAlive.
 */
#include "ui/lanes/OrvoLaneRowState.hpp"

#include "core/localization/Localization.hpp"
#include "core/text/DisplayTextCap.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio {

namespace {

/// A dragged fade length as the row keeps it: at least 0, to the nearest tenth (halves away from zero).
double dragFadeLength(double seconds) { return std::round(std::max(seconds, 0.0) * 10) / 10; }

} // namespace

// self_ owns a small heap cell holding the address of this object, not the object itself. Closures
// keep weak pointers to the cell, and the deleted copy operations keep the address in it right.
OrvoLaneRowState::OrvoLaneRowState(MainQueuePost post)
    : post_(std::move(post)), self_(std::make_shared<OrvoLaneRowState*>(this)) {}

// Lets go of the cell before the members start to be destroyed, so that its release does not hang
// on where self_ stands in the member list.
OrvoLaneRowState::~OrvoLaneRowState() { self_.reset(); }

template <class Change>
void OrvoLaneRowState::ifAlive(const Lifetime& lifetime, Change&& change) {
    // The lock holds the cell during the change, not the state. A change that reports to the owner
    // therefore does so last and through a copy of the callback.
    if (const std::shared_ptr<OrvoLaneRowState*> self = lifetime.lock()) change(**self);
}

void OrvoLaneRowState::changed() {
    if (onChange_) onChange_();
}

bool OrvoLaneRowState::setInputs(OrvoLaneRowInputs inputs) {
    OrvoLane& lane = inputs.lane;
    // Capping comes before the comparison below because inputs_ holds capped texts: a long title
    // compared uncapped would differ from the stored one on each update.
    lane.title = title_.of(lane.title);
    lane.tagLine = tagLine_.of(lane.tagLine);
    lane.fileName = fileName_.of(lane.fileName);
    lane.issue = issue_.of(lane.issue);
    // Both comparisons need the previous inputs, so they stand before the move. On the first call
    // both are false: the caller is told of a full change and the view state is reset.
    const bool playheadsOnly = hasInputs_ && differInPlayheadsOnly(inputs_, inputs);
    const bool sameEntry = hasInputs_ && inputs.lane.id == inputs_.lane.id && inputs.index == inputs_.index;
    inputs_ = std::move(inputs);
    hasInputs_ = true;
    // The reset sends no change notice; the caller learns from the returned value how much to
    // redraw.
    if (!sameEntry) resetViewState();
    return playheadsOnly;
}

// Leaves out the playhead positions but compares whether an outgoing one exists, since its line
// comes and goes with it. Two updates that differ just in playheadSeconds, 10.0 and 10.1, give
// true. Of the callbacks only the presence of onFade counts, as std::function cannot compare two
// functions; setInputs stores the new ones whatever the result. A new input that shows outside the
// waveform area must be added here, or its change passes for a playhead move.
bool OrvoLaneRowState::differInPlayheadsOnly(const OrvoLaneRowInputs& before, const OrvoLaneRowInputs& after) {
    return before.index == after.index && before.isCurrent == after.isCurrent &&
           before.isPreselected == after.isPreselected && before.isPlaying == after.isPlaying &&
           before.isPreparing == after.isPreparing &&
           before.outgoingSeconds.has_value() == after.outgoingSeconds.has_value() &&
           before.isCrossfading == after.isCrossfading && before.songCount == after.songCount &&
           before.selection == after.selection && before.reorder.isSource == after.reorder.isSource &&
           before.reorder.insertion == after.reorder.insertion && before.hasFadeCallback() == after.hasFadeCallback() &&
           before.selectHelp == after.selectHelp && before.lane == after.lane;
}

void OrvoLaneRowState::resetViewState() {
    previews_ = {};
    fadeEditor_.reset();
    // A running rename is dropped unreported, since the new inputs carry the callback of another
    // entry or place. With the flag down, a later loss of focus reports nothing either.
    isRenaming_ = false;
    nameDraft_.clear();
    renamedFrom_.clear();
    nameFocused_ = false;
    showsTags_ = false;
    reorderPressY_.reset();
    reorderDragging_ = false;
}

std::pair<double, double> OrvoLaneRowState::fades() const {
    const OrvoLaneTimes now = times();
    return {now.fadeIn, now.fadeOut};
}

void OrvoLaneRowState::setPreviews(OrvoLanePreviews previews) {
    // Fade drags are rounded to tenths, so moves from 2.31 to 2.34 s both preview 2.3 and the
    // second stops here without a redraw.
    if (previews == previews_) return;
    previews_ = previews;
    changed();
}

void OrvoLaneRowState::setFadeEditor(std::optional<OrvoFadeEdit> editor) {
    if (editor == fadeEditor_) return;
    fadeEditor_ = editor;
    changed();
}

void OrvoLaneRowState::setShowsTags(bool shows) {
    if (shows == showsTags_) return;
    showsTags_ = shows;
    changed();
}

bool OrvoLaneRowState::modifierSelect(SelectionModifiers modifiers) {
    if (!modifiers.shift && !modifiers.command) return false;
    // The click is used up on the playing entry, which cannot be selected.
    if (inputs_.isPlaying) return true;
    // Shift wins when both keys are held. The click counts as handled even with an empty callback,
    // so it does not go on to act as a plain one.
    const auto callback = modifiers.shift ? inputs_.onSelectRange : inputs_.onToggleSelected;
    if (callback) callback();
    return true;
}

void OrvoLaneRowState::numberButtonClicked(SelectionModifiers modifiers) {
    if (modifierSelect(modifiers)) return;
    if (const auto onSelect = inputs_.onSelect) onSelect();
}

void OrvoLaneRowState::skipButtonClicked() {
    if (inputs_.isCurrent) return; // the button is disabled on the current entry
    if (const auto onToggleSkipped = inputs_.onToggleSkipped) onToggleSkipped();
}

// Unlike modifierSelect this needs no key: while the list selects, a click without Shift toggles
// the entry.
void OrvoLaneRowState::selectionLayerClicked(SelectionModifiers modifiers) {
    if (!inputs_.isSelecting() || inputs_.isPlaying) return;
    const auto callback = modifiers.shift ? inputs_.onSelectRange : inputs_.onToggleSelected;
    if (callback) callback();
}

std::vector<OrvoLaneRowState::MenuEntry> OrvoLaneRowState::menu() const {
    if (inputs_.isSelecting()) return {};
    const OrvoLane& lane = inputs_.lane;
    return {
        {L("Play now"), true, MenuAction::play},
        {L("Rename"), true, MenuAction::rename},
        {lane.isSkipped ? L("Put the song back into the set") : L("Skip the song in this set"), !inputs_.isCurrent,
         MenuAction::toggleSkipped},
        {lane.tags.empty() ? L("No tags in the file") : L("Show tags…"), !lane.tags.empty(), MenuAction::showTags},
        {},
        {L("Remove from the playlist"), !inputs_.isPlaying, MenuAction::remove},
    };
}

void OrvoLaneRowState::choose(MenuAction action) {
    // The menu is built afresh, so the rules of this moment decide and not those of when it
    // opened. Remove does nothing if the song has begun to play since, and a list that has begun
    // to select gives an empty menu, which refuses each action.
    const std::vector<MenuEntry> entries = menu();
    const auto entry = std::find_if(entries.begin(), entries.end(),
                                    [action](const MenuEntry& candidate) { return candidate.action == action; });
    if (entry == entries.end() || !entry->enabled) return;
    const auto call = [](const std::function<void()>& callback) {
        if (const auto copy = callback) copy();
    };
    switch (action) {
    case MenuAction::play: call(inputs_.onPlay); return;
    case MenuAction::rename: startRenaming(); return;
    case MenuAction::toggleSkipped: call(inputs_.onToggleSkipped); return;
    case MenuAction::showTags: setShowsTags(true); return;
    case MenuAction::remove: call(inputs_.onRemove); return;
    }
}

void OrvoLaneRowState::startRenaming() {
    // inputs_ holds the title as capped for display, so the field starts from the given one.
    // renamedFrom_ gets the same text as the draft, which lets submitRename tell an untouched
    // field from an edited one.
    renamedFrom_ = nameDraft_ = cappedForDisplay(title_.given(), OrvoLane::titleCap);
    isRenaming_ = true;
    nameFocused_ = false;
    changed();
    // The field takes the keyboard once it is on screen.
    post_(0, [lifetime = Lifetime(self_)] {
        ifAlive(lifetime, [](OrvoLaneRowState& state) {
            // By now the rename may have been submitted, cancelled or reset, or the field may have
            // reported the focus itself.
            if (!state.isRenaming_ || state.nameFocused_) return;
            state.nameFocused_ = true;
            state.changed();
        });
    });
}

void OrvoLaneRowState::submitRename() {
    if (!isRenaming_) return;
    const std::string name = nameDraft_;
    const auto onRename = inputs_.onRename;
    // The field goes before the name is reported, so that losing its focus on the
    // way out reports nothing a second time.
    isRenaming_ = false;
    nameFocused_ = false;
    changed();
    if (onRename && name != renamedFrom_) onRename(name);
}

// The flag goes down before the notice, so the loss of focus that follows the field's removal
// finds no rename to submit. The draft stays until startRenaming overwrites it.
void OrvoLaneRowState::cancelRename() {
    if (!isRenaming_) return;
    isRenaming_ = false;
    nameFocused_ = false;
    changed();
}

void OrvoLaneRowState::nameFocusChanged(bool focused) {
    if (focused) {
        nameFocused_ = true;
        return;
    }
    // A loss counts only after a gain: a report of no focus that comes before the queued focus of
    // startRenaming leaves the rename open.
    const bool hadFocus = nameFocused_;
    nameFocused_ = false;
    if (hadFocus && isRenaming_) submitRename();
}

// The geometry and fade lengths are a snapshot of the times now in effect, and onScrub is a copy,
// so a router built earlier keeps the old ones. The drag closures reach the state as it is when
// they run.
TimelineRulerScrubRouter OrvoLaneRowState::router(DrawSize size) const {
    const OrvoLaneTimes now = times();
    TimelineRulerScrubRouter router;
    RulerScrubGeometry& geometry = router.geometry;
    geometry.width = size.width;
    geometry.height = size.height;
    geometry.durationSeconds = now.duration;
    // inputs_.playheadSeconds is the current song's position even on the other rows, so those use
    // their own trim start.
    geometry.playheadSeconds = inputs_.isCurrent ? inputs_.playheadSeconds : now.trimStart;
    geometry.scrubMinSeconds = geometry.trimStartSeconds = now.trimStart;
    geometry.scrubMaxSeconds = geometry.trimEndSeconds = now.trimEnd;
    // Only the current song is scrubbed; on any other row the gesture goes nowhere.
    if (inputs_.isCurrent) router.callbacks.onScrub = inputs_.onScrub;
    const Lifetime lifetime(self_);
    router.callbacks.onTrimStartDrag = [lifetime](double seconds) {
        ifAlive(lifetime, [seconds](OrvoLaneRowState& state) {
            // One field of a copy is changed, which keeps the other previews and lets setPreviews
            // compare old with new.
            OrvoLanePreviews previews = state.previews_;
            previews.trimStart = seconds;
            state.setPreviews(previews);
        });
    };
    router.callbacks.onTrimEndDrag = [lifetime](double seconds) {
        ifAlive(lifetime, [seconds](OrvoLaneRowState& state) {
            OrvoLanePreviews previews = state.previews_;
            previews.trimEnd = seconds;
            state.setPreviews(previews);
        });
    };
    router.callbacks.onTrimDragEnded = [lifetime] {
        ifAlive(lifetime, [](OrvoLaneRowState& state) { state.commitTrim(); });
    };
    if (inputs_.hasFadeCallback()) {
        RulerFades fades;
        fades.fadeInSeconds = now.fadeIn;
        fades.fadeOutSeconds = now.fadeOut;
        fades.fadeInTip = L("Fade-in: drag to set the length, double-click to type it");
        fades.fadeOutTip = L("Fade-out: drag to set the length, double-click to type it");
        fades.onFadeInDrag = [lifetime](double seconds) {
            ifAlive(lifetime, [seconds](OrvoLaneRowState& state) {
                OrvoLanePreviews previews = state.previews_;
                // A drag to 2.37 s previews 2.4, and one to -0.5 s previews 0.
                previews.fadeIn = dragFadeLength(seconds);
                state.setPreviews(previews);
            });
        };
        fades.onFadeOutDrag = [lifetime](double seconds) {
            ifAlive(lifetime, [seconds](OrvoLaneRowState& state) {
                OrvoLanePreviews previews = state.previews_;
                previews.fadeOut = dragFadeLength(seconds);
                state.setPreviews(previews);
            });
        };
        fades.onDragEnded = [lifetime] { ifAlive(lifetime, [](OrvoLaneRowState& state) { state.commitFade(); }); };
        fades.onDoubleClick = [lifetime](bool isFadeIn) {
            ifAlive(lifetime, [isFadeIn](OrvoLaneRowState& state) { state.setFadeEditor(OrvoFadeEdit{isFadeIn}); });
        };
        router.fades = std::move(fades);
    }
    return router;
}

// The previews are read when the task runs, not when it is queued, and `clear` touches one pair:
// clearing a trim leaves a fade preview begun in between alone.
void OrvoLaneRowState::postClearing(std::function<void(OrvoLanePreviews&)> clear) {
    post_(0, [lifetime = Lifetime(self_), clear = std::move(clear)] {
        ifAlive(lifetime, [&clear](OrvoLaneRowState& state) {
            OrvoLanePreviews previews = state.previews_;
            clear(previews);
            state.setPreviews(previews);
        });
    });
}

void OrvoLaneRowState::commitTrim() {
    const std::optional<double> start = previews_.trimStart;
    const std::optional<double> end = previews_.trimEnd;
    if (!start && !end) return;
    // Taken as a copy and called last, because the owner may replace the inputs or destroy the row
    // from inside it. The clearing needs post_ and so is queued first.
    const auto onTrim = inputs_.onTrim;
    // The previews stay on screen until the owner's new trims can have arrived.
    postClearing([](OrvoLanePreviews& previews) {
        previews.trimStart.reset();
        previews.trimEnd.reset();
    });
    if (onTrim) onTrim(start, end);
}

// Works as commitTrim does for the other pair. Dragging the fade-in to 2.4 s reports 2.4 and an
// absent fade-out; without a dragged value nothing is reported.
void OrvoLaneRowState::commitFade() {
    const std::optional<double> fadeIn = previews_.fadeIn;
    const std::optional<double> fadeOut = previews_.fadeOut;
    if (!fadeIn && !fadeOut) return;
    const auto onFade = inputs_.onFade;
    postClearing([](OrvoLanePreviews& previews) {
        previews.fadeIn.reset();
        previews.fadeOut.reset();
    });
    if (onFade) onFade(fadeIn, fadeOut);
}

OrvoFadeEditorState::Inputs OrvoLaneRowState::fadeEditorInputs() const {
    const bool isFadeIn = !fadeEditor_ || fadeEditor_->isFadeIn;
    const auto [fadeIn, fadeOut] = fades();
    // A typed 3 becomes (3, none) for the fade-in and (none, 3) for the fade-out.
    const auto pair = [isFadeIn](double seconds) {
        return isFadeIn ? std::make_pair(std::optional<double>(seconds), std::optional<double>())
                        : std::make_pair(std::optional<double>(), std::optional<double>(seconds));
    };
    // Each result closes the editor first, then goes to the owner.
    const auto closeAndCall = [lifetime = Lifetime(self_),
                               pair](OrvoLaneRowInputs::PairCallback OrvoLaneRowInputs::*callback, double seconds) {
        ifAlive(lifetime, [&](OrvoLaneRowState& state) {
            // The member pointer picks the callback from the inputs of the moment, not from those
            // the editor was built with. The copy is made before the editor closes, since the
            // change notice may lead to new inputs.
            const auto report = state.inputs_.*callback;
            state.setFadeEditor(std::nullopt);
            const auto [first, second] = pair(seconds);
            if (report) report(first, second);
        });
    };
    OrvoFadeEditorState::Inputs inputs;
    inputs.isFadeIn = isFadeIn;
    // The editor starts from the length in effect: a stored fade-in of 8 s on a kept part of 5 s
    // shows as 5.
    inputs.seconds = isFadeIn ? fadeIn : fadeOut;
    inputs.songCount = inputs_.songCount;
    inputs.onSet = [closeAndCall](double seconds) { closeAndCall(&OrvoLaneRowInputs::onFade, seconds); };
    inputs.onSetAll = [closeAndCall](double seconds) { closeAndCall(&OrvoLaneRowInputs::onFadeAll, seconds); };
    inputs.onCancel = [lifetime = Lifetime(self_)] {
        ifAlive(lifetime, [](OrvoLaneRowState& state) { state.setFadeEditor(std::nullopt); });
    };
    return inputs;
}

void OrvoLaneRowState::reorderPressed(double y) {
    reorderPressY_ = y;
    reorderDragging_ = false;
}

void OrvoLaneRowState::reorderMoved(double y) {
    if (!reorderPressY_) return;
    const double offset = y - *reorderPressY_;
    // With a press at y 100, a move to 103 does nothing and one to 104 starts the drag with offset
    // 4. From then on the threshold no longer applies, so moving back to 101 reports 1.
    if (!reorderDragging_ && std::abs(offset) < reorderDragThreshold) return;
    reorderDragging_ = true;
    if (const auto onChanged = inputs_.reorder.onChanged) onChanged(offset);
}

void OrvoLaneRowState::reorderReleased() {
    // The drag is cleared before onEnded runs, as the owner may move the entry and give this row
    // new inputs from inside it.
    const bool wasDragging = reorderDragging_;
    reorderPressY_.reset();
    reorderDragging_ = false;
    if (!wasDragging) return;
    if (const auto onEnded = inputs_.reorder.onEnded) onEnded();
}

} // namespace cadenzio
