/*
 * Builds a settings card with three panels in one column, of which the state's choice is shown.
 * All widgets are made once in the constructor, except the updates section, which is replaced when
 * the language changes. Data flows one way: the owner sets a state, refresh() writes it into every
 * widget, and a user's choice only calls an action. The choice therefore lasts only if the owner
 * answers with a new state. Colours go through applyTokens(), which needs every panel to exist;
 * the phone dot's colour is the exception and is set in refresh().
 */
#include "app/window/qt/OrvoSettingsFlyout.hpp"

#include "app/window/qt/OneLineText.hpp"
#include "app/window/qt/SegmentedPicker.hpp"
#include "app/window/qt/StatusDot.hpp"
#include "app/window/qt/SwitchRow.hpp"
#include "core/localization/Localization.hpp"
#include "ui/patch/qt/PatchMatrixView.hpp"
#include "ui/theme/qt/QtColor.hpp"
#include "ui/theme/qt/TokenPalette.hpp"
#include "ui/theme/qt/ViewFont.hpp"
#include "ui/updates/qt/OrvoUpdatesSection.hpp"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace cadenzio {

namespace {

using State = OrvoSettingsFlyoutState;

QString qText(const std::string& text) { return QString::fromStdString(text); }

// Installs the column as the container's layout and replaces Qt's default margins, so that spacing
// comes from the given values alone. The top inset sets a group apart from the one above it.
QVBoxLayout* columnOf(QWidget* container, int spacing, int topInset = 0) {
    auto* column = new QVBoxLayout(container);
    column->setContentsMargins(0, topInset, 0, 0);
    column->setSpacing(spacing);
    return column;
}

QLabel* plainLabel(QWidget* parent, const QFont& font, bool wraps) {
    auto* label = new QLabel(parent);
    // Keeps Qt from reading a text that happens to look like markup as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setWordWrap(wraps);
    return label;
}

QPushButton* pushButton(QWidget* parent, const char* name) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFont(viewFont(TextStyle::body));
    // Return is then not the button's own key and can go on to the card, whose keyPressEvent()
    // treats it as Done.
    button->setAutoDefault(false);
    return button;
}

} // namespace

OrvoSettingsFlyout::OrvoSettingsFlyout(QWidget* parent) : QWidget(parent) {
    setObjectName("settingsFlyout");
    // The card must be able to hold the focus itself, because showEvent() gives it the focus in
    // order to receive Escape and Return.
    setFocusPolicy(Qt::StrongFocus);
    auto* card = columnOf(this, State::partSpacing);
    // columnOf() has just set the margins to zero, so the card's own inset comes after it.
    card->setContentsMargins(State::inset, State::inset, State::inset, State::inset);

    auto* titleRow = new QHBoxLayout;
    title_ = new OneLineText(viewFont(TextStyle::title3, QFont::DemiBold), this);
    close_ = pushButton(this, "close");
    connect(close_, &QPushButton::clicked, this, &OrvoSettingsFlyout::askToClose);
    titleRow->addWidget(title_, 1);
    titleRow->addWidget(close_);
    card->addLayout(titleRow);

    general_ = buildGeneral();
    audio_ = buildAudio();
    phone_ = buildPhone();
    // All three stand in the same column; hidden ones take no room, so the card is only as tall as
    // the panel shown.
    for (QWidget* panel : {general_, audio_, phone_}) card->addWidget(panel);

    auto* bottomRow = new QHBoxLayout;
    done_ = pushButton(this, "done");
    connect(done_, &QPushButton::clicked, this, &OrvoSettingsFlyout::askToClose);
    bottomRow->addStretch(1);
    bottomRow->addWidget(done_);
    card->addLayout(bottomRow);

    // Called directly, since setTokens() skips tokens equal to the current ones. Both calls reach
    // into all three panels and must stay after the building.
    applyTokens();
    refresh();
}

