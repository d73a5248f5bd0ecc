// A text in one colour, wrapped where its words end onto as many lines as its
// width needs, up to a most: what still does not fit ends the last line in an
// ellipsis. It asks for the height its lines take at the width it is given.
#pragma once

#include "ui/drawing/TextBlock.hpp"
#include "ui/theme/RgbaColor.hpp"

#include <QFont>
#include <QString>
#include <QWidget>

#include <string>

namespace cadenzio {

class WrappedText final : public QWidget {
    Q_OBJECT
public:
    WrappedText(QFont font, int maxLines, QWidget* parent = nullptr);

    void setText(const std::string& text);
    QString text() const { return QString::fromStdString(text_); }
    void setColor(const RgbaColor& color);
    const RgbaColor& color() const { return color_; }
    /// The lines as they fit the current width, one under another.
    QString shownText() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    /// The whole text on one line.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TextBlock lines(int width) const;

    int maxLines_;
    std::string text_;
    RgbaColor color_;
};

} // namespace cadenzio
