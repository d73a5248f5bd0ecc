/*
 * Builds the patch sheet around the grid: title, device picker, the two buttons, a warning and a
 * legend. The host's values come in through setValues, which refills the picker and hands the rest
 * to the grid. User actions go out through the callbacks in actions_ and do not alter values_, so
 * the sheet shows a change only after the host calls setValues again. Every callback is optional
 * and is checked before it is used.
 */
#include "ui/patch/qt/PatchOutputsView.hpp"

#include "core/localization/Localization.hpp"
#include "ui/theme/qt/QtColor.hpp"
#include "ui/theme/qt/TokenPalette.hpp"
#include "ui/theme/qt/ViewFont.hpp"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace cadenzio {
namespace {

QLabel* label(const std::string& text, const QFont& font, QWidget* parent) {
    auto* result = new QLabel(QString::fromStdString(text), parent);
    result->setFont(font);
    return result;
}

} // namespace

PatchOutputsView::PatchOutputsView(Actions actions, QWidget* parent) : QWidget(parent), actions_(std::move(actions)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);

    auto* titleRow = new QHBoxLayout();
    title_ = label(L("Patch output"), viewFont(TextStyle::title2, QFont::DemiBold), this);
    titleRow->addWidget(title_);
    titleRow->addStretch(1);
    // Without onClose there is no close button, and keyPressEvent leaves Escape to the base class.
    if (actions_.onClose) {
        closeButton_ = new QPushButton(QString::fromStdString(L("Close")), this);
        connect(closeButton_, &QPushButton::clicked, this, [this] { actions_.onClose(); });
        titleRow->addWidget(closeButton_);
    }
    column->addLayout(titleRow);

    hint_ = label(L("Click a square to send a group to an output."), viewFont(TextStyle::caption), this);
    hint_->setWordWrap(true);
    column->addWidget(hint_);

    auto* deviceRow = new QHBoxLayout();
    deviceRow->setSpacing(10);
    deviceLabel_ = label(L("Playback device"), viewFont(TextStyle::subheadline, QFont::Medium), this);
    deviceRow->addWidget(deviceLabel_);
    picker_ = new QComboBox(this);
    picker_->setMaximumWidth(360);
    picker_->setAccessibleName(deviceLabel_->text());
    // activated is sent only when the user picks an entry, not when the code sets the index.
    // Picker entries and choices_ share one order, so the index serves for both.
    connect(picker_, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || static_cast<std::size_t>(index) >= choices_.size()) return;
        // Copied, because a host that answers with setValues during the callback replaces
        // choices_.
        const std::optional<std::string> uid = choices_[static_cast<std::size_t>(index)].uid;
        showSelection(); // the picker shows what the host passes back
        if (actions_.onSelectDevice) actions_.onSelectDevice(uid);
    });
    deviceRow->addWidget(picker_);
    deviceRow->addStretch(1);
    arrangeButton_ = new QPushButton(QString::fromStdString(L("Arrange outputs")), this);
    arrangeButton_->setToolTip(QString::fromStdString(L("Groups go to outputs 1, 2, 3\u2026 in order.")));
    connect(arrangeButton_, &QPushButton::clicked, this, [this] { patchInOrder(); });
    deviceRow->addWidget(arrangeButton_);
    clearButton_ = new QPushButton(QString::fromStdString(L("Clear all")), this);
    clearButton_->setToolTip(QString::fromStdString(L("Disconnect all groups.")));
    connect(clearButton_, &QPushButton::clicked, this, [this] { clearAll(); });
    deviceRow->addWidget(clearButton_);
    column->addLayout(deviceRow);

    warning_ = label(L("No audio device selected. You can still edit tracks, groups, and routing."),
                     viewFont(TextStyle::caption), this);
    warning_->setWordWrap(true);
    column->addWidget(warning_);

    // Renaming is always offered here, so the grid gets a rename closure even when the host gave none.
    matrix_ = new PatchMatrixView(
        [this](const Uuid& id, const std::string& name) {
            if (actions_.onRenameGroup) actions_.onRenameGroup(id, name);
        },
        [this](const Uuid& id, const std::vector<int>& channels, GroupOutputLayout layout) {
            if (actions_.onSetOutputs) actions_.onSetOutputs(id, channels, layout);
        },
        this);
    column->addWidget(matrix_, 1);

    legend_ = label(L("Orange: more groups on one output \u2013 their signals are summed."),
                    viewFont(TextStyle::caption), this);
    column->addWidget(legend_);

    // Both calls reach into the widgets created above, so they have to stay at the end.
    setTokens(tokens_);
    setValues({});
}

void PatchOutputsView::setValues(Values values) {
    values_ = std::move(values);
    // Has to be renewed before showSelection, which searches it for the selected device.
    choices_ = PatchSheetActions::deviceChoices(values_.outputDevices);
    {
        // While the picker is refilled its first item becomes current for a moment; the blocker
        // keeps that from being signalled.
        const QSignalBlocker blocker(picker_);
        picker_->clear();
        for (const PatchDeviceChoice& choice : choices_) picker_->addItem(QString::fromStdString(choice.label));
    }
    showSelection();
    // Depends only on whether a device is selected, not on whether that device is in the list.
    warning_->setVisible(!values_.selectedDeviceUID.has_value());
    matrix_->setValues({values_.groups, values_.patchChannelCount, values_.channelNames, values_.outputLevels});
}

// Sets the picker from values_, which also takes back an entry the user has just picked.
void PatchOutputsView::showSelection() {
    const QSignalBlocker blocker(picker_);
    // Stays -1, an empty picker, if the selected device is not listed. No selection matches the
    // offline entry at 0; with devices a and b, selecting b gives 2.
    int index = -1;
    for (std::size_t i = 0; i < choices_.size(); ++i)
        if (choices_[i].uid == values_.selectedDeviceUID) index = static_cast<int>(i);
    picker_->setCurrentIndex(index);
}

void PatchOutputsView::setTokens(const DesignTokens& tokens) {
    tokens_ = tokens;
    applyTokenPalette(*this, tokens);
    matrix_->setTokens(tokens);
    colourTexts();
    update();
}

void PatchOutputsView::colourTexts() {
    setTextColor(*title_, tokens_.textPrimary());
    setTextColor(*hint_, tokens_.textSecondary());
    setTextColor(*deviceLabel_, tokens_.textPrimary());
    setTextColor(*warning_, tokens_.accent());
    setTextColor(*legend_, tokens_.textSecondary());
}

void PatchOutputsView::patchInOrder() {
    if (!actions_.onSetOutputs) return;
    // The whole list is worked out before the first call, so a host that calls setValues in
    // between does not affect the changes still to come. The host gets one call per group, not one
    // for the whole action.
    for (const PatchChange& change : PatchSheetActions::arrangedInOrder(values_.groups, values_.patchChannelCount))
        actions_.onSetOutputs(change.groupID, change.channels, change.layout);
}

void PatchOutputsView::clearAll() {
    if (!actions_.onSetOutputs) return;
    // Works like patchInOrder, with every channel sent as -1.
    for (const PatchChange& change : PatchSheetActions::clearedAll(values_.groups))
        actions_.onSetOutputs(change.groupID, change.channels, change.layout);
}

void PatchOutputsView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(tokens_.surface()));
}

void PatchOutputsView::keyPressEvent(QKeyEvent* event) {
    // Escape is used up only if the host can close the sheet; all other keys go to the base class.
    if (event->key() == Qt::Key_Escape && actions_.onClose) {
        actions_.onClose();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace cadenzio
