/*
 * Shows the help panel: a header above a stack that holds either the searchable topic list or one
 * topic's page. state_ decides what is shown; clicks and typing change it first, and the widgets
 * are then rebuilt from it. Opening a topic and going back run through crossFade, which takes a
 * picture, changes the state, refreshes and fades. A change of theme or screenshot folders
 * rebuilds the pages through applyTokens, while the query and the open topic survive in state_.
 */
#include "ui/help/qt/HelpPanelView.hpp"

#include "ui/drawing/TextStyle.hpp"
#include "ui/drawing/qt/QtTextMetrics.hpp"
#include "ui/help/HelpPanelShapes.hpp"
#include "ui/help/HelpScreenshots.hpp"
#include "ui/help/qt/HelpBackdrop.hpp"
#include "ui/help/qt/HelpBlockViews.hpp"
#include "ui/help/qt/HelpCrossFade.hpp"
#include "ui/help/qt/HelpDrawingView.hpp"
#include "ui/help/qt/HelpLabel.hpp"
#include "ui/help/qt/HelpSymbolPainter.hpp"
#include "ui/help/qt/HelpTopicCard.hpp"
#include "ui/lanes/qt/PanelPalette.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QBoxLayout>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>

namespace cadenzio {
namespace {

constexpr int headerHeight = 52;

QBoxLayout* bareLayout(QBoxLayout* layout, int spacing) {
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

/// A vertical scroller without a frame over the panel's own background, with a
/// thin bar in the theme's colours.
QScrollArea* scrollArea(const DesignTokens& tokens, QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    // The content takes the viewport's width, so texts wrap instead of needing the horizontal bar,
    // which is switched off.
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->viewport()->setAutoFillBackground(false);
    const QColor handle = toQColor(tokens.borderStrong());
    // The colour is written into the style text, so a new theme needs a new scroller. The 10 pixel
    // bar less a margin of 2 on each side leaves a handle 6 wide, and the radius of 3 makes its
    // ends round.
    area->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical { background: transparent; width: 10px; margin: 0; }"
                       "QScrollBar::handle:vertical { background: rgba(%1, %2, %3, %4); border-radius: 3px;"
                       " min-height: 28px; margin: 2px; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
            .arg(handle.red())
            .arg(handle.green())
            .arg(handle.blue())
            .arg(handle.alpha()));
    return area;
}

/// Puts the content into the scroller, keeping it transparent (a scroll area
/// makes its content fill its background).
void setScrolled(QScrollArea* area, QWidget* content) {
    // The scroll area takes ownership here and deletes the content it held before, so pointers
    // into the old content are invalid afterwards. The background flag has to be cleared after
    // this call, because the call sets it.
    area->setWidget(content);
    content->setAutoFillBackground(false);
}

} // namespace

HelpPanelView::HelpPanelView(std::optional<std::string> initialTopicID, std::vector<HelpTopic> topics,
                             std::string footer, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), state_(std::move(initialTopicID), std::move(topics), std::move(footer), std::move(onClose)),
      screenshotFolders_(HelpScreenshots::standardFolders()) {
    setFixedWidth(static_cast<int>(HelpPanelState::width));
    setObjectName("helpPanel");
    // The effect takes its outline from what the panel paints. The negative offset throws the
    // shadow to the left, past the panel's edge line.
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, 77));
    shadow->setBlurRadius(18);
    shadow->setOffset(-4, 0);
    setGraphicsEffect(shadow);

    auto* column = bareLayout(new QVBoxLayout(this), 0);
    // An empty placeholder. applyTokens swaps header and divider for real ones by replacing them
    // in the layout, so both must already be there, as must the stack and the cross-fade, before
    // it is called.
    header_ = new QWidget(this);
    column->addWidget(header_);
    divider_ = new HelpBackdrop(FigureShape{.fill = tokens_.separator()}, this);
    divider_->setFixedHeight(1);
    column->addWidget(divider_);
    content_ = new QStackedWidget(this);
    column->addWidget(content_, 1);
    crossFade_ = new HelpCrossFade(this);
    applyTokens();
}

