/*
 * Draws the patch grid and turns mouse clicks into patch changes for the host. Each setValues
 * builds a new layout from the host's values; painting, hit testing and geometry all read that
 * layout, so squares, labels and clicks agree on positions. The inner canvas draws headers and
 * squares and passes the pointer's cell to setHover, which repaints canvas and labels together. A
 * click only calls onSetOutputs_ with the toggled channels and leaves the stored values as they
 * are. Name fields exist only with a rename callback and are kept from one setValues to the next
 * by group id.
 */
#include "ui/patch/qt/PatchMatrixView.hpp"

#include "ui/geometry/qt/QtGeometry.hpp"
#include "ui/patch/qt/GroupNameField.hpp"
#include "ui/theme/SystemColors.hpp"
#include "ui/theme/qt/QtColor.hpp"
#include "ui/theme/qt/TokenPalette.hpp"
#include "ui/theme/qt/ViewFont.hpp"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace cadenzio {
namespace {

constexpr double topPadding = 6;
constexpr double bottomMargin = 4;
constexpr double columnSpacing = 10;
constexpr double cornerRadius = 8;
constexpr double headerSpacing = 3;
constexpr double nameBandHeight = 66;
/// Space kept free at either end of a rotated channel name.
constexpr double nameInset = 2;

QFont numberFont() { return viewFont(11, QFont::DemiBold, FontDesign::monospaced); }
QFont nameFont() { return viewFont(9); }

// The widget inside keeps the size that layOut gives it, as the area is told not to resize it.
QScrollArea* transparentScrollArea(QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(false);
    area->viewport()->setAutoFillBackground(false);
    area->setAutoFillBackground(false);
    return area;
}

} // namespace

/// The column headers and, below them, all squares of the grid in one canvas.
class PatchMatrixView::Canvas : public QWidget {
public:
    // Mouse tracking delivers moves with no button held, which the hover marks depend on.
    explicit Canvas(PatchMatrixView& view) : QWidget(), view_(view) {
        setMouseTracking(true);
        setAttribute(Qt::WA_TranslucentBackground);
    }

