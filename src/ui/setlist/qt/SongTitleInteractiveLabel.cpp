/*
 * Feeds mouse and key events into a SongTitleLabelState and makes the widgets follow what it
 * decides. Presses, and the editor's closing keys and focus loss, change the state first;
 * syncEditor then compares isEditing with the editor's visibility and shows or hides it. The label
 * paints the title itself whenever no edit is running. The editor is a child widget that stays
 * alive between edits and is reused.
 */
#include "ui/setlist/qt/SongTitleInteractiveLabel.hpp"

#include "ui/drawing/TextBlock.hpp"
#include "ui/drawing/qt/DrawListPainter.hpp"
#include "ui/drawing/qt/QtTextMetrics.hpp"
#include "ui/geometry/qt/QtGeometry.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace cadenzio {

/// The inline editor: Return commits, Escape abandons, losing the focus commits.
class SongTitleInteractiveLabel::Editor final : public QLineEdit {
public:
    explicit Editor(SongTitleInteractiveLabel& label) : QLineEdit(&label), label_(label) {
        setFrame(false);
        setFont(toQFont(SongTitleInteractiveLabel::font));
        setAttribute(Qt::WA_MacShowFocusRect, false);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Base, Qt::transparent);
        setPalette(palette);
        // Hidden explicitly, so that showing the label does not show its child editor too.
        hide();
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: label_.state_.returnPressed(text().toStdString()); break;
        case Qt::Key_Escape: label_.state_.escapePressed(); break;
        // Other keys are ordinary typing and cannot end the edit, so they skip syncEditor.
        default: QLineEdit::keyPressEvent(event); return;
        }
        label_.syncEditor();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QLineEdit::focusOutEvent(event);
        // Hiding the editor takes its focus away and leads back here. By then the state has
        // stopped editing, so this check keeps a title from being committed twice, or committed
        // after Escape.
        if (!label_.state_.isEditing()) return;
        label_.state_.editorLostFocus(text().toStdString());
        label_.syncEditor();
    }

private:
    SongTitleInteractiveLabel& label_;
};

SongTitleInteractiveLabel::SongTitleInteractiveLabel(QWidget* parent) : QWidget(parent), editor_(new Editor(*this)) {
    setMinimumHeight(static_cast<int>(minimumHeight));
}

void SongTitleInteractiveLabel::setTitle(std::string title, SongTitleLabelState::Callbacks callbacks) {
    state_.update(std::move(title), std::move(callbacks));
    update();
}

void SongTitleInteractiveLabel::setOpacity(double opacity) {
    if (opacity == opacity_) return;
    opacity_ = opacity;
    update();
}

void SongTitleInteractiveLabel::syncEditor() {
    // isHidden tells whether the editor itself was hidden, whatever its parents do. The text is
    // loaded only on the change from hidden to shown, so later calls during the same edit leave
    // the typed text alone.
    if (state_.isEditing() && editor_->isHidden()) {
        editor_->setText(QString::fromStdString(state_.fieldText()));
        editor_->setGeometry(rect());
        editor_->show();
        editor_->setFocus(Qt::OtherFocusReason);
        // Typing replaces the whole title: select it once the editor has settled.
        QTimer::singleShot(0, editor_, [editor = QPointer<QLineEdit>(editor_)] {
            if (editor) editor->selectAll();
        });
    } else if (!state_.isEditing() && !editor_->isHidden()) {
        editor_->hide();
    }
    update();
}

void SongTitleInteractiveLabel::paintEvent(QPaintEvent*) {
    // The editor's background is transparent, so a title painted here would show through behind
    // the typed text.
    if (state_.isEditing()) return;
    QtTextMetrics metrics;
    const TextBlock block = TextBlock::make(state_.fieldText(), font, width(), metrics, 2);
    DrawList list;
    block.draw(list, 0, 0, width(), TextBlock::Alignment::leading,
               toRgbaColor(palette().color(QPalette::WindowText)).fadedTo(opacity_));
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintDrawList(painter, list);
}

void SongTitleInteractiveLabel::resizeEvent(QResizeEvent* event) {
    editor_->setGeometry(rect());
    QWidget::resizeEvent(event);
}

void SongTitleInteractiveLabel::mousePressEvent(QMouseEvent* event) {
    // Accepted so that the press stays here and does not go on to the tile below.
    event->accept();
    if (event->button() == Qt::RightButton) {
        state_.rightPress();
    } else if (event->button() == Qt::LeftButton) {
        // Global positions keep the measured drag distance right even if the label moves under the
        // pointer.
        state_.press(1, toViewPoint(event->globalPosition()));
    }
    syncEditor();
}

void SongTitleInteractiveLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    // Qt delivers this event in place of the second press, so the state has already had press(1)
    // from the first click. Without this override QWidget would pass it to mousePressEvent and it
    // would count as another single click.
    if (event->button() == Qt::LeftButton) state_.press(2, toViewPoint(event->globalPosition()));
    syncEditor();
}

void SongTitleInteractiveLabel::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    state_.drag(toViewPoint(event->globalPosition()));
}

void SongTitleInteractiveLabel::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton) state_.release();
}

void SongTitleInteractiveLabel::contextMenuEvent(QContextMenuEvent* event) {
    // A right click renames; no menu comes up, not even the tile's.
    event->accept();
}

} // namespace cadenzio