void HelpPanelView::setTokens(const DesignTokens& tokens) {
    if (tokens == tokens_) return;
    tokens_ = tokens;
    applyTokens();
}

// Rebuilds at once, so that an open page looks up its screenshots in the new folders.
void HelpPanelView::setScreenshotFolders(std::vector<std::filesystem::path> folders) {
    screenshotFolders_ = std::move(folders);
    applyTokens();
}

void HelpPanelView::applyTokens() {
    QPalette palette = panelPalette(tokens_);
    // All three groups are set, so the background does not change when the window loses focus or
    // the panel is disabled.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, toQColor(tokens_.surface()));
    }
    setPalette(palette);

    // Everything is made again in the new colours; what the panel shows stays.
    auto* column = static_cast<QVBoxLayout*>(layout());
    // replaceWidget keeps the divider's place between header and content. It hands back the old
    // layout item, which the caller has to delete, and it leaves the old widget alive, so that is
    // deleted separately.
    auto* divider = new HelpBackdrop(FigureShape{.fill = tokens_.separator()}, this);
    divider->setFixedHeight(1);
    delete column->replaceWidget(divider_, divider);
    delete divider_;
    divider_ = divider;

    while (content_->count() > 0) {
        QWidget* page = content_->widget(0);
        // Removing a page from the stack does not delete it, hence the explicit delete. The member
        // pointers into the old pages dangle until buildList and the lines after it set them
        // again.
        content_->removeWidget(page);
        delete page;
    }
    buildList();
    topicScroll_ = scrollArea(tokens_, content_);
    topicScroll_->setObjectName("topicScroll");
    content_->addWidget(topicScroll_);
    // Forgetting the shown topic makes refresh build its page again in the new scroller, even
    // though the open topic is the same.
    shownTopicID_.reset();
    refresh();
}

// Builds the search row and the scroller below it, then fills in the results. refreshResults uses
// clearButton_ and listScroll_, so it can only run once both exist.
void HelpPanelView::buildList() {
    listPage_ = new QWidget(content_);
    listPage_->setObjectName("topicList");
    auto* column = bareLayout(new QVBoxLayout(listPage_), 0);

    auto* searchRow = new HelpBackdrop(FigureShape{.cornerRadius = 10, .fill = tokens_.surfaceElevated()}, listPage_);
    auto* row = bareLayout(new QHBoxLayout(searchRow), 8);
    row->setContentsMargins(10, 10, 10, 10);
    row->addWidget(new HelpDrawingView(
        HelpPanelShapes::symbol("magnifyingglass", TextStyle::body, tokens_.textSecondary()), searchRow));
    search_ = new QLineEdit(searchRow);
    search_->setObjectName("search");
    search_->setFrame(false);
    search_->setFont(toQFont(DrawFont{TextStyle::body}));
    search_->setPlaceholderText(QString::fromStdString(HelpPanelState::searchPlaceholder()));
    // Restores the query after a rebuild. This happens before textChanged is connected, as the
    // handler would otherwise run refreshResults before the new scroller is made.
    search_->setText(QString::fromStdString(state_.query()));
    QPalette fieldPalette = search_->palette();
    // A transparent base lets the rounded search row show through the field.
    fieldPalette.setColor(QPalette::Base, Qt::transparent);
    fieldPalette.setColor(QPalette::Text, toQColor(tokens_.textPrimary()));
    fieldPalette.setColor(QPalette::PlaceholderText, toQColor(tokens_.textSecondary()));
    search_->setPalette(fieldPalette);
    row->addWidget(search_, 1);
    auto* clear = new HelpDrawingButton(
        HelpPanelShapes::symbol("xmark.circle.fill", TextStyle::body, tokens_.textSecondary()), searchRow);
    clear->setObjectName("clearSearch");
    // Clicking the button leaves the keyboard focus in the search field, so typing can go on.
    clear->setFocusPolicy(Qt::NoFocus);
    clearButton_ = clear;
    row->addWidget(clear);
    // Clearing the field emits textChanged, so the query and the results follow through the same
    // handler as typing.
    connect(clear, &QAbstractButton::clicked, this, [this] { search_->clear(); });
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
        state_.setQuery(text.toStdString());
        refreshResults();
    });
    searchRow_ = searchRow;
    auto* searchPadding = bareLayout(new QVBoxLayout, 0);
    searchPadding->setContentsMargins(16, 16, 16, 16);
    searchPadding->addWidget(searchRow);
    column->addLayout(searchPadding);

    listScroll_ = scrollArea(tokens_, listPage_);
    listScroll_->setObjectName("listScroll");
    column->addWidget(listScroll_, 1);
    content_->addWidget(listPage_);
    refreshResults();
}

