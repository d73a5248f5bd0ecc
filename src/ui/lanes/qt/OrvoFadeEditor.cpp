/*
 * Shows an OrvoFadeEditorState as a form and feeds the operator's input back into it. Typing goes
 * straight to the state's setText(), buttons and handled keys go through act(), and both paths end
 * in refresh(), which copies the title, the enabled flags and the choice of row to the widgets.
 * The constructor builds all the widgets before it calls applyTokens() and refresh(), which use
 * them without null checks.
 */
#include "ui/lanes/qt/OrvoFadeEditor.hpp"

#include "core/localization/Localization.hpp"
#include "ui/lanes/qt/PanelPalette.hpp"
#include "ui/theme/qt/TokenPalette.hpp"

#include <QBoxLayout>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace cadenzio {

namespace {

QFont sized(QFont font, int pixels, QFont::Weight weight = QFont::Normal) {
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

QLabel* plainLabel(QWidget* parent, int pixels, QFont::Weight weight = QFont::Normal) {
    auto* label = new QLabel(parent);
    // Angle brackets in a text are shown as they are instead of being read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(sized(label->font(), pixels, weight));
    return label;
}

QPushButton* button(const std::string& text, const char* name, QWidget* parent) {
    auto* pushButton = new QPushButton(QString::fromStdString(text), parent);
    pushButton->setObjectName(name);
    // Keeps a button in a dialog from becoming the default merely by taking the focus; the default
    // is set by hand on "OK" and "Set on all".
    pushButton->setAutoDefault(false);
    // A click leaves the keyboard in the length field; Tab still reaches the buttons.
    pushButton->setFocusPolicy(Qt::TabFocus);
    return pushButton;
}

} // namespace

OrvoFadeEditor::OrvoFadeEditor(OrvoFadeEditorState::Inputs inputs, QWidget* parent)
    : QWidget(parent), state_(std::move(inputs)) {
    setFont(sized(font(), 13));
    setMinimumWidth(minimumWidth);
    setAutoFillBackground(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);

    title_ = plainLabel(this, 13, QFont::DemiBold);
    title_->setObjectName("title");
    column->addWidget(title_);

    auto* entry = new QHBoxLayout;
    entry->setSpacing(6);
    field_ = new QLineEdit(this);
    field_->setObjectName("fadeLength");
    field_->setFont(sized(QFontDatabase::systemFont(QFontDatabase::FixedFont), 14));
    field_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field_->setFixedWidth(70);
    field_->setText(QString::fromStdString(state_.text()));
    // textEdited comes from the operator's edits and not from setText(), so filling the field
    // above is not reported back. refresh() leaves the field alone, which keeps the cursor in
    // place while typing.
    connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) {
        state_.setText(text.toStdString());
        refresh();
    });
    entry->addWidget(field_);
    unit_ = plainLabel(this, 13);
    unit_->setText("s"); // the unit stays as it is in every language
    entry->addWidget(unit_);
    hint_ = plainLabel(this, 11);
    hint_->setText(QString::fromStdString(L("0 = off")));
    entry->addWidget(hint_);
    entry->addStretch();
    column->addLayout(entry);

    // The row has a widget of its own, as has the confirmation below, so that refresh() can swap
    // the two by visibility alone.
    buttonRow_ = new QWidget(this);
    auto* buttons = new QHBoxLayout(buttonRow_);
    buttons->setContentsMargins(0, 0, 0, 0);
    applyToAll_ = button(L("Apply to all songs"), "applyToAll", buttonRow_);
    connect(applyToAll_, &QPushButton::clicked, this, [this] { act([this] { state_.chooseApplyToAll(); }); });
    buttons->addWidget(applyToAll_);
    // Takes up the spare width, pushing "Cancel" and "OK" to the trailing side, and keeps at least
    // 12 between them and "Apply to all songs".
    buttons->addSpacerItem(new QSpacerItem(12, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* cancel = button(L("Cancel"), "cancel", buttonRow_);
    connect(cancel, &QPushButton::clicked, this, [this] { act([this] { state_.cancel(); }); });
    buttons->addWidget(cancel);
    ok_ = button(L("OK"), "ok", buttonRow_);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, [this] { act([this] { state_.submit(); }); });
    buttons->addWidget(ok_);
    column->addWidget(buttonRow_);

    confirmation_ = new QWidget(this);
    confirmation_->setObjectName("confirmation");
    auto* confirmationColumn = new QVBoxLayout(confirmation_);
    confirmationColumn->setContentsMargins(0, 0, 0, 0);
    question_ = plainLabel(confirmation_, 12);
    question_->setObjectName("question");
    question_->setWordWrap(true);
    confirmationColumn->addWidget(question_);
    auto* answers = new QHBoxLayout;
    auto* back = button(L("Cancel"), "confirmationCancel", confirmation_);
    connect(back, &QPushButton::clicked, this, [this] { act([this] { state_.cancelApplyToAll(); }); });
    answers->addWidget(back);
    auto* setOnAll = button(L("Set on all"), "setOnAll", confirmation_);
    setOnAll->setDefault(true);
    connect(setOnAll, &QPushButton::clicked, this, [this] { act([this] { state_.setOnAll(); }); });
    answers->addWidget(setOnAll);
    answers->addStretch();
    confirmationColumn->addLayout(answers);
    column->addWidget(confirmation_);

    applyTokens();
    refresh();
}

void OrvoFadeEditor::setTokens(const DesignTokens& tokens) {
    if (tokens == tokens_) return;
    tokens_ = tokens;
    applyTokens();
}

void OrvoFadeEditor::applyTokens() {
    setPalette(panelPalette(tokens_));
    // The unit and the hint have a colour apart from the panel's palette, so new tokens must be
    // applied to them one by one.
    for (QLabel* secondary : {unit_, hint_}) setTextColor(*secondary, tokens_.textSecondary());
}

template <class Action>
void OrvoFadeEditor::act(Action action) {
    // Running the action may call back into code that deletes this editor. The guarded pointer is
    // null then, and no member may be touched after action() before it has been checked.
    const QPointer<OrvoFadeEditor> alive(this);
    action();
    if (alive) refresh();
}

void OrvoFadeEditor::refresh() {
    title_->setText(QString::fromStdString(state_.title()));
    applyToAll_->setEnabled(state_.canApplyToAll());
    ok_->setEnabled(state_.canSubmit());
    const bool confirming = state_.showsConfirmation();
    // Exactly one of the two rows is shown. Hiding comes first when the question appears, so the
    // panel does not hold both at once.
    buttonRow_->setVisible(!confirming);
    confirmation_->setVisible(confirming);
    question_->setText(QString::fromStdString(state_.confirmationText()));
}

void OrvoFadeEditor::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The operator can type a new length at once.
    field_->setFocus(Qt::OtherFocusReason);
    // With the old length selected, the first key typed replaces it.
    field_->selectAll();
}

void OrvoFadeEditor::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    // The line edit lets Return through to its parent, so this also serves the field. Returning
    // here keeps the event accepted and from travelling on to the popover.
    case Qt::Key_Enter: act([this] { state_.defaultAction(); }); return;
    case Qt::Key_Escape:
        // With the question showing, Escape is not handled here: the base class ignores it and it
        // passes to the parent, where a popup closes on it.
        if (!state_.showsConfirmation()) {
            act([this] { state_.cancel(); });
            return;
        }
        break;
    default: break;
    }
    QWidget::keyPressEvent(event);
}

} // namespace cadenzio
