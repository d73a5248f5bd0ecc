/*
 * Builds the pause length editor and the popup window around it. A step or a preset only reports a
 * length through the change closure; the label and the arrows follow when the owner answers with
 * setSeconds. The popover passes that closure on to its editor and reports its own dismissal from
 * the hide event.
 */
#include "ui/setlist/qt/PauseDurationEditor.hpp"

#include "core/localization/Localization.hpp"
#include "ui/setlist/PauseLengthSteps.hpp"
#include "ui/setlist/SetlistDurationText.hpp"
#include "ui/theme/qt/TokenPalette.hpp"
#include "ui/theme/qt/ViewFont.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace cadenzio {

PauseDurationEditor::PauseDurationEditor(std::function<void(double)> onChange, QWidget* parent)
    : QWidget(parent), onChange_(std::move(onChange)),
      title_(new QLabel(QString::fromStdString(L("Length of the pause")))), length_(new QLabel), up_(new QToolButton),
      down_(new QToolButton), note_(new QLabel(QString::fromStdString(L("The pause counts down in silence.")))) {
    setFixedWidth(width);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);

    title_->setFont(viewFont(TextStyle::subheadline, QFont::DemiBold));
    column->addWidget(title_);

    // This row has no parent yet; its label and buttons become children of the editor once the row
    // is added to the column.
    auto* stepperRow = new QHBoxLayout;
    stepperRow->setSpacing(6);
    length_->setFont(viewFont(TextStyle::title3, QFont::DemiBold, FontDesign::monospaced));
    stepperRow->addWidget(length_);
    stepperRow->addStretch();
    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    for (auto [button, arrow] : {std::pair{up_, Qt::UpArrow}, std::pair{down_, Qt::DownArrow}}) {
        button->setArrowType(arrow);
        button->setFixedSize(20, 12);
        button->setAutoRaise(true);
        arrows->addWidget(button);
    }
    up_->setAccessibleName(QStringLiteral("+"));
    down_->setAccessibleName(QStringLiteral("-"));
    connect(up_, &QToolButton::clicked, this, [this] { step(true); });
    connect(down_, &QToolButton::clicked, this, [this] { step(false); });
    stepperRow->addLayout(arrows);
    column->addLayout(stepperRow);

    auto* presetRow = new QHBoxLayout;
    presetRow->setSpacing(6);
    for (const double preset : PauseLengthSteps::presetSeconds) {
        auto* button = new QPushButton(QString::fromStdString(formatDuration(preset)));
        button->setFont(viewFont(TextStyle::caption));
        connect(button, &QPushButton::clicked, this, [this, preset] {
            if (onChange_) onChange_(preset);
        });
        presets_.push_back(button);
        presetRow->addWidget(button);
    }
    presetRow->addStretch();
    column->addLayout(presetRow);

    note_->setFont(viewFont(TextStyle::caption));
    note_->setWordWrap(true);
    column->addWidget(note_);

    // Fills the label and sets the arrows before the owner passes a length; it does not report a
    // change.
    setSeconds(0);
    applyTokens();
}

QString PauseDurationEditor::lengthText() const { return length_->text(); }

void PauseDurationEditor::setSeconds(double seconds) {
    seconds_ = seconds;
    length_->setText(QString::fromStdString(formatDuration(seconds)));
    // Uses the same test as step, so an arrow is enabled exactly when a click on it has a next
    // length to report.
    up_->setEnabled(PauseLengthSteps::stepped(seconds, true).has_value());
    down_->setEnabled(PauseLengthSteps::stepped(seconds, false).has_value());
}

// Steps from the length last passed in, not from the one last reported: two clicks before the
// owner answers report the same value twice.
void PauseDurationEditor::step(bool up) {
    if (const auto next = PauseLengthSteps::stepped(seconds_, up); next && onChange_) onChange_(*next);
}

void PauseDurationEditor::setTokens(const DesignTokens& tokens) {
    tokens_ = tokens;
    applyTokens();
}

void PauseDurationEditor::applyTokens() {
    applyTokenPalette(*this, tokens_);
    setTextColor(*title_, tokens_.textPrimary());
    setTextColor(*length_, tokens_.textPrimary());
    setTextColor(*note_, tokens_.textSecondary());
}

// The editor is created without a parent and becomes a child of the popover when the layout takes
// it in, which also settles who deletes it.
PauseLengthPopover::PauseLengthPopover(std::function<void(double)> onChange, std::function<void()> onClosed,
                                       QWidget* parent)
    : QFrame(parent, Qt::Popup), editor_(new PauseDurationEditor(std::move(onChange))), onClosed_(std::move(onClosed)) {
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(editor_);
    setAutoFillBackground(true);
}

void PauseLengthPopover::setTokens(const DesignTokens& tokens) {
    applyTokenPalette(*this, tokens);
    editor_->setTokens(tokens);
}

void PauseLengthPopover::showBelow(const QRect& anchor) {
    // The size has to be settled before the move, which centres the popover by its width.
    adjustSize();
    // For an anchor with its centre at x 500 and a popover 280 wide, the left edge lands at 360.
    // QRect::bottom() is the last row inside the anchor, so adding 4 leaves three free rows
    // between them.
    move(anchor.center().x() - width() / 2, anchor.bottom() + 4);
    show();
}

// Qt closes a popup by itself on a press outside it or on Escape, so the hide event is the place
// that catches these as well as a hide made by code. The closure runs last, after the frame has
// handled the event.
void PauseLengthPopover::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    if (onClosed_) onClosed_();
}

} // namespace cadenzio
