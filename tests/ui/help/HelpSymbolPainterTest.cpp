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
#include "ui/support/ViewProbe.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <QPainter>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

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

/// A symbol the icon theme has no picture of the same meaning for, and where its
/// own picture must be inked and clear, on the 16 × 16 grid of the symbol.
struct OwnSymbol {
    std::string name;
    std::vector<QPointF> inked;
    std::vector<QPointF> clear;
};

TEST(HelpSymbolPainter, SymbolsTheThemeLacksAreDrawnAsTheirOwnPictures) {
    const std::vector<OwnSymbol> symbols{
        // Two loops that cross in the middle; their insides and the space above and below the crossing stay empty.
        {"infinity", {{8, 8}, {0.9, 8}, {15.1, 8}, {4, 4.8}, {12, 11.2}}, {{4, 8}, {12, 8}, {8, 4}, {8, 12}}},
        // A lightning bolt from the top right to the bottom left.
        {"bolt.fill", {{6, 8.5}, {10, 8}, {9, 2}, {7, 13.5}}, {{3, 3}, {13, 13}, {13, 2}, {2, 14}}},
        // Three full-width lines with gaps between them.
        {"line.3.horizontal", {{3, 3.5}, {8, 8}, {13, 12.5}}, {{8, 5.75}, {8, 10.25}, {8, 1}, {8, 15}}},
        // A filled disc with the play triangle cut out of it.
        {"play.circle.fill", {{1.5, 8}, {14.5, 8}, {8, 1.5}, {8, 14.5}}, {{8, 8}, {1, 1}}},
        // A ring around a play triangle.
        {"play.circle", {{1.3, 8}, {8, 8}, {8, 1.3}}, {{4, 8}, {12.7, 8}, {1, 1}}},
        // Lines of text with a plus at the top right.
        {"text.badge.plus", {{12.3, 3.5}, {12.3, 1.5}, {4, 4}, {8, 8.5}, {6, 13}}, {{8, 6.25}, {14, 13}, {4, 1.5}}},
    };
    const int scale = 2;
    QImage sheet(static_cast<int>(symbols.size()) * 40, 80, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&sheet);
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        const OwnSymbol& symbol = symbols[i];
        SCOPED_TRACE(symbol.name);
        const auto icon = HelpSymbolIcons::themeIconName(symbol.name);
        ASSERT_TRUE(icon);
        EXPECT_TRUE(HelpSymbolIcons::isProjectIcon(*icon)) << *icon;
        const QImage image = HelpSymbolPainter::image(symbol.name, QSizeF(16 * scale, 16 * scale), Qt::black, 1);
        const auto alpha = [&](QPointF at) { return image.pixelColor((at * scale).toPoint()).alpha(); };
        for (const QPointF& at : symbol.inked) EXPECT_GT(alpha(at), 160) << "inked at " << at.x() << "," << at.y();
        for (const QPointF& at : symbol.clear) EXPECT_LT(alpha(at), 40) << "clear at " << at.x() << "," << at.y();
        for (const AppTheme theme : allAppThemes) {
            const DesignTokens tokens(theme);
            const int row = theme == AppTheme::light ? 0 : 1;
            painter.fillRect(QRectF(i * 40.0, row * 40.0, 40, 40), test::opaque(tokens.background()));
            HelpSymbolPainter::paint(painter, QRectF(i * 40.0 + 8, row * 40.0 + 8, 24, 24), symbol.name,
                                     test::opaque(tokens.textPrimary()));
        }
    }
    painter.end();
    test::saveRender(sheet, "help-symbols-own-pictures");
}

} // namespace
} // namespace cadenzio
