/*
 * Drives a real strip widget with synthetic mouse, key and tooltip events and checks its pixels
 * and the calls it makes. Data goes in through feed(), which hands the cell a group together with
 * the host's readings, and comes out through closures that append to the host's lists. Those
 * closures never change the group, so a test that needs the strip to show a reported value must
 * store it in the group and feed again. Positions come from the cell's own layout, not from fixed
 * coordinates.
 */
#include "ui/mixer/qt/GroupStripCell.hpp"

#include "core/levels/MeterScale.hpp"
#include "core/localization/Localization.hpp"
#include "ui/faders/qt/VolumeFaderControl.hpp"
#include "ui/knobs/qt/PanKnobControl.hpp"
#include "ui/mixer/GroupDisplayFormatting.hpp"
#include "ui/mixer/MixerRowTestHost.hpp"
#include "ui/mixer/qt/GroupStripNameField.hpp"
#include "ui/support/PixelProbes.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/support/ViewProbe.hpp"

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>

namespace cadenzio {
namespace {

using test::colorsClose;
using test::opaque;
using test::over;

/// One strip fed as the row feeds it, with the host's closures behind it.
struct Strip {
    // Builds the cell from the host's closures and feeds it once, so a test starts with a strip
    // that already shows its group. Readings placed in the host afterwards need another feed() to
    // reach the cell.
    Strip(TrackGroup group, double width, const DesignTokens& tokens = DesignTokens(), int index = 0) {
        host.groupList = {group};
        const MixerStripRowView::Options options = host.options();
        callbacks = std::make_shared<GroupStripCallbacks>(
            GroupStripCallbacks{options.memberCount, options.meterTravel, options.meterIsClipping,
                                options.onSelectGroup, options.onRenameGroup, options.onVolumeChange,
                                options.onPanChange, options.onMuteChange, options.onOutputLayoutChange});
        cell = std::make_unique<GroupStripCell>(callbacks, tokens);
        // Widget sizes are whole numbers, so a fractional width is rounded up here while feed()
        // passes the exact one.
        cell->resize(static_cast<int>(std::ceil(width)), 208);
        // Both members must be set before feed(), which reads them.
        this->index = index;
        this->width = width;
        feed(group);
        cell->show();
        // Lets the event loop handle the show before a test sends input.
        QTest::qWait(5);
    }
    /// Passes the group as the row would, with the host's current readings.
    bool feed(const TrackGroup& group, bool selected = false) {
        // The closures read the host's maps when called, so a travel or clip changed since the
        // last feed is picked up here.
        const auto t = [&](GroupMeterChannel c) { return host.options().meterTravel(group.id, c); };
        const auto k = [&](GroupMeterChannel c) { return host.options().meterIsClipping(group.id, c); };
        // Returns the cell's own answer: false when the values equal those of the last call.
        return cell->setValues({group,
                                index,
                                width,
                                selected,
                                host.members[group.id],
                                {t(GroupMeterChannel::left), t(GroupMeterChannel::right)},
                                {k(GroupMeterChannel::left), k(GroupMeterChannel::right)}});
    }
    QPoint at(const DrawRect& rect) const {
        return QPoint(static_cast<int>(rect.x + rect.width / 2), static_cast<int>(rect.y + rect.height / 2));
    }

