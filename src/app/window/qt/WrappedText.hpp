// A text in one colour, wrapped where its words end onto as many lines as its
// width needs, up to a most. What still does not fit is cut with an ellipsis, its
// longest sentences first, so that the short ones read whole: a message naming
// many files still says what became of them. A text of one sentence ends its last
// line in the ellipsis. It asks for the narrowest width at which it reads whole
// when it can within its maximum width, and no narrower than a readable width;
// and for the height its lines take at the width it is given.
#pragma once

#include "ui/drawing/TextBlock.hpp"
#include "ui/theme/RgbaColor.hpp"

#include <QFont>
#include <QString>
#include <QWidget>

#include <optional>
#include <string>
#include <utility>

namespace cadenzio {

class WrappedText final : public QWidget {
    Q_OBJECT
public:
    /// A text longer than `readableWidth` on one line asks for that width at least.
    WrappedText(QFont font, int maxLines, int readableWidth, QWidget* parent = nullptr);

    void setText(const std::string& text);
    QString text() const { return QString::fromStdString(text_); }
    void setColor(const RgbaColor& color);
    const RgbaColor& color() const { return color_; }
    /// The lines as they fit the current width, one under another.
    QString shownText() const;
    /// The narrowest width at which the whole text reads in its lines; none when
    /// it does not even at the maximum width.
    std::optional<int> wholeWidth() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// The lines at `width`, the text's sentences cut where the whole does not fit.
    const TextBlock& lines(int width) const;
    TextBlock shortenedLines(int width) const;
    double oneLineWidth(TextMetrics& measures) const;

    int maxLines_;
    int readableWidth_;
    std::string text_;
    RgbaColor color_;
    /// Worked out once for the text: the lines at the width last asked for, the
    /// whole text's narrowest width and the size asked for.
    mutable std::optional<std::pair<int, TextBlock>> lines_;
    mutable std::optional<std::optional<int>> wholeWidth_;
    mutable std::optional<QSize> sizeHint_;
};

} // namespace cadenzio
