/*
 * Lays out and reuses the strips of a group mixer row and carries its scrolling and removal.
 * Everything funnels through evaluate(): construction, setOptions, refresh and each resize compute
 * the layout anew, match strips to groups by identity, place them and adjust the scroll bar. The
 * painted children read tokens_ and layout_ from the row, so those are updated before a repaint is
 * requested. A removal passes from a strip's context menu through removal_ to a dialog, whose
 * result calls the host.
 */
#include "ui/mixer/qt/MixerStripRowView.hpp"

#include "core/localization/Localization.hpp"
#include "ui/drawing/qt/DrawListPainter.hpp"
#include "ui/mixer/MixerStripLayout.hpp"
#include "ui/theme/qt/QtColor.hpp"
#include "ui/theme/qt/TokenPalette.hpp"

#include <QAbstractButton>
#include <QEasingCurve>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace cadenzio {
namespace {

constexpr int scrollMilliseconds = 200;
// Used just for the tooltip here; whether the button is offered depends on options_.canAddGroup.
constexpr int maximumGroups = 64;
constexpr double addSymbolSize = 12;
constexpr double addButtonFillOpacity = 0.5;

/// Whole pixels from the rounded left edge to the rounded right edge, so that neighbours meet.
QRect snapped(const DrawRect& rect) {
    // The width comes from both rounded edges, not from rounding the width itself. With x = 10.4
    // and width = 20.3 the rect runs from 10 to 31 (30.7 rounded), and a neighbour starting at
    // 30.7 also starts at 31; a rounded width of 20 would leave a pixel open.
    const int left = wholePoints(rect.x);
    const int top = wholePoints(rect.y);
    return QRect(left, top, wholePoints(rect.maxX()) - left, wholePoints(rect.maxY()) - top);
}

QIcon symbolIcon(DrawSymbol::Kind kind, const RgbaColor& color) {
    QPixmap pixmap(16, 16);
    // A new pixmap has undefined content, so it is cleared before the symbol is drawn over it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintDrawItem(painter, DrawSymbol{kind, {0, 0, 16, 16}, color});
    return QIcon(pixmap);
}

} // namespace

/// The row's content: paints the empty slots and holds the strips and the add button.
class MixerStripRowView::Content : public QWidget {
public:
    explicit Content(MixerStripRowView& row) : row_(row) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const MixerRowLayout& layout = row_.layout_;
        const int groups = static_cast<int>(row_.strips_.size());
        // Empty slots continue the numbering of the strips: with 3 groups and 5 empty slots, slots
        // 3 to 7 are outlined.
        for (int i = groups; i < groups + layout.emptySlots; ++i)
            paintDrawItem(painter, DrawStroke{layout.slot(i),
                                              row_.tokens_.borderSubtle().fadedTo(MixerRowLayout::emptySlotOpacity),
                                              MixerRowLayout::emptySlotCornerRadius, 1, MixerRowLayout::emptySlotDash});
    }

private:
    MixerStripRowView& row_;
};

/// The narrow button at the end of the row that adds a group.
class MixerStripRowView::AddButton : public QAbstractButton {
public:
    explicit AddButton(MixerStripRowView& row, QWidget* parent) : QAbstractButton(parent), row_(row) {
        setToolTip(QString::fromStdString(
            L("Add a group (up to %ld). It starts unpatched \u2013 patch it to an output.", maximumGroups)));
        setAccessibleName(QString::fromStdString(L("Add group")));
        // A click leaves the keyboard focus where it was.
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (isDown()) painter.setOpacity(0.7);
        const DesignTokens& tokens = row_.tokens_;
        const DrawRect frame{0, 0, double(width()), double(height())};
        const double radius = MixerRowLayout::emptySlotCornerRadius;
        paintDrawItem(painter, DrawFill{frame, tokens.surfaceElevated().fadedTo(addButtonFillOpacity), radius});
        paintDrawItem(painter, DrawStroke{frame, tokens.borderSubtle(), radius, 1});
        // Half the leftover space goes on each side, which centres the symbol whatever size the
        // layout gives the button.
        paintDrawItem(painter, DrawSymbol{DrawSymbol::Kind::plus,
                                          {(frame.width - addSymbolSize) / 2, (frame.height - addSymbolSize) / 2,
                                           addSymbolSize, addSymbolSize},
                                          tokens.textSecondary()});
    }

private:
    MixerStripRowView& row_;
};