    // Declared before the callbacks and the cell, and therefore destroyed after them: the closures
    // hold this host's address. For the same reason a Strip must stay where it was built.
    test::MixerRowTestHost host;
    std::shared_ptr<GroupStripCallbacks> callbacks;
    std::unique_ptr<GroupStripCell> cell;
    int index = 0;
    double width = 0;
};

// The random id lets the tests tell a report with the group's own id from one with a default id.
TrackGroup stereoGroup(const std::string& name = "Band") {
    TrackGroup group;
    group.id = Uuid::random();
    group.name = name;
    group.outputLayout = GroupOutputLayout::stereo;
    group.routing.outputChannelStart = 0;
    return group;
}

TEST(GroupStripCellTest, RendersWideAndCompactStripsInBothThemes) {
    for (const AppTheme theme : allAppThemes) {
        const DesignTokens tokens(theme);
        // One width on either side of the 80 pt limit for compact strips.
        for (const double width : {100.0, 70.0}) {
            SCOPED_TRACE(std::string(rawValue(theme)) + " " + std::to_string(width));
            TrackGroup group = stereoGroup("Drums and percussion");
            group.mix.volume = 0.5;
            Strip strip(group, width, tokens, 3);
            // The constructor has already fed this strip with no members and silent meters. These
            // readings, and the selection, arrive with the second feed below.
            strip.host.members[group.id] = 12;
            strip.host.travels[{group.id, GroupMeterChannel::left}] = 1;
            strip.host.travels[{group.id, GroupMeterChannel::right}] = 0.45;
            strip.host.clips.insert({group.id, GroupMeterChannel::left});
            strip.feed(group, true);
            const QImage image = test::renderWidget(*strip.cell, opaque(tokens.transportBar()));
            // Only the saved picture is enlarged; the probes below read the image at its original
            // size.
            test::saveRender(image.scaled(image.size() * 3),
                             "group-strip-" + std::to_string(int(width)) + "-" + std::string(rawValue(theme)));
            const GroupStripLayout& layout = strip.cell->layout();
            const auto pixel = [&](double x, double y) { return image.pixelColor(int(x), int(y)); };
            // The bar is 22 or 26 pt high depending on the width, so 12 pt down is inside it in
            // both cases. The colour is that of index 3, given to the constructor.
            EXPECT_TRUE(colorsClose(pixel(layout.colourBar().x + 2, layout.colourBar().y + 12),
                                    opaque(GroupDisplayFormatting::stripColor(3))));
            // Row 203 of 208 is the strip's own background near the bottom edge.
            EXPECT_TRUE(colorsClose(pixel(width / 2, 203), opaque(tokens.surfaceSelected()))) << "selected";
            EXPECT_TRUE(
                colorsClose(pixel(layout.stereoChip().x + 2, layout.stereoChip().y + 2), opaque(tokens.accent())));
            // The readout of the fader only on a strip 80 pt or wider.
            EXPECT_EQ(strip.cell->fader()->readoutLabel() != nullptr, width >= 80);
            // The text colour is blended over the selected background, since that is what lies
            // beneath the caption here.
            EXPECT_TRUE(test::regionHolds(image,
                                          QRect(int(layout.caption().x), int(layout.caption().y),
                                                int(layout.caption().width), int(layout.caption().height)),
                                          over(opaque(tokens.surfaceSelected()), tokens.textSecondary()), 60));
        }
    }
}

TEST(GroupStripCellTest, ChipsMuteAndHeaderReportWithTheGroupsId) {
    TrackGroup group = stereoGroup();
    Strip strip(group, 100);
    const GroupStripLayout& layout = strip.cell->layout();
    QTest::mouseClick(strip.cell.get(), Qt::LeftButton, {}, strip.at(layout.stereoChip()));
    EXPECT_TRUE(strip.host.layouts.empty()) << "the current layout's chip calls nothing";
    // The click only reports the wish for mono. The group fed to the strip is still stereo.
    QTest::mouseClick(strip.cell.get(), Qt::LeftButton, {}, strip.at(layout.monoChip()));
    EXPECT_EQ(strip.host.layouts,
              (std::vector<std::pair<Uuid, GroupOutputLayout>>{{group.id, GroupOutputLayout::mono}}));
    // The button reports the opposite of the mute state last fed: true here, and false after the
    // muted group has been fed.
    QTest::mouseClick(strip.cell.get(), Qt::LeftButton, {}, strip.at(layout.muteButton()));
    EXPECT_EQ(strip.host.mutes, (std::vector<std::pair<Uuid, bool>>{{group.id, true}}));
    EXPECT_EQ(layout.toolTip(GroupStripLayout::Part::muteButton), "Mute");
    group.mix.isMuted = true;
    strip.feed(group);
    // The layout is fetched again because the tooltip belongs to the state after the feed.
    EXPECT_EQ(strip.cell->layout().toolTip(GroupStripLayout::Part::muteButton), "Unmute");
    QTest::mouseClick(strip.cell.get(), Qt::LeftButton, {}, strip.at(strip.cell->layout().muteButton()));
    EXPECT_EQ(strip.host.mutes.back(), std::make_pair(group.id, false));
    // The colour bar is part of the header, and a click on the header selects the group.
    QTest::mouseClick(strip.cell.get(), Qt::LeftButton, {}, strip.at(strip.cell->layout().colourBar()));
    EXPECT_EQ(strip.host.selections, std::vector<Uuid>{group.id});
    // A press that leaves the button before the release calls nothing.
    QTest::mousePress(strip.cell.get(), Qt::LeftButton, {}, strip.at(strip.cell->layout().muteButton()));
    // The count stays at the two reports made above, true and then false.
    QTest::mouseRelease(strip.cell.get(), Qt::LeftButton, {}, strip.at(strip.cell->layout().monoChip()));
    EXPECT_EQ(strip.host.mutes.size(), 2u);
}

TEST(GroupStripCellTest, ACtrlClickOnTheFadersThumbSetsUnityAfterADrag) {
    TrackGroup group = stereoGroup();
    Strip strip(group, 100);
    SystemSlider* slider = strip.cell->fader()->slider();
    const QPoint thumb = test::sliderThumbCentre(*slider);
    // Twenty pixels to the left lower the gain, so that unity is a real change later on.
    test::drag(slider, thumb, thumb - QPoint(20, 0));
    ASSERT_FALSE(strip.host.volumes.empty());
    group.mix.volume = strip.host.volumes.back().second; // the host hands the gain back
    strip.feed(group);
    ASSERT_LT(group.mix.volume, 0.5);
    // The drag has to be over before the click, which must count as a gesture of its own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !strip.cell->fader()->interaction().isDraggingSlider(); }));
    // Drops the drag's reports, so the comparison below proves that the click makes exactly one
    // call.
    strip.host.volumes.clear();
    // The thumb has moved with the drag, so its centre is looked up again.
    QTest::mouseClick(slider, Qt::LeftButton, Qt::ControlModifier, test::sliderThumbCentre(*slider));
    EXPECT_EQ(strip.host.volumes, (std::vector<std::pair<Uuid, double>>{{group.id, 1.0}}));
}

TEST(GroupStripCellTest, FaderAndPanReportEveryChangeWithTheGroupsId) {
    TrackGroup group = stereoGroup();
    Strip strip(group, 100);
    QWidget* slider = strip.cell->fader()->slider();
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() / 4, slider->height() / 2));
    ASSERT_FALSE(strip.host.volumes.empty());
    EXPECT_EQ(strip.host.volumes.back().first, group.id);
    EXPECT_LT(strip.host.volumes.back().second, 0.2) << "a quarter of the travel is far below unity";

