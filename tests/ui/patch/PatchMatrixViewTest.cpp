/*
 * Drives a real PatchMatrixView through its public surface. Tests hand it groups, a channel count,
 * port names and levels with setValues, then read pixels, sizes and shown names, or send mouse,
 * key and tooltip events. What the view wants changed comes back through two callbacks that Sheet
 * stores in lists, and the view goes on showing its old values until setValues is called again.
 * Positions mostly come from the view's own layout; the fixed ones rest on columns 28 wide with
 * gaps of 3.
 */
#include "ui/patch/qt/PatchMatrixView.hpp"
#include "ui/patch/qt/GroupNameField.hpp"
#include "ui/support/PixelProbes.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/support/ViewProbe.hpp"
#include "ui/theme/SystemColors.hpp"
#include "ui/theme/qt/ViewFont.hpp"

#include <QApplication>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace cadenzio {
namespace {

using test::colorsClose;
using test::opaque;
using test::over;

// Each call draws a new random id, so a test that changes a group later must copy it, as moved and
// renamed do. Channels are zero-based outputs, two for stereo and one for mono.
TrackGroup group(GroupOutputLayout layout, std::vector<int> channels, std::string name) {
    TrackGroup result;
    result.id = Uuid::random();
    result.name = std::move(name);
    result.outputLayout = layout;
    result.outputChannels = std::move(channels);
    return result;
}

struct Report {
    Uuid groupID;
    std::vector<int> channels;
    GroupOutputLayout layout;
};

// Keeps a view together with a record of what it asked for. The callbacks feed nothing back to the
// view, so the test plays the host and decides when setValues confirms a change.
struct Sheet {
    explicit Sheet(bool renames) {
        PatchMatrixView::RenameGroup rename;
        // Both callbacks capture this, so a Sheet must stay where it was built; a moved one would
        // leave them writing into the old object. With renames false the function stays empty and
        // the view offers no renaming.
        if (renames) rename = [this](const Uuid& id, const std::string& name) { renamed.emplace_back(id, name); };
        view = std::make_unique<PatchMatrixView>(
            rename, [this](const Uuid& id, const std::vector<int>& channels, GroupOutputLayout layout) {
                reports.push_back({id, channels, layout});
            });
    }
    /// The canvas point at the centre of a square.
    QPoint squareCentre(int row, int column) const {
        const ViewRect square = view->layout().square(row, column);
        return view->canvasPoint(square.centre());
    }
    std::vector<Report> reports;
    std::vector<std::pair<Uuid, std::string>> renamed;
    // Declared last so that it is destroyed first: the lists its callbacks write to outlive it.
    std::unique_ptr<PatchMatrixView> view;
};

// Rows count channels, not groups: the stereo Band takes rows 0 and 1, the mono Click row 2. Band
// sends both sides to output 0, which therefore sums two sources and turns (0, 0) and (1, 0)
// orange. Click is alone on output 1, so (2, 1) has the accent, and (2, 2) is unpatched.
TEST(PatchMatrixViewTest, SummedOutputsTurnOrangeAndPatchedSquaresCarryTheAccent) {
    for (const AppTheme theme : allAppThemes) {
        SCOPED_TRACE(rawValue(theme));
        const DesignTokens tokens(theme);
        Sheet sheet(false);
        sheet.view->setTokens(tokens);
        // There are four channels but only two levels, so the list may be shorter than the
        // outputs. 0.3 belongs to output 0 and 0.0 to output 1.
        sheet.view->setValues(
            {{group(GroupOutputLayout::stereo, {0, 0}, "Band"), group(GroupOutputLayout::mono, {1}, "Click")},
             4,
             {},
             {0.3, 0.0}});
        sheet.view->resize(sheet.view->sizeHint());
        sheet.view->show();
        QWidget& canvas = *sheet.view->gridCanvas();
        const QColor surface = opaque(tokens.surface());
        // Rendering over a known opaque surface makes translucent colours predictable: the
        // expected value is the faded token blended over that same surface.
        const QImage image = test::renderWidget(canvas, surface);
        test::saveRender(test::renderWidget(*sheet.view, opaque(tokens.background())),
                         "patch-matrix-" + std::string(rawValue(theme)));

        auto squarePixel = [&](int row, int column) {
            // Six across and five down from the corner is inside the fill but away from the check
            // mark, which is probed separately near the middle.
            const ViewRect square = sheet.view->layout().square(row, column);
            return image.pixelColor(sheet.view->canvasPoint({square.x + 6, square.y + 5}));
        };
        const QColor orange = opaque(systemOrange(theme));
        EXPECT_TRUE(colorsClose(squarePixel(0, 0), orange));
        EXPECT_TRUE(colorsClose(squarePixel(1, 0), orange));
        EXPECT_TRUE(colorsClose(squarePixel(2, 1), opaque(tokens.accent())));
        EXPECT_TRUE(colorsClose(squarePixel(2, 2), over(surface, tokens.surfaceElevated().fadedTo(0.7))));
        // The check mark is white across the middle of a patched square.
        const ViewRect patched = sheet.view->layout().square(2, 1);
        EXPECT_TRUE(colorsClose(image.pixelColor(sheet.view->canvasPoint({patched.midX() - 1.5, patched.midY() + 3})),
                                opaque(tokens.textOnAccent()), 60));
        // The level bars under the numbers: 0.3 shows green at 0.75, a silent output the dim bar.
        const double barY = sheet.view->layout().headerHeight() - 6;
        int greenColumn = 0, dimColumn = 0;
        // Walks down the header through the middle of columns 0 and 1, at x 14 and 31 + 14 = 45,
        // and counts pixels in each bar's colour. Scanning the whole height leaves the exact
        // position of the bar free.
        for (int y = 0; y < int(sheet.view->layout().headerHeight()); ++y) {
            greenColumn += colorsClose(image.pixelColor(14, y), over(surface, tokens.meterGreen().fadedTo(0.75)), 4);
            dimColumn +=
                colorsClose(image.pixelColor(31 + 14, y), over(surface, tokens.textSecondary().fadedTo(0.2)), 4);
        }
        EXPECT_GE(greenColumn, 3) << barY;
        EXPECT_GE(dimColumn, 3);
        // The summed output's number is drawn orange.
        int orangeNumberPixels = 0;
        // Text edges are smoothed, so only some pixels come near pure orange; more than three
        // within a tolerance of 40 are enough.
        for (int y = 0; y < 16; ++y)
            for (int x = 4; x < 24; ++x) orangeNumberPixels += colorsClose(image.pixelColor(x, y), orange, 40);
        EXPECT_GT(orangeNumberPixels, 3);
    }
}

// Hovers (1, 3) and samples a square in the same row, one in the same column and one in neither.
// The view is given no tokens, so its starting colours must match default-constructed
// DesignTokens.
TEST(PatchMatrixViewTest, HoverTintsRowAndColumnAndOutlinesTheCell) {
    const DesignTokens tokens;
    Sheet sheet(false);
    sheet.view->setValues({{group(GroupOutputLayout::stereo, {0, 1}, "Band")}, 4, {}, {}});
    sheet.view->resize(sheet.view->sizeHint());
    sheet.view->show();
    QWidget& canvas = *sheet.view->gridCanvas();
    test::hover(&canvas, sheet.squareCentre(1, 3));
    ASSERT_EQ(sheet.view->hover(), (PatchMatrixCell{1, 3}));
    const QColor surface = opaque(tokens.surface());
    const QImage image = test::renderWidget(canvas, surface);
    test::saveRender(image, "patch-matrix-hover");
    auto pixel = [&](int row, int column, double dx, double dy) {
        const ViewRect square = sheet.view->layout().square(row, column);
        return image.pixelColor(sheet.view->canvasPoint({square.x + dx, square.y + dy}));
    };
    // Row and column tints meet at the hovered cell, yet the outline is checked over a single
    // blend, not a doubled one. There the accent counts with 0.8 x 0.75 = 0.6 opacity.
    const QColor crosshair = over(surface, tokens.textSecondary().fadedTo(0.12));
    EXPECT_TRUE(colorsClose(pixel(1, 2, 8, 8), crosshair)) << "the hovered row";
    EXPECT_TRUE(colorsClose(pixel(0, 3, 8, 8), crosshair)) << "the hovered column";
    EXPECT_TRUE(colorsClose(pixel(0, 2, 8, 8), over(surface, tokens.surfaceElevated().fadedTo(0.7))));
    // The 1.5 pt outline on the square's top edge covers three quarters of the pixel row inside it.
    EXPECT_TRUE(colorsClose(pixel(1, 3, 14, 0), over(crosshair, tokens.accent().fadedTo(0.8 * 0.75)), 8))
        << "the outline along the top edge";
    EXPECT_TRUE(colorsClose(pixel(1, 2, 14, 0), crosshair, 8)) << "no outline on the neighbour";

    // The gap between the first two columns runs from x 28 to 31, so 29.5 is its middle. The
    // pointer arrives from a hovered square, so the old cell has to be cleared.
    test::hover(&canvas, sheet.view->canvasPoint({29.5, 10}));
    EXPECT_FALSE(sheet.view->hover()) << "a gap hovers nothing";
    test::hover(&canvas, sheet.squareCentre(0, 0));
    test::leave(&canvas);
    EXPECT_FALSE(sheet.view->hover());
}

// The view works out a new patch from the values it holds, not from earlier clicks. Holding {0}, a
// click on output 1 asks for {1}, and a repeat does not turn that into a removal. Once setValues
// has handed back {1}, the square counts as patched and the click asks for {-1}, which means
// unpatched.
TEST(PatchMatrixViewTest, ClicksOnSquaresReportTheGroupsNewPatchAndGapsReportNothing) {
    Sheet sheet(false);
    const TrackGroup mono = group(GroupOutputLayout::mono, {0}, "Click");
    sheet.view->setValues({{mono}, 2, {}, {}});
    sheet.view->resize(sheet.view->sizeHint());
    sheet.view->show();
    QWidget& canvas = *sheet.view->gridCanvas();
    // Two columns of 28 and one gap of 3 make 59. The single row is 24 high, so the y of 12 used
    // below is its middle.
    EXPECT_EQ(sheet.view->layout().gridWidth(), 59);
    EXPECT_EQ(sheet.view->layout().contentHeight(), 24);

    QTest::mouseClick(&canvas, Qt::LeftButton, {}, sheet.squareCentre(0, 1));
    ASSERT_EQ(sheet.reports.size(), 1u);
    EXPECT_EQ(sheet.reports[0].groupID, mono.id);
    EXPECT_EQ(sheet.reports[0].channels, std::vector<int>{1});
    EXPECT_EQ(sheet.reports[0].layout, GroupOutputLayout::mono);
    QTest::mouseClick(&canvas, Qt::LeftButton, {}, sheet.squareCentre(0, 1));
    EXPECT_EQ(sheet.reports.back().channels, std::vector<int>{1}) << "until the host passes the change back";

    TrackGroup moved = mono;
    moved.outputChannels = std::vector{1};
    sheet.view->setValues({{moved}, 2, {}, {}});
    QTest::mouseClick(&canvas, Qt::LeftButton, {}, sheet.squareCentre(0, 1));
    EXPECT_EQ(sheet.reports.back().channels, std::vector<int>{-1});

    const std::size_t before = sheet.reports.size();
    // This point is in layout coordinates and falls between the two squares, while QPoint(14, 10)
    // in the next click is a raw canvas position.
    QTest::mouseClick(&canvas, Qt::LeftButton, {}, sheet.view->canvasPoint({29.5, 12}));
    QTest::mouseClick(&canvas, Qt::LeftButton, {}, QPoint(14, 10)); // the column header
    EXPECT_EQ(sheet.reports.size(), before);
}

// Takes a name through the full round trip: Return trims and reports the typed text, the field
// falls back to the stored name, and the new one appears only when setValues passes it in.
TEST(PatchMatrixViewTest, GroupNamesAreRenamedWithReturn) {
    Sheet sheet(true);
    const TrackGroup band = group(GroupOutputLayout::stereo, {0, 1}, "Band");
    sheet.view->setValues({{band}, 2, {"Main L", "Main R"}, {}});
    sheet.view->resize(500, 300);
    sheet.view->show();
    EXPECT_EQ(sheet.view->layout().headerHeight(), 100);
    EXPECT_GE(sheet.view->minimumHeight(), 260);
    sheet.view->setTokens(DesignTokens(AppTheme::dark));
    test::saveRender(test::renderWidget(*sheet.view, Qt::black), "patch-matrix-renaming-dark");
    GroupNameField* field = sheet.view->nameField(band.id);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), "Band");
    // Typing replaces the selection; without it the letters would be added to the old name.
    field->selectAll();
    QTest::keyClicks(field, "  Drums ");
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_EQ(sheet.renamed.size(), 1u);
    EXPECT_EQ(sheet.renamed[0], (std::pair{band.id, std::string("Drums")}));
    EXPECT_EQ(field->text(), "Band") << "until the host passes the new name";
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(sheet.renamed.size(), 1u) << "the unchanged name commits nothing";

    TrackGroup renamed = band;
    renamed.name = "Drums";
    sheet.view->setValues({{renamed}, 2, {}, {}});
    // Equal pointers show that setValues updates the field already made for this id. A rebuilt one
    // would lose the user's cursor and leave field pointing at the wrong widget.
    EXPECT_EQ(sheet.view->nameField(band.id), field) << "the field stays with its group";
    EXPECT_EQ(field->text(), "Drums");
}