QWidget* OrvoSettingsFlyout::buildGeneral() {
    auto* panel = new QWidget(this);
    panel->setObjectName("generalPanel");
    QVBoxLayout* column = columnOf(panel, State::generalSpacing);
    const QFont heading = viewFont(TextStyle::subheadline, QFont::DemiBold);

    languageHeading_ = plainLabel(panel, heading, false);
    // The picker reports a position, which is used as an index into allCases();
    // State::languageOptions() therefore has to list the languages in that same order. The theme
    // picker below relies on allAppThemes in the same way.
    languagePicker_ = new SegmentedPicker(
        State::pickerMaximumWidth,
        [this](int index) {
            if (actions_.setLanguage) actions_.setLanguage(AppLanguage::allCases()[static_cast<std::size_t>(index)]);
            // Puts the picker back on the state's language. If the action has already led to a new
            // state, that is the new choice; otherwise the old one shows until such a state
            // arrives.
            refresh();
        },
        panel);
    themeHeading_ = plainLabel(panel, heading, false);
    themePicker_ = new SegmentedPicker(
        State::pickerMaximumWidth,
        [this](int index) {
            if (actions_.setTheme) actions_.setTheme(allAppThemes[static_cast<std::size_t>(index)]);
            refresh();
        },
        panel);
    column->addWidget(languageHeading_);
    column->addWidget(languagePicker_, 0, Qt::AlignLeft);
    column->addWidget(themeHeading_);
    column->addWidget(themePicker_, 0, Qt::AlignLeft);

    // A box that keeps the section's place in the column, so that a rebuilt section lands here and
    // not at the end. Its layout must exist before buildUpdatesSection(), which adds to it.
    updatesBox_ = new QWidget(panel);
    columnOf(updatesBox_, 0, State::extraSpaceAbove);
    buildUpdatesSection();
    column->addWidget(updatesBox_);

    auto* problemsBox = new QWidget(panel);
    problemsHeading_ = plainLabel(problemsBox, heading, false);
    columnOf(problemsBox, 0, State::extraSpaceAbove)->addWidget(problemsHeading_);
    column->addWidget(problemsBox);

    report_ = pushButton(panel, "reportProblem");
    connect(report_, &QPushButton::clicked, this, [this] {
        // The card goes first, so that it never covers the report form.
        askToClose();
        if (actions_.showReportSheet) actions_.showReportSheet();
    });
    column->addWidget(report_, 0, Qt::AlignLeft);
    crashReports_ = new SwitchRow(
        [this](bool sends) {
            if (actions_.setSendsCrashReportsAutomatically) actions_.setSendsCrashReportsAutomatically(sends);
            refresh();
        },
        panel);
    column->addWidget(crashReports_);
    crashCaption_ = plainLabel(panel, viewFont(TextStyle::caption), true);
    column->addWidget(crashCaption_);

    // applyTokens() colours the labels through these two lists; a label in neither needs its
    // colour set there by name.
    headings_.insert(headings_.end(), {languageHeading_, themeHeading_, problemsHeading_});
    captions_.push_back(crashCaption_);
    return panel;
}

// Runs once while the General panel is built and again from refresh() after a change of language.
// The first run needs updates_ to be null. Deleting the old section also takes it out of the box's
// layout.
void OrvoSettingsFlyout::buildUpdatesSection() {
    // The section looks its texts up when its state changes; after a change of
    // language it is made anew in the new language.
    delete updates_;
    updates_ = new OrvoUpdatesSection(updatesBox_);
    updates_->setOnCheckForUpdates([this] {
        if (actions_.checkForUpdates) actions_.checkForUpdates();
    });
    // A new section knows neither the colours nor the state its predecessor had, so both are
    // handed over at once.
    updates_->setTokens(tokens_);
    updates_->setState(state_.updates);
    updatesBox_->layout()->addWidget(updates_);
    // Remembered so that refresh() rebuilds the section only when the language really differs.
    updatesLanguage_ = Loc::language();
}

