/*
 * Turns PlaylistListValues into a PlaylistListContent and keeps a set of row widgets matched to
 * it. Both setValues and setTokens end in refresh, the one place where the content is derived and
 * the labels and rows are filled; tokens count as input because the content carries colours. Rows
 * are added and dropped only at the end of rows_, so a row keeps its position for its whole life.
 * Clicks go out through the callbacks with that position and alter nothing here.
 */
#include "ui/library/qt/PlaylistView.hpp"

#include "ui/drawing/qt/QtTextMetrics.hpp"
#include "ui/library/qt/LibraryPieces.hpp"
#include "ui/setlist/qt/SetlistPainting.hpp"
#include "ui/theme/qt/QtColor.hpp"
#include "ui/theme/qt/TokenPalette.hpp"
#include "ui/theme/qt/ViewFont.hpp"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace cadenzio {
namespace {

constexpr DrawFont markFont{13, DrawFont::Weight::regular};
constexpr DrawFont nextFont{10, DrawFont::Weight::regular};
// Row::paintEvent reserves this same width beside its text, so the painted text and the pin widget
// stay apart only while both use it.
constexpr int pinSide = 34;

/// The pin: a 34-point square, all of which takes the click.
class PinButton final : public QAbstractButton {
public:
    PinButton() {
        setFixedSize(pinSide, pinSide);
        setFocusPolicy(Qt::NoFocus);
    }
    void set(const PlaylistListRow& row) {
        symbol_ = row.pinSymbol;
        color_ = row.pinColor;
        setAccessibleName(QString::fromStdString(row.pinAccessibilityLabel));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintGlyph(painter, symbol_, markFont, color_, QRectF(rect()).center());
    }

private:
    std::string symbol_;
    RgbaColor color_;
};

} // namespace

/// One row: a plain button over the whole row with the title and its one mark.
class PlaylistView::Row final : public QAbstractButton {
public:
    // The layout holds nothing but a stretch and the pin at the right edge; the title and the
    // other marks are painted. The pin is a button of its own, so a click on it does not also
    // click the row.
    explicit Row(std::function<void()> onPin) : pin_(new PinButton) {
        setFocusPolicy(Qt::NoFocus);
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(10, 2, 6, 2);
        line->setSpacing(6);
        line->addStretch();
        line->addWidget(pin_);
        connect(pin_, &QAbstractButton::clicked, this, std::move(onPin));
        // 34 plus the margins of 2 above and below gives 38. It holds while the pin is hidden too,
        // so the mark does not change a row's minimum height.
        setMinimumHeight(pinSide + 4);
    }
    void set(const PlaylistListRow& row, const DesignTokens& tokens) {
        row_ = row;
        tokens_ = tokens;
        pin_->setVisible(row.mark == PlaylistListRow::Mark::pin);
        // The pin's symbol and label are refreshed only while it is the mark; a hidden pin keeps
        // its old ones.
        if (row.mark == PlaylistListRow::Mark::pin) pin_->set(row);
        setAccessibleName(QString::fromStdString(row.title));
        update();
    }
    QAbstractButton* pin() const { return pin_->isHidden() ? nullptr : pin_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        painter.fillRect(box, toQColor(row_.background));
        // The trailing mark: the speaker, or the next text beside the pin or alone.
        double right = box.right() - 6;
        if (row_.mark == PlaylistListRow::Mark::nowPlaying) {
            const double side = glyphSide(markFont);
            paintGlyph(painter, "speaker.wave.2.fill", markFont, tokens_.accent(),
                       QPointF(right - side / 2 - 4, box.center().y()));
            right -= side + 8;
        } else if (row_.mark == PlaylistListRow::Mark::pin) {
            right -= pinSide + 6;
        }
        // The playing row shows the speaker alone, even if the content gives it a next text.
        if (row_.nextText && row_.mark != PlaylistListRow::Mark::nowPlaying) {
            const QFont font = toQFont(nextFont);
            const double width = QFontMetricsF(font).horizontalAdvance(QString::fromStdString(*row_.nextText));
            painter.setFont(font);
            painter.setPen(toQColor(tokens_.playlistNext()));
            painter.drawText(QRectF(right - width, box.top(), width, box.height()), Qt::AlignVCenter,
                             QString::fromStdString(*row_.nextText));
            right -= width + 6;
        }
        const QFont font = toQFont(DrawFont{13, DrawFont::Weight::regular});
        painter.setFont(font);
        painter.setPen(toQColor(tokens_.textPrimary()));
        // Kept from going negative in a row too narrow for its marks; the title is then elided to
        // what is left.
        const QRectF title(box.left() + 10, box.top(), std::max(0.0, right - box.left() - 14), box.height());
        painter.drawText(
            title, Qt::AlignVCenter | Qt::AlignLeft,
            QFontMetricsF(font).elidedText(QString::fromStdString(row_.title), Qt::ElideRight, title.width()));
    }

private:
    PinButton* pin_;
    PlaylistListRow row_;
    DesignTokens tokens_;
};