// With no groups the limit is 32 + 36 = 68. A stereo group adds 51, which is two rows of 24 with 3
// between them, for 119 in all.
TEST(PatchMatrixViewTest, WithoutRenamingTheViewIsNoTallerThanItsContent) {
    Sheet sheet(false);
    sheet.view->setValues({{}, 2, {}, {}});
    EXPECT_EQ(sheet.view->maximumHeight(), 32 + 36);
    sheet.view->setValues({{group(GroupOutputLayout::stereo, {0, 1}, "Band")}, 2, {}, {}});
    EXPECT_EQ(sheet.view->maximumHeight(), 51 + 32 + 36);
}

// Both names begin alike, so cutting their ends would make the headers look the same. The cut has
// to come at the front, and the result must stay within 62.
TEST(PatchMatrixViewTest, LongPortNamesThatDifferNearTheirEndsReadApart) {
    const std::vector<std::string> names = {"Delay Unit:Delay Return Left Side", "Delay Unit:Delay Return Right Side"};
    Sheet sheet(false);
    sheet.view->setValues({{group(GroupOutputLayout::stereo, {0, 1}, "")}, 2, names, {}});
    sheet.view->resize(300, sheet.view->sizeHint().height());
    sheet.view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet.view.get()));
    test::saveRender(test::renderWidget(*sheet.view, opaque(DesignTokens(AppTheme::dark).background())),
                     "patch-matrix-long-port-names-dark");
    const QString left = sheet.view->shownChannelName(0), right = sheet.view->shownChannelName(1);
    EXPECT_NE(left, right);
    EXPECT_TRUE(left.startsWith(QString::fromUtf8("\u2026")) && left.endsWith("Left Side")) << left.toStdString();
    EXPECT_TRUE(right.startsWith(QString::fromUtf8("\u2026")) && right.endsWith("Right Side")) << right.toStdString();
    for (const QString& shown : {left, right}) EXPECT_LE(QFontMetricsF(viewFont(9)).horizontalAdvance(shown), 62);
    // The whole name in the header's tooltip.
    QWidget& canvas = *sheet.view->gridCanvas();
    const QPoint header(static_cast<int>(PatchMatrixLayout::columnX(1)) + 14, 30);
    // Sending the help event by hand gets the tooltip at once, without waiting for the pointer to
    // rest. The point is the middle of column 1, 30 down in the header.
    QHelpEvent help(QEvent::ToolTip, header, canvas.mapToGlobal(header));
    QApplication::sendEvent(&canvas, &help);
    EXPECT_EQ(QToolTip::text().toStdString(), names[1]);
    QToolTip::hideText();
}