// Builds the whole result list anew for each change of the query. The search field and its clear
// button lie outside the scroller, so they survive being the cause of the rebuild. The footer
// follows the cards, or the message shown when nothing matches.
void HelpPanelView::refreshResults() {
    clearButton_->setVisible(state_.showsClearButton());

    // Has no parent until setScrolled hands it to the scroll area at the end.
    auto* content = new QWidget;
    auto* column = bareLayout(new QVBoxLayout(content), 8);
    column->setContentsMargins(16, 0, 16, 20);
    const std::vector<HelpTopic> results = state_.results();
    if (results.empty()) {
        auto* empty = new QWidget(content);
        empty->setObjectName("noResults");
        auto* emptyColumn = bareLayout(new QVBoxLayout(empty), 8);
        emptyColumn->setContentsMargins(0, 40, 0, 0);
        emptyColumn->addWidget(
            new HelpDrawingView(
                HelpPanelShapes::symbol("questionmark.folder", TextStyle::largeTitle, tokens_.textSecondary()), empty),
            0, Qt::AlignHCenter);
        QLabel* message = makeHelpLabel(HelpPanelState::noResults(), DrawFont{TextStyle::subheadline},
                                        tokens_.textSecondary(), empty);
        message->setAlignment(Qt::AlignHCenter);
        emptyColumn->addWidget(message);
        column->addWidget(empty);
    }
    for (const HelpTopic& topic : results) {
        auto* card = new HelpTopicCard(topic, tokens_, content);
        // The id is copied into the handler because results is a local list that is gone when the
        // card is clicked.
        connect(card, &QAbstractButton::clicked, this, [this, id = topic.id] { open(id); });
        column->addWidget(card);
    }
    QLabel* footer = makeHelpLabel(state_.footer(), DrawFont{TextStyle::caption2}, tokens_.textSecondary(), content);
    footer->setObjectName("footer");
    footer->setAlignment(Qt::AlignHCenter);
    footer->setContentsMargins(0, 8, 0, 0);
    column->addWidget(footer);
    column->addStretch(1);
    setScrolled(listScroll_, content);
}

