/*
 * Draws the library's small widgets and renders symbols as icons. The setters store text and
 * colours and ask for a repaint, and the paint handlers read only what was stored, so a change of
 * tokens reaches a widget only through its setter. The section header hands its count to a badge,
 * which hides itself when there is none.
 */
#include "ui/library/qt/LibraryPieces.hpp"

#include "core/text/Format.hpp"
#include "ui/drawing/qt/QtTextMetrics.hpp"
#include "ui/help/qt/HelpSymbolPainter.hpp"
#include "ui/setlist/qt/SetlistPainting.hpp"
#include "ui/theme/qt/QtColor.hpp"
#include "ui/theme/qt/TokenPalette.hpp"
#include "ui/theme/qt/ViewFont.hpp"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace cadenzio {

QIcon symbolIcon(const std::string& symbol, int side, const RgbaColor& color) {
    // Rendering at the device's pixel ratio keeps the icon sharp on dense screens; without an
    // application object the ratio is 1.
    const qreal ratio = std::max<qreal>(1, qGuiApp ? qGuiApp->devicePixelRatio() : 1);
    return QIcon(QPixmap::fromImage(HelpSymbolPainter::image(symbol, QSizeF(side, side), toQColor(color), ratio)));
}

LibrarySymbolView::LibrarySymbolView(int width, int side, QWidget* parent) : QWidget(parent), side_(side) {
    setFixedSize(width, side);
    // Clicks and hover pass through to the widget beneath, so a symbol never takes them from its
    // row.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LibrarySymbolView::setSymbol(std::string symbol, RgbaColor color) {
    symbol_ = std::move(symbol);
    color_ = color;
    update();
}

void LibrarySymbolView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The width may exceed the symbol's side: 20 wide with a side of 10, the square starts at x 5.
    const QRectF square(QRectF(rect()).center() - QPointF(side_ / 2.0, side_ / 2.0), QSizeF(side_, side_));
    HelpSymbolPainter::paint(painter, square, symbol_, toQColor(color_));
}

/// The count in a capsule of the elevated surface.
class LibrarySectionHeaderView::CountBadge final : public QWidget {
public:
    CountBadge() { setFont(viewFont(TextStyle::caption, QFont::DemiBold)); }
    void set(std::optional<std::int64_t> count, const DesignTokens& tokens) {
        text_ = count ? QString::fromStdString(format("%lld", {*count})) : QString();
        tokens_ = tokens;
        setVisible(count.has_value());
        // The size hint depends on the text, so the layout must ask again; otherwise a count going
        // from 9 to 10 would keep the narrower capsule.
        updateGeometry();
        update();
    }
    const QString& text() const { return text_; }
    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        // With the text centred, this leaves 6 points on the left and right and 1 above and below.
        return {metrics.horizontalAdvance(text_) + 12, metrics.height() + 2};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        painter.fillPath(roundedRectPath(box, box.height() / 2), toQColor(tokens_.surfaceElevated()));
        painter.setPen(toQColor(tokens_.textSecondary()));
        painter.drawText(box, Qt::AlignCenter, text_);
    }

private:
    QString text_;
    DesignTokens tokens_;
};

LibrarySectionHeaderView::LibrarySectionHeaderView(QWidget* trailing, QWidget* parent)
    : QWidget(parent), title_(new QLabel), badge_(new CountBadge) {
    // The labels are created without a parent; adding them to this widget's layout makes the
    // header their parent and owner, and the same goes for the trailing control.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    title_->setFont(viewFont(TextStyle::headline, QFont::DemiBold));
    row->addWidget(title_);
    row->addWidget(badge_);
    row->addStretch();
    if (trailing) row->addWidget(trailing);
}

void LibrarySectionHeaderView::setHeader(const LibrarySectionHeader& header, const DesignTokens& tokens) {
    title_->setText(QString::fromStdString(header.title));
    setTextColor(*title_, tokens.textPrimary());
    badge_->set(header.count, tokens);
}

QString LibrarySectionHeaderView::title() const { return title_->text(); }
// isHidden() tells whether the badge itself was hidden, so the count is also reported while the
// header is not on screen yet; isVisible() would be false then.
QString LibrarySectionHeaderView::countText() const { return badge_->isHidden() ? QString() : badge_->text(); }

LibraryEmptyHintView::LibraryEmptyHintView(QWidget* parent) : QWidget(parent), label_(new QLabel) {
    setMinimumHeight(60);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 8);
    label_->setFont(viewFont(TextStyle::callout));
    label_->setAlignment(Qt::AlignCenter);
    label_->setWordWrap(true);
    column->addWidget(label_);
}

void LibraryEmptyHintView::setHint(const std::string& text, const DesignTokens& tokens) {
    tokens_ = tokens;
    label_->setText(QString::fromStdString(text));
    setTextColor(*label_, tokens.textSecondary());
    update();
}

QString LibraryEmptyHintView::text() const { return label_->text(); }

void LibraryEmptyHintView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(roundedRectPath(QRectF(rect()), 8), toQColor(tokens_.surfaceElevated().fadedTo(0.5)));
}

} // namespace cadenzio