// By the same column sizes, 32 channels need 32 x 28 + 31 x 3 = 989, far more than the 520 the
// view gets here. Names must therefore stay distinct in narrow columns, and scrolling must bring
// the last column fully into view.
TEST(PatchMatrixViewTest, PortNamesOfAThirtyTwoChannelCardShowWhatDiffersAndEveryChannelIsReachable) {
    std::vector<std::string> names;
    for (int i = 1; i <= 32; ++i) names.push_back("dummy_pcm:playback_" + std::to_string(i));
    names[5] = "alsa_pcm:Scarlett 18i20 USB/analogue-surround-71/playback_6";
    // Summed outputs draw their numbers orange while the names stay grey: a name over a number would show.
    std::vector<TrackGroup> groups;
    // Both sides of each stereo group go to one output, which sums them. The choice covers the
    // first and last outputs and index 5, the one with the long name.
    for (const int channel : {0, 2, 5, 9, 31})
        groups.push_back(group(GroupOutputLayout::stereo, {channel, channel}, ""));
    for (const AppTheme theme : allAppThemes) {
        SCOPED_TRACE(rawValue(theme));
        const DesignTokens tokens(theme);
        Sheet sheet(false);
        sheet.view->setTokens(tokens);
        sheet.view->setValues({groups, 32, names, {}});
        sheet.view->resize(520, sheet.view->sizeHint().height());
        sheet.view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet.view.get()));
        ASSERT_LE(sheet.view->height(), sheet.view->maximumHeight());
        test::saveRender(test::renderWidget(*sheet.view, opaque(tokens.background())),
                         "patch-matrix-port-names-" + std::string(rawValue(theme)));

        // The header shows each port's own name, told apart, within the 66 pt band.
        const QFontMetricsF metrics(viewFont(9));
        // A set drops equal names, so 32 entries after 32 insertions mean that no two columns read
        // the same.
        std::set<QString> shown;
        for (int i = 0; i < 32; ++i) {
            const QString name = sheet.view->shownChannelName(i);
            EXPECT_LE(metrics.horizontalAdvance(name), 62) << name.toStdString();
            shown.insert(name);
        }
        EXPECT_EQ(shown.size(), 32u) << "every column can be told apart";
        EXPECT_EQ(sheet.view->shownChannelName(0), "playback_1");
        EXPECT_TRUE(sheet.view->shownChannelName(5).contains(QString::fromUtf8("\u2026")));
        EXPECT_TRUE(sheet.view->shownChannelName(5).endsWith("_6")) << "its end, which differs, is kept";

        // No name ink below the band: the number rows of the summed columns (orange numbers) hold no grey.
        QWidget& canvas = *sheet.view->gridCanvas();
        const QColor surface = opaque(tokens.surface());
        const QImage header = test::renderWidget(canvas, surface);
        // Counts pixels that differ clearly from the surface and have nearly equal red, green and
        // blue. A pixel of 150, 150, 155 has a spread of 5 and counts; one of 255, 150, 0 has a
        // spread of 255 and does not. That tells names from orange numbers.
        const auto greyInk = [&](const QRect& region) {
            int count = 0;
            for (int y = region.top(); y <= region.bottom(); ++y)
                for (int x = region.left(); x <= region.right(); ++x) {
                    const QColor pixel = header.pixelColor(x, y);
                    const int spread = std::max({pixel.red(), pixel.green(), pixel.blue()}) -
                                       std::min({pixel.red(), pixel.green(), pixel.blue()});
                    count += !colorsClose(pixel, surface, 30) && spread < 30;
                }
            return count;
        };
        const int numberBottom = 66 + 3 + static_cast<int>(std::ceil(QFontMetricsF(viewFont(11)).height()));
        for (const int column : {0, 2, 5, 9, 31}) {
            const int x = static_cast<int>(PatchMatrixLayout::columnX(column));
            // The two checks belong together: no grey below the band would also hold if no name
            // were drawn at all.
            EXPECT_EQ(greyInk(QRect(x, 66, 28, numberBottom - 66)), 0) << "column " << column + 1;
            EXPECT_GT(greyInk(QRect(x, 0, 28, 66)), 20) << "its name is drawn";
        }
        // The full name in the header's tooltip.
        QHelpEvent help(QEvent::ToolTip, QPoint(static_cast<int>(PatchMatrixLayout::columnX(5)) + 14, 30),
                        canvas.mapToGlobal(QPoint(static_cast<int>(PatchMatrixLayout::columnX(5)) + 14, 30)));
        QApplication::sendEvent(&canvas, &help);
        EXPECT_EQ(QToolTip::text().toStdString(), names[5]);
        QToolTip::hideText();

        // Scroll bars inside the frame: a sideways one under the grid, nothing to scroll up and down.
        const auto areas = sheet.view->findChildren<QScrollArea*>();
        ASSERT_EQ(areas.size(), 2);
        // The order of findChildren is not relied on: the area that holds the canvas is the grid,
        // and the other is the outer one.
        QScrollArea* grid = areas[0]->widget() == &canvas ? areas[0] : areas[1];
        QScrollArea* outer = grid == areas[0] ? areas[1] : areas[0];
        ASSERT_EQ(grid->widget(), &canvas);
        const QRect inside = sheet.view->rect().adjusted(1, 1, -1, -1);
        const QRect gridFrame(grid->mapTo(sheet.view.get(), QPoint(0, 0)), grid->size());
        EXPECT_TRUE(inside.contains(gridFrame)) << "the grid and its scroll bar end at " << gridFrame.bottom()
                                                << " in a frame " << sheet.view->height() << " high";
        EXPECT_EQ(outer->verticalScrollBar()->maximum(), 0) << "no vertical scroll bar";
        ASSERT_TRUE(grid->horizontalScrollBar()->isVisible());
        // Scrolled to the end, the last column is mapped from the canvas into the viewport and
        // must fit there whole, so a column cut at the edge fails.
        grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
        const QRect lastColumn = QRect(canvas.mapTo(grid->viewport(), QPoint(int(PatchMatrixLayout::columnX(31)), 0)),
                                       QSize(28, canvas.height()));
        EXPECT_TRUE(grid->viewport()->rect().contains(lastColumn)) << "the 32nd channel is reachable";
        test::saveRender(test::renderWidget(*sheet.view, opaque(tokens.background())),
                         "patch-matrix-port-names-scrolled-" + std::string(rawValue(theme)));
    }
    // The text after the colon is the short name. A name without a colon is kept, and so is one
    // that ends in it, since cutting would leave nothing to show.
    EXPECT_EQ(PatchMatrixLayout::shortChannelName("system:playback_1"), "playback_1");
    EXPECT_EQ(PatchMatrixLayout::shortChannelName("Main L"), "Main L");
    EXPECT_EQ(PatchMatrixLayout::shortChannelName("odd:"), "odd:");
}

} // namespace
} // namespace cadenzio
