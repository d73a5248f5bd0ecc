/*
 * Builds the entry column and the thank-you column once and lets refresh() show one of them,
 * depending on whether the state has a report number. Edits go from the widgets into the state,
 * and the outcome of an upload comes back through the state's change callback, which runs
 * refresh(). Button and shortcut presses go through act(), because a host callback may destroy the
 * form. Colours are applied apart from this by applyTokens(), which needs the widgets to exist and
 * therefore runs at the end of the constructor.
 */
#include "ui/reports/qt/ProblemReportForm.hpp"

#include "ui/lanes/qt/PanelPalette.hpp"
#include "ui/reports/ProblemReportFormMetrics.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>

namespace cadenzio {

namespace Metrics = ProblemReportFormMetrics;

namespace {

QFont sized(QFont font, int pixels, QFont::Weight weight = QFont::Normal) {
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

QLabel* label(QWidget* parent, const char* name, int pixels, QFont::Weight weight = QFont::Normal) {
    auto* text = new QLabel(parent);
    text->setObjectName(name);
    // Without this QLabel guesses the format, and a fact or error text that looks like markup
    // would be rendered instead of shown as written.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setFont(sized(text->font(), pixels, weight));
    return text;
}

QPushButton* button(const std::string& text, const char* name, QWidget* parent) {
    auto* pushButton = new QPushButton(QString::fromStdString(text), parent);
    pushButton->setObjectName(name);
    // Inside a dialog, an auto-default button can be pressed by Return while the focus is in
    // another field, such as the e-mail line.
    pushButton->setAutoDefault(false);
    pushButton->setFont(sized(pushButton->font(), Metrics::bodySize));
    return pushButton;
}

// HexArgb puts the alpha byte first, so opaque red becomes #ffff0000. The plain name() would drop
// the alpha and with it the opacity of borders and disabled fills.
QString css(const RgbaColor& color) { return toQColor(color).name(QColor::HexArgb); }

void setTextColor(QWidget* widget, const RgbaColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, toQColor(color));
    palette.setColor(QPalette::Text, toQColor(color));
    widget->setPalette(palette);
}

// The leading stretch takes the spare width, so buttons added later sit at the right edge.
QHBoxLayout* buttonRow() {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    return row;
}

} // namespace

ProblemReportForm::ProblemReportForm(ProblemReportFormState::Inputs inputs, QWidget* parent)
    : QScrollArea(parent), state_(std::move(inputs)) {
    setFixedSize(Metrics::width, Metrics::height);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The content follows the viewport's width, so long labels wrap. That matters because the
    // horizontal scroll bar is switched off.
    setWidgetResizable(true);

    // Has no parent yet; setWidget() at the end of the layout code hands it to the scroll area,
    // which then owns it.
    content_ = new QWidget;
    content_->setObjectName("content");
    content_->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(Metrics::inset, Metrics::inset, Metrics::inset, Metrics::inset);
    column->setSpacing(Metrics::titleSpacing);
    title_ = label(content_, "title", Metrics::titleSize, QFont::DemiBold);
    title_->setText(QString::fromStdString(ProblemReportFormState::title()));
    column->addWidget(title_);

    formColumn_ = new QWidget(content_);
    formColumn_->setObjectName("form");
    auto* form = new QVBoxLayout(formColumn_);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(Metrics::columnSpacing);
    auto* descriptionLabel = label(formColumn_, "descriptionLabel", Metrics::subheadlineSize, QFont::DemiBold);
    descriptionLabel->setText(QString::fromStdString(ProblemReportFormState::descriptionLabel()));
    form->addWidget(descriptionLabel);
    editor_ = new QPlainTextEdit(formColumn_);
    // The style sheet in applyTokens() selects the editor by this name, as it does the send button
    // by "send". Change both places together.
    editor_->setObjectName("description");
    editor_->setFont(sized(editor_->font(), Metrics::bodySize));
    editor_->setMinimumHeight(Metrics::editorMinimumHeight);
    editor_->setTabChangesFocus(true);
    // Each edit refreshes the form because canSend() depends on this text. The contact does not
    // affect it, so its handler only stores the value.
    connect(editor_, &QPlainTextEdit::textChanged, this, [this] {
        state_.setText(editor_->toPlainText().toStdString());
        refresh();
    });
    form->addWidget(editor_);
    auto* contactLabel = label(formColumn_, "contactLabel", Metrics::subheadlineSize, QFont::DemiBold);
    contactLabel->setText(QString::fromStdString(ProblemReportFormState::contactLabel()));
    form->addWidget(contactLabel);
    contact_ = new QLineEdit(formColumn_);
    contact_->setObjectName("contact");
    contact_->setFont(sized(contact_->font(), Metrics::bodySize));
    contact_->setPlaceholderText(QString::fromStdString(ProblemReportFormState::contactPlaceholder()));
    connect(contact_, &QLineEdit::textChanged, this,
            [this](const QString& text) { state_.setContact(text.toStdString()); });
    form->addWidget(contact_);
    // Without a title logToggle_ stays null, so later uses must check it.
    if (state_.showsLogToggle()) {
        logToggle_ = new QCheckBox(QString::fromStdString(*state_.inputs().logToggleTitle), formColumn_);
        logToggle_->setObjectName("includeLog");
        logToggle_->setFont(sized(logToggle_->font(), Metrics::bodySize));
        logToggle_->setChecked(state_.includeLog());
        connect(logToggle_, &QCheckBox::toggled, this, [this](bool on) { state_.setIncludeLog(on); });
        form->addWidget(logToggle_);
    }

    auto* facts = new QVBoxLayout;
    facts->setSpacing(Metrics::factsSpacing);
    auto* heading = label(formColumn_, "factsHeading", Metrics::captionSize, QFont::DemiBold);
    heading->setText(QString::fromStdString(ProblemReportFormState::factsHeading()));
    factLabels_.append(heading);
    for (const auto& fact : state_.inputs().facts) {
        auto* line = label(formColumn_, "fact", Metrics::captionSize);
        line->setText(QString::fromStdString(ProblemReportFormState::factLine(fact)));
        factLabels_.append(line);
    }
    auto* note = label(formColumn_, "note", Metrics::captionSize);
    note->setText(QString::fromStdString(state_.note()));
    factLabels_.append(note);
    // factLabels_ holds the heading, the facts and the note in display order; applyTokens() also
    // uses it to find the labels in the secondary colour.
    for (QLabel* line : factLabels_) facts->addWidget(line);
    form->addLayout(facts);

    failure_ = label(formColumn_, "failure", Metrics::calloutSize);
    form->addWidget(failure_);

    auto* buttons = buttonRow();
    auto* cancel = button(ProblemReportFormState::cancelTitle(), "cancel", formColumn_);
    connect(cancel, &QPushButton::clicked, this, [this] { act([this] { state_.close(); }); });
    buttons->addWidget(cancel);
    send_ = button(state_.sendTitle(), "send", formColumn_);
    connect(send_, &QPushButton::clicked, this, [this] { act([this] { state_.submit(); }); });
    buttons->addWidget(send_);
    form->addLayout(buttons);
    column->addWidget(formColumn_);

    thanksColumn_ = new QWidget(content_);
    thanksColumn_->setObjectName("thanks");
    auto* thanks = new QVBoxLayout(thanksColumn_);
    thanks->setContentsMargins(0, 0, 0, 0);
    thanks->setSpacing(Metrics::columnSpacing);
    thanks_ = label(thanksColumn_, "thankYou", Metrics::bodySize);
    thanks->addWidget(thanks_);
    auto* doneRow = buttonRow();
    auto* done = button(ProblemReportFormState::doneTitle(), "done", thanksColumn_);
    done->setDefault(true);
    connect(done, &QPushButton::clicked, this, [this] { act([this] { state_.close(); }); });
    doneRow->addWidget(done);
    thanks->addLayout(doneRow);
    column->addWidget(thanksColumn_);
    // Takes up the height left over, so short content such as the thank-you line stays at the top.
    column->addStretch();
    setWidget(content_);

    // Escape is the form's cancel action; Return is the thank-you line's default action.
    cancelKey_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Limits the key to times when the focus is in the form or one of its children, so Escape
    // elsewhere in the window is not taken.
    cancelKey_->setContext(Qt::WidgetWithChildrenShortcut);
    connect(cancelKey_, &QShortcut::activated, this, [this] { act([this] { state_.close(); }); });
    // Qt reports the main Return key and the keypad's Enter as different keys, so each gets its
    // own shortcut.
    for (QShortcut** key : {&doneKey_, &doneEnterKey_}) {
        *key = new QShortcut(QKeySequence(key == &doneKey_ ? Qt::Key_Return : Qt::Key_Enter), this);
        (*key)->setContext(Qt::WidgetWithChildrenShortcut);
        connect(*key, &QShortcut::activated, this, [this] { act([this] { state_.close(); }); });
    }

    // Needed for outcomes that arrive later, outside act().
    state_.setOnChange([this] { refresh(); });
    applyTokens();
    refresh();
}

void ProblemReportForm::setTokens(const DesignTokens& tokens) {
    // The constructor calls applyTokens() directly, since this check would skip tokens equal to
    // the defaults.
    if (tokens == tokens_) return;
    tokens_ = tokens;
    applyTokens();
}

void ProblemReportForm::applyTokens() {
    QPalette palette = panelPalette(tokens_);
    // The surface colour is set for all three groups, so the background stays the same when the
    // window loses focus or the form is disabled.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Window, toQColor(tokens_.surface()));
    setPalette(palette);
    viewport()->setPalette(palette);
    content_->setPalette(palette);
    // This reaches every label, including the facts and the failure text, so the two more specific
    // colours must be set after it.
    for (QLabel* primary : content_->findChildren<QLabel*>()) setTextColor(primary, tokens_.textPrimary());
    for (QLabel* secondary : factLabels_) setTextColor(secondary, tokens_.textSecondary());
    setTextColor(failure_, tokens_.meterRed());
    if (logToggle_ != nullptr) {
        // The style outlines the box in a shade of the window colour; on the dark
        // surface that shade would vanish, so the switch outlines in the secondary text colour.
        QPalette toggle = palette;
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            toggle.setColor(group, QPalette::Window, toQColor(tokens_.textSecondary()));
            toggle.setColor(group, QPalette::Base, toQColor(tokens_.background()));
        }
        logToggle_->setPalette(toggle);
    }
    // The first arg() call fills %1 to %3 with the colours, and the second fills the remaining %4:
    // a radius of 6 gives "border-radius: 6px".
    editor_->setStyleSheet(
        QString("QPlainTextEdit#description { background-color: %1; color: %2; border: 1px solid %3; "
                "border-radius: %4px; padding: 2px; }")
            .arg(css(tokens_.background()), css(tokens_.textPrimary()),
                 css(tokens_.textSecondary().withOpacity(Metrics::editorBorderOpacity)))
            .arg(Metrics::editorCornerRadius));
    // The send button is the prominent one: filled with the accent.
    send_->setStyleSheet(QString("QPushButton#send { background-color: %1; color: %2; border: none; "
                                 "border-radius: 5px; padding: 4px 14px; }"
                                 "QPushButton#send:disabled { background-color: %3; color: %4; }")
                             .arg(css(tokens_.accent()), css(tokens_.textOnAccent()),
                                  css(tokens_.textSecondary().withOpacity(0.2)), css(tokens_.textSecondary())));
}

