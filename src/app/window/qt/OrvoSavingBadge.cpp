/*
 * Draws the capsule and its text itself and positions two child widgets, the spinner and the quit
 * button, by hand instead of with a layout. The size hint, the resize handler and the painting add
 * up the same paddings and widths, so a change to one must be made in the others. Offering the
 * quit or changing the language alters the size hint but not the size; place() brings texts, size
 * and position up to date together.
 */
#include "app/window/qt/OrvoSavingBadge.hpp"

#include "app/window/qt/ActivitySpinner.hpp"
#include "core/localization/Localization.hpp"
#include "ui/theme/qt/QtColor.hpp"
#include "ui/theme/qt/ViewFont.hpp"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <utility>

namespace cadenzio {

namespace {

// The colour as #AARRGGBB, a form Qt style sheets accept, so that its opacity is kept.
QString css(const RgbaColor& color) { return toQColor(color).name(QColor::HexArgb); }

} // namespace

OrvoSavingBadge::OrvoSavingBadge(std::function<void()> quitWithoutWaiting, QWidget* parent)
    : QWidget(parent), spinner_(new ActivitySpinner(ActivitySpinner::smallSize, this)),
      quitButton_(new QPushButton(this)) {
    setObjectName("savingBadge");
    setFont(viewFont(TextStyle::callout, QFont::Medium));
    quitButton_->setObjectName("quitWithoutWaiting");
    quitButton_->setFont(viewFont(TextStyle::callout));
    // Reached with Tab and pressed with Return; a click does not move the focus.
    quitButton_->setFocusPolicy(Qt::TabFocus);
    // Outside a dialog a push button is not auto-default, and without that Return would not press
    // it.
    quitButton_->setAutoDefault(true);
    connect(quitButton_, &QPushButton::clicked, this, [quit = std::move(quitWithoutWaiting)] {
        if (quit) quit();
    });
    sayInLanguage();
    setOffersQuit(false);
    applyTokens();
    // Comes last, since the hint depends on the text, the fonts and whether the button is offered.
    resize(sizeHint());
}

void OrvoSavingBadge::setTokens(const DesignTokens& tokens) {
    tokens_ = tokens;
    applyTokens();
}

void OrvoSavingBadge::applyTokens() {
    spinner_->setColor(tokens_.textSecondary());
    // A capsule filled with the accent, as the window's other prominent buttons
    // are; focused, its rim takes the text's colour.
    const int radius = (QFontMetrics(quitButton_->font()).height() + 6) / 2;
    const QColor accent = toQColor(tokens_.accent());
    // The radius is half the button's outer height: the font's height plus 1 px of padding and 2
    // px of border above and below, so a height of 16 gives 22 / 2 = 11. The border is always
    // there, in the fill's colour, so that focus changes only its colour and never the button's
    // size.
    quitButton_->setStyleSheet(
        QString("QPushButton#quitWithoutWaiting { background-color: %1; color: %2; border: 2px solid %1; "
                "border-radius: %3px; padding: 1px 10px; }"
                "QPushButton#quitWithoutWaiting:pressed { background-color: %4; border-color: %4; }"
                "QPushButton#quitWithoutWaiting:focus { border-color: %5; }")
            .arg(accent.name(QColor::HexArgb), css(tokens_.textOnAccent()))
            .arg(radius)
            .arg(accent.darker(120).name(QColor::HexArgb), css(tokens_.textPrimary())));
    update();
}

void OrvoSavingBadge::sayInLanguage() {
    text_ = QString::fromStdString(L("Saving…"));
    quitButton_->setText(QString::fromStdString(L("Quit Without Waiting")));
    quitButton_->setToolTip(QString::fromStdString(L("The playlist file keeps its last saved version.")));
}

// The size hint changes with the offer, so place() has to follow for the badge to grow or shrink
// around the button.
void OrvoSavingBadge::setOffersQuit(bool offers) {
    offersQuit_ = offers;
    quitButton_->setVisible(offers);
    // Without the button, a click on the badge reaches the lanes under it.
    setAttribute(Qt::WA_TransparentForMouseEvents, !offers);
}

int OrvoSavingBadge::textWidth() const {
    return static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(text_)));
}

QSize OrvoSavingBadge::sizeHint() const {
    int width = 2 * horizontalPadding + ActivitySpinner::smallSize + spacing + textWidth();
    // The tallest of spinner, text and, while offered, button sets the height.
    int contentHeight =
        std::max(ActivitySpinner::smallSize, static_cast<int>(std::ceil(QFontMetricsF(font()).height())));
    if (offersQuit_) {
        const QSize button = quitButton_->sizeHint();
        width += buttonSpacing + button.width();
        contentHeight = std::max(contentHeight, button.height());
    }
    return {width, 2 * verticalPadding + contentHeight};
}

// Nothing here follows the parent's size, so this is to be called again whenever the parent is
// resized. In a parent of 1100 × 560, a badge of 300 × 30 goes to x = 400 and y = 560 - 16 - 30 =
// 514. Without a parent only the texts are renewed.
void OrvoSavingBadge::place() {
    // The interface language may have changed since it was last shown.
    sayInLanguage();
    if (!parentWidget()) return;
    const QSize size = sizeHint();
    resize(size);
    move((parentWidget()->width() - size.width()) / 2, parentWidget()->height() - bottomMargin - size.height());
}

// The button is positioned even while hidden; its left edge is where the text's width and the gap
// end, as counted in sizeHint().
void OrvoSavingBadge::resizeEvent(QResizeEvent*) {
    spinner_->move(horizontalPadding, (height() - ActivitySpinner::smallSize) / 2);
    const QSize button = quitButton_->sizeHint();
    quitButton_->setGeometry(horizontalPadding + ActivitySpinner::smallSize + spacing + textWidth() + buttonSpacing,
                             (height() - button.height()) / 2, button.width(), button.height());
}

void OrvoSavingBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath capsule;
    // The 1 px outline is centred on its path; moved in by half a pixel, it covers the whole
    // outermost pixel row instead of being half cut off at the widget's edge.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    capsule.addRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
    painter.fillPath(capsule, toQColor(tokens_.surfaceElevated()));
    painter.setPen(QPen(toQColor(tokens_.separator()), 1));
    painter.drawPath(capsule);
    painter.setPen(toQColor(tokens_.textPrimary()));
    const int textLeft = horizontalPadding + ActivitySpinner::smallSize + spacing;
    painter.drawText(QRectF(textLeft, 0, textWidth(), height()), Qt::AlignLeft | Qt::AlignVCenter, text_);
}

} // namespace cadenzio