// The initializers rely on the declaration order of the members: the button is parented to
// content_, so content_ has to exist first. Content and button keep a reference to this row and
// read it when they paint.
MixerStripRowView::MixerStripRowView(Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), callbacks_(std::make_shared<GroupStripCallbacks>()),
      scrollArea_(new QScrollArea(this)), content_(new Content(*this)), addButton_(new AddButton(*this, content_)) {
    applyTokenPalette(*this, tokens_);
    setFixedHeight(static_cast<int>(MixerStripLayout::barHeight));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content keeps the size evaluate() gives it, which may be wider than the viewport; a
    // resizable widget would be sized by the scroll area.
    scrollArea_->setWidgetResizable(false);
    scrollArea_->setWidget(content_);
    // The row's own background shows through (setWidget turns the content's filling on).
    scrollArea_->viewport()->setAutoFillBackground(false);
    scrollArea_->setAutoFillBackground(false);
    content_->setAutoFillBackground(false);
    // Wheel events of the scroll area arrive at its viewport, so the filter sits there.
    scrollArea_->viewport()->installEventFilter(this);
    // The closure is looked up at the time of the click, so one passed later through setOptions
    // takes effect without reconnecting.
    connect(addButton_, &QAbstractButton::clicked, this, [this] {
        if (options_.onAddGroup) options_.onAddGroup();
    });
    evaluate();
}

// Menu and dialog are children and would otherwise be deleted by the QWidget destructor, after
// options_ and removal_, which their handlers use, are gone. Both pointers are null when nothing
// is open, and deleting null does nothing.
MixerStripRowView::~MixerStripRowView() {
    delete contextMenu_.data();
    delete removalDialog_.data();
}

void MixerStripRowView::setOptions(Options options) {
    options_ = std::move(options);
    evaluate();
}

void MixerStripRowView::refresh() { evaluate(); }

// Colours don't affect the layout, so no evaluation is needed. Strips are handed the tokens, while
// the content and the add button read tokens_ as they paint and need just a repaint.
void MixerStripRowView::setTokens(const DesignTokens& tokens) {
    if (tokens == tokens_) return;
    tokens_ = tokens;
    applyTokenPalette(*this, tokens);
    for (GroupStripCell* strip : strips_) strip->setTokens(tokens);
    content_->update();
    addButton_->update();
    update();
}

GroupStripCell* MixerStripRowView::strip(int i) const {
    return i >= 0 && i < static_cast<int>(strips_.size()) ? strips_[static_cast<std::size_t>(i)] : nullptr;
}

// Throws std::out_of_range for a position without a group, unlike strip(), which returns null. The
// song's id is included so that a group id occurring in two songs does not carry a strip over from
// one to the other.
std::string MixerStripRowView::stripIdentity(int i) const {
    const TrackGroup& group = options_.groups.at(static_cast<std::size_t>(i));
    return (options_.songID ? options_.songID->string() : std::string("none")) + "-" + group.id.string();
}

QAbstractButton* MixerStripRowView::addButton() const { return addButton_; }

QSize MixerStripRowView::sizeHint() const {
    return {static_cast<int>(std::ceil(layout_.contentWidth)), static_cast<int>(MixerStripLayout::barHeight)};
}

void MixerStripRowView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(tokens_.transportBar()));
}

// The strip width and the number of empty slots depend on the row's size, so a resize needs a full
// evaluation.
void MixerStripRowView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    evaluate();
}

