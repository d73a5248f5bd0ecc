/*
 * Turns the run's state, the last check, the theme and the fold flag into widgets. A setter stores
 * its value and calls rebuild(), which has Content::make() work out what to show and then replaces
 * the header, the divider, the body and the leading line as a whole. No child is updated in place,
 * so whatever a child holds, such as the scroll position or focus, is lost with each rebuild.
 * Clicks leave through the callbacks, except on the fold line, which flips showsOK_ and rebuilds.
 */
#include "ui/preflight/qt/PreflightPanelView.hpp"

#include "ui/lanes/qt/PanelPalette.hpp"
#include "ui/preflight/PreflightPanelContent.hpp"
#include "ui/preflight/qt/PreflightPanelPieces.hpp"
#include "ui/theme/qt/QtColor.hpp"
#include "ui/theme/qt/TokenPalette.hpp"

#include <QBoxLayout>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>

namespace cadenzio {
namespace {

using Content = PreflightPanelContent;

// Shared by the header and the body pages, and subtracted again when the current file name is cut
// to fit.
constexpr int inset = 16;
constexpr int headerHeight = 52;

QString qs(const std::string& text) { return QString::fromStdString(text); }

/// A plain-text label in a style and colour; wrapping ones grow to fit their text.
QLabel* label(const std::string& text, QFont font, RgbaColor color, bool wraps, QWidget* parent) {
    auto* label = new QLabel(qs(text), parent);
    // Left to itself, a QLabel guesses the format; plain text shows a file name or title
    // containing angle brackets as it is written.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    setTextColor(*label, color);
    if (wraps) {
        label->setWordWrap(true);
        // This policy replaces the label's own, so it has to carry the height-for-width flag
        // itself. Without it a layout would not ask how high the text gets at the width it is
        // given, and wrapped lines could be cut off.
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        label->setSizePolicy(policy);
    }
    return label;
}

/// A widget that only fills itself with one colour.
class ColourLine final : public QWidget {
public:
    ColourLine(RgbaColor color, QWidget* parent) : QWidget(parent), color_(color) {
        // The leading line lies on top of the other children, so without this it would take the
        // clicks in the column it covers.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), toQColor(color_)); }

private:
    RgbaColor color_;
};

/// A vertical scroll area without a frame that shows `content` on the panel's
/// surface, with a slim scroll bar in the theme's colours.
QScrollArea* scrolling(QWidget* content, const DesignTokens& tokens, QWidget* parent) {
    auto* area = new QScrollArea(parent);
    // The handle colour is written with its alpha, so a translucent token stays translucent.
    // Setting the line buttons to no height removes the arrows at both ends.
    area->verticalScrollBar()->setStyleSheet(
        QString("QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }"
                "QScrollBar::handle:vertical { background: %1; border-radius: 3px; min-height: 24px; }"
                "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
            .arg(toQColor(tokens.borderStrong()).name(QColor::HexArgb)));
    area->setFrameShape(QFrame::NoFrame);
    // The page follows the width of the viewport, which lets its labels wrap again when the scroll
    // bar takes room. With the horizontal bar off, anything wider than that could not be reached.
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    // The area takes ownership of `content`, so callers may create it without a parent. Its layout
    // must already be set by this point for the area to size it properly.
    area->setWidget(content);
    return area;
}

QVBoxLayout* columnOf(QWidget* widget, int spacing, int margin) {
    auto* column = new QVBoxLayout(widget);
    column->setSpacing(spacing);
    column->setContentsMargins(margin, margin, margin, margin);
    return column;
}

} // namespace

PreflightPanelView::PreflightPanelView(Callbacks callbacks, QWidget* parent)
    : QWidget(parent), callbacks_(std::move(callbacks)) {
    // The cut of the current file name counts on this width, so the panel must not become
    // resizable sideways without changing that too.
    setFixedWidth(Content::width);
    // The background is filled with the palette's Window colour, which rebuild() sets to the
    // theme's surface.
    setAutoFillBackground(true);
    column_ = new QVBoxLayout(this);
    // No margins here, so that the divider reaches both edges; the header and the pages bring
    // their own.
    column_->setSpacing(0);
    column_->setContentsMargins(0, 0, 0, 0);

    auto* shadow = new QGraphicsDropShadowEffect(this);
    // An alpha of 77 out of 255 is about 30 percent black. The negative offset below casts the
    // shadow to the left of the panel.
    shadow->setColor(QColor(0, 0, 0, 77));
    shadow->setBlurRadius(18);
    shadow->setOffset(-4, 0);
    setGraphicsEffect(shadow);
    // Fills the panel before any setter is called. column_ must exist by now, because rebuild()
    // adds to it.
    rebuild();
}

void PreflightPanelView::setState(const PreflightState& state) {
    // An equal value leaves the children alone. Otherwise a repeated report of the same state
    // would send the list back to its top and drop the focus.
    if (state == state_) return;
    state_ = state;
    rebuild();
}

void PreflightPanelView::setLastCheck(const std::optional<PreflightLastCheck>& lastCheck) {
    if (lastCheck == lastCheck_) return;
    lastCheck_ = lastCheck;
    rebuild();
}

void PreflightPanelView::setTokens(const DesignTokens& tokens) {
    if (tokens == tokens_) return;
    tokens_ = tokens;
    rebuild();
}

// Rebuilds even for an unchanged zone, unlike the other setters.
void PreflightPanelView::setTimeZoneForTesting(std::string timeZoneID) {
    timeZoneID_ = std::move(timeZoneID);
    rebuild();
}

void PreflightPanelView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The leading line is in no layout, so its height has to follow the panel by hand. The check
    // covers a resize that arrives before the line is built.
    if (leadingLine_) leadingLine_->setGeometry(0, 0, 1, height());
}

void PreflightPanelView::rebuild() {
    // Worked out once, so the header and the body describe the same moment. It is local: a click
    // handler that needs a part of it later must copy that part.
    const Content content = Content::make(state_, lastCheck_, showsOK_, tokens_, timeZoneID_);
    QPalette palette = panelPalette(tokens_);
    palette.setColor(QPalette::Window, toQColor(tokens_.surface()));
    setPalette(palette);

    // A rebuild may run inside a click of one of the old children, so they go later;
    // out of sight and out of the layout at once.
    for (QWidget* old : {header_, divider_, body_, leadingLine_}) {
        if (!old) continue;
        // Hiding also silences the Escape shortcut of an old progress page, which would otherwise
        // stay active until the page is deleted.
        old->hide();
        column_->removeWidget(old);
        // Deletion waits for the event loop, and until then the old widget is still a child of the
        // panel. A search by object name made right after a rebuild can therefore find the old
        // "start" button as well as the new one.
        old->deleteLater();
    }

    header_ = buildHeader(content);
    divider_ = new ColourLine(tokens_.separator(), this);
    divider_->setFixedHeight(1);
    body_ = buildBody(content);
    column_->addWidget(header_);
    column_->addWidget(divider_);
    // The body alone stretches, taking the height left under the header and divider.
    column_->addWidget(body_, 1);

    // Drawn over the panel along its leading edge.
    leadingLine_ = new ColourLine(tokens_.separator(), this);
    leadingLine_->setGeometry(0, 0, 1, height());
    // A layout shows the widgets added to it, but this one is in none, so on a visible panel it
    // would stay hidden without this call.
    leadingLine_->show();
    leadingLine_->raise();
}

QWidget* PreflightPanelView::buildHeader(const Content& content) {
    auto* header = new QWidget(this);
    header->setFixedHeight(headerHeight);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(inset, 0, inset, 0);
    row->setSpacing(10);
    row->addWidget(new PreflightSymbolView(PreflightSymbol::checklist, tokens_.accent(), 20, header));
    row->addWidget(label(content.headerTitle, preflightFont(PreflightTextStyle::title3, QFont::DemiBold),
                         tokens_.textPrimary(), false, header));
    // The stretch pushes the close button to the far edge.
    row->addStretch(1);
    auto* close = new PreflightCloseButton(tokens_.surfaceElevated(), tokens_.textSecondary(), header);
    close->setObjectName("close");
    // The button paints only a cross, so the tooltip and the accessible name are what carry its
    // title.
    close->setToolTip(qs(content.closeTitle));
    close->setAccessibleName(qs(content.closeTitle));
    connect(close, &QAbstractButton::clicked, this, [this] {
        // Each callback is optional: with none set, the click does nothing. It is looked up at the
        // moment of the click.
        if (callbacks_.onClose) callbacks_.onClose();
    });
    row->addWidget(close);
    return header;
}

QWidget* PreflightPanelView::buildBody(const Content& content) {
    // The two builders below hold this copy by reference, which works because they run only before
    // this method returns. The click handlers outlive it, so they must not capture it.
    const DesignTokens tokens = tokens_;
    // Serves both the intro and the report, so starting and checking again share the name "start"
    // and the same callback.
    const auto startButton = [this, &tokens](const std::string& title, QWidget* parent) {
        auto* button = new PreflightAccentButton(
            PreflightAccentButton::Shape::wideRoundedRect, qs(title), PreflightSymbol::checkmarkShield, tokens.accent(),
            tokens.textOnAccent(), preflightFont(PreflightTextStyle::headline), parent);
        button->setObjectName("start");
        connect(button, &QAbstractButton::clicked, this, [this] {
            if (callbacks_.onStart) callbacks_.onStart();
        });
        return button;
    };
    const auto findingCard = [this, &tokens](const Content::FindingCard& card, QWidget* parent) {
        // The finding's colour goes to the severity bar and the symbol, while the fill stays
        // neutral. There is no outline.
        auto* frame = new PreflightCardFrame({tokens.surfaceElevated(), 12, std::nullopt, card.color}, parent);
        // The finding's id makes the name unique as far as the ids are: an id of "fonts" gives
        // "card:fonts", and its button "action:fonts".
        frame->setObjectName(qs("card:" + card.id));
        auto* row = new QHBoxLayout(frame);
        row->setContentsMargins(12, 12, 12, 12);
        row->setSpacing(10);
        auto* symbolColumn = new QVBoxLayout;
        // One unit of space lowers the symbol towards the middle of the title's first line. The
        // stretch under it keeps it up there when the texts wrap and the card grows.
        symbolColumn->setContentsMargins(0, 1, 0, 0);
        symbolColumn->addWidget(new PreflightSymbolView(card.symbol, card.color, 15, frame));
        symbolColumn->addStretch(1);
        row->addLayout(symbolColumn);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(4);
        texts->addWidget(label(card.title, preflightFont(PreflightTextStyle::subheadline, QFont::DemiBold),
                               tokens.textPrimary(), true, frame));
        if (card.detail)
            texts->addWidget(
                label(*card.detail, preflightFont(PreflightTextStyle::caption), tokens.textSecondary(), true, frame));
        if (card.action) {
            texts->addSpacing(2);
            auto* button = new PreflightAccentButton(
                PreflightAccentButton::Shape::capsule, qs(card.actionLabel), std::nullopt, tokens.accent(),
                tokens.textOnAccent(), preflightFont(PreflightTextStyle::caption, QFont::DemiBold), frame);
            button->setObjectName(qs("action:" + card.id));
            // The action is copied into the handler because `card` belongs to the content of the
            // running rebuild and is gone by the time of a click.
            connect(button, &QAbstractButton::clicked, this, [this, action = *card.action] {
                if (callbacks_.onAction) callbacks_.onAction(action);
            });
            texts->addWidget(button, 0, Qt::AlignLeft);
        }
        row->addLayout(texts, 1);
        return frame;
    };

    // The body holds exactly one of three alternatives. Intro and progress are tested first and
    // return; what is left is the report.
    if (const auto* intro = std::get_if<Content::Intro>(&content.body)) {
        // Created without a parent, since the scroll area takes it over at the end. The progress
        // page isn't scrolled and gets the panel as its parent instead.
        auto* page = new QWidget;
        auto* column = columnOf(page, 16, inset);
        column->addWidget(
            label(intro->description, preflightFont(PreflightTextStyle::body), tokens.textPrimary(), true, page));
        column->addWidget(
            label(intro->caution, preflightFont(PreflightTextStyle::callout), tokens.textSecondary(), true, page));
        column->addWidget(startButton(intro->startTitle, page));
        // Without a last check the card is left out altogether, and the start button ends the
        // page.
        if (const auto& last = intro->lastCheck) {
            auto* card = new PreflightCardFrame({tokens.surfaceElevated(), 12, std::nullopt, std::nullopt}, page);
            card->setObjectName("lastCheck");
            auto* row = new QHBoxLayout(card);
            row->setContentsMargins(12, 12, 12, 12);
            row->setSpacing(8);
            auto* symbolColumn = new QVBoxLayout;
            symbolColumn->addWidget(new PreflightSymbolView(last->symbol, last->symbolColor, 15, card));
            symbolColumn->addStretch(1);
            row->addLayout(symbolColumn);
            auto* lines = new QVBoxLayout;
            lines->setSpacing(2);
            lines->addWidget(label(last->dateLine, preflightFont(PreflightTextStyle::subheadline, QFont::DemiBold),
                                   tokens.textPrimary(), true, card));
            lines->addWidget(label(last->countsLine, preflightFont(PreflightTextStyle::caption), tokens.textSecondary(),
                                   true, card));
            lines->addWidget(label(last->noChangeLine, preflightFont(PreflightTextStyle::caption),
                                   tokens.textSecondary(), true, card));
            row->addLayout(lines, 1);
            column->addWidget(card);
        }
        // Takes up the spare height, so a short page stays at the top instead of spreading out.
        column->addStretch(1);
        return scrolling(page, tokens, this);
    }

    if (const auto* progress = std::get_if<Content::Progress>(&content.body)) {
        auto* page = new QWidget(this);
        auto* column = columnOf(page, 14, inset);
        column->addWidget(
            label(progress->title, preflightFont(PreflightTextStyle::headline), tokens.textPrimary(), false, page));
        auto* bar = new PreflightProgressBar(progress->fraction, tokens.borderSubtle(), tokens.accent(), page);
        bar->setObjectName("progress");
        column->addWidget(bar);
        auto* row = new QHBoxLayout;
        // The file name has to be measured in the font it is drawn in, so one font object serves
        // both.
        const QFont caption = preflightFont(PreflightTextStyle::caption);
        // Built before the file name, because its width decides how much room the name gets. The
        // fixed-width font keeps that width the same while the digits change, until a number gains
        // a digit. A count 40 wide leaves 440 - 32 - 40 = 368, before the gap and a small reserve
        // come off.
        QLabel* count = label(progress->count, preflightFont(PreflightTextStyle::caption, QFont::Normal, true),
                              tokens.textSecondary(), false, page);
        count->setObjectName("count");
        // The current file on one line, cut to the room beside the count.
        const int room = Content::width - 2 * inset - count->sizeHint().width() - row->spacing() - 8;
        // The name is cut once, for this width, and is not cut again on a resize; that holds
        // because the panel's width is fixed. The lower limit of 0 keeps a very wide count from
        // giving a negative width.
        QLabel* current = label(
            QFontMetrics(caption).elidedText(qs(progress->current), Qt::ElideRight, std::max(room, 0)).toStdString(),
            caption, tokens.textSecondary(), false, page);
        current->setObjectName("current");
        row->addWidget(current);
        row->addStretch(1);
        row->addWidget(count);
        column->addLayout(row);
        auto* cancel = new QPushButton(qs(progress->cancelTitle), page);
        cancel->setObjectName("cancel");
        // One handler for the button and the Escape key, so both cancel in the same way.
        const auto cancelCheck = [this] {
            if (callbacks_.onCancel) callbacks_.onCancel();
        };
        connect(cancel, &QPushButton::clicked, this, cancelCheck);
        // Escape cancels anywhere in the window while the check runs.
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), cancel, nullptr, nullptr, Qt::WindowShortcut);
        // The shortcut is a child of the cancel button and goes away with it, so Escape has no
        // effect from here in the intro or the report.
        connect(escape, &QShortcut::activated, this, cancelCheck);
        column->addWidget(cancel, 0, Qt::AlignLeft);
        column->addStretch(1);
        return page;
    }

