/*
 * Keeps the last state, time and theme it was given and rebuilds the whole layout when one of them
 * or the widget's size changes. The result is shown in three layers: the view's own items, the
 * lyrics reader as a child widget, and an overlay child on top. Setters given an equal value
 * return early, so repeating a call costs no new layout.
 */
#include "ui/stage/qt/SetCountdownStageView.hpp"

#include "ui/drawing/qt/DrawListPainter.hpp"
#include "ui/lyrics/qt/LyricsReaderView.hpp"

#include <QPainter>

namespace cadenzio {
namespace {

QRect toQRect(const DrawRect& rect) {
    return {wholePoints(rect.x), wholePoints(rect.y), wholePoints(rect.width), wholePoints(rect.height)};
}

// Paints what lies over the whole screen, the lyrics reader included; lets every
// mouse event through.
class StageOverlay final : public QWidget {
public:
    StageOverlay(const SetCountdownStageLayout& layout, QWidget* parent) : QWidget(parent), layout_(layout) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintDrawList(painter, layout_.overlay);
    }

private:
    // Refers to the view's own layout, which relayout() assigns in place, so an update() is enough
    // to paint the new banner.
    const SetCountdownStageLayout& layout_;
};

} // namespace

SetCountdownStageView::SetCountdownStageView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Must exist before relayout(), which uses it unchecked.
    overlay_ = new StageOverlay(layout_, this);
    relayout();
}

void SetCountdownStageView::setState(const SetCountdownDisplayState& state) {
    if (state == state_) return;
    state_ = state;
    relayout();
}

void SetCountdownStageView::setNow(Date now) {
    if (now == now_) return;
    now_ = now;
    relayout();
}

void SetCountdownStageView::setTokens(const DesignTokens& tokens) {
    if (tokens == tokens_) return;
    tokens_ = tokens;
    // relayout() hands tokens only to a new reader, so an existing one gets them here.
    if (reader_) reader_->setTokens(tokens_);
    relayout();
}

void SetCountdownStageView::relayout() {
    // Read before the assignment below overwrites it.
    const SetCountdownStageLayout::Arrangement previous = layout_.arrangement;
    layout_ = SetCountdownStageLayout::make(state_, now_, {static_cast<double>(width()), static_cast<double>(height())},
                                            tokens_, metrics_);

    // The two text arrangements each have a reader of their own: changing between
    // them starts a new one, which scrolls to the playback position at once.
    if (reader_ && (!layout_.readerRect || layout_.arrangement != previous)) {
        delete reader_;
        reader_ = nullptr;
    }
    if (layout_.readerRect) {
        const bool fresh = reader_ == nullptr;
        if (fresh) {
            reader_ = new LyricsReaderView(this);
            reader_->setTokens(tokens_);
        }
        reader_->setGeometry(toQRect(*layout_.readerRect));
        reader_->setContent(layout_.reader);
        // A child made after its parent was shown stays hidden until it is shown itself.
        if (fresh) reader_->show();
    }
    overlay_->setGeometry(rect());
    // A new reader is stacked above its older siblings, so the overlay has to be raised again.
    overlay_->raise();
    overlay_->update();
    update();
}

void SetCountdownStageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintDrawList(painter, layout_.items);
}

void SetCountdownStageView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

} // namespace cadenzio
