// The vertical scroll container of the show timeline's track rows. Its document
// is always exactly as wide as the visible area (there is never a horizontal
// scroller) and as high as the rows want to be; the vertical scroller shows only
// while the rows do not fit. It draws no background and no border. Each update
// builds the rows afresh and keeps the vertical position where the operator left
// it, within what the new rows' height allows.
#pragma once

#include <QScrollArea>

#include <functional>

namespace cadenzio {

class TrackTimelineScrollView final : public QScrollArea {
    Q_OBJECT
public:
    /// Builds the rows; the scroll view owns the widget it returns.
    using Content = std::function<QWidget*()>;

    explicit TrackTimelineScrollView(Content content, QWidget* parent = nullptr);

    /// Rebuilds the rows with the caller's latest content, keeping the scroll position.
    void setContent(Content content);
    /// The document: the same widget for the scroll view's whole life.
    QWidget* document() const { return widget(); }
    /// The rows last built.
    QWidget* rows() const { return rows_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    /// The document as wide as the visible area and as high as its rows, laid out now.
    void fitDocument();

    Content content_;
    QWidget* rows_ = nullptr;
};

} // namespace cadenzio