bool MixerStripRowView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != scrollArea_->viewport() || event->type() != QEvent::Wheel)
        return QWidget::eventFilter(watched, event);
    const auto* wheel = static_cast<QWheelEvent*>(event);
    // Devices that report pixels scroll by exactly that distance; others fall back to the angle.
    // In both cases the axis with the larger movement wins, so a slightly slanted gesture is not
    // added up from two directions.
    const QPoint pixels = wheel->pixelDelta();
    const QPoint angle = wheel->angleDelta();
    int delta = 0;
    if (!pixels.isNull())
        delta = std::abs(pixels.x()) > std::abs(pixels.y()) ? pixels.x() : pixels.y();
    else // One notch of 120 eighths of a degree moves three steps.
        delta = (std::abs(angle.x()) > std::abs(angle.y()) ? angle.x() : angle.y()) *
                scrollArea_->horizontalScrollBar()->singleStep() * 3 / 120;
    QScrollBar* bar = scrollArea_->horizontalScrollBar();
    // Turning the wheel down gives a negative delta and moves the row towards its end: an angle of
    // -120 with a single step of 20 makes -60, so the value grows by 60. The bar limits the result
    // to its range.
    bar->setValue(bar->value() - delta);
    // Consuming the event keeps the scroll area from handling the same wheel movement again.
    return true;
}

// The shared callbacks object is overwritten in place, not replaced, because strips built earlier
// were given the same pointer and must reach the new closures. The layout follows, since strips,
// button and scroll range are all placed from it.
void MixerStripRowView::evaluate() {
    *callbacks_ = GroupStripCallbacks{options_.memberCount,   options_.meterTravel,   options_.meterIsClipping,
                                      options_.onSelectGroup, options_.onRenameGroup, options_.onVolumeChange,
                                      options_.onPanChange,   options_.onMuteChange,  options_.onOutputLayoutChange};
    const int groupCount = static_cast<int>(options_.groups.size());
    layout_ = MixerRowLayout::make(width(), height(), groupCount, options_.canAddGroup);
    scrollArea_->setGeometry(rect());
    // Rounded up so that a fractional content width does not cut off the last pixel column.
    content_->resize(static_cast<int>(std::ceil(layout_.contentWidth)), height());

    std::map<std::string, GroupStripCell*> kept;
    strips_.clear();
    for (int i = 0; i < groupCount; ++i) {
        const TrackGroup& group = options_.groups[static_cast<std::size_t>(i)];
        std::string identity = stripIdentity(i);
        // Two groups with one id (a damaged document) still get a strip each, and keep it.
        while (kept.count(identity)) identity += "+";
        GroupStripCell* strip = nullptr;
        // A reused strip is taken out of the old map, so whatever is left there after the loop
        // belongs to no current group. Reuse keeps the widget, and with it an edit in progress,
        // across evaluations.
        if (const auto found = stripsByIdentity_.find(identity); found != stripsByIdentity_.end()) {
            strip = found->second;
            stripsByIdentity_.erase(found);
        } else {
            strip = new GroupStripCell(callbacks_, tokens_, content_);
            strip->setContextMenuPolicy(Qt::CustomContextMenu);
            // The id is read from the strip's current values when the menu is requested, because a
            // strip is given new values again and again after this connection is made.
            connect(strip, &QWidget::customContextMenuRequested, this, [this, strip](QPoint position) {
                if (strip->values()) openContextMenu(strip->values()->group.id, strip->mapToGlobal(position));
            });
        }
        strip->setGeometry(snapped(layout_.slot(i)));
        // The query closures are optional: without them a meter rests at 0, nothing clips and the
        // member count is 0.
        const auto travel = [&](GroupMeterChannel channel) {
            return options_.meterTravel ? options_.meterTravel(group.id, channel) : 0.0;
        };
        const auto clipping = [&](GroupMeterChannel channel) {
            return options_.meterIsClipping && options_.meterIsClipping(group.id, channel);
        };
        strip->setValues({group,
                          i,
                          layout_.stripWidth,
                          options_.selectedGroupID == group.id,
                          options_.memberCount ? options_.memberCount(group.id) : 0,
                          {travel(GroupMeterChannel::left), travel(GroupMeterChannel::right)},
                          {clipping(GroupMeterChannel::left), clipping(GroupMeterChannel::right)}});
        // A child created after its parent is already visible stays hidden until it is shown.
        strip->show();
        kept.emplace(identity, strip);
        strips_.push_back(strip);
    }
    // Strips of groups that went (or of another song): gone once their events are over.
    for (auto& [identity, strip] : stripsByIdentity_) {
        strip->hide();
        strip->deleteLater();
    }
    stripsByIdentity_ = std::move(kept);

    addButton_->setVisible(options_.canAddGroup);
    if (options_.canAddGroup) addButton_->setGeometry(snapped(layout_.addButton()));
    content_->update();

    QScrollBar* bar = scrollArea_->horizontalScrollBar();
    // Set before scrollToEnd(), which limits its target to this maximum. Content 2000 wide in a
    // row of 800 gives a range of 0 to 1200; content that fits gives 0 to 0.
    bar->setRange(0, std::max(0, content_->width() - width()));
    if (!layout_.scrolls) bar->setValue(0);
    if (scrollFollow_.shouldScrollToEnd(layout_.scrolls, groupCount)) scrollToEnd();
}