QWidget* OrvoSettingsFlyout::buildAudio() {
    auto* panel = new QWidget(this);
    panel->setObjectName("audioPanel");
    QVBoxLayout* column = columnOf(panel, State::audioPhoneSpacing);
    const QFont heading = viewFont(TextStyle::subheadline, QFont::DemiBold);

    auto* soundCardGroup = new QWidget(panel);
    QVBoxLayout* soundCardColumn = columnOf(soundCardGroup, State::groupSpacing);
    soundCardHeading_ = plainLabel(soundCardGroup, heading, false);
    soundCard_ = new QComboBox(soundCardGroup);
    soundCard_->setObjectName("soundCard");
    soundCard_->setFont(viewFont(TextStyle::body));
    soundCard_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The picker never takes the keyboard focus, so Escape and Return keep going to the card after
    // a sound card was chosen.
    soundCard_->setFocusPolicy(Qt::NoFocus);
    // The activated signal comes only from the user's choice, not from setCurrentIndex(), so
    // refreshDevices() can set the index without selecting a device again. The index counts in
    // deviceEntries_, which holds the same entries in the same order as the list.
    connect(soundCard_, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < static_cast<int>(deviceEntries_.size()) && actions_.selectDevice)
            actions_.selectDevice(deviceEntries_[static_cast<std::size_t>(index)].uid);
        // The picker shows the model's choice, also when a question kept the old card.
        refreshDevices();
    });
    soundCardColumn->addWidget(soundCardHeading_);
    soundCardColumn->addWidget(soundCard_, 0, Qt::AlignLeft);
    column->addWidget(soundCardGroup);

    auto* patchGroup = new QWidget(panel);
    QVBoxLayout* patchColumn = columnOf(patchGroup, State::groupSpacing);
    patchHeading_ = plainLabel(patchGroup, heading, false);
    // Only the channels of the grid's report are used, since refresh() gives it a single group;
    // outputPair() turns them into the left and right output. The grid is not reset here and takes
    // its values from the next refresh.
    patch_ = new PatchMatrixView(
        nullptr,
        [this](const Uuid&, const std::vector<int>& channels, GroupOutputLayout) {
            const auto [left, right] = State::outputPair(channels);
            if (actions_.setOutputs) actions_.setOutputs(left, right);
        },
        patchGroup);
    patchCaption_ = plainLabel(patchGroup, viewFont(TextStyle::caption), true);
    patchColumn->addWidget(patchHeading_);
    patchColumn->addWidget(patch_);
    patchColumn->addWidget(patchCaption_);
    column->addWidget(patchGroup);

    headings_.insert(headings_.end(), {soundCardHeading_, patchHeading_});
    captions_.push_back(patchCaption_);
    return panel;
}

QWidget* OrvoSettingsFlyout::buildPhone() {
    auto* panel = new QWidget(this);
    panel->setObjectName("phonePanel");
    QVBoxLayout* column = columnOf(panel, State::audioPhoneSpacing);

    remote_ = new SwitchRow(
        [this](bool enabled) {
            if (actions_.setRemoteEnabled) actions_.setRemoteEnabled(enabled);
            refresh();
        },
        panel);
    remoteCaption_ = plainLabel(panel, viewFont(TextStyle::caption), true);
    column->addWidget(remote_);
    column->addWidget(remoteCaption_);

    // Heading, PIN, notice and caption share one container, so that refresh() can show or hide
    // them together.
    pairing_ = new QWidget(panel);
    QVBoxLayout* pairingColumn = columnOf(pairing_, State::groupSpacing);
    pinHeading_ = plainLabel(pairing_, viewFont(TextStyle::subheadline, QFont::DemiBold), false);
    auto* pinRow = new QHBoxLayout;
    pinRow->setSpacing(State::pinSpacing);
    pin_ = plainLabel(pairing_, viewFont(State::pinFontSize, QFont::Bold, FontDesign::monospaced), false);
    pin_->setObjectName("pin");
    // Lets the user mark the PIN with the mouse and copy it.
    pin_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    newPIN_ = pushButton(pairing_, "newPIN");
    connect(newPIN_, &QPushButton::clicked, this, [this] {
        if (actions_.makeNewRemotePIN) actions_.makeNewRemotePIN();
    });
    pinRow->addWidget(pin_, 0, Qt::AlignVCenter);
    pinRow->addWidget(newPIN_, 0, Qt::AlignVCenter);
    pinRow->addStretch(1);
    pairingStopped_ = plainLabel(pairing_, viewFont(TextStyle::caption, QFont::DemiBold), true);
    pairingStopped_->setObjectName("pairingStopped");
    pairingCaption_ = plainLabel(pairing_, viewFont(TextStyle::caption), true);
    pairingColumn->addWidget(pinHeading_);
    pairingColumn->addLayout(pinRow);
    pairingColumn->addWidget(pairingStopped_);
    pairingColumn->addWidget(pairingCaption_);
    column->addWidget(pairing_);

    phoneStatus_ = new QWidget(panel);
    auto* statusRow = new QHBoxLayout(phoneStatus_);
    statusRow->setContentsMargins(0, 0, 0, 0);
    statusRow->setSpacing(State::phoneStatusSpacing);
    phoneDot_ = new StatusDot(State::dotSize, phoneStatus_);
    phoneStatusText_ = plainLabel(phoneStatus_, viewFont(TextStyle::subheadline), false);
    statusRow->addWidget(phoneDot_, 0, Qt::AlignVCenter);
    statusRow->addWidget(phoneStatusText_, 1, Qt::AlignVCenter);
    column->addWidget(phoneStatus_);

    // The PIN, the notice that pairing has stopped and the status text are left out of both lists,
    // because applyTokens() colours each of them separately.
    headings_.push_back(pinHeading_);
    captions_.insert(captions_.end(), {remoteCaption_, pairingCaption_});
    return panel;
}

