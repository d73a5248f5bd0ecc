/*
 * Shows a name as a label or, during a rename, as a line edit in the same rectangle. Clicks,
 * typing, Return and focus changes are passed to state_, whose change callback runs refresh() to
 * bring both widgets in line with it. The label hands its mouse presses, drags and releases to a
 * click tracker and acts on the reports that come back. Since refresh() moves the focus itself,
 * refreshing_ keeps those moves from being taken for the user's.
 */
#include "ui/tracks/qt/TrackNameField.hpp"

#include "ui/controls/qt/QtMainQueue.hpp"
#include "ui/drawing/qt/QtTextMetrics.hpp"
#include "ui/geometry/qt/QtGeometry.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace cadenzio {

TrackNameField::TrackNameField(QWidget* parent) : TrackNameField(MainQueuePost(), parent) {}

TrackNameField::TrackNameField(MainQueuePost post, QWidget* parent)
    : QWidget(parent), state_(post ? std::move(post) : qtMainQueuePost(this)),
      label_(new TrackNameDisplayView([this] { state_.select(); }, [this] { state_.beginRename(); }, this)),
      field_(new QLineEdit(this)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    field_->setFrame(false);
    field_->setTextMargins(0, 0, 0, 0);
    field_->setAttribute(Qt::WA_MacShowFocusRect, false);
    field_->setPlaceholderText(QString::fromStdString(TrackNameFieldState::placeholder()));
    // The field's menu is the whole cell's ("Rename…").
    field_->setContextMenuPolicy(Qt::NoContextMenu);
    field_->installEventFilter(this);
    field_->hide();
    // textEdited is sent for the user's typing but not for setText(), so the text that refresh()
    // writes does not come back as an edit.
    connect(field_, &QLineEdit::textEdited, this,
            [this](const QString& text) { state_.editDraft(text.toStdString()); });
    connect(field_, &QLineEdit::returnPressed, this, [this] { state_.commit(); });
    // Connected only after both widgets exist, because refresh() uses both.
    state_.setOnChange([this] { refresh(); });
    setTokens(tokens_);
}

TrackNameField::~TrackNameField() {
    // The field's focus may leave while the children go; the state must not hear of it.
    field_->removeEventFilter(this);
    state_.setOnChange(nullptr);
}

void TrackNameField::setInputs(TrackNameFieldInputs inputs) { state_.setInputs(std::move(inputs)); }

void TrackNameField::setFieldFont(const DrawFont& font) {
    fieldFont_ = font;
    field_->setFont(toQFont(font));
    updateGeometry();
}

void TrackNameField::setTokens(const DesignTokens& tokens) {
    tokens_ = tokens;
    QPalette colours = field_->palette();
    // All three groups are set so that the field keeps its colours when its window is inactive.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Base, Qt::transparent);
        colours.setColor(group, QPalette::Text, toQColor(tokens.textPrimary()));
        colours.setColor(group, QPalette::PlaceholderText, toQColor(tokens.textSecondary()));
        colours.setColor(group, QPalette::Highlight, toQColor(tokens.accent()));
        colours.setColor(group, QPalette::HighlightedText, toQColor(tokens.textOnAccent()));
    }
    field_->setPalette(colours);
    label_->setColor(tokens.textPrimary());
}

void TrackNameField::refresh() {
    // The focus calls below deliver their events at once, and the event filter may pass them to
    // state_, which may call back here. The flag ends such a nested call.
    if (refreshing_) return;
    refreshing_ = true;
    label_->setTitle(state_.displayName());
    label_->setToolTip(QString::fromStdString(state_.toolTip()));
    const bool editing = state_.isEditing();
    const QString draft = QString::fromStdString(state_.draft());
    // setText() moves the cursor to the end, so it is skipped when the texts agree. Typing the
    // missing "a" into "Bss" gives "Bass" in the field; once the draft says the same, the cursor
    // stays after the "a".
    if (field_->text() != draft) field_->setText(draft);
    label_->setVisible(!editing);
    field_->setVisible(editing);
    // This follows setVisible() because a hidden field cannot take the focus at once. The text is
    // selected only when the focus is handed over, so a refresh during typing leaves the selection
    // alone.
    if (editing && state_.fieldFocused() && !field_->hasFocus()) {
        field_->setFocus(Qt::OtherFocusReason);
        field_->selectAll();
    }
    // refreshing_ is still set here, so the event filter does not report this loss of focus as the
    // user leaving the field.
    if (!editing && field_->hasFocus()) field_->clearFocus();
    refreshing_ = false;
    // The size hint comes from whichever widget is shown, so switching between them can change the
    // height.
    updateGeometry();
}

QSize TrackNameField::sizeHint() const {
    const QSize shown = state_.isEditing() ? field_->sizeHint() : label_->sizeHint();
    return {std::max(shown.width(), 0), shown.height()};
}

QSize TrackNameField::minimumSizeHint() const { return {0, sizeHint().height()}; }

