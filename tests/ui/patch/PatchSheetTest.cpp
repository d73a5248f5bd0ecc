/*
 * Checks the patch sheet on two levels: the PatchSheetActions functions, which turn groups and
 * devices into plain lists of changes and choices, and the PatchOutputsView that puts them behind
 * buttons, a device picker and the embedded matrix. The view reports what the user wants through
 * the callbacks in Actions, which Sheet records, and takes its state only from setValues. A click
 * or a choice therefore leaves the displayed values alone until the test passes new ones in. An
 * output of -1 means unpatched throughout.
 */
#include "ui/patch/PatchSheetActions.hpp"
#include "ui/patch/qt/PatchOutputsView.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/support/ViewProbe.hpp"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

TrackGroup group(GroupOutputLayout layout, std::vector<int> channels, std::string name = "Group") {
    TrackGroup result;
    result.id = Uuid::random();
    result.name = std::move(name);
    result.outputLayout = layout;
    result.outputChannels = std::move(channels);
    return result;
}

// Reduces changes to their channel lists, in order, so that a whole result can be compared with
// one literal; ids and layouts are checked apart.
std::vector<std::vector<int>> channelsOf(const std::vector<PatchChange>& changes) {
    std::vector<std::vector<int>> channels;
    for (const PatchChange& change : changes) channels.push_back(change.channels);
    return channels;
}

TEST(PatchSheetTest, ArrangeLaysGroupsOnConsecutiveOutputs) {
    const auto stereo = GroupOutputLayout::stereo;
    const auto mono = GroupOutputLayout::mono;
    const std::vector<TrackGroup> three = {group(stereo, {-1, -1}), group(mono, {5}), group(stereo, {0, 1})};
    struct Case {
        std::vector<TrackGroup> groups;
        int channels;
        std::vector<std::vector<int>> expected;
    };
    // The old patch plays no part; outputs are handed out from 0. With 4 channels the first stereo
    // group takes 0 and 1, the mono group 2, and the last group gets 3 for its left side and -1
    // for the right, as nothing remains. With 2 channels the second stereo group gets -1 twice. A
    // count of 0 still hands out output 0, just as a count of 1 would.
    for (const Case& c : {Case{three, 4, {{0, 1}, {2}, {3, -1}}},
                          Case{{group(stereo, {0, 1}), group(stereo, {2, 3})}, 2, {{0, 1}, {-1, -1}}},
                          Case{{group(stereo, {4, 5}), group(mono, {3})}, 0, {{0, -1}, {-1}}}, Case{{}, 8, {}}}) {
        const auto changes = PatchSheetActions::arrangedInOrder(c.groups, c.channels);
        EXPECT_EQ(channelsOf(changes), c.expected) << c.channels;
        for (std::size_t i = 0; i < changes.size(); ++i) {
            EXPECT_EQ(changes[i].groupID, c.groups[i].id);
            EXPECT_EQ(changes[i].layout, c.groups[i].outputLayout);
        }
    }
    EXPECT_EQ(channelsOf(PatchSheetActions::clearedAll(three)),
              (std::vector<std::vector<int>>{{-1, -1}, {-1}, {-1, -1}}))
        << "also for groups already unpatched";
    EXPECT_TRUE(PatchSheetActions::clearedAll({}).empty());
}

// The choice without a device is there even when the device list is empty, so real devices start
// at index 1. Their label is the name followed by the channel count.
TEST(PatchSheetTest, DevicePickerOffersNoneFirst) {
    const auto choices = PatchSheetActions::deviceChoices({{"jack:default", "JACK (default)", 8}});
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[0], (PatchDeviceChoice{std::nullopt, "None \u2014 edit offline"}));
    EXPECT_EQ(choices[1], (PatchDeviceChoice{"jack:default", "JACK (default) (8 ch)"}));
    EXPECT_EQ(PatchSheetActions::deviceChoices({}).size(), 1u);
}

// Stands in for the host and only records. The callbacks capture this, so the object must not
// move, and view comes last so that it is destroyed before the lists. Without closes, onClose
// stays empty, which the view treats as having no way to close.
struct Sheet {
    explicit Sheet(bool closes) {
        PatchOutputsView::Actions actions;
        actions.onSelectDevice = [this](const std::optional<std::string>& uid) { selected.push_back(uid); };
        actions.onRenameGroup = [this](const Uuid&, const std::string& name) { renamed.push_back(name); };
        actions.onSetOutputs = [this](const Uuid& id, const std::vector<int>& channels, GroupOutputLayout layout) {
            patches.push_back({id, channels, layout});
        };
        if (closes) actions.onClose = [this] { ++closed; };
        view = std::make_unique<PatchOutputsView>(std::move(actions));
        view->resize(720, 480);
    }
    std::vector<std::optional<std::string>> selected;
    std::vector<std::string> renamed;
    std::vector<PatchChange> patches;
    int closed = 0;
    std::unique_ptr<PatchOutputsView> view;
};