    // Would throw for another alternative, but both others have returned above.
    const auto& report = std::get<Content::Report>(content.body);
    auto* page = new QWidget;
    auto* column = columnOf(page, 12, inset);

    const Content::Banner& banner = report.banner;
    // One colour at two strengths: a faint fill at 0.14 and a clearer outline at 0.5. A severity
    // bar is left out, as the whole banner carries the colour.
    auto* bannerFrame =
        new PreflightCardFrame({banner.color.withOpacity(0.14), 14, banner.color.withOpacity(0.5), std::nullopt}, page);
    bannerFrame->setObjectName("banner");
    auto* bannerRow = new QHBoxLayout(bannerFrame);
    bannerRow->setContentsMargins(14, 14, 14, 14);
    bannerRow->setSpacing(12);
    // Added without a stretch below it, so this symbol is centred on the height of the lines,
    // unlike those of the cards.
    bannerRow->addWidget(new PreflightSymbolView(banner.symbol, banner.color, 30, bannerFrame));
    auto* bannerLines = new QVBoxLayout;
    bannerLines->setSpacing(3);
    bannerLines->addWidget(
        label(banner.title, preflightFont(PreflightTextStyle::headline), tokens.textPrimary(), true, bannerFrame));
    if (banner.warningsLine)
        bannerLines->addWidget(label(*banner.warningsLine, preflightFont(PreflightTextStyle::subheadline),
                                     tokens.textSecondary(), true, bannerFrame));
    bannerLines->addWidget(
        label(banner.summary, preflightFont(PreflightTextStyle::caption), tokens.textSecondary(), true, bannerFrame));
    bannerRow->addLayout(bannerLines, 1);
    column->addWidget(bannerFrame);