    PanKnobControl* knob = strip.cell->panKnob();
    const QPoint middle(knob->width() / 2, knob->height() / 2);
    // From a centred pan, 50 points to the left give 0 - 50 * 0.008 = -0.4. The group is not fed
    // back in between, so the knob must reach the value without the host's help; the last report
    // is the one that counts.
    test::drag(knob, middle, middle - QPoint(50, 0));
    ASSERT_FALSE(strip.host.pans.empty());
    EXPECT_EQ(strip.host.pans.back().first, group.id);
    EXPECT_NEAR(strip.host.pans.back().second, -0.4, 1e-9) << "0.008 per point of travel";

    // A mono group's knob is shown inactive and ignores drags.
    group.outputLayout = GroupOutputLayout::mono;
    strip.feed(group);
    // Counted after the feed, so only a call made by the drag that follows can change the number.
    const std::size_t pans = strip.host.pans.size();
    test::drag(strip.cell->panKnob(), middle, middle + QPoint(40, 0));
    EXPECT_EQ(strip.host.pans.size(), pans);
    EXPECT_EQ(strip.cell->panKnob()->toolTip().toStdString(), L("Pan \u00B7 mono (inactive)"));
}

TEST(GroupStripCellTest, RenamingReportsTheTrimmedNameAndNeverAnEmptyOne) {
    TrackGroup group = stereoGroup("Band");
    Strip strip(group, 100);
    GroupStripNameField* field = strip.cell->nameField();
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    // Deleting the selected text leaves the placeholder name in the field at once, before anything
    // is committed.
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->text().toStdString(), "Group");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(strip.host.renames, (std::vector<std::pair<Uuid, std::string>>{{group.id, "Group"}}));

    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    // The typed text replaces the selection. Its blanks stay while editing and are cut off only
    // when Return commits the name.
    QTest::keyClicks(field, "  Horns ");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(strip.host.renames.back(), std::make_pair(group.id, std::string("Horns")));

    // An edit not yet committed gives way to a rename from elsewhere.
    QTest::keyClicks(field, " and strings");
    // The strip was last fed "Band", so "Choir" counts as a rename. GroupStripNameDraftTest pins
    // the same rule for the draft alone, where an unchanged name leaves the edit standing.
    group.name = "Choir";
    strip.feed(group);
    EXPECT_EQ(field->text().toStdString(), "Choir");
}

