/*
 * Paints one of two song lists in a scroll area and turns clicks into callbacks. setItems() or
 * setPool() chooses the mode, stores the rows and calls relayout(), which fits the scroll range to
 * them. Painting, clicks and tooltips take their rectangles from LibrarySongListLayout, so what is
 * drawn and what reacts agree. The layout works in content coordinates: the scroll value is
 * subtracted to draw and added to find a row. A press only remembers its row; the release decides
 * what happens.
 */
#include "ui/library/qt/LibrarySongListView.hpp"

#include "ui/geometry/qt/QtGeometry.hpp"
#include "ui/setlist/qt/SetlistPainting.hpp"
#include "ui/theme/SystemColors.hpp"
#include "ui/theme/qt/QtColor.hpp"
#include "ui/theme/qt/TokenPalette.hpp"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <cmath>

namespace cadenzio {
namespace {

constexpr DrawFont markFont{10, DrawFont::Weight::regular};
constexpr DrawFont addFont{14, DrawFont::Weight::regular};

/// One line in the box, vertically centred, cut with "…" when it does not fit.
void paintLine(QPainter& painter, const std::string& text, const DrawFont& font, const RgbaColor& color,
               const ViewRect& box, Qt::Alignment alignment = Qt::AlignLeft, bool struckThrough = false) {
    QFont qfont = toQFont(font);
    qfont.setStrikeOut(struckThrough);
    const QFontMetricsF metrics(qfont);
    // A negative box width counts as 0 before the text is cut.
    const QString shown = metrics.elidedText(QString::fromStdString(text), Qt::ElideRight, std::max(0.0, box.width));
    painter.setFont(qfont);
    painter.setPen(toQColor(color));
    painter.drawText(toQRectF(box), static_cast<int>(alignment | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
}

QPointF centreOf(const ViewRect& rect) { return {rect.midX(), rect.midY()}; }

} // namespace

LibrarySongListView::LibrarySongListView(Callbacks callbacks, QWidget* parent)
    : QAbstractScrollArea(parent), callbacks_(std::move(callbacks)) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The viewport paints no background of its own, so the surface of the widget behind it shows
    // between and under the rows.
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_Hover);
    verticalScrollBar()->setSingleStep(12);
}

void LibrarySongListView::setItems(std::vector<PlaylistItemRowContent> rows, std::string skippedTooltip) {
    // The mode decides which of the two row vectors counts, so it must be set before relayout()
    // asks for the row count.
    mode_ = Mode::items;
    items_ = std::move(rows);
    skippedTooltip_ = std::move(skippedTooltip);
    relayout();
}

void LibrarySongListView::setPool(std::vector<PoolRowContent> rows, bool addEnabled,
                                  std::optional<SongAddMode> clickMode,
                                  std::vector<std::pair<SongAddMode, std::string>> addMenu) {
    mode_ = Mode::pool;
    pool_ = std::move(rows);
    addEnabled_ = addEnabled;
    clickMode_ = clickMode;
    addMenu_ = std::move(addMenu);
    relayout();
}

void LibrarySongListView::setTokens(const DesignTokens& tokens) {
    tokens_ = tokens;
    applyTokenPalette(*this, tokens);
    viewport()->update();
}

std::size_t LibrarySongListView::rowCount() const { return mode_ == Mode::items ? items_.size() : pool_.size(); }

// Built anew at each call from the present row count, so no stored layout can fall behind the
// rows.
LibrarySongListLayout LibrarySongListView::layout() { return LibrarySongListLayout(rowCount(), metrics_); }

void LibrarySongListView::relayout() {
    const LibrarySongListLayout rows = layout();
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    // The largest scroll value is what does not fit: 500.3 of content in a viewport of 200 gives
    // 301, and content that fits gives 0. The bar pulls its value back into a smaller range, so a
    // shortened list is not left scrolled past its end.
    bar->setRange(0, std::max(0, static_cast<int>(std::ceil(rows.contentHeight())) - viewport()->height()));
    viewport()->update();
}

void LibrarySongListView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The viewport's height sets both the page step and the range, so each resize has to work them
    // out again.
    relayout();
}