// Makes a new header for the current state: a back button while the state asks for one, otherwise
// the symbol and title. The close button is there in both cases. It must run after the state has
// changed.
void HelpPanelView::refreshHeader() {
    auto* header = new QWidget(this);
    header->setObjectName("header");
    header->setFixedHeight(headerHeight);
    auto* row = bareLayout(new QHBoxLayout(header), 10);
    row->setContentsMargins(16, 0, 16, 0);
    if (state_.showsBackButton()) {
        auto* back = new QToolButton(header);
        back->setObjectName("back");
        back->setAutoRaise(true);
        back->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        back->setCursor(Qt::PointingHandCursor);
        const DrawFont font{TextStyle::subheadline, DrawFont::Weight::semibold};
        back->setFont(toQFont(font));
        back->setText(QString::fromStdString(HelpPanelState::backTitle()));
        back->setIconSize(QSize(11, 11));
        back->setIcon(QIcon(QPixmap::fromImage(
            HelpSymbolPainter::image("chevron.left", QSizeF(11, 11), toQColor(tokens_.accent()), 2))));
        QPalette palette = back->palette();
        palette.setColor(QPalette::ButtonText, toQColor(tokens_.accent()));
        palette.setColor(QPalette::Button, toQColor(tokens_.surface()));
        back->setPalette(palette);
        connect(back, &QAbstractButton::clicked, this, [this] { this->back(); });
        row->addWidget(back);
    } else {
        row->addWidget(new HelpDrawingView(
            HelpPanelShapes::symbol("questionmark.circle.fill", TextStyle::title2, tokens_.accent()), header));
        QLabel* title = makeHelpLabel(HelpPanelState::title(), DrawFont{TextStyle::title3, DrawFont::Weight::semibold},
                                      tokens_.textPrimary(), header);
        title->setObjectName("panelTitle");
        // The header has a fixed height, so the title stays on one line.
        title->setWordWrap(false);
        row->addWidget(title);
    }
    row->addStretch(1);
    auto* close = new HelpDrawingButton(HelpPanelShapes::closeButton(tokens_), header);
    close->setObjectName("close");
    close->setToolTip(QString::fromStdString(HelpPanelState::closeTitle()));
    close->setAccessibleName(QString::fromStdString(HelpPanelState::closeTitle()));
    connect(close, &QAbstractButton::clicked, this, [this] { state_.close(); });
    row->addWidget(close);

    // The old header may hold the button whose click got us here: let it go later.
    delete layout()->replaceWidget(header_, header);
    // The old header has left the layout but stays a child of the panel until the event loop
    // deletes it, so it is hidden meanwhile.
    header_->hide();
    header_->deleteLater();
    header_ = header;
    // A fade still running stays over the new header.
    crossFade_->raise();
}

// Brings header and content in line with state_. Going back to the list forgets the shown topic,
// so opening the same topic again builds a fresh page that starts at the top.
void HelpPanelView::refresh() {
    refreshHeader();
    const HelpTopic* topic = state_.openTopic();
    if (!topic) {
        shownTopicID_.reset();
        content_->setCurrentWidget(listPage_);
        return;
    }
    // An empty shownTopicID_ differs from any id, so the first topic after a reset is always
    // built. If the same topic is still shown, its page and scroll position are kept.
    if (shownTopicID_ != topic->id) showTopic(*topic);
    content_->setCurrentWidget(topicScroll_);
}

void HelpPanelView::showTopic(const HelpTopic& topic) {
    auto* page = new QWidget;
    page->setObjectName("topicPage");
    auto* column = bareLayout(new QVBoxLayout(page), 14);
    column->setContentsMargins(16, 16, 16, 28);
    auto* heading = bareLayout(new QHBoxLayout, 12);
    heading->addWidget(new HelpDrawingView(HelpPanelShapes::pageSymbol(topic.symbol, tokens_), page), 0,
                       Qt::AlignVCenter);
    QLabel* title = makeHelpLabel(topic.title.resolved(), DrawFont{TextStyle::title2, DrawFont::Weight::bold},
                                  tokens_.textPrimary(), page);
    title->setObjectName("title");
    heading->addWidget(title, 1);
    column->addLayout(heading);
    for (const HelpBlock& block : topic.blocks) {
        column->addWidget(HelpBlockViews::make(block, tokens_, screenshotFolders_, page));
    }
    column->addStretch(1);
    setScrolled(topicScroll_, page);
    // The scroller is reused from topic to topic and could still be at the last one's position.
    topicScroll_->verticalScrollBar()->setValue(0);
    shownTopicID_ = topic.id;
}

void HelpPanelView::open(const std::string& topicID) {
    // Capturing by reference is fine here, because crossFade runs the change before it returns.
    crossFade([&] { state_.open(topicID); });
}

void HelpPanelView::back() {
    crossFade([this] { state_.back(); });
}

// The order matters: the picture must be taken before the state and widgets change. A hidden panel
// yields a null picture, and then the change happens without a fade.
void HelpPanelView::crossFade(const std::function<void()>& change) {
    // What is on screen now, a fade still running included.
    QPixmap before = isVisible() ? grab() : QPixmap();
    change();
    refresh();
    if (!before.isNull()) crossFade_->start(std::move(before));
}

void HelpPanelView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(tokens_.surface()));
    painter.fillRect(QRectF(0, 0, 1, height()), toQColor(tokens_.separator()));
}

} // namespace cadenzio
