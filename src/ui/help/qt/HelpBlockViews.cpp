/*
 * Builds the widget tree for one block of a help page. HelpBlockViews::make picks a builder by the
 * block's type, and the builders combine drawings, labels and rich text in nested layouts. Texts
 * are resolved and colours read while building, so a change of language or theme needs new
 * widgets, except that a figure view can be given new tokens. Each widget is created with a parent
 * that owns it; the caller only has to place the returned one in a layout.
 */
#include "ui/help/qt/HelpBlockViews.hpp"

#include "ui/drawing/DrawItem.hpp"
#include "ui/drawing/TextStyle.hpp"
#include "ui/help/HelpCalloutStyle.hpp"
#include "ui/help/HelpPanelShapes.hpp"
#include "ui/help/qt/FigurePainter.hpp"
#include "ui/help/qt/HelpBackdrop.hpp"
#include "ui/help/qt/HelpDrawingView.hpp"
#include "ui/help/qt/HelpFigureView.hpp"
#include "ui/help/qt/HelpLabel.hpp"
#include "ui/help/qt/HelpRichText.hpp"
#include "ui/help/qt/HelpScreenshotView.hpp"

#include <QBoxLayout>
#include <QLabel>

namespace cadenzio {
namespace {

// Clears the margins and spacing that the platform style would supply, so that sizes are the same
// everywhere. Callers that want margins set them afterwards. A layout made without a widget gets
// its owner when it is added to another layout.
QBoxLayout* bareLayout(QBoxLayout* layout, int spacing) {
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QWidget* steps(const std::vector<HelpText>& steps, const DesignTokens& tokens, QWidget* parent) {
    auto* view = new QWidget(parent);
    auto* column = bareLayout(new QVBoxLayout(view), 10);
    int number = 0;
    for (const HelpText& step : steps) {
        auto* row = bareLayout(new QHBoxLayout, 10);
        // The counter is raised before use, so the first step is number 1. Top alignment keeps the
        // number beside the first line when the text wraps.
        row->addWidget(new HelpDrawingView(HelpPanelShapes::stepNumber(++number, tokens), view), 0, Qt::AlignTop);
        // The stretch of 1 gives the text all the width the number leaves, and the text wraps
        // within it.
        row->addWidget(new HelpRichText(step.resolved(), DrawFont{TextStyle::body}, tokens.textPrimary(), tokens, view),
                       1);
        column->addLayout(row);
    }
    return view;
}

QWidget* callout(const HelpCalloutStyle& style, const std::string& text, const DesignTokens& tokens, QWidget* parent) {
    // The tint is the callout's own colour at a strength of 0.12, while the bar, symbol and title
    // use that colour in full. The shape needs no rectangle, as the backdrop fills itself.
    auto* view = new HelpBackdrop(FigureShape{.cornerRadius = 10, .fill = fadedBy(style.color, 0.12)}, parent);
    view->setLeadingBar(style.color);
    auto* row = bareLayout(new QHBoxLayout(view), 10);
    // Replaces the zero margins just set by bareLayout, so it has to come after that call.
    row->setContentsMargins(12, 12, 12, 12);
    auto* symbol = new HelpDrawingView(HelpPanelShapes::symbol(style.symbol, TextStyle::body, style.color), view);
    // A column of its own holds the symbol at the top: the 2 pixels above nudge it down towards
    // the title line, and the stretch below takes up the rest of a tall callout.
    auto* symbolColumn = bareLayout(new QVBoxLayout, 0);
    symbolColumn->addSpacing(2);
    symbolColumn->addWidget(symbol);
    symbolColumn->addStretch();
    row->addLayout(symbolColumn);
    auto* texts = bareLayout(new QVBoxLayout, 3);
    auto* title =
        makeHelpLabel(style.title, DrawFont{TextStyle::subheadline, DrawFont::Weight::bold}, style.color, view);
    title->setObjectName("calloutTitle");
    texts->addWidget(title);
    texts->addWidget(new HelpRichText(text, DrawFont{TextStyle::callout}, tokens.textPrimary(), tokens, view));
    row->addLayout(texts, 1);
    return view;
}

// Makes only the rounded background. The caller installs the layout and adds the rows, with this
// widget as their parent.
HelpBackdrop* table(const DesignTokens& tokens, QWidget* parent) {
    return new HelpBackdrop(FigureShape{.cornerRadius = 12, .fill = fadedBy(tokens.background(), 0.5)}, parent);
}

QWidget* icons(const std::vector<HelpIcon>& rows, const DesignTokens& tokens, QWidget* parent) {
    HelpBackdrop* view = table(tokens, parent);
    auto* column = bareLayout(new QVBoxLayout(view), 6);
    column->setContentsMargins(10, 10, 10, 10);
    for (const HelpIcon& icon : rows) {
        auto* row = bareLayout(new QHBoxLayout, 12);
        // Centred vertically, so the tile stays in the middle of its row when the detail text
        // wraps onto more lines.
        row->addWidget(new HelpDrawingView(HelpPanelShapes::symbolTile(icon.symbol, tokens), view), 0,
                       Qt::AlignVCenter);
        auto* texts = bareLayout(new QVBoxLayout, 1);
        texts->addWidget(makeHelpLabel(icon.label.resolved(),
                                       DrawFont{TextStyle::subheadline, DrawFont::Weight::semibold},
                                       tokens.textPrimary(), view));
        texts->addWidget(new HelpRichText(icon.detail.resolved(), DrawFont{TextStyle::caption}, tokens.textSecondary(),
                                          tokens, view));
        row->addLayout(texts, 1);
        column->addLayout(row);
    }
    return view;
}

QWidget* keys(const std::vector<HelpKey>& rows, const DesignTokens& tokens, QWidget* parent) {
    HelpBackdrop* view = table(tokens, parent);
    auto* column = bareLayout(new QVBoxLayout(view), 0);
    // No margin above or below here, since each row brings its own 6 pixels on both sides. That
    // keeps every divider at the same distance from the rows around it.
    column->setContentsMargins(10, 0, 10, 0);
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const HelpKey& key = rows[index];
        auto* row = bareLayout(new QHBoxLayout, 8);
        row->setContentsMargins(0, 6, 0, 6);
        // The cap is sized from its text, so it is given the measuring function that matches the
        // painter.
        auto* cap = new HelpDrawingView(HelpPanelShapes::keyCap(key.keys, tokens, qtFigureTextMeasure()), view);
        cap->setObjectName("keyCap");
        row->addWidget(cap, 0, Qt::AlignVCenter);
        row->addSpacing(8);
        row->addWidget(new HelpRichText(key.detail.resolved(), DrawFont{TextStyle::subheadline}, tokens.textPrimary(),
                                        tokens, view),
                       1, Qt::AlignVCenter);
        column->addLayout(row);
        // Dividers go between rows only: three rows get two, a single row gets none.
        if (index + 1 < rows.size()) {
            auto* divider = new HelpBackdrop(FigureShape{.fill = fadedBy(tokens.separator(), 0.5)}, view);
            divider->setObjectName("keyDivider");
            divider->setFixedHeight(1);
            column->addWidget(divider);
        }
    }
    return view;
}

} // namespace

QWidget* HelpBlockViews::make(const HelpBlock& block, const DesignTokens& tokens,
                              const std::vector<std::filesystem::path>& screenshotFolders, QWidget* parent) {
    // The lambda's return type is spelled out because std::visit needs the same type from each
    // branch, and the branches create different widget classes. The final else takes whatever type
    // is not named above it, so a new kind of block needs its own branch before it.
    return std::visit(
        [&](const auto& value) -> QWidget* {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, HelpBlock::Paragraph>) {
                return new HelpRichText(value.text.resolved(), DrawFont{TextStyle::body}, tokens.textPrimary(), tokens,
                                        parent);
            } else if constexpr (std::is_same_v<T, HelpBlock::Steps>) {
                return steps(value.steps, tokens, parent);
            } else if constexpr (std::is_same_v<T, HelpBlock::Tip>) {
                return callout(HelpCalloutStyle::tip(tokens), value.text.resolved(), tokens, parent);
            } else if constexpr (std::is_same_v<T, HelpBlock::Warning>) {
                return callout(HelpCalloutStyle::warning(tokens), value.text.resolved(), tokens, parent);
            } else if constexpr (std::is_same_v<T, HelpBlock::Figure>) {
                // The figure is the one block that takes its colours after construction, through
                // setTokens.
                auto* figure = new HelpFigureView(value.figure, parent);
                figure->setTokens(tokens);
                return figure;
            } else if constexpr (std::is_same_v<T, HelpBlock::Icons>) {
                return icons(value.rows, tokens, parent);
            } else if constexpr (std::is_same_v<T, HelpBlock::Keys>) {
                return keys(value.rows, tokens, parent);
            } else {
                return new HelpScreenshotView(value.name, value.caption.resolved(), tokens, screenshotFolders, parent);
            }
        },
        block.value());
}

} // namespace cadenzio
