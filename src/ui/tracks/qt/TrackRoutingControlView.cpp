/*
 * Puts a symbol button and an elided label in a row and sets both from a single look. refresh asks
 * makeLook for a new look and keeps it in look_, from which openTheMenu later takes the menu's
 * entries. The constructor leaves out refresh, because makeLook is pure virtual at that point; a
 * derived control calls it once its own members exist.
 */
#include "ui/tracks/qt/TrackRoutingControlView.hpp"

#include "ui/drawing/qt/DrawListButton.hpp"
#include "ui/tracks/qt/TrackElidedLabel.hpp"
#include "ui/tracks/qt/TrackMenuPopup.hpp"

#include <QHBoxLayout>
#include <QMenu>

namespace cadenzio {

using Look = TrackRoutingControlLook;

TrackRoutingControlView::TrackRoutingControlView(QWidget* parent)
    : QWidget(parent), button_(new DrawListButton(this)), label_(new TrackElidedLabel(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(static_cast<int>(Look::spacing));
    button_->setFixedSize(static_cast<int>(Look::symbolFrameWidth), static_cast<int>(Look::symbolFrameHeight));
    button_->setFocusPolicy(Qt::NoFocus);
    label_->setFont(Look::labelFont);
    row->addWidget(button_, 0, Qt::AlignVCenter);
    row->addWidget(label_, 1, Qt::AlignVCenter);
    // Space the parts do not take stays at the trailing end.
    row->addStretch();
    connect(button_, &QAbstractButton::clicked, this, &TrackRoutingControlView::openTheMenu);
}

void TrackRoutingControlView::setTokens(const DesignTokens& tokens) {
    // Equal tokens cannot change the colours, so the relayout is skipped. New inputs of a derived
    // control come in through refresh and do not pass this test.
    if (tokens == tokens_) return;
    tokens_ = tokens;
    refresh();
}

void TrackRoutingControlView::refresh() {
    look_ = makeLook(tokens_);
    button_->setLook({DrawSymbol{look_.symbol, Look::symbolRect(), look_.symbolColor}});
    button_->setToolTip(QString::fromStdString(look_.help));
    button_->setAccessibleName(QString::fromStdString(look_.help));

    label_->setVisible(look_.label.has_value());
    label_->setText(look_.label.value_or(""));
    label_->setColor(look_.labelColor);
    label_->setToolTip(QString::fromStdString(look_.labelHelp));
    switch (look_.width) {
    case Look::Width::fixed:
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        label_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        break;
    case Look::Width::shrinking:
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        label_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        break;
    case Look::Width::filling:
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        label_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        break;
    }
    // The label asks for the whole text but takes less when the control gets less.
    label_->setMinimumWidth(look_.width == Look::Width::fixed ? label_->sizeHint().width() : 0);
    // The text and the policies may have changed the size the control wants, so the parent's
    // layout has to ask for it again.
    updateGeometry();
}

void TrackRoutingControlView::openTheMenu() {
    // menu_ is a QPointer and turns null once its menu is deleted, so a menu that is already gone
    // is not touched here.
    if (menu_) menu_->close();
    // The menu is placed from the button's lower left corner, in global coordinates.
    menu_ = popUpTrackMenu(look_.menu, tokens_, this, button_->mapToGlobal(QPoint(0, button_->height())));
}

} // namespace cadenzio