// One click yields one report per group, in group order. The arranged patch is never passed back,
// so the clear button still works from the original groups and again reports both.
TEST(PatchSheetTest, ButtonsReportEveryGroupInOrder) {
    Sheet sheet(false);
    const std::vector<TrackGroup> groups = {group(GroupOutputLayout::stereo, {0, 1}, "Band"),
                                            group(GroupOutputLayout::mono, {0}, "Click")};
    sheet.view->setValues({groups, 4, {}, std::nullopt, {}, {}});
    sheet.view->show();
    QTest::mouseClick(sheet.view->arrangeButton(), Qt::LeftButton);
    EXPECT_EQ(channelsOf(sheet.patches), (std::vector<std::vector<int>>{{0, 1}, {2}}));
    sheet.patches.clear();
    QTest::mouseClick(sheet.view->clearButton(), Qt::LeftButton);
    EXPECT_EQ(channelsOf(sheet.patches), (std::vector<std::vector<int>>{{-1, -1}, {-1}}));
    EXPECT_EQ(sheet.patches[1].groupID, groups[1].id);
    EXPECT_EQ(sheet.view->arrangeButton()->toolTip().toStdString(), "Groups go to outputs 1, 2, 3\u2026 in order.");

    // Without groups the buttons call nothing.
    sheet.patches.clear();
    sheet.view->setValues({{}, 4, {}, std::nullopt, {}, {}});
    QTest::mouseClick(sheet.view->arrangeButton(), Qt::LeftButton);
    QTest::mouseClick(sheet.view->clearButton(), Qt::LeftButton);
    EXPECT_TRUE(sheet.patches.empty());
}

TEST(PatchSheetTest, ThePickerReportsChoicesAndShowsWhatTheHostPassesBack) {
    Sheet sheet(true);
    const std::vector<PatchOutputDevice> devices = {{"jack:stage", "Stage", 8}, {"alsa:usb,0", "USB", 2}};
    sheet.view->setValues({{}, 8, devices, std::string("jack:stage"), {}, {}});
    sheet.view->show();
    QComboBox* picker = sheet.view->devicePicker();
    ASSERT_EQ(picker->count(), 3);
    EXPECT_EQ(picker->currentIndex(), 1);
    EXPECT_EQ(picker->itemText(2).toStdString(), "USB (2 ch)");
    EXPECT_TRUE(sheet.view->offlineWarning()->isHidden());

    // Emitting activated runs the view's handler as a user's choice would, but does not itself
    // move the picker. The index must stay at 1 and the warning hidden until setValues brings in
    // the missing device.
    emit picker->activated(0);
    ASSERT_EQ(sheet.selected.size(), 1u);
    EXPECT_EQ(sheet.selected[0], std::nullopt) << "\"None\" chooses no card";
    EXPECT_EQ(picker->currentIndex(), 1) << "until the host passes the choice back";
    EXPECT_TRUE(sheet.view->offlineWarning()->isHidden());
    sheet.view->setValues({{}, 8, devices, std::nullopt, {}, {}});
    EXPECT_EQ(picker->currentIndex(), 0);
    EXPECT_FALSE(sheet.view->offlineWarning()->isHidden());

    // Index 2 is the second device, because the entry for no device takes index 0. The report
    // carries the uid, not the label.
    emit picker->activated(2);
    EXPECT_EQ(sheet.selected.back(), std::optional<std::string>("alsa:usb,0"));
}

// The button and Escape each run the closure once, which makes 2; the closure only counts, so the
// view is still there for the second one. Without a closure there is no button, and Escape does
// nothing.
TEST(PatchSheetTest, CloseButtonAndEscapeOnlyWithAClosure) {
    Sheet closing(true);
    closing.view->show();
    ASSERT_NE(closing.view->closeButton(), nullptr);
    QTest::mouseClick(closing.view->closeButton(), Qt::LeftButton);
    QTest::keyClick(closing.view.get(), Qt::Key_Escape);
    EXPECT_EQ(closing.closed, 2);

    Sheet staying(false);
    staying.view->show();
    EXPECT_EQ(staying.view->closeButton(), nullptr);
    QTest::keyClick(staying.view.get(), Qt::Key_Escape);
    EXPECT_EQ(staying.closed, 0);
}

TEST(PatchSheetTest, TheGridInsideRenamesGroupsAndRendersInBothThemes) {
    for (const AppTheme theme : allAppThemes) {
        SCOPED_TRACE(rawValue(theme));
        Sheet sheet(true);
        sheet.view->setTokens(DesignTokens(theme));
        const std::vector<TrackGroup> groups = {group(GroupOutputLayout::stereo, {0, 1}, "Band"),
                                                group(GroupOutputLayout::mono, {1}, "Click"),
                                                group(GroupOutputLayout::stereo, {2, 3}, "Playback")};
        sheet.view->setValues({groups, 10, {}, std::nullopt, {}, {0.5, 0.4, 0, 0}});
        sheet.view->show();
        test::saveRender(test::renderWidget(*sheet.view, Qt::black), "patch-sheet-" + std::string(rawValue(theme)));
        EXPECT_GE(sheet.view->matrix()->height(), 260);
        EXPECT_EQ(sheet.view->matrix()->layout().labelColumnWidth(), 190) << "renaming is on";
        // Band fills rows 0 and 1, so row 2 is the mono Click group. A click at column 4 must come
        // out of the outer view's callback as {4} with that group's id, which shows that the
        // matrix inside is wired through.
        QTest::mouseClick(sheet.view->matrix()->gridCanvas(), Qt::LeftButton, {},
                          sheet.view->matrix()->canvasPoint(sheet.view->matrix()->layout().square(2, 4).centre()));
        ASSERT_EQ(sheet.patches.size(), 1u);
        EXPECT_EQ(sheet.patches[0].channels, std::vector<int>{4});
        EXPECT_EQ(sheet.patches[0].groupID, groups[1].id);
    }
}

} // namespace
} // namespace cadenzio
