// A one-line text in a track header that ends in an ellipsis when it is wider
// than the space it gets. It asks for its text's width but takes any narrower
// one; it takes no mouse input of its own.
#pragma once

#include "ui/drawing/DrawFont.hpp"
#include "ui/theme/RgbaColor.hpp"

#include <QWidget>

#include <string>

namespace cadenzio {

class TrackElidedLabel : public QWidget {
    Q_OBJECT
public:
    explicit TrackElidedLabel(QWidget* parent = nullptr);

    void setText(const std::string& text);
    const std::string& text() const { return text_; }
    void setFont(const DrawFont& font);
    void setColor(const RgbaColor& color);
    const RgbaColor& color() const { return color_; }
    /// The text as it is drawn at the current width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string text_;
    DrawFont font_;
    RgbaColor color_;
};

} // namespace cadenzio
