/*
 * Lays out heading, button, version and caption once and fills them from OrvoUpdatesSectionState.
 * setState leads to refresh for texts and enabling, setTokens to applyTokens for colours, and both
 * skip equal values. A click on the button goes to the host's callback and changes nothing here by
 * itself.
 */
#include "ui/updates/qt/OrvoUpdatesSection.hpp"

#include "ui/lanes/qt/PanelPalette.hpp"
#include "ui/theme/qt/TokenPalette.hpp"
#include "ui/theme/qt/ViewFont.hpp"
#include "ui/updates/qt/UpdateViewText.hpp"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace cadenzio {

using Layout = OrvoUpdatesSectionState;

OrvoUpdatesSection::OrvoUpdatesSection(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Layout::spacing);

    heading_ = updateViewLabel(this, "heading", TextStyle::subheadline, QFont::DemiBold);
    column->addWidget(heading_);

    // Made without a parent: column->addLayout below takes it over.
    auto* row = new QHBoxLayout;
    row->setSpacing(Layout::rowSpacing);
    button_ = new QPushButton(this);
    button_->setObjectName("checkForUpdates");
    // Keeps the button from becoming the default one in a surrounding dialog, where Return would
    // press it.
    button_->setAutoDefault(false);
    connect(button_, &QPushButton::clicked, this, [this] {
        // Asks the state again and accepts that no callback is set.
        if (state_.buttonEnabled() && onCheckForUpdates_) onCheckForUpdates_();
    });
    row->addWidget(button_, 0, Qt::AlignVCenter);
    version_ = updateViewLabel(this, "version", TextStyle::caption);
    row->addWidget(version_, 0, Qt::AlignVCenter);
    row->addStretch();
    column->addLayout(row);

    caption_ = updateViewLabel(this, "caption", TextStyle::caption);
    caption_->setWordWrap(true);
    column->addWidget(caption_);

    // Needed once here, as the setters ignore a state or tokens equal to the defaults.
    applyTokens();
    refresh();
}

void OrvoUpdatesSection::setState(const OrvoUpdatesSectionState& state) {
    if (state == state_) return;
    state_ = state;
    refresh();
}

void OrvoUpdatesSection::setTokens(const DesignTokens& tokens) {
    if (tokens == tokens_) return;
    tokens_ = tokens;
    applyTokens();
}

void OrvoUpdatesSection::refresh() {
    heading_->setText(QString::fromStdString(state_.heading()));
    button_->setText(QString::fromStdString(state_.buttonTitle()));
    button_->setEnabled(state_.buttonEnabled());
    version_->setText(QString::fromStdString(state_.versionText()));
    caption_->setText(QString::fromStdString(state_.caption()));
}

void OrvoUpdatesSection::applyTokens() {
    setPalette(panelPalette(tokens_));
    for (QLabel* secondary : {version_, caption_}) setTextColor(*secondary, tokens_.textSecondary());
}

} // namespace cadenzio
