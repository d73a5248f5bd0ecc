/*
 * Holds the list's inputs and works out from them what each row is given, so that an update can be
 * answered with the indices of the rows it touches. setInputs takes a whole new set and
 * setTransport just the playback values; both compare row values from before and after, and queue
 * a scroll when the current or next song has changed. The callbacks that rowInputs builds look up
 * the window's callback when they are called. A reorder drag lives in reorderIndex_ and
 * reorderOffset_, from which the target row and insertion mark follow; changes to that pair go
 * through changeReorder, which reports the rows affected.
 */
#include "ui/lanes/OrvoLanesListState.hpp"

#include "core/localization/Localization.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace cadenzio {

namespace {

/// A row callback that calls the window's callback `member` of the moment with
/// the bound values first; nothing once the state is gone or without a callback.
template <class Self, class Member, class... Bound>
auto forwarded(const std::weak_ptr<Self*>& lifetime, Member member, Bound... bound) {
    // The bound values come before the row's own: onRename bound to a lane id turns the row's call
    // with a name into a call with id and name. The result is a callable even when the window has
    // no such callback, so a row cannot tell from it that one is absent.
    return [lifetime, member, bound...](auto&&... args) {
        const std::shared_ptr<Self*> self = lifetime.lock();
        if (!self) return;
        // A copy, so that the window may replace its callbacks from inside this one.
        const auto callback = (*self)->inputs().*member;
        if (callback) callback(bound..., std::forward<decltype(args)>(args)...);
    };
}

} // namespace

// The cell in self_ holds this object's address, so the object must stay where it is while
// closures refer to it.
OrvoLanesListState::OrvoLanesListState(MainQueuePost post)
    : post_(std::move(post)), self_(std::make_shared<OrvoLanesListState*>(this)) {}

OrvoLanesListState::~OrvoLanesListState() { self_.reset(); }

std::vector<int> OrvoLanesListState::setInputs(OrvoLanesViewInputs inputs) {
    if (!inputs.onSelect) inputs.onSelect = inputs.onPlay;
    // Filled in before the comparison and the store, because the code below and rowInputs
    // dereference it.
    if (!inputs.selectHelp) inputs.selectHelp = L("Play now");

    const int oldCount = rowCount();
    const int newCount = static_cast<int>(inputs.lanes.size());
    // The tooltip and the presence of onFade reach the rows but are not part of RowValues, so a
    // change in either marks each row. hasInputs_ is tested first, as there is no earlier tooltip
    // to dereference on the first call.
    const bool everyRow = !hasInputs_ || *inputs.selectHelp != *inputs_.selectHelp ||
                          static_cast<bool>(inputs.onFade) != static_cast<bool>(inputs_.onFade);
    std::vector<int> changed;
    for (int index = 0; index < newCount; ++index) {
        const auto i = static_cast<std::size_t>(index);
        // The test against oldCount stops the chain before the old lanes are read past their end.
        // Rows that went away are not listed: going from 5 lanes to 3 gives indices 0 to 2 at
        // most.
        if (everyRow || index >= oldCount || !(inputs.lanes[i] == inputs_.lanes[i]) ||
            rowValues(inputs, index) != rowValues(inputs_, index))
            changed.push_back(index);
    }
    // Compares with the old inputs and so stands before the move. Until the list has been shown
    // nothing is queued from here; shown() asks for the first scroll.
    const bool follows = hasBeenShown_ && hasInputs_ &&
                         (inputs.currentIndex != inputs_.currentIndex || inputs.nextIndex != inputs_.nextIndex);
    // A drag whose row now shows another entry, or none, cannot end through that
    // row any more: it is over, or the list would never scroll again.
    const bool dragLost = reorderIndex_ && (*reorderIndex_ >= newCount || *reorderIndex_ >= oldCount ||
                                            inputs.lanes[static_cast<std::size_t>(*reorderIndex_)].id !=
                                                inputs_.lanes[static_cast<std::size_t>(*reorderIndex_)].id);

    inputs_ = std::move(inputs);
    hasInputs_ = true;
    if (dragLost) {
        // Every row is refreshed below anyway where it matters: report the hooks'
        // rows through the change notice as well.
        changeReorder([this] {
            reorderIndex_.reset();
            reorderOffset_ = 0;
        });
    }
    // Comes after the store, since followPlayback reads the new indices from inputs_.
    if (follows) followPlayback();
    return changed;
}

std::vector<int> OrvoLanesListState::setTransport(const OrvoLanesViewInputs& transport) {
    std::vector<RowValues> before;
    before.reserve(inputs_.lanes.size());
    // Taken before the fields below are overwritten, as the comparison needs both states.
    for (int index = 0; index < rowCount(); ++index) before.push_back(rowValues(inputs_, index));
    const bool follows = hasBeenShown_ && hasInputs_ &&
                         (transport.currentIndex != inputs_.currentIndex || transport.nextIndex != inputs_.nextIndex);
    // Lanes, selection and callbacks in the argument are ignored. A further transport value has to
    // be copied here as well as used in rowValues, or it takes effect only with the next
    // setInputs.
    inputs_.currentIndex = transport.currentIndex;
    inputs_.isPlaying = transport.isPlaying;
    inputs_.playheadSeconds = transport.playheadSeconds;
    inputs_.preselectedIndex = transport.preselectedIndex;
    inputs_.preparingIndex = transport.preparingIndex;
    inputs_.nextIndex = transport.nextIndex;
    inputs_.outgoingIndex = transport.outgoingIndex;
    inputs_.outgoingSeconds = transport.outgoingSeconds;
    std::vector<int> changed;
    for (int index = 0; index < rowCount(); ++index)
        if (rowValues(inputs_, index) != before[static_cast<std::size_t>(index)]) changed.push_back(index);
    if (follows) followPlayback();
    return changed;
}

