// What the playlist's lane list does, without the widgets: it keeps the window's
// values and the list's own view state (the drop highlight, a reorder drag
// through the rows' hooks), works out what every row is given, turns row moves,
// reorder drags and file drops into the window's callbacks, and asks to follow
// playback when the list is first shown and whenever the current or the next
// song changes. It also tells which rows' values changed, so that the view
// refreshes only those.
//
// Row callbacks reach the window's callbacks of the moment they are called, and
// do nothing once the state is gone. Callbacks into the window are made after
// the state has changed, so the window may hand the list new values from inside
// any of them.
#pragma once

#include "ui/controls/MainQueuePost.hpp"
#include "ui/lanes/OrvoLaneRowInputs.hpp"
#include "ui/lanes/OrvoLanesViewInputs.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace cadenzio {

class OrvoLanesListState {
public:
    /// The height of one lane (and of the drop lane), in points.
    static constexpr double laneHeight = 64;
    /// The margin right of every row and of the drop lane.
    static constexpr double trailingMargin = 18;

    /// Scrolls the list to show the current and the next song (see OrvoListScrollHandle).
    using Follow = std::function<void(int currentIndex, std::optional<int> nextIndex, int rowCount)>;

    /// Where dropped files go: between rows (before row `position`, 0 … row count)
    /// or onto the drop lane after the last row.
    struct DropTarget {
        enum class Kind { betweenRows, dropLane };
        Kind kind = Kind::dropLane;
        int position = 0;

        static DropTarget betweenRows(int position) { return {Kind::betweenRows, position}; }
        static DropTarget dropLane() { return {}; }
        friend bool operator==(const DropTarget&, const DropTarget&) = default;
    };

    /// Rows whose values changed outside `setInputs` (a reorder drag), and whether
    /// the drop lane's highlight changed.
    struct Changes {
        std::vector<int> rows;
        bool dropLane = false;
    };

    explicit OrvoLanesListState(MainQueuePost post);
    ~OrvoLanesListState();
    OrvoLanesListState(const OrvoLanesListState&) = delete;
    OrvoLanesListState& operator=(const OrvoLanesListState&) = delete;

    /// Takes the window's values, an absent `onSelect` replaced by `onPlay` and an
    /// absent `selectHelp` by the translation of "Play now". Returns the rows whose
    /// values differ from those of the previous values (every row the first time,
    /// and rows new to the list); the playhead's position counts only on the
    /// current row, the only one that shows it.
    std::vector<int> setInputs(OrvoLanesViewInputs inputs);
    /// Takes only where the transport stands from `transport` (the current, chosen,
    /// next and outgoing entries, whether it plays and the playheads) and keeps the
    /// lanes and everything else; returns the rows whose values changed, as `setInputs`.
    std::vector<int> setTransport(const OrvoLanesViewInputs& transport);
    const OrvoLanesViewInputs& inputs() const { return inputs_; }
    int rowCount() const { return static_cast<int>(inputs_.lanes.size()); }

    void setOnChange(std::function<void(const Changes&)> onChange) { onChange_ = std::move(onChange); }
    void setFollow(Follow follow) { follow_ = std::move(follow); }

    /// What row `index` is given (0 ≤ index < rowCount()).
    OrvoLaneRowInputs rowInputs(int index) const;

    /// The list was shown for the first time: it follows playback once.
    void shown();

    bool isDropTargeted() const { return isDropTargeted_; }
    /// A drag of files entered or left the drop lane.
    void setDropTargeted(bool targeted);
    /// Dropped files have been loaded: reports them at the target's position, held
    /// within the rows there are by now.
    void filesDropped(const std::vector<std::filesystem::path>& files, DropTarget target);
    /// A click on the drop lane's zone.
    void dropLaneClicked();

    /// Row moves (the list's own drag of rows) are refused while the list selects.
    bool rowMovesEnabled() const { return !inputs_.selectedIDs.has_value(); }
    /// The list's own drag of the rows `rows` ended at the gap `destination`
    /// (0 … row count, counted before the move): reports the first moved row and
    /// where it ends up.
    void rowsMoved(const std::vector<int>& rows, int destination);

    std::optional<int> reorderIndex() const { return reorderIndex_; }
    double reorderOffset() const { return reorderOffset_; }
    /// The row a reorder drag through the hooks would land on.
    std::optional<int> reorderTarget() const;
    OrvoReorderHooks reorderHooks(int index) const;
    /// The list neither scrolls nor follows playback while a reorder drag runs.
    bool canScroll() const { return !reorderIndex_.has_value(); }

private:
    /// What a row is given besides its lane and the callbacks, as far as the row shows it.
    struct RowValues {
        bool isCurrent = false;
        bool isPreselected = false;
        bool isPlaying = false;
        bool isPreparing = false;
        /// Only on the current row.
        double playheadSeconds = 0;
        std::optional<double> outgoingSeconds;
        bool isCrossfading = false;
        int songCount = 0;
        std::optional<bool> selection;
        bool isSource = false;
        std::optional<VerticalEdge> insertion;

        friend bool operator==(const RowValues&, const RowValues&) = default;
    };
    using Lifetime = std::weak_ptr<OrvoLanesListState*>;

    RowValues rowValues(const OrvoLanesViewInputs& inputs, int index) const;
    std::optional<VerticalEdge> insertionAt(int index) const;
    void reorderChanged(int index, double offset);
    void reorderEnded(int index);
    /// Runs `change` on the view state and reports the rows whose values it changed.
    template <class Change>
    void changeReorder(Change&& change);
    void followPlayback();

    MainQueuePost post_;
    std::function<void(const Changes&)> onChange_;
    Follow follow_;
    OrvoLanesViewInputs inputs_;
    bool hasInputs_ = false;
    bool hasBeenShown_ = false;
    bool isDropTargeted_ = false;
    std::optional<int> reorderIndex_;
    double reorderOffset_ = 0;
    std::shared_ptr<OrvoLanesListState*> self_;
};

} // namespace cadenzio
