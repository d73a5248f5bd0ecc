/*
 * Shows one SetlistTileContent. The tile paints its background, grip symbol, position and duration
 * itself, and leaves the title, buttons, chips, state mark and the grip's mouse handling to child
 * widgets. setContent() stores the content and the reports and places the children; painting, hit
 * tests, menu and tooltip then read content_. Clicks and menu choices go through report() to the
 * owner, which answers with another setContent(). While the tile is dragged, everything is shifted
 * by origin() to leave room for the shadow.
 */
#include "ui/setlist/qt/SetlistTileView.hpp"

#include "ui/drawing/DrawGeometry.hpp"
#include "ui/setlist/SetlistTileMetrics.hpp"
#include "ui/setlist/qt/SetlistGlyphButton.hpp"
#include "ui/setlist/qt/SetlistPainting.hpp"
#include "ui/setlist/qt/SetlistReorderDragHandle.hpp"
#include "ui/setlist/qt/SetlistStateMarkView.hpp"
#include "ui/setlist/qt/SongTitleInteractiveLabel.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace cadenzio {
namespace {

// Rounds first and adds the offset after, so a tile's parts keep their relative places when it is
// lifted.
QRect wholeRect(const ViewRect& rect, QPoint offset) {
    return QRect(wholePoints(rect.x) + offset.x(), wholePoints(rect.y) + offset.y(), wholePoints(rect.width),
                 wholePoints(rect.height));
}

} // namespace

SetlistTileView::SetlistTileView(QWidget* parent)
    : QWidget(parent), grip_(new SetlistReorderDragHandle(this)), title_(new SongTitleInteractiveLabel(this)),
      textButton_(new SetlistGlyphButton(this)), sharedBadge_(new SetlistGlyphButton(this)),
      stateMark_(new SetlistStateMarkView(this)) {
    // Button closures look at content_ when the click comes, so they need connecting only once and
    // report the action shown at that moment.
    connect(textButton_, &QAbstractButton::clicked, this, [this] {
        if (content_.textButton) report(content_.textButton->action);
    });
    connect(sharedBadge_, &QAbstractButton::clicked, this, [this] {
        if (content_.sharedBadge && content_.sharedBadge->isEnabled) report(content_.sharedBadge->action);
    });
}

QPoint SetlistTileView::origin() const {
    return content_.isDragging ? QPoint(shadowMargin, shadowMargin) : QPoint(0, 0);
}

QRect SetlistTileView::tileRect() const {
    return QRect(origin(), QSize(wholePoints(content_.size.width), wholePoints(content_.size.height)));
}

QRectF SetlistTileView::bodyRect() const { return QRectF(wholeRect(content_.bodyFrame, origin())); }

void SetlistTileView::report(SetlistTileAction action) {
    // A copy: the strip hands the tile new reports while it acts on this one.
    if (const auto onAction = reports_.onAction) onAction(action, content_.index);
}

// Content and buttons share their order, so the place of the action gives the button. chips_ may
// be longer than the content, and its surplus buttons are hidden leftovers, which the first bound
// skips.
SetlistGlyphButton* SetlistTileView::chip(SetlistTileAction action) const {
    for (std::size_t k = 0; k < content_.chips.size() && k < chips_.size(); ++k)
        if (content_.chips[k].action == action) return chips_[k];
    return nullptr;
}

void SetlistTileView::setContent(const SetlistTileContent& content, const DesignTokens& tokens, Reports reports) {
    // Stored before origin() is asked, since that depends on isDragging.
    content_ = content;
    tokens_ = tokens;
    reports_ = std::move(reports);
    const QPoint at = origin();

    grip_->setItem(content.itemID, reports_.grip);
    grip_->setGeometry(wholeRect(content.gripFrame, at));
    grip_->setAccessibleName(QString::fromStdString(content.gripAccessibilityLabel));

    // The song body's parts.
    const bool isSong = !content.isPause;
    title_->setVisible(isSong);
    if (isSong) {
        // Captured by value, so a rename or an end of editing names the song this title was set
        // for, even if content_ has moved on.
        const Uuid songID = content.songID;
        title_->setTitle(content.title, {[this] { report(SetlistTileAction::select); },
                                         [this, songID](const std::string& title) {
                                             if (const auto onRename = reports_.onRename) onRename(songID, title);
                                         },
                                         [this, songID](bool editing) {
                                             if (const auto onEditing = reports_.onTitleEditingChanged)
                                                 onEditing(songID, editing);
                                         }});
        title_->setGeometry(wholeRect(content.titleFrame, at));
        title_->setOpacity(content.bodyOpacity);
        // While the tile takes no clicks, a press on the title falls through to the tile's own
        // mousePressEvent.
        title_->setAttribute(Qt::WA_TransparentForMouseEvents, !content.takesClicks);
    }
    const auto placeBodyButton = [&](SetlistGlyphButton* button, const std::optional<SetlistBodyButton>& part) {
        button->setVisible(part.has_value());
        if (!part) return;
        button->setBodyButton(*part, content.bodyOpacity);
        // setBodyButton() places the button in tile coordinates without the margin. It sets the
        // position afresh on every call, so the shift does not add up.
        button->move(button->pos() + at);
        button->setAttribute(Qt::WA_TransparentForMouseEvents, !content.takesClicks);
    };
    placeBodyButton(textButton_, content.textButton);
    placeBodyButton(sharedBadge_, content.sharedBadge);

    // The corner chips, in the order they lie over each other.
    while (chips_.size() < content.chips.size()) {
        // The list grows to the largest number of chips seen and keeps its buttons. Each closure
        // holds only its place k and looks up the action, and whether that place is still used,
        // when clicked.
        const std::size_t k = chips_.size();
        auto* button = new SetlistGlyphButton(this);
        connect(button, &QAbstractButton::clicked, this, [this, k] {
            if (k < content_.chips.size()) report(content_.chips[k].action);
        });
        chips_.push_back(button);
    }
    for (std::size_t k = 0; k < chips_.size(); ++k) {
        const bool shown = k < content.chips.size();
        chips_[k]->setVisible(shown);
        if (!shown) continue;
        chips_[k]->setChip(content.chips[k]);
        chips_[k]->move(chips_[k]->pos() + at);
        // Raising in content order puts later chips over earlier ones; the state mark is raised
        // after them and lies on top.
        chips_[k]->raise();
    }
    stateMark_->setVisible(content.stateMark.has_value());
    if (content.stateMark) {
        stateMark_->setMark(*content.stateMark);
        stateMark_->move(stateMark_->pos() + at);
        stateMark_->raise();
    }
    setToolTip({});
    update();
}

