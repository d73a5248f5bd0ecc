/*
 * Joins a fade button, a brightness slider and painted items into one strip. Host values and
 * tokens are stored and then go through apply, which makes a new layout, places both children by
 * it and asks for a repaint; paintEvent draws the items of that same layout. User input goes the
 * other way, through the two callbacks, and leaves values_ as it is until the host calls
 * setValues.
 */
#include "ui/transport/qt/VideoLevelStripView.hpp"

#include "core/localization/Localization.hpp"
#include "ui/drawing/qt/DrawListButton.hpp"
#include "ui/drawing/qt/DrawListPainter.hpp"
#include "ui/transport/qt/VerticalLevelSlider.hpp"

#include <QPainter>

namespace cadenzio {
namespace {

constexpr int defaultHeight = 220;

} // namespace

// The level callback goes straight to the slider and is not kept here; both children have this
// widget as parent, so Qt deletes them with it.
VideoLevelStripView::VideoLevelStripView(Values values, std::function<void(double)> onLevelChange,
                                         std::function<void()> onToggleFade, QWidget* parent)
    : QWidget(parent), values_(values), onToggleFade_(std::move(onToggleFade)), fadeButton_(new DrawListButton(this)),
      slider_(
          new VerticalLevelSlider(values.level, std::move(onLevelChange), VideoLevelStripLayout::thumbHeight, this)) {
    setFixedWidth(static_cast<int>(VideoLevelStripLayout::width));
    const QString fadeHelp = QString::fromStdString(L("Fade the picture in or out"));
    fadeButton_->setToolTip(fadeHelp);
    fadeButton_->setAccessibleName(fadeHelp);
    connect(fadeButton_, &QAbstractButton::clicked, this, [this] {
        if (onToggleFade_) onToggleFade_();
    });
    slider_->setToolTip(QString::fromStdString(L("Picture brightness: 0 = dark, 100 = full")));
    slider_->setAccessibleName(QString::fromStdString(L("Picture brightness")));
    apply();
}

void VideoLevelStripView::setValues(Values values) {
    values_ = values;
    apply();
}

void VideoLevelStripView::setTokens(const DesignTokens& tokens) {
    tokens_ = tokens;
    // The slider paints itself and needs its own tokens; the button gets its look from the layout
    // in apply.
    slider_->setTokens(tokens);
    apply();
}

QSize VideoLevelStripView::sizeHint() const { return {static_cast<int>(VideoLevelStripLayout::width), defaultHeight}; }

void VideoLevelStripView::apply() {
    layout_ =
        VideoLevelStripLayout::make(height(), values_.level, values_.fadeSeconds, values_.isFading, tokens_, metrics_);
    const auto place = [](QWidget* widget, const DrawRect& frame) {
        widget->setGeometry(wholePoints(frame.x), wholePoints(frame.y), wholePoints(frame.width),
                            wholePoints(frame.height));
    };
    place(fadeButton_, layout_.fadeButton());
    fadeButton_->setLook(layout_.fadeButtonLook());
    place(slider_, layout_.slider());
    slider_->setValue(values_.level);
    slider_->setAccessibleDescription(QString::fromStdString(VideoLevelStripLayout::levelText(values_.level)));
    update();
}

void VideoLevelStripView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintDrawList(painter, layout_.items());
}

void VideoLevelStripView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The layout depends on the height, so the children must be placed again.
    apply();
}

} // namespace cadenzio
