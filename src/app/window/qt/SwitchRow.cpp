/*
 * Puts a wrapping label and a switch in one row and passes text, state and colours on to them; the
 * toggle callback goes straight to the switch.
 */
#include "app/window/qt/SwitchRow.hpp"

#include "ui/theme/qt/ViewFont.hpp"

#include <QBoxLayout>
#include <QLabel>

namespace cadenzio {

SwitchRow::SwitchRow(std::function<void(bool)> onToggle, QWidget* parent)
    : QWidget(parent), label_(new QLabel(this)), switch_(new SmallSwitch(std::move(onToggle), this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    // Plain text keeps Qt from reading a label that looks like markup as rich text.
    label_->setTextFormat(Qt::PlainText);
    label_->setWordWrap(true);
    label_->setFont(viewFont(TextStyle::body));
    // Stretch 1 against 0 gives the label the spare width.
    row->addWidget(label_, 1, Qt::AlignVCenter);
    row->addWidget(switch_, 0, Qt::AlignVCenter);
}

void SwitchRow::setText(const std::string& text) { label_->setText(QString::fromStdString(text)); }

void SwitchRow::setOn(bool isOn) { switch_->setOn(isOn); }

void SwitchRow::setTokens(const DesignTokens& tokens) { switch_->setTokens(tokens); }

} // namespace cadenzio
