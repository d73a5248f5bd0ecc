#include "ui/help/qt/HelpSymbolPainter.hpp"
#include "core/help/HelpCatalog.hpp"
#include "core/help/HelpRichTextParser.hpp"
#include "core/help/HelpSymbolIcons.hpp"
#include "ui/help/FigureDrawing.hpp"
#include "ui/help/HelpCalloutStyle.hpp"
#include "ui/help/HelpFigureFrame.hpp"
#include "ui/help/HelpPanelShapes.hpp"
#include "ui/help/HelpTestSupport.hpp"
#include "ui/support/RenderOutput.hpp"

#include <QPainter>

#include <gtest/gtest.h>

#include <set>

namespace cadenzio {
namespace {

void collectSymbols(const FigureDrawing& drawing, std::set<std::string>& symbols) {
    for (const FigureItem& item : drawing.items) {
        if (const auto* symbol = std::get_if<FigureSymbol>(&item)) symbols.insert(symbol->name);
    }
}

/// Every symbol the help draws: the topics' symbols, symbol-table rows and inline
/// symbols of all three lists, the figures' and the panel's own.
std::set<std::string> everySymbol() {
    std::set<std::string> symbols;
    for (const auto* list : {&HelpCatalog::orvoTopics(), &HelpCatalog::orvoAndroidTopics(), &HelpCatalog::topics()}) {
        for (const HelpTopic& topic : *list) {
            symbols.insert(topic.symbol);
            for (const HelpBlock& block : topic.blocks) {
                if (const auto* icons = block.as<HelpBlock::Icons>()) {
                    for (const HelpIcon& row : icons->rows) symbols.insert(row.symbol);
                }
            }
            for (const HelpText& text : HelpCatalog::allTexts(topic)) {
                for (const std::string* language : {&text.en, &text.cs}) {
                    for (const auto& piece : HelpRichTextParser::pieces(*language)) {
                        if (piece.kind == HelpRichTextParser::Piece::Kind::icon) symbols.insert(piece.text);
                    }
                }
            }
        }
    }
    const DesignTokens tokens;
    for (const HelpFigure figure : HelpFigure::allCases()) {
        collectSymbols(HelpFigureFrame::draw(figure, 408, tokens, test::fakeMeasure()), symbols);
    }
    collectSymbols(HelpPanelShapes::closeButton(tokens), symbols);
    for (const char* panelSymbol : {"chevron.left", "chevron.right", "questionmark.circle.fill", "magnifyingglass",
                                    "xmark.circle.fill", "questionmark.folder"}) {
        symbols.insert(panelSymbol);
    }
    symbols.insert(HelpCalloutStyle::tip(tokens).symbol);
    symbols.insert(HelpCalloutStyle::warning(tokens).symbol);
    return symbols;
}

TEST(HelpSymbolPainter, EverySymbolOfTheHelpDrawsInTheColourItIsGiven) {
    const std::set<std::string> symbols = everySymbol();
    const int columns = 10, cell = 40;
    QImage sheet(columns * cell, static_cast<int>((symbols.size() + columns - 1) / columns) * cell,
                 QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    int index = 0;
    const QColor tint(200, 30, 120);
    for (const std::string& symbol : symbols) {
        ASSERT_TRUE(HelpSymbolPainter::has(symbol)) << symbol << " has no icon";
        const QImage image = HelpSymbolPainter::image(symbol, QSizeF(24, 24), tint, 1);
        int inked = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (pixel.alpha() < 255) continue;
                ++inked;
                EXPECT_TRUE(test::colorsClose(pixel, tint, 2)) << symbol;
            }
        }
        EXPECT_GT(inked, 24) << symbol << " draws (almost) nothing";
        HelpSymbolPainter::paint(painter, QRectF((index % columns) * cell + 8, (index / columns) * cell + 8, 24, 24),
                                 symbol, tint);
        ++index;
    }
    painter.end();
    test::saveRender(sheet, "help-symbols");

    // An unknown symbol draws nothing and leaves the painter's area untouched.
    EXPECT_FALSE(HelpSymbolPainter::has("no.such.symbol"));
    QImage blank(16, 16, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    QPainter blankPainter(&blank);
    HelpSymbolPainter::paint(blankPainter, QRectF(0, 0, 16, 16), "no.such.symbol", Qt::black);
    blankPainter.end();
    EXPECT_EQ(blank.pixelColor(8, 8).alpha(), 0);
    // The project's own icons are drawn by the views, the rest come from the theme.
    EXPECT_TRUE(HelpSymbolIcons::isProjectIcon(*HelpSymbolIcons::themeIconName("metronome.fill")));
    EXPECT_FALSE(HelpSymbolIcons::isProjectIcon(*HelpSymbolIcons::themeIconName("play.fill")));
}

} // namespace
} // namespace cadenzio