/// The mode's label in an accent capsule.
class PlaylistView::ModeCapsule final : public QLabel {
public:
    ModeCapsule() {
        setFont(viewFont(TextStyle::caption));
        setContentsMargins(8, 4, 8, 4);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    void setTokens(const DesignTokens& tokens) {
        tokens_ = tokens;
        setTextColor(*this, tokens.accent());
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        painter.fillPath(roundedRectPath(box, box.height() / 2), toQColor(tokens_.accent().withOpacity(0.15)));
        // The label opens its own painter on this widget, and only one may be active at a time, so
        // this one ends first. The capsule is painted before the text to lie behind it.
        painter.end();
        QLabel::paintEvent(event);
    }

private:
    DesignTokens tokens_;
};

PlaylistView::PlaylistView(Callbacks callbacks, PlaylistListValues values, QWidget* parent)
    : QWidget(parent), callbacks_(std::move(callbacks)), values_(std::move(values)), title_(new QLabel),
      mode_(new ModeCapsule), loop_(new LibrarySymbolView(14, 12)), rowsLayout_(new QVBoxLayout) {
    auto* panel = new QVBoxLayout(this);
    panel->setContentsMargins(12, 12, 12, 12);
    panel->setSpacing(8);
    auto* header = new QHBoxLayout;
    title_->setFont(viewFont(TextStyle::headline, QFont::DemiBold));
    header->addWidget(title_);
    header->addStretch();
    header->addWidget(mode_);
    header->addWidget(loop_);
    panel->addLayout(header);

    auto* scroll = new QScrollArea;
    auto* host = new QWidget;
    host->setLayout(rowsLayout_);
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(0);
    // The stretch stays last in the layout and takes the spare height, which keeps a short list at
    // the top.
    rowsLayout_->addStretch();
    scroll->setWidget(host);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget, which turns background filling on for the widget it is given. With
    // both fills off, the rounded panel painted by this view shows through.
    host->setAutoFillBackground(false);
    panel->addWidget(scroll, 1);
    // Also fills the view for the first time, from the values stored above, since setTokens ends
    // in refresh.
    setTokens(tokens_);
}

void PlaylistView::setValues(PlaylistListValues values) {
    values_ = std::move(values);
    refresh();
}

void PlaylistView::setTokens(const DesignTokens& tokens) {
    tokens_ = tokens;
    applyTokenPalette(*this, tokens);
    mode_->setTokens(tokens);
    setTextColor(*title_, tokens.textPrimary());
    refresh();
}

QAbstractButton* PlaylistView::row(std::size_t position) const {
    return position < rows_.size() ? rows_[position] : nullptr;
}

QAbstractButton* PlaylistView::pin(std::size_t position) const {
    return position < rows_.size() ? rows_[position]->pin() : nullptr;
}

// Empty while the label is hidden, because refresh leaves the previous mode's text in it then.
QString PlaylistView::modeLabelText() const { return mode_->isHidden() ? QString() : mode_->text(); }

void PlaylistView::refresh() {
    content_ = PlaylistListContent::make(values_, tokens_);
    title_->setText(QString::fromStdString(content_.title));
    mode_->setVisible(content_.modeLabel.has_value());
    if (content_.modeLabel) mode_->setText(QString::fromStdString(*content_.modeLabel));
    loop_->setVisible(content_.showsLoopMark);
    loop_->setSymbol("infinity", tokens_.accent());
    loop_->setAccessibleName(QString::fromStdString(content_.loopAccessibilityLabel));

    while (rows_.size() < content_.rows.size()) {
        // Captured by value in both closures: the row at this place always shows content_.rows at
        // the same index, whichever song that is.
        const std::int64_t position = static_cast<std::int64_t>(rows_.size());
        auto* row = new Row([this, position] {
            if (callbacks_.onTogglePreselectedNext) callbacks_.onTogglePreselectedNext(position);
        });
        connect(row, &QAbstractButton::clicked, this, [this, position] {
            if (callbacks_.onSelectIndex) callbacks_.onSelectIndex(position);
        });
        // The index equals the number of rows so far, which puts the new row after them and before
        // the stretch.
        rowsLayout_->insertWidget(static_cast<int>(rows_.size()), row);
        rows_.push_back(row);
    }
    while (rows_.size() > content_.rows.size()) {
        Row* row = rows_.back();
        rows_.pop_back();
        row->hide();
        // Deletion waits for the event loop because refresh may run inside this row's own click,
        // when a callback passes new values at once; deleting it there would destroy the sender of
        // the running signal. Hiding takes it out of the layout meanwhile.
        row->deleteLater();
    }
    // Runs after both loops, when rows_ and content_.rows have equal length. Kept rows are
    // refilled too, as their song or colours may have changed.
    for (std::size_t k = 0; k < rows_.size(); ++k) rows_[k]->set(content_.rows[k], tokens_);
}

void PlaylistView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(roundedRectPath(QRectF(rect()), 10), toQColor(tokens_.surface()));
}

} // namespace cadenzio
