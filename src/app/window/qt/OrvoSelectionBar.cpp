/*
 * Arranges a symbol, two texts and three buttons in a row and fills them from a state object and
 * the theme tokens. A new state runs refresh(), which writes every text, text colour and the
 * Remove button's enabled state; new tokens go through applyTokens(), which also recolours the
 * buttons and ends in the same refresh(). Clicks change nothing here: they call the owner's
 * actions, and the bar shows a result only once a new state is set.
 */
#include "app/window/qt/OrvoSelectionBar.hpp"

#include "app/window/qt/OneLineText.hpp"
#include "app/window/qt/OrvoSelectionButton.hpp"
#include "app/window/qt/SymbolView.hpp"
#include "ui/theme/qt/QtColor.hpp"
#include "ui/theme/qt/ViewFont.hpp"

#include <QBoxLayout>
#include <QPainter>

namespace cadenzio {

namespace {

using State = OrvoSelectionBarState;
using Kind = OrvoSelectionButtonStyle::Kind;

constexpr int kSymbolSize = 16;

} // namespace

OrvoSelectionBar::OrvoSelectionBar(QWidget* parent) : QWidget(parent) {
    setObjectName("selectionBar");
    setMinimumHeight(State::minimumHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* bar = new QHBoxLayout(this);
    bar->setContentsMargins(State::horizontalPadding, 0, State::horizontalPadding, 0);
    bar->setSpacing(State::spacing);

    symbol_ = new SymbolView(State::symbol, kSymbolSize, this);
    count_ = new OneLineText(viewFont(TextStyle::headline, QFont::DemiBold), this);
    hint_ = new OneLineText(viewFont(TextStyle::subheadline), this);
    selectAll_ = new OrvoSelectionButton(Kind::normal, this);
    remove_ = new OrvoSelectionButton(Kind::danger, this);
    done_ = new OrvoSelectionButton(Kind::accent, this);
    // The action is looked up at the click, not now, so the owner may set or replace the actions
    // after construction; one that is not set makes the click do nothing.
    connect(selectAll_, &QAbstractButton::clicked, this, [this] {
        if (actions_.selectAll) actions_.selectAll();
    });
    connect(remove_, &QAbstractButton::clicked, this, [this] {
        if (actions_.removeSelected) actions_.removeSelected();
    });
    connect(done_, &QAbstractButton::clicked, this, [this] {
        if (actions_.done) actions_.done();
    });

    bar->addWidget(symbol_);
    bar->addWidget(count_);
    bar->addWidget(hint_);
    // Takes up all spare width, which keeps the texts at the left and the buttons at the right,
    // and never shrinks below the minimum gap.
    bar->addSpacerItem(new QSpacerItem(State::minimumGap, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    bar->addWidget(selectAll_);
    bar->addWidget(remove_);
    bar->addWidget(done_);
    // Called directly because setTokens() would return early for tokens equal to the default ones,
    // leaving the children uncoloured.
    applyTokens();
}

void OrvoSelectionBar::setState(const OrvoSelectionBarState& state) {
    state_ = state;
    refresh();
}

void OrvoSelectionBar::setTokens(const DesignTokens& tokens) {
    if (tokens == tokens_) return;
    tokens_ = tokens;
    applyTokens();
}

void OrvoSelectionBar::applyTokens() {
    update();
    for (OrvoSelectionButton* button : {selectAll_, remove_, done_}) button->setTokens(tokens_);
    refresh();
}

void OrvoSelectionBar::refresh() {
    symbol_->setColor(tokens_.accent());
    // The text is set before the minimum width is taken, so that the width belongs to the new
    // count and not to the previous one.
    count_->setText(state_.countText());
    // The count never gives way to the hint.
    count_->setMinimumWidth(count_->sizeHint().width());
    count_->setColor(tokens_.textPrimary());
    hint_->setText(state_.hint());
    hint_->setColor(tokens_.textSecondary());
    for (auto [button, title] : {std::pair{selectAll_, State::selectAllTitle()},
                                 std::pair{remove_, State::removeTitle()}, std::pair{done_, State::doneTitle()}})
        button->setText(QString::fromStdString(title));
    remove_->setEnabled(state_.isRemoveEnabled());
}

void OrvoSelectionBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(State::barColor(tokens_)));
    // Lies over the bar's colour, so the order of the two fills matters.
    painter.fillRect(rect(), toQColor(State::accentLayer(tokens_)));
}

} // namespace cadenzio