// The state includes the panel, so a panel chosen with setPanel() lasts only until a state naming
// another one is set.
void OrvoSettingsFlyout::setState(const OrvoSettingsFlyoutState& state) {
    state_ = state;
    refresh();
}

void OrvoSettingsFlyout::setPanel(OrvoSettingsPanel panel) {
    state_.panel = panel;
    refresh();
}

void OrvoSettingsFlyout::setTokens(const DesignTokens& tokens) {
    if (tokens == tokens_) return;
    tokens_ = tokens;
    applyTokens();
    // Needed besides applyTokens(), because the phone dot's colour is derived from the tokens in
    // refresh().
    refresh();
}

// The captions wrap, so the height depends on the width. The layout's total includes the card's
// inset and leaves out the hidden panels.
int OrvoSettingsFlyout::heightForWidth(int width) const { return layout()->totalHeightForWidth(width); }

// Changes with the state and the panel. The card fixes only its width itself, so the owner has to
// ask again for the height after either changes.
QSize OrvoSettingsFlyout::sizeHint() const { return {state_.width(), heightForWidth(state_.width())}; }

// The card never hides itself; whether and how it goes is up to the action.
void OrvoSettingsFlyout::askToClose() {
    if (actions_.close) actions_.close();
}

void OrvoSettingsFlyout::refresh() {
    // Every text is looked up again, so that a change of language shows at once.
    const State::Texts texts = State::texts();
    setFixedWidth(state_.width());
    title_->setText(state_.title());
    close_->setText(qText(texts.close));
    done_->setText(qText(texts.done));
    general_->setVisible(state_.panel == OrvoSettingsPanel::general);
    audio_->setVisible(state_.panel == OrvoSettingsPanel::audio);
    phone_->setVisible(state_.panel == OrvoSettingsPanel::phone);

    languageHeading_->setText(qText(texts.language));
    // The options come before the choice, since the index refers to the list just set.
    languagePicker_->setOptions(State::languageOptions());
    languagePicker_->setChosen(state_.languageIndex());
    themeHeading_->setText(qText(texts.theme));
    themePicker_->setOptions(State::themeOptions());
    themePicker_->setChosen(state_.themeIndex());
    // The rebuild has to come before setState(), so that the state reaches the new section.
    if (Loc::language() != updatesLanguage_) buildUpdatesSection();
    updates_->setState(state_.updates);
    problemsHeading_->setText(qText(texts.problems));
    report_->setText(qText(texts.reportProblem));
    crashReports_->setText(texts.sendCrashReports);
    crashReports_->setOn(state_.sendsCrashReportsAutomatically);
    crashCaption_->setText(qText(texts.crashReportsCaption));

    soundCardHeading_->setText(qText(texts.soundCard));
    refreshDevices();
    patchHeading_->setText(qText(texts.patchOutput));
    // Without an output group there is nothing to patch, and the values below must not be read
    // from the empty optional.
    patch_->setVisible(state_.outputGroup.has_value());
    // The grid follows the levels only while it is shown.
    if (state_.outputGroup && state_.panel == OrvoSettingsPanel::audio)
        patch_->setValues(
            {{*state_.outputGroup}, state_.patchChannelCount(), state_.channelNames(), state_.patchLevels});
    patchCaption_->setText(qText(texts.patchCaption));

    remote_->setText(texts.allowRemote);
    remote_->setOn(state_.remoteEnabled);
    remoteCaption_->setText(qText(texts.remoteCaption));
    pairing_->setVisible(state_.showsPairing());
    phoneStatus_->setVisible(state_.showsPairing());
    pinHeading_->setText(qText(texts.pinHeading));
    pin_->setText(qText(state_.remotePIN));
    newPIN_->setText(qText(texts.newPIN));
    newPIN_->setToolTip(qText(texts.newPINHelp));
    // Has a visible effect only while the pairing container around it is shown.
    pairingStopped_->setVisible(state_.remotePairingStopped);
    pairingStopped_->setText(qText(texts.pairingStopped));
    pairingCaption_->setText(qText(texts.pairingCaption));
    phoneDot_->setColor(state_.phoneDotColor(tokens_));
    phoneStatusText_->setText(qText(state_.phoneStatusText()));
}

