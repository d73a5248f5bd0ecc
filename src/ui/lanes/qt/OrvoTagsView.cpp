/*
 * Builds the panel's widgets once in the constructor and afterwards changes only their contents,
 * colours and height. New content replaces the grid's labels, recolours everything and then
 * measures the grid, because the height depends on how the new values wrap. A change of tokens
 * touches colours alone.
 */
#include "ui/lanes/qt/OrvoTagsView.hpp"

#include "ui/lanes/OrvoTagsTable.hpp"
#include "ui/lanes/qt/PanelPalette.hpp"
#include "ui/theme/qt/TokenPalette.hpp"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace cadenzio {

namespace {

// The width between the two side insets. The title is cut to it and the table's height is worked
// out for it.
constexpr int contentWidth = OrvoTagsTable::panelWidth - 2 * OrvoTagsTable::inset;

QLabel* plainLabel(QWidget* parent, int pixels, QFont::Weight weight = QFont::Normal) {
    auto* label = new QLabel(parent);
    // Tag text comes from a song's file and may contain markup; QLabel's default format would
    // detect and render it, while plain text shows it as written.
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(pixels);
    font.setWeight(weight);
    label->setFont(font);
    return label;
}

// A scroll area that asks for the height of its table, up to the maximum; given
// less, it scrolls.
class TableScrollArea final : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

    void setWantedHeight(int height) {
        wantedHeight_ = height;
        // Tells the enclosing layout that the size hint has changed; without it the layout would
        // go on using the old height.
        updateGeometry();
    }
    QSize sizeHint() const override { return {contentWidth, wantedHeight_}; }

private:
    int wantedHeight_ = 0;
};

} // namespace

OrvoTagsView::OrvoTagsView(QWidget* parent) : QWidget(parent) {
    setFixedWidth(OrvoTagsTable::panelWidth);
    setAutoFillBackground(true);

    auto* column = new QVBoxLayout(this);
    const int inset = OrvoTagsTable::inset;
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(OrvoTagsTable::spacing);

    auto* header = new QVBoxLayout;
    header->setSpacing(OrvoTagsTable::headerSpacing);
    heading_ = plainLabel(this, 15, QFont::DemiBold);
    heading_->setObjectName("heading");
    heading_->setText(QString::fromStdString(OrvoTagsTable::heading()));
    header->addWidget(heading_);
    title_ = plainLabel(this, 12);
    title_->setObjectName("title");
    header->addWidget(title_);
    column->addLayout(header);

    auto* area = new TableScrollArea(this);
    area->setObjectName("table");
    area->setFrameShape(QFrame::NoFrame);
    // Lets the grid follow the viewport's width, which is what makes long values wrap, as there is
    // no horizontal scroll bar.
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setMaximumHeight(OrvoTagsTable::maximumTableHeight);
    area->viewport()->setAutoFillBackground(false);
    grid_ = new QWidget(area);
    grid_->setAutoFillBackground(false);
    auto* gridLayout = new QGridLayout(grid_);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setHorizontalSpacing(OrvoTagsTable::columnSpacing);
    gridLayout->setVerticalSpacing(OrvoTagsTable::rowSpacing);
    gridLayout->setColumnStretch(1, 1);
    area->setWidget(grid_);
    table_ = area;
    column->addWidget(table_);
    column->addStretch();

    applyTokens();
    setContent({}, {});
}

void OrvoTagsView::setContent(const std::string& title, const std::vector<SongTag>& tags) {
    const QFontMetrics metrics(title_->font());
    title_->setText(metrics.elidedText(QString::fromStdString(title), Qt::ElideRight, contentWidth));

    // Deleting a label also takes it out of the grid layout. Both lists are cleared right after,
    // since applyTokens() walks them and must not meet a deleted label.
    for (QLabel* label : labels_) delete label;
    for (QLabel* value : values_) delete value;
    labels_.clear();
    values_.clear();
    auto* gridLayout = static_cast<QGridLayout*>(grid_->layout());
    int row = 0;
    for (const OrvoTagsRow& tagRow : OrvoTagsTable::rows(tags)) {
        QLabel* label = plainLabel(grid_, 13);
        label->setText(QString::fromStdString(tagRow.label));
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        QLabel* value = plainLabel(grid_, 13);
        value->setText(QString::fromStdString(tagRow.value));
        value->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        value->setWordWrap(true);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        // Long values wrap instead of widening the panel.
        QSizePolicy wrapping(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // The policy set here replaces the label's own, including the height-for-width flag that
        // word wrap turned on. Without the flag the layout would not ask how tall a value becomes
        // when wrapped.
        wrapping.setHeightForWidth(true);
        value->setSizePolicy(wrapping);
        gridLayout->addWidget(label, row, 0, Qt::AlignRight | Qt::AlignTop);
        gridLayout->addWidget(value, row, 1, Qt::AlignTop);
        labels_.push_back(label);
        values_.push_back(value);
        ++row;
    }
    table_->setVisible(!labels_.empty());
    // The labels just made have no token colours yet, and setTokens() would not supply them while
    // the tokens stay the same.
    applyTokens();
    fitTable();
}

void OrvoTagsView::fitTable() {
    auto* area = static_cast<TableScrollArea*>(table_);
    // Measured for the fixed content width rather than the grid's current one, so it works before
    // the panel has been laid out. With no rows the layout answers -1, which is raised to 0 below.
    const int needed = grid_->layout()->heightForWidth(contentWidth);
    const bool scrolls = needed > OrvoTagsTable::maximumTableHeight;
    // A table within the maximum can still be given less height than it wants, so the bar then
    // stays available as needed.
    area->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    area->setWantedHeight(std::min(std::max(needed, 0), OrvoTagsTable::maximumTableHeight));
}

void OrvoTagsView::setTokens(const DesignTokens& tokens) {
    // Equal tokens can be skipped because the constructor has already applied the default ones.
    if (tokens == tokens_) return;
    tokens_ = tokens;
    applyTokens();
}

void OrvoTagsView::applyTokens() {
    setPalette(panelPalette(tokens_));
    setTextColor(*heading_, tokens_.textPrimary());
    setTextColor(*title_, tokens_.textSecondary());
    for (QLabel* label : labels_) setTextColor(*label, tokens_.textSecondary());
    for (QLabel* value : values_) setTextColor(*value, tokens_.textPrimary());
}

} // namespace cadenzio