// Brings the right edge of the add button, or of the last strip when there is no button, to the
// right edge of the row.
void MixerStripRowView::scrollToEnd() {
    const DrawRect last =
        options_.canAddGroup ? layout_.addButton() : layout_.slot(static_cast<int>(options_.groups.size()) - 1);
    QScrollBar* bar = scrollArea_->horizontalScrollBar();
    // With a last edge at 2000 and a row 800 wide the target is 1200; an edge that already lies
    // within the first 800 gives 0.
    const int target = std::clamp(static_cast<int>(std::ceil(last.maxX())) - width(), 0, bar->maximum());
    // Two animations on one scroll bar would fight over its value. The stopped one deletes itself,
    // and the QPointer turns null when it does.
    if (scrollAnimation_) scrollAnimation_->stop();
    auto* animation = new QPropertyAnimation(bar, "value", this);
    QEasingCurve easeOut(QEasingCurve::BezierSpline);
    // The curve starts fast and slows down towards the target.
    easeOut.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    animation->setEasingCurve(easeOut);
    animation->setDuration(scrollMilliseconds);
    animation->setStartValue(bar->value());
    animation->setEndValue(target);
    scrollAnimation_ = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void MixerStripRowView::openContextMenu(const Uuid& groupID, QPoint globalPosition) {
    const MixerRowRemoval::MenuItem item = MixerRowRemoval::menuItem(options_.groups, groupID, options_.canRemoveGroup);
    if (item == MixerRowRemoval::MenuItem::none) return;
    delete contextMenu_.data();
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* action = menu->addAction(symbolIcon(DrawSymbol::Kind::minusCircle, tokens_.textPrimary()),
                                      QString::fromStdString(MixerRowRemoval::menuItemTitle(item)));
    // Any other item is still shown, but greyed out, so the user sees its title without being able
    // to trigger it.
    action->setEnabled(item == MixerRowRemoval::MenuItem::remove);
    // The menu does not block, so the groups may change while it is open. The id is captured by
    // value and looked up again on triggering; a group that has gone by then opens no dialog.
    connect(action, &QAction::triggered, this, [this, groupID] {
        const auto group = std::find_if(options_.groups.begin(), options_.groups.end(),
                                        [&](const TrackGroup& candidate) { return candidate.id == groupID; });
        if (group == options_.groups.end()) return;
        // The request precedes the dialog, which takes its title from removal_.
        removal_.request(*group);
        openRemovalDialog();
    });
    contextMenu_ = menu;
    menu->popup(globalPosition);
}

void MixerStripRowView::openRemovalDialog() {
    delete removalDialog_.data();
    auto* dialog = new QMessageBox(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setText(QString::fromStdString(removal_.dialogTitle()));
    dialog->setInformativeText(QString::fromStdString(MixerRowRemoval::dialogMessage()));
    QPushButton* remove = dialog->addButton(QString::fromStdString(L("Remove group")), QMessageBox::DestructiveRole);
    QPushButton* cancel = dialog->addButton(QString::fromStdString(L("Cancel")), QMessageBox::RejectRole);
    // Return and Escape both cancel, so removing a group takes a deliberate choice of the other
    // button.
    dialog->setDefaultButton(cancel);
    dialog->setEscapeButton(cancel);
    // Every way of finishing other than the remove button dismisses the request. The host's
    // closure is read at this moment, so it is the one from the latest setOptions.
    connect(dialog, &QMessageBox::finished, this, [this, dialog, remove] {
        if (dialog->clickedButton() == remove)
            removal_.confirm(options_.onRemoveGroup);
        else
            removal_.dismiss();
    });
    removalDialog_ = dialog;
    // Returns at once; the answer arrives through the finished handler above.
    dialog->open();
}

} // namespace cadenzio