OrvoLanesListState::RowValues OrvoLanesListState::rowValues(const OrvoLanesViewInputs& inputs, int index) const {
    RowValues values;
    values.isCurrent = inputs.currentIndex == index;
    values.isPreselected = inputs.preselectedIndex == index && !values.isCurrent;
    values.isPlaying = inputs.isPlaying && values.isCurrent;
    values.isPreparing = inputs.preparingIndex == index;
    // Every row is given the playhead, but only the current one shows it: a moving
    // playhead changes no other row.
    values.playheadSeconds = values.isCurrent ? inputs.playheadSeconds : 0;
    // On a row that is both current and outgoing, current wins and no outgoing position is given.
    if (inputs.outgoingIndex == index && !values.isCurrent) values.outgoingSeconds = inputs.outgoingSeconds;
    values.isCrossfading = inputs.outgoingIndex.has_value();
    values.songCount = static_cast<int>(inputs.lanes.size());
    // Without selectedIDs the selection stays absent, which tells the row that the list is not
    // selecting.
    if (inputs.selectedIDs && static_cast<std::size_t>(index) < inputs.lanes.size())
        values.selection = inputs.selectedIDs->contains(inputs.lanes[static_cast<std::size_t>(index)].id);
    // The drag marks come from this object, not from the inputs passed in. They are therefore
    // equal on both sides of the comparison in setInputs, and changeReorder reports their changes.
    values.isSource = reorderIndex_ == index;
    values.insertion = insertionAt(index);
    return values;
}

OrvoLaneRowInputs OrvoLanesListState::rowInputs(int index) const {
    // An index outside the lanes throws here.
    const OrvoLane& lane = inputs_.lanes.at(static_cast<std::size_t>(index));
    const RowValues values = rowValues(inputs_, index);
    const Lifetime lifetime = self_;
    using In = OrvoLanesViewInputs;

    OrvoLaneRowInputs row;
    row.lane = lane;
    row.index = index;
    row.isCurrent = values.isCurrent;
    row.isPreselected = values.isPreselected;
    row.isPlaying = values.isPlaying;
    row.isPreparing = values.isPreparing;
    row.playheadSeconds = inputs_.playheadSeconds;
    row.outgoingSeconds = values.outgoingSeconds;
    row.isCrossfading = values.isCrossfading;
    // A callback bound to the index means a place in the list, one bound to the lane's id means a
    // song. After a move, a row left with old inputs would still send its volume to its own song
    // but would play whichever song now stands at its index.
    row.onPlay = forwarded(lifetime, &In::onPlay, index);
    row.onSelect = forwarded(lifetime, &In::onSelect, index);
    row.selectHelp = *inputs_.selectHelp;
    row.onVolume = forwarded(lifetime, &In::onVolume, lane.id);
    row.onTrim = forwarded(lifetime, &In::onTrim, lane.id);
    // Left empty without a window callback, because the row takes an empty onFade to mean that its
    // fades cannot be edited.
    if (inputs_.onFade) row.onFade = forwarded(lifetime, &In::onFade, lane.id);
    row.onFadeAll = forwarded(lifetime, &In::onFadeAll);
    row.songCount = values.songCount;
    row.onScrub = forwarded(lifetime, &In::onScrub);
    row.onRename = forwarded(lifetime, &In::onRename, lane.id);
    row.onRemove = forwarded(lifetime, &In::onRemove, index);
    row.onToggleSkipped = forwarded(lifetime, &In::onToggleSkipped, index);
    row.reorder = reorderHooks(index);
    row.selection = values.selection;
    row.onToggleSelected = forwarded(lifetime, &In::onToggleSelected, index);
    row.onSelectRange = forwarded(lifetime, &In::onSelectRange, index);
    return row;
}

void OrvoLanesListState::shown() {
    // Showing the list again does not scroll it a second time.
    if (hasBeenShown_) return;
    hasBeenShown_ = true;
    followPlayback();
}

void OrvoLanesListState::setDropTargeted(bool targeted) {
    if (targeted == isDropTargeted_) return;
    isDropTargeted_ = targeted;
    if (onChange_) onChange_(Changes{{}, true});
}

void OrvoLanesListState::filesDropped(const std::vector<std::filesystem::path>& files, DropTarget target) {
    // A position is a gap between rows, from 0 to the row count, which appends. With 5 rows, 7
    // becomes 5 and -1 becomes 0.
    const int position =
        target.kind == DropTarget::Kind::dropLane ? rowCount() : std::clamp(target.position, 0, rowCount());
    const auto callback = inputs_.onDropFiles;
    if (callback) callback(files, position);
}