QRect LibrarySongListView::rowRect(std::size_t row) const {
    const LibrarySongListLayout rows(rowCount(), metrics_);
    // A row scrolled out at the top gets a negative y: content y 40 at scroll value 100 becomes
    // -60.
    return toQRectF(rows.rowFrame(row, viewport()->width())).translated(0, -verticalScrollBar()->value()).toRect();
}

QRect LibrarySongListView::addButtonRect(std::size_t row) {
    // The empty rectangle contains no point, so hit tests on it simply fail.
    if (mode_ != Mode::pool || row >= pool_.size()) return {};
    const auto pieces = LibrarySongListLayout::poolRowPieces(pool_[row], toViewRect(QRectF(rowRect(row))),
                                                             clickMode_.has_value(), metrics_);
    // Rounds outwards to whole pixels, so the clickable area covers the whole drawn button.
    return toQRectF(pieces.addButton).toAlignedRect();
}

std::optional<std::size_t> LibrarySongListView::rowAt(QPoint viewportPoint) {
    // At scroll value 100, a pointer at y 20 looks for the row at content y 120.
    return layout().rowAt(viewportPoint.y() + verticalScrollBar()->value());
}

void LibrarySongListView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    const LibrarySongListLayout rows = layout();
    const double top = verticalScrollBar()->value();
    const auto visible = rows.visibleRows(top, viewport()->height());
    // The range is half open: the row at visible.end is no longer drawn.
    for (std::size_t row = visible.first; row < visible.end; ++row) {
        ViewRect frame = rows.rowFrame(row, viewport()->width());
        frame.y -= top;
        if (mode_ == Mode::items)
            paintItemRow(painter, items_[row], frame);
        else
            paintPoolRow(painter, pool_[row], frame);
    }
}

void LibrarySongListView::paintItemRow(QPainter& painter, const PlaylistItemRowContent& row, const ViewRect& frame) {
    // The tint is painted first so that the texts and marks lie on top of it.
    if (row.isCurrent)
        painter.fillPath(roundedRectPath(toQRectF(frame), 6), toQColor(tokens_.accent().withOpacity(0.12)));
    const auto pieces = LibrarySongListLayout::itemRowPieces(row, frame, metrics_);
    paintLine(painter, row.number, LibraryFonts::number, tokens_.textSecondary(), pieces.number, Qt::AlignRight);
    if (pieces.clock) paintGlyph(painter, "clock", markFont, tokens_.textSecondary(), centreOf(*pieces.clock));
    paintLine(painter, row.title, LibraryFonts::title, row.isSkipped ? tokens_.textSecondary() : tokens_.textPrimary(),
              pieces.title, Qt::AlignLeft, row.isSkipped);
    if (pieces.skippedMark)
        paintGlyph(painter, "eye.slash", markFont, tokens_.textSecondary(), centreOf(*pieces.skippedMark));
    if (pieces.currentMark)
        paintGlyph(painter, "speaker.wave.2.fill", markFont, tokens_.accent(), centreOf(*pieces.currentMark));
    paintLine(painter, row.time, LibraryFonts::time, tokens_.textSecondary(), pieces.time);
}

void LibrarySongListView::paintPoolRow(QPainter& painter, const PoolRowContent& row, const ViewRect& frame) {
    // addButtonRect() passes the same flag for the click mode; if the two differed, the button
    // would be drawn in one place and clicked in another.
    const auto pieces = LibrarySongListLayout::poolRowPieces(row, frame, clickMode_.has_value(), metrics_);
    paintLine(painter, row.title, LibraryFonts::title, tokens_.textPrimary(), pieces.title);
    paintLine(painter, row.whereText, LibraryFonts::caption,
              row.isInNoPlaylist ? systemOrange(tokens_.theme()) : tokens_.textSecondary(), pieces.where);
    paintLine(painter, row.time, LibraryFonts::time, tokens_.textSecondary(), pieces.time);
    // The add button: its symbol, and the menu indicator when a click adds at once.
    const RgbaColor tint = addEnabled_ ? tokens_.accent() : tokens_.accent().fadedTo(0.4);
    const ViewRect button = pieces.addButton;
    const ViewRect symbol{button.x, button.y, LibrarySongListLayout::addSymbolSide, button.height};
    paintGlyph(painter, row.addSymbol, addFont, tint, centreOf(symbol));
    if (clickMode_) {
        // The tip of a small downward arrow, centred in the indicator's part of the button. Its
        // arms rise 2.5 to each side, so it spans from 0.5 above the button's middle to 2 below
        // it.
        const QPointF tip(button.maxX() - LibrarySongListLayout::addIndicatorWidth / 2, button.midY() + 2);
        QPen pen(toQColor(tint), 1.4);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        const QPointF arm(2.5, 2.5);
        painter.drawLine(tip - arm, tip);
        painter.drawLine(tip, tip + QPointF(arm.x(), -arm.y()));
    }
}

