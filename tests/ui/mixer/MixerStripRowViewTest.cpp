/*
 * Drives the mixer row widget through a fake host and checks what it paints, which strips it
 * evaluates again and which requests reach the host. Each test builds a Row, which fills the host
 * with groups, members and meter travels and then creates the view from the host's options. Tests
 * of later changes edit the host's data and hand its options to setOptions again, or call refresh
 * when just a meter value moved. Results are read from the strips, the layout, the scroll
 * animation and the host's counters, and painted pixels are compared with the design tokens.
 */
#include "ui/mixer/qt/MixerStripRowView.hpp"

#include "core/levels/MeterScale.hpp"
#include "core/localization/Localization.hpp"
#include "ui/faders/qt/VolumeFaderControl.hpp"
#include "ui/knobs/qt/PanKnobControl.hpp"
#include "ui/mixer/GroupDisplayFormatting.hpp"
#include "ui/mixer/MixerRowTestHost.hpp"
#include "ui/mixer/MixerStripLayout.hpp"
#include "ui/mixer/qt/GroupStripNameField.hpp"
#include "ui/support/PixelProbes.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/support/ViewProbe.hpp"

#include "ui/meters/LEDMeterLayout.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace cadenzio {
namespace {

using test::colorsClose;
using test::opaque;
using test::over;

/// A row of `count` groups whose meters read a different level per group.
struct Row {
    Row(int count, double width, const DesignTokens& tokens = DesignTokens()) {
        host.groupList = test::MixerRowTestHost::groups(count);
        for (int i = 0; i < count; ++i) {
            const TrackGroup& group = host.groupList[static_cast<std::size_t>(i)];
            host.members[group.id] = i % 4;
            // Multiplying by 37 modulo 11 spreads neighbouring groups apart: group 0 gets 0.25,
            // group 1 gets 0.55 and group 2 gets 0.85. The range is 0.25 to 1 and never reaches
            // zero, since probeStrip requires at least one lit segment.
            host.travels[{group.id, GroupMeterChannel::left}] = 0.25 + 0.75 * ((i * 37) % 11) / 10.0;
            host.travels[{group.id, GroupMeterChannel::right}] = 0.2 + 0.6 * ((i * 53) % 7) / 6.0;
        }
        row = std::make_unique<MixerStripRowView>(host.options());
        row->setTokens(tokens);
        row->resize(static_cast<int>(width), static_cast<int>(MixerStripLayout::barHeight));
        row->show();
        // Lets the event loop handle the show and layout events, so that the strips have their
        // final geometry before a test reads or renders them.
        QTest::qWait(5);
    }
    QImage render(const DesignTokens& tokens) { return test::renderWidget(*row, opaque(tokens.background())); }
    /// A point of a strip in the row's coordinates.
    QPoint inRow(int strip, DrawPoint point) const {
        return row->strip(strip)->mapTo(row.get(), QPoint(static_cast<int>(point.x), static_cast<int>(point.y)));
    }