// submit() does not call the change callback when it starts, so the refresh here is what shows
// "Sending…" and disables the button. The QPointer turns null if the action deletes the form, and
// then no member may be touched.
template <class Action>
void ProblemReportForm::act(Action action) {
    const QPointer<ProblemReportForm> alive(this);
    action();
    if (alive) refresh();
}

void ProblemReportForm::refresh() {
    const bool sent = state_.isSent();
    formColumn_->setVisible(!sent);
    thanksColumn_->setVisible(sent);
    // Escape and the Return keys are never enabled together. Before the report is sent, Return has
    // to reach the editor as a new line instead of closing the form.
    cancelKey_->setEnabled(!sent);
    doneKey_->setEnabled(sent);
    doneEnterKey_->setEnabled(sent);
    send_->setText(QString::fromStdString(state_.sendTitle()));
    send_->setEnabled(state_.canSend());
    // submit() clears the previous failure, so the old message disappears as soon as a new attempt
    // starts.
    failure_->setVisible(state_.failure().has_value());
    failure_->setText(QString::fromStdString(state_.failure().value_or("")));
    thanks_->setText(QString::fromStdString(state_.thankYou()));
}

void ProblemReportForm::showEvent(QShowEvent* event) {
    QScrollArea::showEvent(event);
    // Lets the operator type at once whenever the form appears. After sending, the editor is
    // hidden, so the focus is left alone.
    if (!state_.isSent()) editor_->setFocus(Qt::OtherFocusReason);
}

} // namespace cadenzio
