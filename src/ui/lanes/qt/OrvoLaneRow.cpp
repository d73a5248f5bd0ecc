/*
 * Joins the header, the waveform area, the selection layer and the overlay around one row state,
 * which the four children hold by reference. New inputs go into the state, and its change callback
 * or setInputs itself then brings the children up to date. A full refresh also opens and closes
 * the popovers until they match the state, so the state decides what is open and the popover
 * pointers merely follow. A popover that closes by itself takes the other way: it clears its
 * pointer here and then tells the state.
 */
#include "ui/lanes/qt/OrvoLaneRow.hpp"

#include "ui/controls/qt/QtMainQueue.hpp"
#include "ui/lanes/OrvoLaneHeaderLook.hpp"
#include "ui/lanes/qt/LanePopover.hpp"
#include "ui/lanes/qt/OrvoFadeEditor.hpp"
#include "ui/lanes/qt/OrvoLaneHeaderView.hpp"
#include "ui/lanes/qt/OrvoLanePreviewView.hpp"
#include "ui/lanes/qt/OrvoTagsView.hpp"
#include "ui/lanes/qt/SelectionModifiersFromQt.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace cadenzio {

using Look = OrvoLaneHeaderLook;

/// Covers the row while the list selects and takes every click on it.
class OrvoLaneRow::SelectionLayer : public QWidget {
public:
    SelectionLayer(OrvoLaneRowState& state, QWidget* parent) : QWidget(parent), state_(state) {}

    void setFill(std::optional<RgbaColor> fill) {
        fill_ = fill;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // Without a fill nothing is painted, but a visible layer still takes the clicks.
        if (!fill_) return;
        QPainter painter(this);
        painter.fillRect(rect(), toQColor(*fill_));
    }
    void mousePressEvent(QMouseEvent* event) override {
        // A press of another button ends here without effect.
        if (event->button() == Qt::LeftButton) state_.selectionLayerClicked(selectionModifiers(event->modifiers()));
    }

private:
    OrvoLaneRowState& state_;
    std::optional<RgbaColor> fill_;
};

/// The separator and the reorder feedback over the row; clicks pass through.
class OrvoLaneRow::Overlay : public QWidget {
public:
    explicit Overlay(const OrvoLaneRowState& state, QWidget* parent) : QWidget(parent), state_(state) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void setTokens(const DesignTokens& tokens) {
        tokens_ = tokens;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bounds(rect());
        painter.fillRect(QRectF(0, bounds.height() - Look::separatorHeight, bounds.width(), Look::separatorHeight),
                         toQColor(tokens_.separator()));
        const OrvoReorderHooks& reorder = state_.inputs().reorder;
        const QColor accent = toQColor(tokens_.accent());
        if (reorder.isSource) {
            // A pen is centred on its path, so the rectangle moves in by half the width: a border
            // 2 wide runs 1 from the edge and stays wholly inside the row.
            const double half = Look::sourceBorderWidth / 2;
            painter.setPen(QPen(accent, Look::sourceBorderWidth));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(bounds.adjusted(half, half, -half, -half));
        }
        if (reorder.insertion) {
            const double height = Look::insertionMarkerHeight;
            // The marker lies inside the row at either edge: one 4 high in a row 64 high starts at
            // 0 or at 60.
            const double y = *reorder.insertion == VerticalEdge::top ? 0 : bounds.height() - height;
            QPainterPath capsule;
            capsule.addRoundedRect(QRectF(0, y, bounds.width(), height), height / 2, height / 2);
            painter.fillPath(capsule, accent);
        }
    }

private:
    const OrvoLaneRowState& state_;
    DesignTokens tokens_;
};

OrvoLaneRow::OrvoLaneRow(QWidget* parent) : OrvoLaneRow(MainQueuePost(), parent) {}

// The state is declared before the child views in the class, so it is already built when they take
// their reference to it.
OrvoLaneRow::OrvoLaneRow(MainQueuePost post, QWidget* parent)
    : QWidget(parent), state_(post ? std::move(post) : qtMainQueuePost(this)),
      header_(new OrvoLaneHeaderView(state_, this)), preview_(new OrvoLanePreviewView(state_, this)),
      selectionLayer_(new SelectionLayer(state_, this)), overlay_(new Overlay(state_, this)) {
    setMinimumHeight(static_cast<int>(Look::rowHeight));
    state_.setOnChange([this] { refresh(); });
    // Hands the default tokens to the children and ends in a refresh, so the row is consistent
    // before its first inputs arrive.
    setTokens(tokens_);
}

// The popovers are dismissed here, while the state and the child views still exist.
OrvoLaneRow::~OrvoLaneRow() {
    close(fadeEditorPopover_);
    close(tagsPopover_);
}

QSize OrvoLaneRow::sizeHint() const { return {900, static_cast<int>(Look::rowHeight)}; }

void OrvoLaneRow::setInputs(OrvoLaneRowInputs inputs) {
    // A moving playhead, many times a second, repaints where it was and where it is.
    if (state_.setInputs(std::move(inputs)))
        preview_->refresh();
    else
        refresh();
}

void OrvoLaneRow::setTokens(const DesignTokens& tokens) {
    tokens_ = tokens;
    header_->setTokens(tokens);
    preview_->setTokens(tokens);
    overlay_->setTokens(tokens);
    for (LanePopover* popover : {fadeEditorPopover_.data(), tagsPopover_.data()})
        if (popover) popover->setTokens(tokens);
    // The popover and its content hold their tokens separately, so both are told. The casts hold
    // because openFadeEditor and openTags are where these pointers are filled, each with its own
    // kind of content.
    if (fadeEditorPopover_) static_cast<OrvoFadeEditor*>(fadeEditorPopover_->content())->setTokens(tokens);
    if (tagsPopover_) static_cast<OrvoTagsView*>(tagsPopover_->content())->setTokens(tokens);
    refresh();
}

