// The name cell of a track header: the track's name as a one-line label that
// turns into a plain text field for renaming in place. A single click on the
// label selects the track; a double-click, a right click or "Rename…" from the
// field's context menu begins a rename; Return or leaving the field commits it
// (TrackNameFieldState holds the rules, TrackNameClickTracker the clicks). The
// caller owns the editing flag and hands it back on every update.
#pragma once

#include "ui/drawing/DrawFont.hpp"
#include "ui/theme/DesignTokens.hpp"
#include "ui/tracks/TrackNameClickTracker.hpp"
#include "ui/tracks/TrackNameFieldState.hpp"

#include <QMenu>
#include <QPointer>
#include <QWidget>

class QLineEdit;

namespace cadenzio {

class TrackNameDisplayView;

class TrackNameField final : public QWidget {
    Q_OBJECT
public:
    /// The label's font: the system's small size at semibold weight.
    static constexpr DrawFont labelFont{11, DrawFont::Weight::semibold, DrawFont::Design::standard};
    /// The label is never lower than this.
    static constexpr double minimumLabelHeight = 16;

    explicit TrackNameField(QWidget* parent = nullptr);
    /// With the focus request posted through `post`; an empty one posts to this field's event loop.
    TrackNameField(MainQueuePost post, QWidget* parent);
    ~TrackNameField() override;

    void setInputs(TrackNameFieldInputs inputs);
    /// The text field's font, as the caller's surroundings set it.
    void setFieldFont(const DrawFont& font);
    void setTokens(const DesignTokens& tokens);

    const TrackNameFieldState& state() const { return state_; }
    TrackNameDisplayView* label() const { return label_; }
    QLineEdit* textField() const { return field_; }
    /// The context menu while it is open, else null.
    QMenu* contextMenu() const { return menu_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    TrackNameFieldState state_;
    DesignTokens tokens_;
    DrawFont fieldFont_;
    TrackNameDisplayView* label_;
    QLineEdit* field_;
    QPointer<QMenu> menu_;
    bool refreshing_ = false;
};

/// The label of the name: draws the text in one line, cut with an ellipsis, and
/// takes the clicks (TrackNameClickTracker) without passing them on.
class TrackNameDisplayView final : public QWidget {
    Q_OBJECT
public:
    TrackNameDisplayView(std::function<void()> onSelect, std::function<void()> onBeginRename, QWidget* parent);

    void setTitle(const std::string& title);
    const std::string& title() const { return title_; }
    void setColor(const RgbaColor& color);
    /// The title as drawn at the current width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void report(TrackNameClickTracker::Report report) const;

    std::function<void()> onSelect_;
    std::function<void()> onBeginRename_;
    std::string title_;
    RgbaColor color_;
    TrackNameClickTracker clicks_;
    /// The click count of the press the next release belongs to.
    int pressClickCount_ = 1;
};

} // namespace cadenzio
