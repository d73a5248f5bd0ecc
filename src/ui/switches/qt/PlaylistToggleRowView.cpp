/*
 * Paints the three texts of a row itself and leaves a gap between the second and the third for a
 * child SmallSwitch. New content goes through present(), which stores the row, hands its state to
 * the switch, then measures and repaints. The size hint, the switch position and the painting each
 * work out the same horizontal layout from pieces(), so a change of spacing or order must be made
 * in all three. A click only calls onToggle; the row changes when the owner calls setFullMode() or
 * setLooping().
 */
#include "ui/switches/qt/PlaylistToggleRowView.hpp"

#include "ui/theme/qt/QtColor.hpp"
#include "ui/theme/qt/ViewFont.hpp"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace cadenzio {
namespace {

constexpr double spacing = 8;

double textWidth(const QString& text, const QFont& font) { return QFontMetricsF(font).horizontalAdvance(text); }

} // namespace

PlaylistToggleRowView::PlaylistToggleRowView(PlaylistToggleRow row, bool onChoiceIsSymbol,
                                             std::function<void(bool)> onToggle, QWidget* parent)
    : QWidget(parent), onChoiceIsSymbol_(onChoiceIsSymbol), switch_(new SmallSwitch(std::move(onToggle), this)) {
    // Needs switch_ to exist already, because present() passes the state on to it.
    present(std::move(row));
}

void PlaylistToggleRowView::present(PlaylistToggleRow row) {
    row_ = std::move(row);
    switch_->setOn(row_.isSwitchOn);
    switch_->setEnabled(row_.isSwitchEnabled);
    setToolTip(QString::fromStdString(row_.tooltip));
    switch_->setAccessibleName(QString::fromStdString(row_.caption));
    // Emphasis changes the font weight and so the text widths: the parent layout must learn of the
    // new size hint, and the switch must move, even when the texts stay the same.
    updateGeometry();
    layOut();
    update();
}

void PlaylistToggleRowView::setTokens(const DesignTokens& tokens) {
    tokens_ = tokens;
    switch_->setTokens(tokens);
    update();
}

std::array<PlaylistToggleRowView::Piece, 3> PlaylistToggleRowView::pieces() const {
    auto choiceFont = [](bool emphasised) {
        return viewFont(TextStyle::caption, emphasised ? QFont::DemiBold : QFont::Normal);
    };
    const QFont onFont = onChoiceIsSymbol_ ? viewFont(15, row_.onChoice.isEmphasised ? QFont::Bold : QFont::Normal)
                                           : choiceFont(row_.onChoice.isEmphasised);
    // The order matters: layOut() reads the first two pieces by index, and paintEvent() leaves
    // room for the switch after the second.
    return {Piece{QString::fromStdString(row_.caption), viewFont(TextStyle::subheadline, QFont::Medium), false},
            Piece{QString::fromStdString(row_.offChoice.text), choiceFont(row_.offChoice.isEmphasised),
                  row_.offChoice.isEmphasised},
            Piece{QString::fromStdString(row_.onChoice.text), onFont, row_.onChoice.isEmphasised}};
}

QSize PlaylistToggleRowView::sizeHint() const {
    // Four items in a line, the three texts and the switch, have three gaps between them.
    double width = SmallSwitch::switchWidth + 3 * spacing;
    double height = SmallSwitch::switchHeight;
    for (const Piece& piece : pieces()) {
        width += textWidth(piece.text, piece.font);
        height = std::max(height, QFontMetricsF(piece.font).height());
    }
    // Rounded up, so that a fractional text width does not cost the last piece its edge.
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))};
}

void PlaylistToggleRowView::layOut() {
    const auto all = pieces();
    // With a caption 40 wide and an off choice 30 wide, x is 40 + 8 + 30 + 8 = 86.
    const double x = textWidth(all[0].text, all[0].font) + spacing + textWidth(all[1].text, all[1].font) + spacing;
    switch_->move(static_cast<int>(std::lround(x)), (height() - SmallSwitch::switchHeight) / 2);
}

void PlaylistToggleRowView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    double x = 0;
    int index = 0;
    for (const Piece& piece : pieces()) {
        const double width = textWidth(piece.text, piece.font);
        painter.setFont(piece.font);
        painter.setPen(toQColor(piece.isPrimary ? tokens_.textPrimary() : tokens_.textSecondary()));
        // The rectangle is a pixel wider than the measured text as a margin against rounding,
        // while x advances by the bare width to stay in step with layOut().
        painter.drawText(QRectF(x, 0, width + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, piece.text);
        x += width + spacing;
        // Past the off choice, x also skips the switch and its gap: from 86 the on choice starts
        // at 86 + 26 + 8 = 120.
        if (index++ == 1) x += SmallSwitch::switchWidth + spacing;
    }
}

void PlaylistToggleRowView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

PlaylistModeToggleView::PlaylistModeToggleView(bool isFullMode, std::function<void(bool)> setFullMode, QWidget* parent)
    : PlaylistToggleRowView(PlaylistToggleRow::mode(isFullMode), false, std::move(setFullMode), parent) {}

void PlaylistModeToggleView::setFullMode(bool isFullMode) { present(PlaylistToggleRow::mode(isFullMode)); }

PlaylistLoopToggleView::PlaylistLoopToggleView(bool isLooping, bool isEnabled, std::function<void(bool)> setLooping,
                                               QWidget* parent)
    : PlaylistToggleRowView(PlaylistToggleRow::loop(isLooping, isEnabled), true, std::move(setLooping), parent) {}

void PlaylistLoopToggleView::setLooping(bool isLooping, bool isEnabled) {
    present(PlaylistToggleRow::loop(isLooping, isEnabled));
}

} // namespace cadenzio