void OrvoSettingsFlyout::refreshDevices() {
    const std::vector<State::DeviceEntry> entries = state_.deviceEntries();
    // refresh() runs for every new state, also when only levels have changed. Refilling the list
    // just when the entries differ keeps those updates from disturbing a list the user has open.
    if (entries != deviceEntries_) {
        deviceEntries_ = entries;
        soundCard_->clear();
        for (const State::DeviceEntry& entry : deviceEntries_) soundCard_->addItem(qText(entry.label));
    }
    const std::string chosen = state_.selectedDeviceUID();
    // Stays -1, which shows no choice, when the chosen UID is empty or not among the entries. With
    // entries a, b and c, a chosen b gives 1 and an unknown x gives -1. It is set on every call,
    // because filling an empty combo box makes Qt select the first item.
    int index = -1;
    for (std::size_t i = 0; i < deviceEntries_.size(); ++i)
        if (!chosen.empty() && deviceEntries_[i].uid == chosen) index = static_cast<int>(i);
    soundCard_->setCurrentIndex(index);
}

// Sets the card's general palette first, then the labels that differ from it. Each label's palette
// is copied and only its text colour replaced, so its other colours stay as they were.
void OrvoSettingsFlyout::applyTokens() {
    applyTokenPalette(*this, tokens_);
    title_->setColor(tokens_.textPrimary());
    for (QLabel* heading : headings_) {
        QPalette palette = heading->palette();
        palette.setColor(QPalette::WindowText, toQColor(tokens_.textPrimary()));
        heading->setPalette(palette);
    }
    for (QLabel* secondary : captions_) {
        QPalette palette = secondary->palette();
        palette.setColor(QPalette::WindowText, toQColor(tokens_.textSecondary()));
        secondary->setPalette(palette);
    }
    QPalette statusPalette = phoneStatusText_->palette();
    statusPalette.setColor(QPalette::WindowText, toQColor(tokens_.textSecondary()));
    phoneStatusText_->setPalette(statusPalette);
    // The notice that pairing has stopped stands out in the danger colour, although it is set in
    // the caption font.
    QPalette stoppedPalette = pairingStopped_->palette();
    stoppedPalette.setColor(QPalette::WindowText, toQColor(tokens_.danger()));
    pairingStopped_->setPalette(stoppedPalette);
    QPalette pinPalette = pin_->palette();
    pinPalette.setColor(QPalette::WindowText, toQColor(tokens_.textPrimary()));
    pin_->setPalette(pinPalette);
    languagePicker_->setTokens(tokens_);
    themePicker_->setTokens(tokens_);
    updates_->setTokens(tokens_);
    crashReports_->setTokens(tokens_);
    remote_->setTokens(tokens_);
    patch_->setTokens(tokens_);
    update();
}

void OrvoSettingsFlyout::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), State::cornerRadius, State::cornerRadius);
    // The corners outside the rounded path are left unpainted, so that what lies behind the card
    // can show there.
    painter.fillPath(card, toQColor(tokens_.surface()));
}

void OrvoSettingsFlyout::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Without the focus the card would not hear Escape or Return. A child that already has it
    // keeps it; with no focused widget at all the test is false and the card takes the focus.
    if (!isAncestorOf(QApplication::focusWidget())) setFocus(Qt::OtherFocusReason);
}

// Receives keys while the card has the focus, and those that a focused child passes on. Modifiers
// are not looked at, so Shift with Return closes as well.
void OrvoSettingsFlyout::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Close answers Escape and Done the default key; both ask to close.
        askToClose();
        // Leaves without the base class, so the event stays accepted and the key does not travel
        // on to the parent. Other keys go to the base class, which lets them pass.
        return;
    default: QWidget::keyPressEvent(event);
    }
}

} // namespace cadenzio