void OrvoLanesListState::dropLaneClicked() {
    const auto callback = inputs_.onAddFiles;
    if (callback) callback();
}

void OrvoLanesListState::rowsMoved(const std::vector<int>& rows, int destination) {
    if (rows.empty() || !rowMovesEnabled()) return;
    const int from = *std::min_element(rows.begin(), rows.end());
    // The destination is a gap counted with the moved row still in place, while onMove takes the
    // index the row ends up at. Row 1 dropped at gap 4 moves to 3, and row 4 dropped at gap 1
    // moves to 1.
    const int to = from < destination ? destination - 1 : destination;
    const auto callback = inputs_.onMove;
    if (callback) callback(from, to);
}

std::optional<int> OrvoLanesListState::reorderTarget() const {
    if (!reorderIndex_ || inputs_.lanes.empty()) return std::nullopt;
    // Whole lanes, halves away from zero; an offset that is not a number moves nothing.
    const double steps = std::isfinite(reorderOffset_) ? std::round(reorderOffset_ / laneHeight) : 0;
    const double last = static_cast<double>(rowCount() - 1);
    // The sum is clamped as a double before the cast, so a huge offset cannot overflow an int.
    // From row 2, an offset of 1.5 lane heights rounds to 2 steps and gives row 4, or row 3 in a
    // list of four.
    return static_cast<int>(std::clamp(static_cast<double>(*reorderIndex_) + steps, 0.0, last));
}

std::optional<VerticalEdge> OrvoLanesListState::insertionAt(int index) const {
    const std::optional<int> target = reorderTarget();
    if (!reorderIndex_ || !target || *target == *reorderIndex_ || index != *target) return std::nullopt;
    // The dragged row takes the target's index, so going down it lands below the target and going
    // up above it: from 1 to 3 the mark is under row 3, from 3 to 1 over row 1.
    return index > *reorderIndex_ ? VerticalEdge::bottom : VerticalEdge::top;
}

OrvoReorderHooks OrvoLanesListState::reorderHooks(int index) const {
    OrvoReorderHooks hooks;
    hooks.isSource = reorderIndex_ == index;
    hooks.insertion = insertionAt(index);
    const Lifetime lifetime = self_;
    hooks.onChanged = [lifetime, index](double offset) {
        if (const std::shared_ptr<OrvoLanesListState*> self = lifetime.lock()) (*self)->reorderChanged(index, offset);
    };
    hooks.onEnded = [lifetime, index] {
        if (const std::shared_ptr<OrvoLanesListState*> self = lifetime.lock()) (*self)->reorderEnded(index);
    };
    return hooks;
}

template <class Change>
void OrvoLanesListState::changeReorder(Change&& change) {
    // Run before and after the change, since a row that loses the mark needs a redraw as much as
    // the one that gains it. With source 1 and a target going from 3 to 4, rows 1, 3 and 4 are
    // reported. The range test drops a source that a shortened list no longer has.
    const auto touched = [this] {
        std::vector<int> rows;
        for (const std::optional<int> row : {reorderIndex_, reorderTarget()})
            if (row && *row < rowCount()) rows.push_back(*row);
        return rows;
    };
    std::vector<int> rows = touched();
    change();
    for (const int row : touched()) rows.push_back(row);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (onChange_ && !rows.empty()) onChange_(Changes{std::move(rows), false});
}

void OrvoLanesListState::reorderChanged(int index, double offset) {
    changeReorder([&] {
        if (!reorderIndex_) reorderIndex_ = index;
        reorderOffset_ = offset;
    });
}

void OrvoLanesListState::reorderEnded(int index) {
    // The move is worked out while the drag state still exists and reported after it is cleared,
    // so onMove finds no drag running if it leads back to setInputs. A drag that ends on its own
    // row reports no move.
    std::optional<std::pair<int, int>> move;
    if (reorderIndex_ == index)
        if (const std::optional<int> target = reorderTarget(); target && *target != index) move = {index, *target};
    changeReorder([this] {
        reorderIndex_.reset();
        reorderOffset_ = 0;
    });
    const auto callback = inputs_.onMove;
    if (move && callback) callback(move->first, move->second);
}

void OrvoLanesListState::followPlayback() {
    if (!inputs_.currentIndex) return;
    const int current = *inputs_.currentIndex;
    const std::optional<int> next = inputs_.nextIndex;
    const int rows = rowCount();
    const Lifetime lifetime = self_;
    // Indices and row count are captured together, so they fit each other even if the inputs
    // change before the task runs.
    post_(0, [lifetime, current, next, rows] {
        const std::shared_ptr<OrvoLanesListState*> self = lifetime.lock();
        if (!self) return;
        OrvoLanesListState& state = **self;
        // Asked when the task runs, because scrolling may have become disallowed, or the follower
        // removed, since it was queued.
        if (!state.canScroll() || !state.follow_) return;
        const Follow follow = state.follow_;
        follow(current, next, rows);
    });
}

} // namespace cadenzio
