/*
 * Builds a clickable card from child widgets in a horizontal layout and paints just the rounded
 * backdrop behind them. The constructor resolves the texts and hands them, with their colours, to
 * the children. The layout it installs then supplies both size hints, while paintEvent draws the
 * backdrop from the stored tokens at the widget's current size.
 */
#include "ui/help/qt/HelpTopicCard.hpp"

#include "ui/drawing/TextStyle.hpp"
#include "ui/help/HelpPanelShapes.hpp"
#include "ui/help/qt/FigurePainter.hpp"
#include "ui/help/qt/HelpBackdrop.hpp"
#include "ui/help/qt/HelpDrawingView.hpp"
#include "ui/help/qt/HelpLabel.hpp"
#include "ui/help/qt/HelpRichText.hpp"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>

namespace cadenzio {
namespace {

FigureShape cardShape(const DesignTokens& tokens) {
    return {.cornerRadius = 12, .fill = tokens.surfaceElevated(), .border = tokens.borderSubtle(), .borderWidth = 1};
}

} // namespace

HelpTopicCard::HelpTopicCard(const HelpTopic& topic, const DesignTokens& tokens, QWidget* parent)
    : QAbstractButton(parent), topicID_(topic.id), tokens_(tokens) {
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QString::fromStdString(topic.title.resolved()));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Declares that the preferred height depends on the width the card is given.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    row->addWidget(new HelpDrawingView(HelpPanelShapes::cardSymbol(topic.symbol, tokens), this), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    QLabel* title = makeHelpLabel(topic.title.resolved(), DrawFont{TextStyle::headline, DrawFont::Weight::bold},
                                  tokens.textPrimary(), this);
    title->setObjectName("title");
    texts->addWidget(title);
    auto* summary =
        new HelpRichText(topic.summary.resolved(), DrawFont{TextStyle::caption}, tokens.textSecondary(), tokens, this);
    summary->setObjectName("summary");
    texts->addWidget(summary);
    // Stretch 1 against 0 for the symbol and the chevron gives the texts the spare width and so
    // pushes the chevron to the right edge.
    row->addLayout(texts, 1);
    row->addWidget(
        new HelpDrawingView(HelpPanelShapes::symbol("chevron.right", TextStyle::caption, tokens.textSecondary()), this),
        0, Qt::AlignVCenter);
}

// Relies on the layout the constructor installs; without one, layout() would be null.
QSize HelpTopicCard::sizeHint() const { return layout()->sizeHint(); }

QSize HelpTopicCard::minimumSizeHint() const { return layout()->minimumSize(); }

void HelpTopicCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Fades the backdrop alone while pressed, because the child widgets paint themselves with
    // their own painters.
    if (isDown()) painter.setOpacity(0.7);
    paintFigureDrawing(painter, HelpBackdrop::drawing(cardShape(tokens_), std::nullopt, size()));
}

} // namespace cadenzio