    double header() const { return view_.layout_.headerHeight(); }
    // The layout counts y from the top of the first row, while the canvas has the headers above
    // it. Points inside the header get a negative y, so the mouse handlers sort those out first.
    ViewPoint gridPoint(QPointF point) const { return {point.x(), point.y() - header()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        paintHeaders(painter);
        painter.translate(0, header());
        paintSquares(painter);
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        if (event->position().y() < header()) {
            view_.setHover(std::nullopt);
            return;
        }
        view_.setHover(view_.layout_.cell(gridPoint(event->position())));
    }

    void leaveEvent(QEvent*) override { view_.setHover(std::nullopt); }

    // A press of another button clears the flag as well, so a left release counts only if the left
    // button was the last one pressed.
    void mousePressEvent(QMouseEvent* event) override { pressed_ = event->button() == Qt::LeftButton; }
    // Qt sends a double click in place of the second press. Without this handler the second of two
    // quick clicks would find pressed_ false and be lost.
    void mouseDoubleClickEvent(QMouseEvent* event) override { pressed_ = event->button() == Qt::LeftButton; }

    void mouseReleaseEvent(QMouseEvent* event) override {
        if (!pressed_ || event->button() != Qt::LeftButton) return;
        pressed_ = false;
        if (event->position().y() < header()) return;
        // The cell under the release counts, not the one under the press; a release off the
        // squares changes nothing.
        const auto cell = view_.layout_.cell(gridPoint(event->position()));
        if (!cell || !view_.onSetOutputs_) return;
        const PatchChange change = view_.layout_.toggle(*cell);
        view_.onSetOutputs_(change.groupID, change.channels, change.layout);
    }

    // Only the header has tips. They give the column's channel name in full, where the header
    // itself may show it cut; an empty name shows no tip, since QToolTip hides on empty text.
    bool event(QEvent* event) override {
        if (event->type() != QEvent::ToolTip) return QWidget::event(event);
        const auto* help = static_cast<QHelpEvent*>(event);
        const auto column = headerColumn(help->pos());
        if (column) {
            QToolTip::showText(help->globalPos(), QString::fromStdString(view_.layout_.channelName(*column)), this);
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }

private:
    // Takes canvas coordinates. Both edges of a column count as inside, and a point within no
    // column's width gives no column.
    std::optional<int> headerColumn(QPoint point) const {
        if (point.y() < 0 || point.y() >= header()) return std::nullopt;
        for (int i = 0; i < view_.layout_.columnCount(); ++i) {
            const double x = PatchMatrixLayout::columnX(i);
            if (point.x() >= x && point.x() <= x + PatchMatrixLayout::cellWidth) return i;
        }
        return std::nullopt;
    }

    // Stacks name, number and level bar from the top, with y as the running offset. The heights
    // used here are not passed to the layout, whose headerHeight() sets where the squares begin,
    // so a change to one needs a matching change to the other or the bars run into the squares.
    void paintHeaders(QPainter& painter) {
        const PatchMatrixLayout& layout = view_.layout_;
        const DesignTokens& tokens = view_.tokens_;
        const QFontMetricsF numberMetrics(numberFont());
        for (int i = 0; i < layout.columnCount(); ++i) {
            const double x = PatchMatrixLayout::columnX(i);
            const bool hovered = view_.hover_ && view_.hover_->column == i;
            // Two or more group channels on one output make its number orange, which takes
            // precedence over the hover colour.
            const bool summed = layout.usage(i) >= 2;
            double y = 0;
            if (layout.hasChannelNames()) {
                painter.save();
                painter.setFont(nameFont());
                painter.setPen(toQColor(hovered ? tokens.textPrimary() : tokens.textSecondary()));
                // The origin moves to the middle of the name band and the axes turn by a quarter,
                // so the name reads upwards. The rectangle's width therefore runs along the band,
                // from -33 to 33 for a height of 66, and its height spans the column. The restore
                // below undoes this before the number is drawn.
                painter.translate(x + PatchMatrixLayout::cellWidth / 2, nameBandHeight / 2);
                painter.rotate(-90);
                painter.drawText(QRectF(-nameBandHeight / 2, -PatchMatrixLayout::cellWidth / 2, nameBandHeight,
                                        PatchMatrixLayout::cellWidth),
                                 Qt::AlignCenter, view_.shownChannelName(i));
                painter.restore();
                // With names the number starts at 66 + 3 = 69, without them at 0.
                y += nameBandHeight + headerSpacing;
            }
            painter.setFont(numberFont());
            painter.setPen(toQColor(summed    ? systemOrange(tokens.theme())
                                    : hovered ? tokens.textPrimary()
                                              : tokens.textSecondary()));
            // The rectangle reaches 10 beyond the cell on both sides, which leaves room for
            // numbers wider than the cell. Columns count from 0, the numbers shown from 1.
            painter.drawText(QRectF(x - 10, y, PatchMatrixLayout::cellWidth + 20, numberMetrics.height()),
                             Qt::AlignHCenter | Qt::AlignTop, QString::number(i + 1));
            y += numberMetrics.height() + headerSpacing;
            // The host may pass fewer levels than there are columns; the rest are drawn as 0.
            const double level =
                static_cast<std::size_t>(i) < view_.values_.outputLevels.size() ? view_.values_.outputLevels[i] : 0;
            const RgbaColor bar = PatchMatrixLayout::levelShowsSignal(level)
                                      ? tokens.meterGreen().fadedTo(PatchMatrixLayout::levelOpacity(level))
                                      : tokens.textSecondary().fadedTo(PatchMatrixLayout::levelOpacity(level));
            painter.setPen(Qt::NoPen);
            painter.setBrush(toQColor(bar));
            painter.drawRoundedRect(
                QRectF(x + 4, y, PatchMatrixLayout::levelBarWidth, PatchMatrixLayout::levelBarHeight), 2, 2);
        }
    }

    // Expects the painter to be moved down by the header already, as layout squares count from the
    // top of the first row.
    void paintSquares(QPainter& painter) {
        const PatchMatrixLayout& layout = view_.layout_;
        const DesignTokens& tokens = view_.tokens_;
        const auto& hover = view_.hover_;
        const QColor crosshair = toQColor(tokens.textSecondary().fadedTo(0.12));
        const QColor plain = toQColor(tokens.surfaceElevated().fadedTo(0.7));
        const int rows = static_cast<int>(layout.rows().size());
        for (int k = 0; k < rows; ++k) {
            // One channel per row, so a row has at most one ticked square, while a column may have
            // several.
            const int patched = layout.patchedChannel(k);
            for (int i = 0; i < layout.columnCount(); ++i) {
                const QRectF square = toQRectF(layout.square(k, i));
                painter.setPen(Qt::NoPen);
                // The hovered cell tints its whole row and column, which leads the eye to the tag
                // and the output number.
                painter.setBrush(hover && (hover->row == k || hover->column == i) ? crosshair : plain);
                painter.drawRoundedRect(square, PatchMatrixLayout::squareCornerRadius,
                                        PatchMatrixLayout::squareCornerRadius);
                // The fill goes over the base square and the tick over the fill. The colour
                // follows the output's usage: with two rows on output 3, both of their squares
                // turn orange.
                if (i == patched) {
                    painter.setBrush(toQColor(layout.usage(i) >= 2 ? systemOrange(tokens.theme()) : tokens.accent()));
                    painter.drawRoundedRect(square, PatchMatrixLayout::squareCornerRadius,
                                            PatchMatrixLayout::squareCornerRadius);
                    const auto points = PatchMatrixLayout::checkMark(toViewRect(square));
                    QPainterPath check(toQPointF(points[0]));
                    check.lineTo(toQPointF(points[1]));
                    check.lineTo(toQPointF(points[2]));
                    painter.setBrush(Qt::NoBrush);
                    painter.setPen(
                        QPen(toQColor(tokens.textOnAccent()), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                    // The path stays open, and with the brush switched off only its two strokes
                    // are drawn.
                    painter.drawPath(check);
                } else if (hover && hover->row == k && hover->column == i) {
                    // The outline marks the square a click would patch; a ticked square under the
                    // pointer does not get it.
                    painter.setBrush(Qt::NoBrush);
                    painter.setPen(QPen(toQColor(tokens.accent().fadedTo(0.8)), 1.5));
                    painter.drawRoundedRect(square, PatchMatrixLayout::squareCornerRadius,
                                            PatchMatrixLayout::squareCornerRadius);
                }
            }
        }
    }

    PatchMatrixView& view_;
    bool pressed_ = false;
};

/// The row labels: the channel tag of each row and, with renaming, each group's name field.
class PatchMatrixView::Labels : public QWidget {
public:
    explicit Labels(PatchMatrixView& view, QWidget* parent) : QWidget(parent), view_(view) {}

protected:
    // Uses rowY without a header offset, because layOut places this widget below the header. That
    // keeps every tag level with its row of squares.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.setFont(numberFont());
        const PatchMatrixLayout& layout = view_.layout_;
        // With renaming, the tags move right to clear the name fields and a gap of 6.
        const double tagX = view_.onRenameGroup_ ? PatchMatrixLayout::nameSlotWidth + 6 : 0;
        for (int k = 0; k < static_cast<int>(layout.rows().size()); ++k) {
            const bool hovered = view_.hover_ && view_.hover_->row == k;
            painter.setPen(toQColor(hovered ? view_.tokens_.textPrimary() : view_.tokens_.textSecondary()));
            painter.drawText(
                QRectF(tagX - 4, layout.rowY(k), PatchMatrixLayout::tagWidth + 8, PatchMatrixLayout::cellHeight),
                Qt::AlignCenter, QString::fromStdString(layout.channelTag(k)));
        }
    }

private:
    PatchMatrixView& view_;
};

// The layout is told about renaming through the member, since the parameter has been moved from by
// then. This relies on onRenameGroup_ being declared before layout_.
PatchMatrixView::PatchMatrixView(RenameGroup onRenameGroup, SetOutputs onSetOutputs, QWidget* parent)
    : QWidget(parent), onRenameGroup_(std::move(onRenameGroup)), onSetOutputs_(std::move(onSetOutputs)),
      layout_({}, 2, {}, static_cast<bool>(onRenameGroup_)) {
    // Two scroll areas are nested. The outer one moves labels and grid up and down together; the
    // inner one holds only the canvas and moves it sideways, so the labels stay in view while the
    // columns scroll. Each has the other direction's bar switched off.
    scroll_ = transparentScrollArea(this);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    content_ = new QWidget();
    content_->setAutoFillBackground(false);
    labels_ = new Labels(*this, content_);
    gridScroll_ = transparentScrollArea(content_);
    gridScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gridScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Created without a parent; setWidget below makes the scroll area its owner, as it does for
    // content_.
    canvas_ = new Canvas(*this);
    gridScroll_->setWidget(canvas_);
    scroll_->setWidget(content_);
    // A scroll area fills its widget's background; the surface of the rounded frame shows through instead.
    canvas_->setAutoFillBackground(false);
    // Has to come after setWidget, which turns the filling on again.
    content_->setAutoFillBackground(false);
    applyTokenPalette(*this, tokens_);
    // Comes last because it uses the child widgets created above; it lays out an empty grid with
    // the default of two outputs.
    setValues({});
}

QWidget* PatchMatrixView::gridCanvas() const { return canvas_; }

QString PatchMatrixView::shownChannelName(int column) const {
    // The name has 66 - 2 * 2 = 62 pixels along the band, and one that fits comes back whole. The
    // font has to be the one paintHeaders draws with, or the measured width would be wrong.
    const QString name = QString::fromStdString(PatchMatrixLayout::shortChannelName(layout_.channelName(column)));
    // Ports of one card often share the start of their names and differ at the end.
    return QFontMetricsF(nameFont()).elidedText(name, Qt::ElideLeft, nameBandHeight - 2 * nameInset);
}

// The reverse of the canvas's gridPoint, rounded to whole pixels.
QPoint PatchMatrixView::canvasPoint(ViewPoint gridPoint) const {
    return QPointF(gridPoint.x, gridPoint.y + layout_.headerHeight()).toPoint();
}

// Without a rename callback the result is null for every group, since no fields are ever made.
GroupNameField* PatchMatrixView::nameField(const Uuid& groupID) const {
    const auto found = nameFields_.find(groupID);
    return found == nameFields_.end() ? nullptr : found->second;
}

void PatchMatrixView::setValues(Values values) {
    // The order matters: the layout is built from the stored values, and the hover check, the name
    // fields and layOut then read the new layout.
    values_ = std::move(values);
    layout_ = PatchMatrixLayout(values_.groups, values_.patchChannelCount, values_.channelNames,
                                static_cast<bool>(onRenameGroup_));
    // A hovered cell survives new values as long as it exists. When four rows become three, a
    // hover on row 3 is dropped and one on row 2 stays.
    if (hover_ && (hover_->row >= static_cast<int>(layout_.rows().size()) || hover_->column >= layout_.columnCount()))
        hover_.reset();
    rebuildNameFields();
    layOut();
    // sizeHint depends on the layout, so the parent's layout has to ask for it again.
    updateGeometry();
    // New levels or patches often leave the size unchanged, so the repaint is requested
    // explicitly.
    canvas_->update();
    labels_->update();
}

void PatchMatrixView::setTokens(const DesignTokens& tokens) {
    tokens_ = tokens;
    applyTokenPalette(*this, tokens);
    update();
    canvas_->update();
    labels_->update();
}

void PatchMatrixView::setHover(std::optional<PatchMatrixCell> hover) {
    // Moves within one square end here and cause no repaint.
    if (hover == hover_) return;
    hover_ = hover;
    canvas_->update();
    labels_->update();
}

// Reuses the field of each group that is still there, so focus and a half-typed name outlast an
// update. Going from groups A, B to B, C keeps B's field, creates one for C and deletes A's.
void PatchMatrixView::rebuildNameFields() {
    if (!onRenameGroup_) return;
    std::map<Uuid, GroupNameField*> kept;
    for (const TrackGroup& group : values_.groups) {
        // A group id listed twice gets one field, named after its first entry.
        if (kept.count(group.id)) continue;
        GroupNameField* field = nameField(group.id);
        if (field) {
            // Taken out of the old map because whatever remains there is deleted below.
            nameFields_.erase(group.id);
            field->setName(group.name);
        } else {
            // The closure needs its own copy of the id: group refers into values_.groups, which
            // the next setValues replaces.
            const Uuid id = group.id;
            field = new GroupNameField(
                group.name, [this, id](const std::string& name) { onRenameGroup_(id, name); }, labels_);
            // A child added to a parent that is already visible stays hidden until it is shown.
            field->show();
        }
        kept[group.id] = field;
    }
    for (auto& [id, field] : nameFields_) delete field;
    nameFields_ = std::move(kept);
    for (int k = 0; k < static_cast<int>(layout_.rows().size()); ++k) {
        const PatchMatrixRow& row = layout_.rows()[static_cast<std::size_t>(k)];
        // A group has one field, on the row of its first channel.
        if (row.channelIndex != 0) continue;
        // Relies on the layout's rows coming from the same groups as the fields, as setValues
        // ensures. For any other id, operator[] would insert a null pointer, which the next line
        // would follow.
        GroupNameField* field = nameFields_[row.group.id];
        // The field is never taller than its row and sits in the middle of it.
        const int height = std::min(field->sizeHint().height(), static_cast<int>(PatchMatrixLayout::cellHeight));
        field->setGeometry(0, static_cast<int>(layout_.rowY(k) + (PatchMatrixLayout::cellHeight - height) / 2),
                           static_cast<int>(PatchMatrixLayout::nameSlotWidth), height);
    }
}

double PatchMatrixView::bottomPadding() const { return onRenameGroup_ ? 8 : 18; }

// The closing 2 on both axes is the frame, one pixel a side, which layOut leaves free. Without
// renaming the height comes to 6 + 18 + 4 + 2 = 30 more than header and rows, with renaming to 20
// more.
QSize PatchMatrixView::sizeHint() const {
    const double height =
        topPadding + layout_.headerHeight() + std::max(layout_.contentHeight(), 1.0) + bottomPadding() + bottomMargin;
    const double width = layout_.labelColumnWidth() + columnSpacing + layout_.gridWidth() + 2;
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height + 2))};
}

