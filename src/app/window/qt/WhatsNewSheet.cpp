/*
 * Builds a fixed-width card of release notes once, in the constructor, and afterwards only
 * recolours it. Labels and stars are kept in members so that applyTokens can reach them, at the
 * end of construction and again whenever setTokens brings different tokens. The OK button and the
 * Return key both lead to askToClose, which does no more than call the owner's callback. The
 * rounded background is painted by hand from the same tokens.
 */
#include "app/window/qt/WhatsNewSheet.hpp"

#include "app/window/qt/SymbolView.hpp"
#include "core/localization/Localization.hpp"
#include "ui/theme/qt/QtColor.hpp"
#include "ui/theme/qt/ViewFont.hpp"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace cadenzio {

namespace {

// Plain text keeps Qt from reading markup in a note, so a character such as < shows as written.
QLabel* textLabel(const QString& text, const QFont& font, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

void setTextColor(QLabel* label, const RgbaColor& color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, toQColor(color));
    label->setPalette(palette);
}

// Gives #AARRGGBB, which Qt style sheets read with the alpha first, so a translucent token keeps
// its opacity.
QString css(const RgbaColor& color) { return toQColor(color).name(QColor::HexArgb); }

} // namespace

WhatsNewSheet::WhatsNewSheet(WhatsNew::Notes notes, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), notes_(std::move(notes)), onClose_(std::move(onClose)) {
    setObjectName("whatsNewSheet");
    setFixedWidth(sheetWidth);
    setFocusPolicy(Qt::StrongFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(spacing);

    auto* heading = new QVBoxLayout;
    heading->setSpacing(headingSpacing);
    title_ = textLabel(QString::fromStdString(L("What's new")), viewFont(TextStyle::title3, QFont::DemiBold), this);
    // Read from notes_, since the parameter has already been moved from.
    version_ =
        textLabel(QString::fromStdString(L("Version %@", notes_.version)), viewFont(TextStyle::subheadline), this);
    heading->addWidget(title_);
    heading->addWidget(version_);
    column->addLayout(heading);

    auto* rows = new QVBoxLayout;
    rows->setSpacing(rowSpacing);
    const QFont body = viewFont(TextStyle::body);
    // The star stands on the middle of the text's first line.
    const int starTop = (QFontMetrics(body).height() - starSize) / 2;
    for (const std::string& item : notes_.items) {
        auto* row = new QHBoxLayout;
        row->setSpacing(starSpacing);
        auto* star = new SymbolView("sparkle", starSize, this);
        star->setContentsMargins(0, 0, 0, 0);
        auto* starBox = new QVBoxLayout;
        // With a line height of 19 and a star of 11 the margin is 4. The stretch below keeps the
        // star at the first line when the note wraps onto more.
        starBox->setContentsMargins(0, starTop, 0, 0);
        starBox->addWidget(star);
        starBox->addStretch(1);
        QLabel* text = textLabel(QString::fromStdString(item), body, this);
        row->addLayout(starBox);
        row->addWidget(text, 1);
        rows->addLayout(row);
        stars_.push_back(star);
        items_.push_back(text);
    }
    column->addLayout(rows);
    column->addStretch(1);

    auto* buttons = new QHBoxLayout;
    ok_ = new QPushButton(QString::fromStdString(L("OK")), this);
    ok_->setObjectName("ok");
    ok_->setFont(viewFont(TextStyle::body));
    ok_->setAutoDefault(false);
    // A click on OK leaves the focus on the sheet, whose keyPressEvent handles Return.
    ok_->setFocusPolicy(Qt::NoFocus);
    connect(ok_, &QPushButton::clicked, this, &WhatsNewSheet::askToClose);
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    column->addLayout(buttons);
    // Comes last because it touches the title, the version, the button and both lists.
    applyTokens();
}

void WhatsNewSheet::setTokens(const DesignTokens& tokens) {
    if (tokens == tokens_) return;
    tokens_ = tokens;
    applyTokens();
}

void WhatsNewSheet::applyTokens() {
    setTextColor(title_, tokens_.textPrimary());
    setTextColor(version_, tokens_.textSecondary());
    for (QLabel* item : items_) setTextColor(item, tokens_.textPrimary());
    for (SymbolView* star : stars_) star->setColor(tokens_.accent());
    // OK is the prominent button: filled with the accent.
    ok_->setStyleSheet(QString("QPushButton#ok { background-color: %1; color: %2; border: none; border-radius: 5px; "
                               "padding: 4px 18px; }")
                           .arg(css(tokens_.accent()), css(tokens_.textOnAccent())));
    update();
}

void WhatsNewSheet::askToClose() {
    // A copy: the owner may destroy the sheet from inside.
    const std::function<void()> onClose = onClose_;
    if (onClose) onClose();
}

void WhatsNewSheet::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(card, toQColor(tokens_.surface()));
}

void WhatsNewSheet::keyPressEvent(QKeyEvent* event) {
    // Key_Enter is the keypad's key. The sheet may be gone once askToClose returns, so nothing of
    // it is touched after that.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        askToClose();
        return;
    }
    QWidget::keyPressEvent(event);
}

void WhatsNewSheet::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Taken at each showing, so that Return works without a click on the sheet first.
    setFocus(Qt::OtherFocusReason);
}

} // namespace cadenzio