void SetlistTileView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF tile = QRectF(tileRect());
    constexpr double radius = SetlistTileMetrics::cornerRadius;

    // The shadow comes first, 4 points lower than the tile, so the opaque parts painted later
    // cover its middle.
    if (content_.hasShadow) paintSoftShadow(painter, tile.translated(0, 4), radius, 0.28, 10);
    if (content_.placeholderFill) {
        painter.fillPath(roundedRectPath(tile, radius), toQColor(*content_.placeholderFill));
        paintDashedOutline(painter, tile, radius, content_.placeholderOutline, 1, 5, 4);
    }

    // The tile: its fill and outline, clipped to its shape so that only the inner half of the outline shows.
    const QPainterPath shape = roundedRectPath(tile, radius);
    painter.save();
    painter.setClipPath(shape);
    painter.fillPath(shape, toQColor(content_.fill));
    // With a lineWidth of 2, 1 point stays visible inside the clip.
    painter.setPen(QPen(toQColor(content_.stroke), content_.lineWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);

    const QPointF at = tile.topLeft();
    const ViewRect grip = content_.gripFrame;
    // Painted before the body opacity is set, so the grip keeps full strength on a dimmed tile.
    paintGlyph(painter, content_.gripGlyph, at + QPointF(grip.midX(), grip.midY()));

    painter.setOpacity(content_.bodyOpacity);
    const auto shifted = [&](SetlistText text) {
        text.origin = {text.origin.x + at.x(), text.origin.y + at.y()};
        return text;
    };
    // Texts end 6 points before the body's right edge on a pause and 10 on a song. With the body
    // ending at 150, a song's limit is 140, and a text starting at 30 may be 110 wide before it is
    // cut.
    const double bodyRight = tile.left() + content_.bodyFrame.maxX() - (content_.isPause ? 6 : 10);
    const SetlistText position = shifted(content_.position);
    paintText(painter, position, bodyRight - position.origin.x);
    const SetlistText duration = shifted(content_.duration);
    paintText(painter, duration, bodyRight - duration.origin.x);
    if (content_.pauseGlyph) {
        const ViewRect frame = content_.pauseGlyphFrame;
        paintGlyph(painter, *content_.pauseGlyph, at + QPointF(frame.midX(), frame.midY()));
    }
    // Drops the clip and the body opacity, so the drop target's outline is drawn at full strength.
    painter.restore();

    if (content_.isDropTarget) {
        painter.setPen(QPen(toQColor(tokens_.accent()), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(roundedRectPath(tile.adjusted(1, 1, -1, -1), radius - 1));
    }
}

void SetlistTileView::mousePressEvent(QMouseEvent* event) {
    // Only a left press within the body can become a click. Accepting the event keeps a press on
    // the tile from going on to the parent widgets.
    bodyPressed_ = event->button() == Qt::LeftButton && bodyRect().contains(event->position());
    event->accept();
}

void SetlistTileView::mouseReleaseEvent(QMouseEvent* event) {
    // Press and release must both lie in the body, so moving off it before letting go gives up the
    // click.
    const bool click = bodyPressed_ && event->button() == Qt::LeftButton && bodyRect().contains(event->position());
    // Cleared before reporting, as the report can bring new content into this tile.
    bodyPressed_ = false;
    if (click) report(SetlistTileAction::select);
}

// An entry without an action becomes a separator. The menu has no parent yet and belongs to the
// caller.
std::unique_ptr<QMenu> SetlistTileView::makeContextMenu() {
    auto menu = std::make_unique<QMenu>();
    for (const SetlistMenuItem& item : content_.menu) {
        if (!item.action) {
            menu->addSeparator();
            continue;
        }
        // Copied into the closure, because content_ can be replaced while the menu is open.
        const SetlistTileAction action = *item.action;
        menu->addAction(QString::fromStdString(item.title), this, [this, action] { report(action); });
    }
    return menu;
}

void SetlistTileView::contextMenuEvent(QContextMenuEvent* event) {
    if (!bodyRect().contains(event->pos())) return;
    event->accept();
    // Open without waiting for it: the menu goes once it is closed, or with the view.
    QMenu* menu = makeContextMenu().release();
    // Passing the flags keeps the menu a popup window; setParent() with a parent alone would turn
    // it into a plain child of the tile.
    menu->setParent(this, menu->windowFlags());
    // Deletion waits for the event loop, so an entry chosen as the menu closes can still report
    // its action.
    connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    menu->popup(event->globalPos());
}

// Answers tooltip requests itself, since only part of the tile has one: the body of a pause with a
// tooltip text. Elsewhere a tooltip still showing is hidden. Other events take the usual way
// through QWidget.
bool SetlistTileView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (content_.isPause && bodyRect().contains(help->pos()) && !content_.bodyTooltip.empty())
            QToolTip::showText(help->globalPos(), QString::fromStdString(content_.bodyTooltip), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

} // namespace cadenzio