// The hidden widget is sized as well, so switching between label and field needs no new layout.
void TrackNameField::resizeEvent(QResizeEvent*) {
    label_->setGeometry(rect());
    field_->setGeometry(rect());
}

// Requests arrive here from the field, whose menu policy defers to its parent, and from the label
// when they were not made with the mouse. menu_ is a QPointer and becomes null by itself once the
// closed menu is deleted.
void TrackNameField::contextMenuEvent(QContextMenuEvent* event) {
    if (menu_) menu_->close();
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* rename = menu->addAction(QString::fromStdString(TrackNameFieldState::renameMenuTitle()));
    connect(rename, &QAction::triggered, this, [this] { state_.beginRename(); });
    menu_ = menu;
    menu->popup(event->globalPos());
}

bool TrackNameField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const auto* focus = static_cast<QFocusEvent*>(event);
        // A pop-up menu or another window taking the keys leaves the field where it was.
        const bool movedAway =
            focus->reason() != Qt::PopupFocusReason && focus->reason() != Qt::ActiveWindowFocusReason;
        // Gaining the focus is always reported. Losing it is reported for a Tab or a click
        // elsewhere, but not for a pop-up menu, another window or a change made by refresh().
        if (event->type() == QEvent::FocusIn)
            state_.fieldFocusChanged(true);
        else if (movedAway && !refreshing_)
            state_.fieldFocusChanged(false);
    }
    // The events are only observed here; the field still handles them itself.
    return QWidget::eventFilter(watched, event);
}

TrackNameDisplayView::TrackNameDisplayView(std::function<void()> onSelect, std::function<void()> onBeginRename,
                                           QWidget* parent)
    : QWidget(parent), onSelect_(std::move(onSelect)), onBeginRename_(std::move(onBeginRename)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TrackNameDisplayView::setTitle(const std::string& title) {
    // refresh() sets the title every time, so an unchanged one must not cause a new layout and
    // repaint.
    if (title == title_) return;
    title_ = title;
    updateGeometry();
    update();
}

void TrackNameDisplayView::setColor(const RgbaColor& color) {
    color_ = color;
    update();
}

QString TrackNameDisplayView::shownText() const {
    return QFontMetricsF(toQFont(TrackNameField::labelFont))
        .elidedText(QString::fromStdString(title_), Qt::ElideRight, width());
}

QSize TrackNameDisplayView::sizeHint() const {
    const QFontMetricsF metrics(toQFont(TrackNameField::labelFont));
    // A font height of 13.2 is raised to the minimum of 16, while 17.3 is rounded up to 18. The
    // width is rounded up too, so that a title given its full hint is not cut for a fraction of a
    // pixel.
    const double height = std::max(metrics.height(), TrackNameField::minimumLabelHeight);
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(QString::fromStdString(title_)))),
            static_cast<int>(std::ceil(height))};
}

// The label asks for no width of its own: it takes what the row gives it.
QSize TrackNameDisplayView::minimumSizeHint() const { return {0, sizeHint().height()}; }

void TrackNameDisplayView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(toQFont(TrackNameField::labelFont));
    painter.setPen(toQColor(color_));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shownText());
}

void TrackNameDisplayView::mousePressEvent(QMouseEvent* event) {
    // Accepting the event keeps the press from going on to the parent widget.
    event->accept();
    if (event->button() == Qt::RightButton) {
        report(TrackNameClickTracker::rightPress());
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    pressClickCount_ = 1;
    report(clicks_.leftPress(toViewPoint(event->scenePosition()), 1));
}

// Qt delivers the second press of a double-click here instead of as a press.
void TrackNameDisplayView::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    // A double-click reaches the tracker as press 1, release 1, press 2, release 2; the release
    // handler takes its count from this field.
    pressClickCount_ = 2;
    report(clicks_.leftPress(toViewPoint(event->scenePosition()), 2));
}

void TrackNameDisplayView::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    // buttons() is needed because button() is empty for move events. Drags are given in the same
    // scene coordinates as the press, so the tracker can compare them.
    if (event->buttons() & Qt::LeftButton) clicks_.leftDrag(toViewPoint(event->scenePosition()));
}

void TrackNameDisplayView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    report(clicks_.leftRelease(pressClickCount_));
}

// A right click begins a rename at its press; no menu opens from the label.
void TrackNameDisplayView::contextMenuEvent(QContextMenuEvent* event) {
    if (event->reason() == QContextMenuEvent::Mouse)
        event->accept();
    else
        event->ignore();
}

void TrackNameDisplayView::report(TrackNameClickTracker::Report report) const {
    switch (report) {
    case TrackNameClickTracker::Report::none: return;
    case TrackNameClickTracker::Report::select:
        if (onSelect_) onSelect_();
        return;
    case TrackNameClickTracker::Report::beginRename:
        if (onBeginRename_) onBeginRename_();
        return;
    }
}

} // namespace cadenzio
