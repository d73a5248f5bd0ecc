/*
 * Connects the bar's layout to Qt widgets. A changed position or sample rate, new tokens or a
 * resize lead to apply, which makes a fresh layout, places the buttons, gives them their looks and
 * asks for a repaint; paintEvent then just draws the stored items. Clicks run the other way,
 * through press to one of the caller's closures.
 */
#include "ui/transport/qt/TransportBarView.hpp"

#include "core/localization/Localization.hpp"
#include "ui/drawing/qt/DrawListButton.hpp"
#include "ui/drawing/qt/DrawListPainter.hpp"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace cadenzio {

TransportBarView::TransportBarView(const TransportSnapshot& snapshot, Actions actions, QWidget* parent)
    : QWidget(parent), snapshot_(snapshot), actions_(std::move(actions)) {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const TransportBarLayout::Button& item = TransportBarLayout::buttons[i];
        auto* button = new DrawListButton(this);
        const QString title = QString::fromStdString(L(item.title));
        button->setText(title);
        button->setAccessibleName(title);
        button->setToolTip(title);
        button->setFocusPolicy(Qt::TabFocus);
        // The lambda keeps only the action, and press looks up the closure at the time of the
        // click, so setActions takes effect without new connections.
        connect(button, &QAbstractButton::clicked, this, [this, action = item.action] { press(action); });
        buttons_[i] = button;
    }
    setMinimumHeight(static_cast<int>(TransportBarLayout::height));
    apply();
}

void TransportBarView::setSnapshot(const TransportSnapshot& snapshot) {
    // The layout reads just these two fields, so a change elsewhere in the snapshot is stored
    // without a relayout or repaint.
    if (snapshot.samplePosition == snapshot_.samplePosition && snapshot.sampleRate == snapshot_.sampleRate) {
        snapshot_ = snapshot;
        return;
    }
    snapshot_ = snapshot;
    apply();
}

void TransportBarView::setTokens(const DesignTokens& tokens) {
    tokens_ = tokens;
    apply();
}

DrawListButton* TransportBarView::button(TransportBarLayout::Action action) const {
    // The enum's number serves as the index, so Action and TransportBarLayout::buttons must keep
    // the same order.
    return buttons_[static_cast<std::size_t>(action)];
}

// The width is 2 * 12 + 6 * (36 + 12) + 96 = 408 and the height 60. The clock's share is a fixed
// allowance, not measured, so the hint stays the same while the clock runs.
QSize TransportBarView::sizeHint() const {
    // Four buttons, room for the clock, Panic.
    return {static_cast<int>(2 * TransportBarLayout::inset +
                             6 * (TransportBarLayout::buttonSize + TransportBarLayout::spacing) + 96),
            static_cast<int>(TransportBarLayout::height)};
}

void TransportBarView::press(TransportBarLayout::Action action) {
    // A pointer avoids copying the std::function and its captured state.
    const std::function<void()>* closure = nullptr;
    switch (action) {
    case TransportBarLayout::Action::play: closure = &actions_.onPlay; break;
    case TransportBarLayout::Action::pause: closure = &actions_.onPause; break;
    case TransportBarLayout::Action::stop: closure = &actions_.onStop; break;
    case TransportBarLayout::Action::cueNext: closure = &actions_.onCueNext; break;
    case TransportBarLayout::Action::panic: closure = &actions_.onPanic; break;
    }
    // Calling an empty std::function throws, so an action without a closure does nothing.
    if (closure && *closure) (*closure)();
}

void TransportBarView::apply() {
    layout_ = TransportBarLayout::make({double(width()), double(height())}, snapshot_, tokens_, metrics_);
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const DrawRect& frame = layout_.buttonFrame(static_cast<int>(i));
        // Widget geometry takes integers, so the layout's fractional frames, such as a top at 12.5
        // in a bar 61 high, go through wholePoints.
        buttons_[i]->setGeometry(wholePoints(frame.x), wholePoints(frame.y), wholePoints(frame.width),
                                 wholePoints(frame.height));
        buttons_[i]->setLook(TransportBarLayout::buttonLook(TransportBarLayout::buttons[i], tokens_));
    }
    update();
}

void TransportBarView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintDrawList(painter, layout_.items());
}

void TransportBarView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Panic and the clock hang on the right edge and all frames are centred in the height, so they
    // would stay in their old places without this.
    apply();
}

} // namespace cadenzio
