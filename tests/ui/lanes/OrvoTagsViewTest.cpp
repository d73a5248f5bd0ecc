/*
 * Checks how a song's tags become table rows and how the panel that shows them lays them out. The
 * first test needs no widget: it passes tags to the table and compares the rows, in English and
 * then in Czech. The others build a shown view through one helper, find its parts by the object
 * names "table" and "title", and measure them against the table's own limits. Because layout must
 * have happened before sizes mean anything, the helper waits for the window to be exposed first.
 * Some tests also save a picture of the panel.
 */
#include "ui/lanes/qt/OrvoTagsView.hpp"
#include "ui/lanes/OrvoTagsTable.hpp"

#include "core/localization/Localization.hpp"
#include "ui/support/RenderOutput.hpp"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace cadenzio {
namespace {

// The artist appears twice and must stay twice, at its own places, so rows may be neither sorted
// nor merged. WOAR has no translated label and therefore shows its raw key.
TEST(OrvoTagsViewTest, RowsKeepTheOrderAndLabelUnknownKeysByTheKey) {
    const std::vector<SongTag> tags = {
        {"artist", "Lenka Dusilová"}, {"title", "Nebe"}, {"WOAR", "https://example.org"}, {"artist", "Lenka Dusilová"}};
    EXPECT_EQ(OrvoTagsTable::rows(tags), (std::vector<OrvoTagsRow>{{"Artist", "Lenka Dusilová"},
                                                                   {"Title", "Nebe"},
                                                                   {"WOAR", "https://example.org"},
                                                                   {"Artist", "Lenka Dusilová"}}));
    Loc::setLanguageForTesting(AppLanguage::czech);
    EXPECT_EQ(OrvoTagsTable::rows({{"albumArtist", "Various"}}),
              (std::vector<OrvoTagsRow>{{"Interpret alba", "Various"}}));
    EXPECT_EQ(OrvoTagsTable::heading(), "Tagy");
    // The language is shared by the whole process, so it is put back to English. Left in Czech, a
    // later test that compares English labels would fail.
    Loc::setLanguageForTesting(AppLanguage::english);
}

// Returns a view that is already laid out and on screen, owned by the caller. The wait uses EXPECT
// because the ASSERT macros can only stand in functions that return void.
std::unique_ptr<OrvoTagsView> shownTags(const std::string& title, const std::vector<SongTag>& tags,
                                        AppTheme theme = AppTheme::dark) {
    auto view = std::make_unique<OrvoTagsView>();
    view->setTokens(DesignTokens(theme));
    view->setContent(title, tags);
    view->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    return view;
}

std::vector<QLabel*> labelsInColumn(QWidget& view, int column) {
    std::vector<QLabel*> labels;
    auto* table = view.findChild<QScrollArea*>("table");
    for (QLabel* label : table->widget()->findChildren<QLabel*>()) {
        // Both columns are plain QLabels in one table, so they are told apart by behaviour: only
        // text that the mouse can select counts as a value. Column 1 gives the values, another
        // number gives the labels.
        const bool isValue = label->textInteractionFlags() & Qt::TextSelectableByMouse;
        if (isValue == (column == 1)) labels.push_back(label);
    }
    return labels;
}

// The layout test reads these by position: 3 is the long comment, 4 the text with markup and 5 the
// long address. A new tag belongs at the end, and the expected counts of 6 change with it.
std::vector<SongTag> sampleTags() {
    return {{"title", "Nebe"},
            {"artist", "Lenka Dusilová"},
            {"albumArtist", "Various"},
            {"comment", "Recorded live at Lucerna, Prague, on a rainy evening in November, with the full band and "
                        "the string quartet that joined for the second half"},
            {"bpm", "<b>96</b>"},
            {"WOAR", "https://example.org/recordings/2024/lucerna/nebe-live-with-the-string-quartet-full-length.flac"}};
}

TEST(OrvoTagsViewTest, LabelsEndAtOneEdgeAndLongValuesWrapInsideThePanel) {
    for (const AppTheme theme : allAppThemes) {
        auto view = shownTags("Nebe", sampleTags(), theme);
        test::saveRender(view->grab().toImage(), "tags-" + std::string(rawValue(theme)));
        EXPECT_EQ(view->width(), OrvoTagsTable::panelWidth);

        const std::vector<QLabel*> labels = labelsInColumn(*view, 0);
        const std::vector<QLabel*> values = labelsInColumn(*view, 1);
        ASSERT_EQ(labels.size(), 6u);
        ASSERT_EQ(values.size(), 6u);
        for (QLabel* label : labels) {
            // Labels differ in length, so an equal right edge shows that the column is aligned to
            // the right. The first label is the reference.
            EXPECT_EQ(label->geometry().right(), labels[0]->geometry().right()) << label->text().toStdString();
        }
        for (QLabel* value : values) {
            // The value's right edge is mapped into the view's coordinates, since its own geometry
            // is relative to the scrolled table. It has to leave the inset free.
            EXPECT_LE(value->mapTo(view.get(), QPoint(value->width(), 0)).x(),
                      OrvoTagsTable::panelWidth - OrvoTagsTable::inset);
        }
        for (QLabel* wrapped : {values[3], values[5]}) { // the comment and the long address
            // Taller than two lines of its font means the text really wrapped. The address holds
            // no spaces, so it must also break at other places.
            EXPECT_GT(wrapped->height(), 2 * wrapped->fontMetrics().height()) << wrapped->text().toStdString();
        }
        EXPECT_EQ(values[4]->text(), "<b>96</b>") << "values are shown verbatim";
        // With QLabel's default format, text that looks like markup is rendered as rich text and
        // the value would appear as a bold 96. Plain text keeps the tags visible.
        EXPECT_EQ(values[4]->textFormat(), Qt::PlainText);
        EXPECT_FALSE(view->findChild<QScrollArea*>("table")->verticalScrollBar()->isVisible());
    }
}

TEST(OrvoTagsViewTest, ALongTitleIsCutToOneLine) {
    auto view = shownTags(std::string(30, 'x') + " – a very long song title that could never fit on one line of the "
                                                 "panel, not even close",
                          sampleTags());
    auto* title = view->findChild<QLabel*>("title");
    // The character is the horizontal ellipsis, so the label's text itself was shortened and not
    // merely clipped by the widget.
    EXPECT_TRUE(title->text().endsWith(QChar(0x2026)));
    EXPECT_EQ(title->height(), title->sizeHint().height());
    // The shortened text must fit between the insets on both sides of the panel.
    EXPECT_LE(title->fontMetrics().horizontalAdvance(title->text()),
              OrvoTagsTable::panelWidth - 2 * OrvoTagsTable::inset);
}

TEST(OrvoTagsViewTest, OnlyTheHeaderWithoutTagsAndAScrollingTableWithMany) {
    auto empty = shownTags("Nebe", {});
    EXPECT_FALSE(empty->findChild<QScrollArea*>("table")->isVisible());
    // The hidden table must not keep its space, so the size hint is checked as well as the
    // visibility.
    EXPECT_LT(empty->sizeHint().height(), 80) << "heading and title only";
    test::saveRender(empty->grab().toImage(), "tags-empty");

    std::vector<SongTag> many;
    // Forty rows with the same key are enough to pass the height limit. They also go through the
    // table as separate rows.
    for (int index = 0; index < 40; ++index) many.push_back({"track", std::to_string(index + 1)});
    auto full = shownTags("Nebe", many);
    test::saveRender(full->grab().toImage(), "tags-many");
    auto* table = full->findChild<QScrollArea*>("table");
    EXPECT_EQ(table->height(), OrvoTagsTable::maximumTableHeight);
    EXPECT_TRUE(table->verticalScrollBar()->isVisible());
    // A maximum above 0 shows that there is content to scroll to, not just a visible bar.
    EXPECT_GT(table->verticalScrollBar()->maximum(), 0);
}

} // namespace
} // namespace cadenzio