std::unique_ptr<QMenu> LibrarySongListView::makeAddMenu(std::size_t row) {
    auto menu = std::make_unique<QMenu>();
    if (mode_ != Mode::pool || row >= pool_.size()) return menu;
    // The entries hold a copy of the ID rather than the row number, so an open menu still adds the
    // same song after setPool() has replaced the rows.
    const Uuid songID = pool_[row].songID;
    for (const auto& [mode, title] : addMenu_) {
        QAction* action = menu->addAction(QString::fromStdString(title));
        connect(action, &QAction::triggered, this, [this, songID, mode] {
            if (callbacks_.onAddSong) callbacks_.onAddSong(songID, mode);
        });
    }
    return menu;
}

void LibrarySongListView::mousePressEvent(QMouseEvent* event) {
    // A press with another button clears the remembered row, so the release that follows selects
    // nothing.
    pressedRow_ = event->button() == Qt::LeftButton ? rowAt(event->position().toPoint()) : std::nullopt;
}

void LibrarySongListView::mouseReleaseEvent(QMouseEvent* event) {
    // Taking the row out at every release makes one press count at most once. Pressing on one row
    // and releasing on another does nothing.
    const auto pressed = std::exchange(pressedRow_, std::nullopt);
    if (event->button() != Qt::LeftButton || !pressed || rowAt(event->position().toPoint()) != pressed) return;
    if (mode_ == Mode::items) {
        if (callbacks_.onSelectItem) callbacks_.onSelectItem(items_[*pressed].position);
        return;
    }
    // In the pool only the add button reacts; a click elsewhere on the row has no effect.
    const QRect button = addButtonRect(*pressed);
    if (!addEnabled_ || !button.contains(event->position().toPoint())) return;
    // QRect::right() is the last pixel inside, hence the + 1. For a button from x 300 to 340 and
    // an indicator 12 wide, say, clicks from x 328 on open the menu.
    const bool onIndicator = event->position().x() >= button.right() + 1 - LibrarySongListLayout::addIndicatorWidth;
    // Without a click mode there is nothing to add at once, so the whole button opens the menu.
    if (clickMode_ && !onIndicator) {
        if (callbacks_.onAddSong) callbacks_.onAddSong(pool_[*pressed].songID, *clickMode_);
        return;
    }
    // Open without waiting for it: the menu goes once it is closed, or with the view.
    QMenu* menu = makeAddMenu(*pressed).release();
    // Setting a parent without flags would turn the popup into an ordinary child widget, so its
    // window flags are passed along. From here on the view owns the menu.
    menu->setParent(this, menu->windowFlags());
    // deleteLater waits for the event loop, since the menu is still at work when it sends this
    // signal.
    connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    menu->popup(viewport()->mapToGlobal(button.bottomLeft()));
}

bool LibrarySongListView::viewportEvent(QEvent* event) {
    // Everything but tooltips must reach the base class, which passes the viewport's paint, mouse
    // and resize events to the handlers above.
    if (event->type() != QEvent::ToolTip) return QAbstractScrollArea::viewportEvent(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const auto row = rowAt(help->pos());
    QString tip;
    if (row && mode_ == Mode::pool && addButtonRect(*row).contains(help->pos())) {
        tip = QString::fromStdString(pool_[*row].addTooltip);
    } else if (row && mode_ == Mode::items) {
        const auto pieces =
            LibrarySongListLayout::itemRowPieces(items_[*row], toViewRect(QRectF(rowRect(*row))), metrics_);
        // The mark exists only on rows where the layout placed one, and the tooltip answers only
        // over the mark, not over the whole row.
        if (pieces.skippedMark && toQRectF(*pieces.skippedMark).contains(help->pos()))
            tip = QString::fromStdString(skippedTooltip_);
    }
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), tip, viewport());
    return true;
}

} // namespace cadenzio