QAbstractButton* OrvoLaneRow::numberButton() const { return header_->numberButton(); }
QAbstractButton* OrvoLaneRow::skipButton() const { return header_->skipButton(); }
QWidget* OrvoLaneRow::titleLine() const { return header_->titleLine(); }
QLineEdit* OrvoLaneRow::nameField() const { return header_->nameField(); }
VolumeFaderControl* OrvoLaneRow::fader() const { return header_->fader(); }
RulerScrubView* OrvoLaneRow::ruler() const { return preview_->ruler(); }

void OrvoLaneRow::refresh() {
    const OrvoLaneRowInputs& inputs = state_.inputs();
    header_->refresh();
    preview_->refresh();
    // Hidden outside selection, so that clicks reach the header and the ruler beneath it.
    selectionLayer_->setVisible(inputs.isSelecting());
    selectionLayer_->setFill(Look::of(inputs, tokens_).selectionFill);
    selectionLayer_->setAccessibleName(QString::fromStdString(inputs.lane.title));
    overlay_->update();
    syncPopovers();
}

void OrvoLaneRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

void OrvoLaneRow::layOut() {
    const int headerWidth = static_cast<int>(Look::width);
    header_->setGeometry(0, 0, headerWidth, height());
    // The waveform area gets what the header leaves, but no negative width: a row 280 wide with a
    // header of 300 gives 0, not -20.
    preview_->setGeometry(headerWidth, 0, std::max(width() - headerWidth, 0), height());
    selectionLayer_->setGeometry(rect());
    overlay_->setGeometry(rect());
    // The order matters: the selection fill covers the header and the waveform, and the overlay
    // goes last so that the separator and the reorder feedback stay visible over the fill.
    selectionLayer_->raise();
    overlay_->raise();
}

std::unique_ptr<QMenu> OrvoLaneRow::makeContextMenu() {
    const std::vector<OrvoLaneRowState::MenuEntry> entries = state_.menu();
    if (entries.empty()) return nullptr;
    auto menu = std::make_unique<QMenu>(this);
    for (const OrvoLaneRowState::MenuEntry& entry : entries) {
        if (entry.isDivider()) {
            menu->addSeparator();
            continue;
        }
        // The handler below copies the choice, because the entries are gone by the time the menu
        // is used.
        QAction* action = menu->addAction(QString::fromStdString(entry.text));
        action->setEnabled(entry.enabled);
        // Queued, so that the menu has closed before the row (or its owner) acts.
        connect(
            action, &QAction::triggered, this, [this, choice = *entry.action] { state_.choose(choice); },
            Qt::QueuedConnection);
    }
    return menu;
}

void OrvoLaneRow::contextMenuEvent(QContextMenuEvent* event) {
    std::unique_ptr<QMenu> menu = makeContextMenu();
    if (!menu) return;
    // popup returns at once, so a menu still held by the unique pointer would be destroyed while
    // opening. From here on closing it deletes it.
    QMenu* shown = menu.release();
    shown->setAttribute(Qt::WA_DeleteOnClose);
    shown->popup(event->globalPos());
}

// The member is cleared before the dismissal, so a nested call through the popover's own close
// callback finds nothing and returns. Deletion waits for a later turn because that callback may be
// what is running now.
void OrvoLaneRow::close(QPointer<LanePopover>& popover) {
    LanePopover* open = popover.data();
    popover = nullptr;
    if (!open) return;
    open->dismiss();
    open->deleteLater();
}

void OrvoLaneRow::syncPopovers() {
    const std::optional<OrvoFadeEdit> editor = state_.fadeEditor();
    // A switch from the fade-in to the fade-out closes the old editor here, and the next line
    // opens the new one in the same pass.
    if (fadeEditorPopover_ && (!editor || editor->isFadeIn != fadeEditorEditsFadeIn_)) close(fadeEditorPopover_);
    if (editor && !fadeEditorPopover_) openFadeEditor();
    if (state_.showsTags() && !tagsPopover_) openTags();
    if (!state_.showsTags() && tagsPopover_) close(tagsPopover_);
}

void OrvoLaneRow::openFadeEditor() {
    auto* editor = new OrvoFadeEditor(state_.fadeEditorInputs());
    editor->setTokens(tokens_);
    // Remembered so that syncPopovers can tell an editor for the other fade from one that may stay
    // open.
    fadeEditorEditsFadeIn_ = state_.fadeEditor().value_or(OrvoFadeEdit{}).isFadeIn;
    fadeEditorPopover_ = new LanePopover(
        editor, tokens_,
        [this] {
            // The pointer is emptied before the state hears of it, so a refresh that follows finds
            // no popover left to close.
            close(fadeEditorPopover_);
            state_.fadeEditorClosed();
        },
        this);
    fadeEditorPopover_->showAgainst(preview_, preview_->fadeHandleRect(), LanePopover::Edge::top);
}

void OrvoLaneRow::openTags() {
    auto* tags = new OrvoTagsView;
    tags->setContent(state_.inputs().lane.title, state_.inputs().lane.tags);
    tags->setTokens(tokens_);
    tagsPopover_ = new LanePopover(
        tags, tokens_,
        [this] {
            close(tagsPopover_);
            state_.tagsClosed();
        },
        this);
    tagsPopover_->showAgainst(header_, header_->rect(), LanePopover::Edge::trailing);
}

} // namespace cadenzio