    // Declared before the row because members are destroyed in reverse order: the view goes first,
    // while the host that supplied its options still exists.
    test::MixerRowTestHost host;
    std::unique_ptr<MixerStripRowView> row;
};

/// Whether some pixel of the region differs from `background` by more than `delta` in a channel.
bool differsSomewhere(const QImage& image, const QRect& region, QColor background, int delta = 6) {
    // Clipping keeps pixelColor within the image. A region wholly outside it becomes empty, the
    // loops do not run and the answer is false, so an expected difference fails instead of reading
    // invalid pixels.
    const QRect clipped = region.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            if (!colorsClose(image.pixelColor(x, y), background, delta)) return true;
    return false;
}

// The casts drop fractions rather than round: an x of 10.6 with a width of 20.9 becomes 10 and 20.
QRect toQRect(const DrawRect& rect) {
    return QRect(static_cast<int>(rect.x), static_cast<int>(rect.y), static_cast<int>(rect.width),
                 static_cast<int>(rect.height));
}

/// Probes one strip of a render: palette colour, a lit and an unlit LED of its
/// left (or only) meter column at the travel the host gave, and the caption's text.
void probeStrip(const Row& row, const QImage& image, int i, const DesignTokens& tokens) {
    SCOPED_TRACE("strip " + std::to_string(i));
    GroupStripCell* strip = row.row->strip(i);
    const GroupStripLayout& layout = strip->layout();
    // The strip sits inside the scroll area's content, so its own coordinates have to be mapped to
    // the row, which is what the image shows.
    const QPoint origin = strip->mapTo(row.row.get(), QPoint(0, 0));
    const auto pixel = [&](double x, double y) { return image.pixelColor(origin.x() + int(x), origin.y() + int(y)); };
    EXPECT_TRUE(colorsClose(pixel(layout.colourBar().x + 2, layout.colourBar().y + 11),
                            opaque(GroupDisplayFormatting::stripColor(i))));

    const GroupBusMeterColumn& column = layout.meter().column(0);
    // The column's bar is relative to the meter frame, and the frame to the strip. Both offsets
    // are added here, and the pixel helper adds the strip's origin.
    const DrawRect bar{layout.meterFrame().x + column.bar.x, layout.meterFrame().y + column.bar.y, column.bar.width,
                       column.bar.height};
    const auto leds = LEDMeterLayout::of({bar.x, bar.y, bar.width, bar.height});
    const TrackGroup& group = row.host.groupList[static_cast<std::size_t>(i)];
    const double left = row.host.travels.at({group.id, GroupMeterChannel::left});
    const double right = row.host.travels.at({group.id, GroupMeterChannel::right});
    // A mono group has one column, which shows the louder side, while column 0 of any other group
    // is the left side alone. With group 1's travels of 0.55 and 0.6, a mono strip has to read 0.6
    // and a stereo strip 0.55.
    const double travel = group.outputLayout == GroupOutputLayout::mono ? std::max(left, right) : left;
    EXPECT_EQ(column.travel, travel);
    const LEDMeterColors colors = LEDMeterColors::from(tokens);
    // Segments count upwards from the bottom, so the last lit one and the first dark one enclose
    // the meter's edge. At full travel, as for group 8, no segment need be dark and unlit stays
    // -1, hence the check further down.
    int lit = -1, unlit = -1;
    for (int s = 0; s < leds->segmentCount(); ++s) {
        if (leds->isLit(s, travel))
            lit = s; // the topmost lit segment
        else if (unlit < 0)
            unlit = s; // the lowest dark one
    }
    // Stops this probe before -1 is used as a segment index. The assertion leaves only this
    // function, so the calling test goes on to the next strip.
    ASSERT_GE(lit, 0);
    const ViewRect litSegment = leds->segment(lit);
    // Segments 1.6 pt high on fractional rows: their pixels are partly blended with the gaps.
    EXPECT_TRUE(colorsClose(pixel(litSegment.midX(), litSegment.midY()), opaque(colors.of(leds->zone(lit))), 32))
        << "segment " << lit << " lit";
    // The dark segment is compared with the lit colour of its own zone and must be more than 60
    // away in some channel. That is wider than the tolerance of 32 for a lit one, so no colour can
    // pass as both.
    if (unlit >= 0) {
        const ViewRect dark = leds->segment(unlit);
        EXPECT_FALSE(colorsClose(pixel(dark.midX(), dark.midY()), opaque(colors.of(leds->zone(unlit))), 60))
            << "segment " << unlit << " unlit";
    }

    EXPECT_EQ(layout.captionText(), GroupDisplayFormatting::outputLabel(group));
    const QColor surface = opaque(tokens.surfaceElevated());
    EXPECT_TRUE(differsSomewhere(image, toQRect(layout.caption()).translated(origin), surface, 40))
        << "the caption's glyphs";
}

// Runs each theme with three fillings: one group, a partly filled row with empty slots, and a row
// that has to scroll.
TEST(MixerStripRowViewTest, RendersOneEightAndSixtyFourGroupsInBothThemes) {
    for (const AppTheme theme : allAppThemes) {
        const DesignTokens tokens(theme);
        for (const int count : {1, 8, 64}) {
            SCOPED_TRACE(std::string(rawValue(theme)) + " " + std::to_string(count));
            Row row(count, 1264, tokens);
            const QImage image = row.render(tokens);
            const std::string name = "mixer-row-" + std::to_string(count) + "-" + std::string(rawValue(theme));
            test::saveRender(image, name);
            const MixerRowLayout& layout = row.row->layout();
            // The row has sixteen places. One group leaves 15 empty slots, eight leave 8, and 64
            // leave none because the negative difference is cut off at zero.
            EXPECT_EQ(layout.scrolls, count > 16);
            EXPECT_EQ(layout.emptySlots, std::max(16 - count, 0));
            // Probes at most the first sixteen strips, as later ones can lie outside the visible
            // part of a scrolling row.
            for (int i = 0; i < std::min(count, 16); ++i) probeStrip(row, image, i, tokens);
            if (count >= 7) {
                EXPECT_EQ(row.row->strip(6)->layout().captionText(), "Not patched");
            }
            // The row's background below the strips, and the add button's plus sign.
            EXPECT_TRUE(colorsClose(image.pixelColor(5, 224), opaque(tokens.transportBar())));
            // The button's geometry is relative to the scrolled content widget. Mapping that
            // widget's origin to the row also takes in the current scroll position.
            const QRect add = row.row->addButton()->geometry().translated(
                row.row->scrollArea()->widget()->mapTo(row.row.get(), QPoint(0, 0)));
            // Checked only when the groups fit, since a scrolling row carries the button along at
            // the end of its content. QRect::right() is x + width - 1, which is why a small range
            // is accepted.
            if (count <= 16) {
                EXPECT_TRUE(add.right() <= 1254 && add.right() >= 1252) << "at the end of the usable width";
                EXPECT_TRUE(
                    differsSomewhere(image, QRect(add.center() - QPoint(3, 3), QSize(7, 7)),
                                     over(opaque(tokens.transportBar()), tokens.surfaceElevated().fadedTo(0.5))));
            }
            if (count == 8) {
                // The dashed outline of an empty slot: dashes and gaps along its left edge.
                const DrawRect slot = layout.slot(8);
                // Slot 8 is the first empty one after groups 0 to 7. Two opposite checks on its
                // left edge prove the dashes: a missing outline fails the first, a solid one fails
                // the second.
                const int x = static_cast<int>(std::round(slot.x));
                EXPECT_TRUE(differsSomewhere(image, QRect(x, 30, 1, 160), opaque(tokens.transportBar()), 2));
                EXPECT_TRUE(test::regionHolds(image, QRect(x, 30, 1, 160), opaque(tokens.transportBar()), 1));
            }
            if (count == 64) {
                QWidget* content = row.row->scrollArea()->widget();
                // Renders the content widget itself, because a render of the row stops at the
                // viewport and would leave out the last strips.
                const QImage all = test::renderWidget(*content, opaque(tokens.transportBar()));
                test::saveRender(all, name + "-all");
                EXPECT_EQ(content->width(), static_cast<int>(std::ceil(layout.contentWidth)));
                EXPECT_NE(row.row->strip(63), nullptr);
                // The strip's geometry is already in the coordinates of the content widget
                // rendered here, so no mapping to the row is needed.
                const QPoint last = row.row->strip(63)->geometry().topLeft();
                const DrawRect bar = row.row->strip(63)->layout().colourBar();
                EXPECT_TRUE(colorsClose(all.pixelColor(last.x() + int(bar.x) + 2, last.y() + int(bar.y) + 11),
                                        opaque(GroupDisplayFormatting::stripColor(63))));
            }
        }
    }
}

TEST(MixerStripRowViewTest, SelectingAnotherGroupRedrawsOnlyTheTwoStripsConcerned) {
    Row row(8, 1264);
    row.host.selected = row.host.groupList[2].id;
    // Puts the selection on group 2 before the counts are taken, so that the step measured below
    // is purely the move from 2 to 5.
    row.row->setOptions(row.host.options());
    std::vector<int> before;
    for (int i = 0; i < 8; ++i) before.push_back(row.row->strip(i)->evaluationCount());
    row.host.selected = row.host.groupList[5].id;
    const int calls = row.host.memberCountCalls;
    row.row->setOptions(row.host.options());
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(row.row->strip(i)->evaluationCount() - before[static_cast<std::size_t>(i)], i == 2 || i == 5 ? 1 : 0)
            << i;
    EXPECT_EQ(row.host.memberCountCalls - calls, 8 + 2) << "once per group, again in each strip drawn anew";
    // A selection moving between two other groups leaves a strip alone.
    row.host.travels[{row.host.groupList[0].id, GroupMeterChannel::right}] = 0.99;
    // Only the right travel of group 0 has changed, from 0.2 to 0.99. refresh gets no new options,
    // so the strip has to notice the change by reading its travel from the host again.
    const int first = row.row->strip(0)->evaluationCount();
    const int second = row.row->strip(1)->evaluationCount();
    row.row->refresh();
    EXPECT_EQ(row.row->strip(0)->evaluationCount(), first + 1) << "its meter moved";
    EXPECT_EQ(row.row->strip(1)->evaluationCount(), second);
}

// A strip is tied to the pair of song and group, not to its position. While both stay the same the
// widget is reused along with its unsaved typing; a change of either calls for a new one.
TEST(MixerStripRowViewTest, StripsBelongToTheirSongAndGroup) {
    Row row(3, 1000);
    EXPECT_EQ(row.row->stripIdentity(1), row.host.songID->string() + "-" + row.host.groupList[1].id.string());
    GroupStripCell* kept = row.row->strip(1);
    // Selects the existing name so that the typing replaces it. The half-typed text lives only in
    // this widget, which makes it a marker for whether the strip was kept.
    QTest::keyClick(kept->nameField(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(kept->nameField(), "Half typed");
    row.host.groupList.erase(row.host.groupList.begin());
    row.row->setOptions(row.host.options());
    EXPECT_EQ(row.row->strip(0), kept) << "the same group of the same song keeps its strip";
    EXPECT_EQ(kept->nameField()->text().toStdString(), "Half typed");
    // Without a song the identity starts with "none", so the strip is replaced although its group
    // is unchanged.
    row.host.songID.reset();
    row.row->setOptions(row.host.options());
    EXPECT_EQ(row.row->stripIdentity(0), "none-" + row.host.groupList[0].id.string());
    EXPECT_NE(row.row->strip(0), kept) << "another song: a new strip whose name field starts afresh";
    EXPECT_EQ(row.row->strip(0)->nameField()->text().toStdString(), row.host.groupList[0].name);

    // Groups sharing an id each keep one strip, however often the row is evaluated.
    row.host.groupList.push_back(row.host.groupList.front());
    // Two groups were left after the erase, so the copy of the first is strip 2 and shares its
    // identity with strip 0. A lookup by identity alone would confuse the two.
    row.row->setOptions(row.host.options());
    GroupStripCell* twin = row.row->strip(2);
    for (int i = 0; i < 3; ++i) row.row->refresh();
    // A widget given up with deleteLater stays a child until this event is handled. Sending it now
    // makes the count below cover living strips only, so one extra strip per refresh would show.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(row.row->strip(2), twin);
    EXPECT_EQ(row.row->scrollArea()->widget()->findChildren<GroupStripCell*>(Qt::FindDirectChildrenOnly).size(), 3);
}

TEST(MixerStripRowViewTest, TheLastOfSeventeenGroupsIsRemovedAfterConfirmation) {
    Row row(17, 1264);
    // Sends the context menu event straight to the strip and returns the row's menu, or null if
    // that strip offers none.
    const auto openMenu = [&](int i) {
        GroupStripCell* strip = row.row->strip(i);
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20), strip->mapToGlobal(QPoint(20, 20)));
        QApplication::sendEvent(strip, &event);
        return row.row->contextMenu();
    };
    // Strips 0 and 15 open no menu, and the host is not even asked whether their groups can be
    // removed.
    EXPECT_EQ(openMenu(0), nullptr);
    EXPECT_EQ(openMenu(15), nullptr);
    EXPECT_TRUE(row.host.removableAsked.empty());
    const Uuid last = row.host.groupList[16].id;

    // Takes one removal from the menu to the given answer. The lines after trigger() run while the
    // dialog is open, so the row must show it without blocking; a nested exec() would hold the
    // test there.
    const auto chooseRemove = [&](const char* answer) {
        QMenu* menu = openMenu(16);
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions().size(), 1);
        EXPECT_EQ(menu->actions()[0]->text().toStdString(), "Remove group");
        menu->actions()[0]->trigger();
        menu->close();
        QMessageBox* dialog = row.row->removalDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->text().toStdString(), "Remove \u201CGroup 17\u201D?");
        EXPECT_EQ(dialog->informativeText().toStdString(),
                  "No track is in this group. It also disappears from the patch.");
        for (QAbstractButton* button : dialog->buttons())
            if (button->text() == answer) QTest::mouseClick(button, Qt::LeftButton);
        QTest::qWait(5);
    };
    // Cancelling comes first: it must remove nothing and clear the pending request, so that the
    // same group can be asked about again.
    chooseRemove("Cancel");
    EXPECT_TRUE(row.host.removals.empty());
    EXPECT_FALSE(row.row->removal().pending());
    chooseRemove("Remove group");
    EXPECT_EQ(row.host.removals, std::vector<Uuid>{last});

    // When the host refuses, the entry stays visible but disabled, and its text gives the reason.
    row.host.removable = false;
    row.row->setOptions(row.host.options());
    QMenu* menu = openMenu(16);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions()[0]->text().toStdString(), "Remove group \u2013 move its tracks to another group first");
    EXPECT_FALSE(menu->actions()[0]->isEnabled());
    menu->close();
}

