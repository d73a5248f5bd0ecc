// One row of the playlist's lane list, 64 pt high: the header on the left and the
// waveform area filling the rest, with the selection layer (while the list
// selects), the separator and the reorder feedback over the whole row, a context
// menu, renaming in place, and the popovers of the song's tags and of a fade
// length. It holds no model object: the list hands it an OrvoLaneRowInputs on
// every update and it reports every action through the callbacks in it. A trim
// or fade drag reaches the owner once, at mouse-up, through `onTrim` or
// `onFade`. The waveform area is transparent where nothing is drawn: the list
// fills the background.
#pragma once

#include "ui/lanes/OrvoLaneRowInputs.hpp"
#include "ui/lanes/OrvoLaneRowState.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <QPointer>
#include <QWidget>

#include <memory>

class QAbstractButton;
class QLineEdit;
class QMenu;

namespace cadenzio {

class LanePopover;
class OrvoLaneHeaderView;
class OrvoLanePreviewView;
class RulerScrubView;
class VolumeFaderControl;

class OrvoLaneRow final : public QWidget {
    Q_OBJECT

public:
    explicit OrvoLaneRow(QWidget* parent = nullptr);
    /// With queued work (clearing the previews, focusing the rename field) posted
    /// through `post`; an empty one posts to this row's event loop.
    OrvoLaneRow(MainQueuePost post, QWidget* parent);
    ~OrvoLaneRow() override;

    void setInputs(OrvoLaneRowInputs inputs);
    void setTokens(const DesignTokens& tokens);

    const OrvoLaneRowState& state() const { return state_; }
    /// The context menu as it would open now; null while the list selects.
    std::unique_ptr<QMenu> makeContextMenu();

    OrvoLaneHeaderView* header() const { return header_; }
    QAbstractButton* numberButton() const;
    QAbstractButton* skipButton() const;
    QWidget* titleLine() const;
    QLineEdit* nameField() const;
    VolumeFaderControl* fader() const;
    RulerScrubView* ruler() const;
    /// The open popovers, or null.
    LanePopover* fadeEditorPopover() const { return fadeEditorPopover_; }
    LanePopover* tagsPopover() const { return tagsPopover_; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    class SelectionLayer;
    class Overlay;

    void refresh();
    void layOut();
    void syncPopovers();
    void openFadeEditor();
    void openTags();
    static void close(QPointer<LanePopover>& popover);

    OrvoLaneRowState state_;
    DesignTokens tokens_;
    OrvoLaneHeaderView* header_;
    OrvoLanePreviewView* preview_;
    SelectionLayer* selectionLayer_;
    Overlay* overlay_;
    QPointer<LanePopover> fadeEditorPopover_;
    bool fadeEditorEditsFadeIn_ = true;
    QPointer<LanePopover> tagsPopover_;
};

} // namespace cadenzio
