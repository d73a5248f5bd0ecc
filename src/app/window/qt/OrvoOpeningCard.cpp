/*
 * Lays out and paints a card whose size follows its text. The text width is worked out from the
 * font, the text and the parent's width; the line breaking, the size hint and the painting all
 * start from that one width, so they agree on the number of lines. A new name only announces a
 * changed size hint: the card does not resize or place itself.
 */
#include "app/window/qt/OrvoOpeningCard.hpp"

#include "app/window/qt/ActivitySpinner.hpp"
#include "core/localization/Localization.hpp"
#include "ui/theme/qt/QtColor.hpp"
#include "ui/theme/qt/ViewFont.hpp"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace cadenzio {

OrvoOpeningCard::OrvoOpeningCard(QWidget* parent)
    : QWidget(parent), spinner_(new ActivitySpinner(ActivitySpinner::largeSize, this)) {
    setObjectName("openingCard");
    setFont(viewFont(TextStyle::headline, QFont::DemiBold));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Gives the spinner its colour from the default tokens until the owner sets others.
    setTokens(tokens_);
}

void OrvoOpeningCard::setName(const std::string& name) {
    const QString text = QString::fromStdString(L("Opening %@…", name));
    if (text == text_) return;
    text_ = text;
    updateGeometry();
    update();
}

void OrvoOpeningCard::setTokens(const DesignTokens& tokens) {
    tokens_ = tokens;
    spinner_->setColor(tokens_.textSecondary());
    update();
}

// Between 196 (260 less the padding of 32 on each side) and what the parent leaves. In a parent
// 1100 wide that is 1100 - 40 - 64 = 996, so a text of 400 stays 400 and one of 1500 becomes 996.
// The minimum wins over a very narrow parent.
int OrvoOpeningCard::textWidth() const {
    const int natural = static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(text_)));
    const int minimum = minimumWidth - 2 * horizontalPadding;
    int available = natural;
    if (parentWidget()) available = parentWidget()->width() - 2 * margin - 2 * horizontalPadding;
    return std::max(minimum, std::min(natural, available));
}

QStringList OrvoOpeningCard::lines(int width) const {
    // Broken between words; what does not fit on the last line ends in an ellipsis.
    QTextLayout layout(text_, font());
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList shown;
    layout.beginLayout();
    for (int index = 0; index < maximumLines; ++index) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        if (index == maximumLines - 1) {
            // The last permitted line takes all the remaining text, not just what the layout put
            // on it, so that the ellipsis appears exactly when something is left over.
            const QString rest = text_.mid(line.textStart());
            shown << QFontMetricsF(font()).elidedText(rest, Qt::ElideRight, width);
        } else {
            // The space at which the line was broken would otherwise count when the line is
            // centred.
            shown << text_.mid(line.textStart(), line.textLength()).trimmed();
        }
    }
    layout.endLayout();
    return shown;
}

QStringList OrvoOpeningCard::shownLines() const { return lines(textWidth()); }

QSize OrvoOpeningCard::sizeHint() const {
    const int lineCount = std::max<int>(1, static_cast<int>(shownLines().size()));
    // Rounded up, while painting advances by the exact height: two lines of 18.4 reserve 38 and
    // use 36.8, so the last line stays inside the padding.
    const int lineHeight = static_cast<int>(std::ceil(QFontMetricsF(font()).height()));
    return {textWidth() + 2 * horizontalPadding,
            2 * verticalPadding + ActivitySpinner::largeSize + spacing + lineCount * lineHeight};
}

void OrvoOpeningCard::resizeEvent(QResizeEvent*) { spinner_->move((width() - spinner_->width()) / 2, verticalPadding); }

void OrvoOpeningCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(card, toQColor(tokens_.surfaceElevated()));
    painter.setPen(toQColor(tokens_.textPrimary()));
    const double lineHeight = QFontMetricsF(font()).height();
    double top = verticalPadding + ActivitySpinner::largeSize + spacing;
    for (const QString& line : shownLines()) {
        painter.drawText(QRectF(0, top, width(), lineHeight), Qt::AlignCenter, line);
        top += lineHeight;
    }
}

} // namespace cadenzio
