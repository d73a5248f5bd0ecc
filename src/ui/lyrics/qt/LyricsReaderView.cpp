/*
 * Turns lyrics content and design tokens into a scrollable, painted viewport. Content, tokens and
 * viewport size go into one stored layout, which sets the scroll bar's range and is what painting
 * reads. The scroll bar's value is the single scroll position: the animation writes it and
 * painting takes it as the offset. New content is laid out before playback is followed, since the
 * target offset comes from the layout.
 */
#include "ui/lyrics/qt/LyricsReaderView.hpp"

#include "ui/lyrics/qt/LyricsReaderPainter.hpp"
#include "ui/theme/qt/EaseInEaseOut.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QPainter>
#include <QScrollBar>
#include <QVariantAnimation>

#include <cmath>

namespace cadenzio {
namespace {

/// Width of the scroll indicator.
constexpr int kIndicatorWidth = 8;

QString styleColor(const RgbaColor& color) {
    const QColor qcolor = toQColor(color);
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(qcolor.red())
        .arg(qcolor.green())
        .arg(qcolor.blue())
        .arg(qcolor.alpha());
}

} // namespace

LyricsReaderView::LyricsReaderView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setAutoFillBackground(true);
    // Qt no longer clears the viewport before a paint event, so painting has to cover all of it;
    // paintLyricsReader fills the whole visible area first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);

    animation_ = new QVariantAnimation(this);
    animation_->setDuration(scrollAnimationMilliseconds);
    animation_->setEasingCurve(easeInEaseOut());
    connect(animation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { verticalScrollBar()->setValue(wholePoints(value.toDouble())); });

    applyTokens();
    relayout();
}

void LyricsReaderView::setContent(const LyricsReaderContent& content) {
    if (content == content_) return;
    content_ = content;
    relayout();
    followPlayback();
}

void LyricsReaderView::setTokens(const DesignTokens& tokens) {
    if (tokens == tokens_) return;
    tokens_ = tokens;
    applyTokens();
    relayout();
}

int LyricsReaderView::scrollOffset() const { return verticalScrollBar()->value(); }

bool LyricsReaderView::isGliding() const { return animation_->state() == QAbstractAnimation::Running; }

void LyricsReaderView::relayout() {
    layout_ = LyricsReaderLayout::make(content_, viewport()->width(), tokens_, metrics_);
    const int visible = viewport()->height();
    // Rounded up so that a last fraction of a point can be reached: 1000.3 pt of content in a 400
    // pt viewport scrolls to 601. Content shorter than the viewport gives 0. A changed range may
    // show or hide the bar, which resizes the viewport and lays out again through resizeEvent.
    verticalScrollBar()->setRange(0, std::max(0, wholePoints(std::ceil(layout_.contentHeight())) - visible));
    verticalScrollBar()->setPageStep(visible);
    verticalScrollBar()->setSingleStep(std::max(1, wholePoints(layout_.fontSize())));
    viewport()->update();
}

void LyricsReaderView::followPlayback() {
    // While hidden, lastScrollIndex_ stays untouched; showEvent catches up.
    if (!isVisible()) return;
    const std::int64_t index = layout_.state().scrollIndex;
    if (lastScrollIndex_ == index) return;
    // No index yet since the reader was shown means a jump; later changes glide.
    const bool appearing = !lastScrollIndex_.has_value();
    lastScrollIndex_ = index;
    if (const std::optional<double> offset = layout_.scrollOffset(viewport()->height())) scrollTo(*offset, !appearing);
}

void LyricsReaderView::scrollTo(double offset, bool animated) {
    // Stopped first, or a running glide would overwrite the jump below at its next step.
    animation_->stop();
    if (!animated) {
        verticalScrollBar()->setValue(wholePoints(offset));
        return;
    }
    // Both ends are doubles because the animation interpolates between values of one type.
    animation_->setStartValue(static_cast<double>(verticalScrollBar()->value()));
    animation_->setEndValue(offset);
    animation_->start();
}

void LyricsReaderView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    paintLyricsReader(painter, layout_, verticalScrollBar()->value(),
                      {static_cast<double>(viewport()->width()), static_cast<double>(viewport()->height())}, tokens_);
}

void LyricsReaderView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void LyricsReaderView::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    relayout();
    // Forgetting the index makes the reader jump, not glide, when the line went from 3 to 7 while
    // it was hidden.
    lastScrollIndex_.reset();
    followPlayback();
}

void LyricsReaderView::applyTokens() {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, toQColor(tokens_.background()));
    palette.setColor(QPalette::Base, toQColor(tokens_.background()));
    setPalette(palette);
    verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical { background: transparent; width: %1px; margin: 0; }"
                       "QScrollBar::handle:vertical { background: %2; border-radius: %3px; min-height: 24px; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
            .arg(kIndicatorWidth)
            .arg(styleColor(tokens_.borderStrong()))
            .arg(kIndicatorWidth / 2));
}

} // namespace cadenzio
