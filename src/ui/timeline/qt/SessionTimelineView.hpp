// A compact timeline of one song: a ruler with five time labels and the orange
// playhead on top, and below it one row per track with the track's name
// (renamable in place), its kind and a lane of its overview waveform with the
// playhead. The whole width shows the whole song. Selecting a track (a click on
// its row or on its name) and renaming it are reported; the only state kept here
// is which track's name is being edited. Rows of the same tracks are kept, so
// that an update from inside a row's callback never pulls the row away.
#pragma once

#include "core/foundation/Uuid.hpp"
#include "core/model/Song.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class QScrollArea;
class QVBoxLayout;

namespace cadenzio {

class TrackElidedLabel;
class TrackNameField;

struct SessionTimeline {
    /// Its duration and tracks (id, name and kind) are read.
    Song song;
    /// Overview peaks of each track, left to right over the whole song.
    std::unordered_map<Uuid, std::vector<float>> waveforms;
    double playheadSeconds = 0;
    std::optional<Uuid> selectedTrackID;
    std::function<void(const Uuid&)> onSelectTrack;
    /// The track and its new name (trimmed, never empty, different from the old one).
    std::function<void(const Uuid&, const std::string&)> onRenameTrack;
};

class SessionTimelineView final : public QWidget {
    Q_OBJECT
public:
    class Row;

    explicit SessionTimelineView(QWidget* parent = nullptr);

    void setTimeline(SessionTimeline timeline);
    const SessionTimeline& timeline() const { return timeline_; }
    void setTokens(const DesignTokens& tokens);

    /// The track whose name is being edited, if any.
    const std::optional<Uuid>& editingTrackNameID() const { return editingTrackNameID_; }
    int rowCount() const { return static_cast<int>(rows_.size()); }
    Row* row(int index) const { return rows_.at(static_cast<std::size_t>(index)); }
    QScrollArea* scrollArea() const { return scrollArea_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refreshRows();
    void setEditingTrackNameID(std::optional<Uuid> id);

    SessionTimeline timeline_;
    DesignTokens tokens_;
    std::optional<Uuid> editingTrackNameID_;
    QScrollArea* scrollArea_;
    QWidget* list_;
    QVBoxLayout* listColumn_;
    std::vector<Row*> rows_;
};

/// One track's row: the name column, the lane, the selection and the click.
class SessionTimelineView::Row final : public QWidget {
    Q_OBJECT
public:
    explicit Row(SessionTimelineView& view);

    void setTrack(const TrackDefinition& track, const DesignTokens& tokens);
    const Uuid& trackID() const { return trackID_; }
    TrackNameField* nameField() const { return name_; }
    QString kindText() const;
    /// The lane's rectangle in the row.
    QRectF laneRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    SessionTimelineView& view_;
    Uuid trackID_;
    TrackKind kind_ = TrackKind::audioMono;
    DesignTokens tokens_;
    TrackNameField* name_;
    TrackElidedLabel* kindLabel_;
    bool pressed_ = false;
};

} // namespace cadenzio
