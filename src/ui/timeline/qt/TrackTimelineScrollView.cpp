#include "ui/timeline/qt/TrackTimelineScrollView.hpp"

#include <QLayout>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace cadenzio {

TrackTimelineScrollView::TrackTimelineScrollView(Content content, QWidget* parent)
    : QScrollArea(parent), content_(std::move(content)) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setViewportMargins(0, 0, 0, 0);
    setWidgetResizable(false);
    auto* document = new QWidget;
    auto* column = new QVBoxLayout(document);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    setWidget(document);
    // Taking the document turns its background filling on; the rows lie on whatever is behind.
    document->setAutoFillBackground(false);
    rebuild();
}

void TrackTimelineScrollView::setContent(Content content) {
    content_ = std::move(content);
    // Where the operator left the rows, noted before anything changes.
    const int origin = verticalScrollBar()->value();
    rebuild();
    // Back to the noted position; the scroller keeps it within the new height.
    verticalScrollBar()->setValue(origin);
}

void TrackTimelineScrollView::rebuild() {
    QWidget* fresh = content_ ? content_() : nullptr;
    if (rows_) {
        widget()->layout()->removeWidget(rows_);
        rows_->hide();
        rows_->deleteLater();
    }
    rows_ = fresh;
    if (rows_) {
        widget()->layout()->addWidget(rows_);
        // Shown now, so that the layout counts it before the scroll position goes back.
        rows_->show();
    }
    fitDocument();
}

void TrackTimelineScrollView::fitDocument() {
    QWidget* document = widget();
    document->layout()->activate();
    const int width = viewport()->width();
    const int height = document->layout()->hasHeightForWidth() ? document->layout()->heightForWidth(width)
                                                               : document->layout()->sizeHint().height();
    document->resize(width, std::max(height, 0));
}

void TrackTimelineScrollView::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    fitDocument();
}

} // namespace cadenzio
