/*
 * Builds the dialog's widgets once and fills them from OrvoUpdateWindowState. setContent stores
 * new content and refresh sets texts, shows or hides the parts and makes the stage's buttons anew;
 * setTokens changes the colours alone. A button's click goes through report to onAction_ and does
 * not close the window itself; what follows is up to the host.
 */
#include "ui/updates/qt/OrvoUpdateWindow.hpp"

#include "ui/lanes/qt/PanelPalette.hpp"
#include "ui/theme/qt/TokenPalette.hpp"
#include "ui/theme/qt/ViewFont.hpp"
#include "ui/updates/qt/UpdateViewText.hpp"

#include <QBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

namespace cadenzio {

using Layout = OrvoUpdateWindowState;

OrvoUpdateWindow::OrvoUpdateWindow(QWidget* parent) : QDialog(parent) {
    setModal(false);
    setAutoFillBackground(true);
    // The layout keeps the window at its content's size; the texts set its width.
    constexpr int contentWidth = Layout::width - 2 * Layout::inset;
    setFont(viewFont(TextStyle::callout));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Layout::inset, Layout::inset, Layout::inset, Layout::inset);
    column->setSpacing(Layout::spacing);
    column->setSizeConstraint(QLayout::SetFixedSize);

    heading_ = updateViewLabel(this, "heading", TextStyle::title3, QFont::DemiBold);
    heading_->setWordWrap(true);
    heading_->setFixedWidth(contentWidth);
    column->addWidget(heading_);
    message_ = updateViewLabel(this, "message", TextStyle::callout);
    message_->setWordWrap(true);
    message_->setFixedWidth(contentWidth);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(message_);

    notesHeading_ = updateViewLabel(this, "notesHeading", TextStyle::callout, QFont::DemiBold);
    column->addWidget(notesHeading_);
    notes_ = new QPlainTextEdit(this);
    notes_->setObjectName("releaseNotes");
    notes_->setReadOnly(true);
    notes_->setFixedHeight(Layout::notesHeight);
    notes_->setFixedWidth(contentWidth);
    column->addWidget(notes_);

    progress_ = new QProgressBar(this);
    progress_->setObjectName("progress");
    // An equal minimum and maximum of 0 makes Qt show a busy indicator without a percentage.
    progress_->setRange(0, 0);
    progress_->setTextVisible(false);
    column->addWidget(progress_);

    buttonRow_ = new QWidget(this);
    buttonRow_->setObjectName("buttons");
    column->addWidget(buttonRow_);

    // Both setters return early for values equal to the stored ones, so the defaults must be shown
    // here.
    applyTokens();
    refresh();
}

void OrvoUpdateWindow::setContent(const OrvoUpdateWindowContent& content) {
    if (content == state_.content) return;
    state_.content = content;
    refresh();
}

void OrvoUpdateWindow::setTokens(const DesignTokens& tokens) {
    if (tokens == tokens_) return;
    tokens_ = tokens;
    applyTokens();
}

void OrvoUpdateWindow::reject() {
    // Reported before the dialog hides, so the callback runs while it is still open.
    report(OrvoUpdateWindowAction::close);
    QDialog::reject();
}

void OrvoUpdateWindow::report(OrvoUpdateWindowAction action) {
    if (onAction_) onAction_(action);
}

void OrvoUpdateWindow::refresh() {
    setWindowTitle(QString::fromStdString(state_.windowTitle()));
    heading_->setText(QString::fromStdString(state_.heading()));
    const std::string message = state_.message();
    message_->setText(QString::fromStdString(message));
    message_->setVisible(!message.empty());
    const bool notes = state_.showsReleaseNotes();
    notesHeading_->setText(QString::fromStdString(state_.releaseNotesHeading()));
    notesHeading_->setVisible(notes);
    notes_->setPlainText(notes ? QString::fromStdString(state_.content.releaseNotes) : QString());
    notes_->setVisible(notes);
    progress_->setVisible(state_.showsProgress());

    // The buttons of the stage, the first one apart on the left when there are three.
    // Later: the old buttons may be the one whose click led here.
    for (QPushButton* old : buttons_) {
        // Hidden at once, since deletion waits for the event loop and the old buttons would
        // otherwise stay in view beside the new ones.
        old->hide();
        old->deleteLater();
    }
    buttons_.clear();
    // A widget takes a new layout only once the old one is gone; deleting a layout leaves its
    // widgets alive.
    delete buttonRow_->layout();
    auto* row = new QHBoxLayout(buttonRow_);
    row->setContentsMargins(0, 0, 0, 0);
    const auto buttons = state_.buttons();
    // One or two buttons stand on the right. With three, the stretch comes after index 0: Skip
    // This Version, gap, Remind Me Later, Install Update.
    if (buttons.size() < 3) row->addStretch();
    for (std::size_t index = 0; index < buttons.size(); ++index) {
        const OrvoUpdateWindowButton& item = buttons[index];
        auto* button = new QPushButton(QString::fromStdString(item.title), buttonRow_);
        button->setObjectName(QString("button%1").arg(index));
        button->setDefault(item.isDefault);
        // Push buttons in a dialog are auto-default unless told otherwise, and a focused one would
        // then take Return from the default button.
        button->setAutoDefault(item.isDefault);
        // The action is copied, because item refers to a list that ends with this call.
        connect(button, &QPushButton::clicked, this, [this, action = item.action] { report(action); });
        row->addWidget(button);
        buttons_.push_back(button);
        if (index == 0 && buttons.size() == 3) row->addStretch();
        if (item.isDefault) button->setFocus();
    }
    buttonRow_->setVisible(!buttons.empty());
}

void OrvoUpdateWindow::applyTokens() {
    setPalette(panelPalette(tokens_));
    setTextColor(*message_, tokens_.textSecondary());
}

} // namespace cadenzio