// Sets all child geometry from the layout and the current size, so it runs after new values and
// after each resize. An empty grid counts as one pixel high.
void PatchMatrixView::layOut() {
    const double gridHeight = std::max(layout_.contentHeight(), 1.0);
    canvas_->setFixedSize(static_cast<int>(std::ceil(layout_.gridWidth())),
                          static_cast<int>(std::ceil(layout_.headerHeight() + gridHeight)));
    // With renaming the view may grow freely and scrolls below its content height. Without it, the
    // height is capped at 36 above header and rows, slightly more than sizeHint asks for.
    if (onRenameGroup_) {
        setMinimumHeight(260);
        setMaximumHeight(QWIDGETSIZE_MAX);
    } else {
        setMinimumHeight(0);
        setMaximumHeight(static_cast<int>(std::ceil(layout_.contentHeight() + layout_.headerHeight() + 36)));
    }
    const QRect inside = rect().adjusted(1, 1, -1, -1);
    scroll_->setGeometry(inside);
    // Worked out here rather than read from the scroll area, whose viewport follows only once it is shown.
    const int contentHeight =
        static_cast<int>(topPadding + layout_.headerHeight() + gridHeight + bottomPadding() + bottomMargin);
    // The outer area never shows a sideways bar, so the vertical bar's width has to come off the
    // content here. For example, 40 of header and 100 of rows with renaming need 6 + 40 + 100 + 8
    // + 4 = 158; in 150 pixels the bar is counted, in 160 it is not.
    const int verticalBar = contentHeight > inside.height() ? scroll_->verticalScrollBar()->sizeHint().width() : 0;
    const int viewportWidth = std::max(inside.width() - verticalBar, 1);
    const int labelWidth = static_cast<int>(layout_.labelColumnWidth());
    const int gridX = labelWidth + static_cast<int>(columnSpacing);
    const int gridViewWidth = std::max(viewportWidth - gridX, 1);
    const bool needsScrollBar = canvas_->width() > gridViewWidth;
    // The larger of padding and bar is added below the canvas. A bar 14 high replaces a padding of
    // 8, but fits within one of 18.
    const int scrollBarHeight = needsScrollBar ? gridScroll_->horizontalScrollBar()->sizeHint().height() : 0;
    // The sideways scroll bar takes the padding under the grid, so that it stays inside the frame.
    const int gridViewHeight = canvas_->height() + std::max(static_cast<int>(bottomPadding()), scrollBarHeight);
    gridScroll_->setGeometry(gridX, static_cast<int>(topPadding), gridViewWidth, gridViewHeight);
    // The grid area starts at the top padding and has the headers inside it, so starting the
    // labels one header lower puts both on the same rows.
    labels_->setGeometry(0, static_cast<int>(topPadding + layout_.headerHeight()), labelWidth,
                         static_cast<int>(std::ceil(gridHeight)));
    content_->resize(viewportWidth, static_cast<int>(topPadding) + gridViewHeight + static_cast<int>(bottomMargin));
}

void PatchMatrixView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The half pixel puts the one-pixel line on pixel centres, which keeps the straight edges
    // sharp.
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(toQColor(tokens_.borderSubtle()), 1));
    painter.setBrush(toQColor(tokens_.surface()));
    painter.drawRoundedRect(shape, cornerRadius, cornerRadius);
}

void PatchMatrixView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

} // namespace cadenzio