    // The cards keep the order the content gives them; nothing is sorted here.
    for (const Content::FindingCard& card : report.cards) column->addWidget(findingCard(card, page));

    if (const auto& passed = report.passed) {
        auto* group = new QVBoxLayout;
        group->setSpacing(0);
        auto* fold = new PreflightDisclosureButton(qs(passed->label), passed->isUnfolded, tokens.textSecondary(), page);
        fold->setObjectName("passed");
        // Folding is the view's own affair and calls nothing outside. The rebuild runs inside this
        // button's click, which works because the old button is only deleted later. Since
        // setState() leaves showsOK_ alone, an unfolded list stays unfolded for the next report.
        connect(fold, &QAbstractButton::clicked, this, [this] {
            showsOK_ = !showsOK_;
            rebuild();
        });
        group->addWidget(fold);
        // While folded, the cards of the passed findings are not built at all, rather than built
        // and hidden.
        if (passed->isUnfolded) {
            auto* list = new QVBoxLayout;
            list->setSpacing(8);
            list->setContentsMargins(0, 8, 0, 0);
            // The same builder as above, so these cards follow the same naming and would show an
            // action if they had one.
            for (const Content::FindingCard& card : passed->cards) list->addWidget(findingCard(card, page));
            group->addLayout(list);
        }
        column->addLayout(group);
    }
    column->addWidget(
        label(report.hint, preflightFont(PreflightTextStyle::caption), tokens.textSecondary(), true, page));
    column->addSpacing(4);
    // Runs the same callback as the first start; the caller isn't told that it is a repeat.
    column->addWidget(startButton(report.againTitle, page));
    column->addStretch(1);
    return scrolling(page, tokens, this);
}

} // namespace cadenzio