TEST(MixerStripRowViewTest, TheAddButtonAddsAndANewGroupScrollsIntoView) {
    Row row(64, 800);
    QAbstractButton* add = row.row->addButton();
    EXPECT_EQ(add->toolTip().toStdString(),
              "Add a group (up to 64). It starts unpatched \u2013 patch it to an output.");
    EXPECT_EQ(add->accessibleName().toStdString(), "Add group");
    EXPECT_EQ(add->width(), 26);
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(row.host.adds, 1);

    EXPECT_TRUE(row.row->layout().scrolls);
    // A row that already overflows when first shown stays where it is; only a group added later
    // starts the animation.
    EXPECT_EQ(row.row->scrollAnimation(), nullptr) << "not on the first display";
    row.host.groupList.push_back(test::MixerRowTestHost::groups(1).front());
    row.row->setOptions(row.host.options());
    ASSERT_NE(row.row->scrollAnimation(), nullptr);
    EXPECT_EQ(row.row->scrollAnimation()->duration(), 200);
    QScrollBar* bar = row.row->scrollArea()->horizontalScrollBar();
    // The animation pointer goes back to null at the end, so this waits for the 200 ms scroll with
    // ample margin.
    ASSERT_TRUE(QTest::qWaitFor([&] { return row.row->scrollAnimation() == nullptr; }, 2000));
    // Subtracting the scroll value turns the button's position in the content into its position in
    // the viewport, whose right edge is at 800.
    const QRect addInRow = add->geometry().translated(-bar->value(), 0);
    EXPECT_EQ(addInRow.x() + addInRow.width(), 800) << "the add button at the trailing edge";

    row.host.groupList.pop_back();
    row.row->setOptions(row.host.options());
    EXPECT_EQ(row.row->scrollAnimation(), nullptr) << "removing does not scroll";

    // A plain mouse wheel scrolls the row sideways.
    const int scrolled = bar->value();
    // The event carries a vertical angle of 120, one notch, and no pixel delta. The row has to
    // turn it into horizontal movement.
    QWidget* viewport = row.row->scrollArea()->viewport();
    QWheelEvent wheel(QPointF(100, 100), viewport->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
    EXPECT_LT(bar->value(), scrolled) << "one notch up goes back towards the first strip";

    // The group that makes a full row start to scroll does not scroll it.
    Row full(16, 1264);
    // Sixteen groups just fit and the seventeenth makes the row overflow. It was not scrolling
    // before the change, so no animation may start.
    EXPECT_FALSE(full.row->layout().scrolls);
    full.host.groupList.push_back(test::MixerRowTestHost::groups(1).front());
    full.row->setOptions(full.host.options());
    EXPECT_TRUE(full.row->layout().scrolls);
    EXPECT_EQ(full.row->scrollAnimation(), nullptr);
}

} // namespace
} // namespace cadenzio
