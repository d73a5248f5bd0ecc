// A text on one line in one colour. It asks for its whole width and, when the
// row gives it less, ends in an ellipsis instead of wrapping or being cut.
#pragma once

#include "ui/theme/RgbaColor.hpp"

#include <QFont>
#include <QString>
#include <QWidget>

#include <string>

namespace cadenzio {

class OneLineText final : public QWidget {
    Q_OBJECT
public:
    OneLineText(QFont font, QWidget* parent = nullptr);

    void setText(const std::string& text);
    const QString& text() const { return text_; }
    void setColor(const RgbaColor& color);
    const RgbaColor& color() const { return color_; }
    /// The text as it fits the current width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    RgbaColor color_;
};

} // namespace cadenzio