TEST(GroupStripCellTest, ANameTooLongForACompactStripEndsInAnEllipsisAndIsReadInItsTooltip) {
    const std::string name = "Brass section and backing vocals";
    for (const AppTheme theme : allAppThemes) {
        SCOPED_TRACE(std::string(rawValue(theme)));
        const DesignTokens tokens(theme);
        Strip strip(stereoGroup(name), 70, tokens);
        GroupStripNameField* field = strip.cell->nameField();
        // Shown, not being edited.
        field->clearFocus();
        ASSERT_FALSE(field->hasFocus());
        const QImage image = test::renderWidget(*strip.cell, opaque(tokens.transportBar()));
        test::saveRender(image.scaled(image.size() * 3), "group-strip-long-name-" + std::string(rawValue(theme)));
        // The shortened form is only what is displayed; the tooltip checked below still gives the
        // whole name.
        const QString shown = field->shownText();
        EXPECT_TRUE(shown.startsWith("Brass")) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QString::fromUtf8("\u2026"))) << shown.toStdString();
        // The ellipsis is drawn at the end of the field, in the name's colour.
        const QRect box = field->geometry();
        // Looks at ten columns at the right end of the field, stopping one short of its last,
        // because right() is the last column inside a QRect.
        EXPECT_TRUE(test::regionHolds(image, QRect(box.right() - 10, box.top(), 10, box.height()),
                                      over(opaque(tokens.transportBar()), tokens.textPrimary()), 90));

        // Sending the event directly avoids waiting for the hover delay, and sendEvent returns
        // only after the field has handled it.
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), field->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(field, &help);
        EXPECT_EQ(QToolTip::text().toStdString(), name);
        // The tooltip is shared by the whole application. Left open, its text could satisfy the
        // check in the next theme's pass.
        QToolTip::hideText();
    }
    // A name that fits is shown whole, without a tooltip.
    Strip shortName(stereoGroup("Band"), 70);
    EXPECT_EQ(shortName.cell->nameField()->shownText(), "Band");
    EXPECT_TRUE(shortName.cell->nameField()->toolTip().isEmpty());
}

TEST(GroupStripCellTest, EqualValuesLeaveTheStripAloneAndMetersRedrawOnlyTheMeter) {
    TrackGroup group = stereoGroup();
    Strip strip(group, 100);
    // The baseline includes the constructor's feed, so only later evaluations show up as a
    // difference.
    const int evaluations = strip.cell->evaluationCount();
    VolumeFaderControl* fader = strip.cell->fader();
    EXPECT_FALSE(strip.feed(group));
    EXPECT_EQ(strip.cell->evaluationCount(), evaluations);
    // A single meter reading changes: the strip must take it with exactly one evaluation and keep
    // its fader object, since a new one would lose a drag in progress.
    strip.host.travels[{group.id, GroupMeterChannel::left}] = 0.9;
    EXPECT_TRUE(strip.feed(group));
    EXPECT_EQ(strip.cell->evaluationCount(), evaluations + 1);
    EXPECT_EQ(strip.cell->fader(), fader) << "the fader keeps its gesture";
    EXPECT_EQ(strip.cell->layout().meter().column(0).travel, 0.9);
    // The meter still reads 0.9 as in the feed before, so the selection is the only difference.
    EXPECT_TRUE(strip.feed(group, true)) << "selection changes the strip";
}

} // namespace
} // namespace cadenzio
