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

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace cadenzio {
namespace {

using test::colorsClose;
using test::opaque;
using test::over;

/// One strip fed as the row feeds it, with the host's closures behind it.
struct Strip {
    Strip(TrackGroup group, double width, const DesignTokens& tokens = DesignTokens(), int index = 0) {
        host.groupList = {group};
        const MixerStripRowView::Options options = host.options();
        callbacks = std::make_shared<GroupStripCallbacks>(GroupStripCallbacks{
            options.memberCount, options.meterTravel, options.meterIsClipping, options.onSelectGroup,
            options.onRenameGroup, options.onVolumeChange, options.onPanChange, options.onMuteChange,
            options.onOutputLayoutChange});
        cell = std::make_unique<GroupStripCell>(callbacks, tokens);
        cell->resize(static_cast<int>(std::ceil(width)), 208);
        this->index = index;
        this->width = width;
        feed(group);
        cell->show();
        QTest::qWait(5);
    }
    /// Passes the group as the row would, with the host's current readings.
    bool feed(const TrackGroup& group, bool selected = false) {
        const auto t = [&](GroupMeterChannel c) { return host.options().meterTravel(group.id, c); };
        const auto k = [&](GroupMeterChannel c) { return host.options().meterIsClipping(group.id, c); };
        return cell->setValues({group, index, width, selected, host.members[group.id],
                                {t(GroupMeterChannel::left), t(GroupMeterChannel::right)},
                                {k(GroupMeterChannel::left), k(GroupMeterChannel::right)}});
    }
    QPoint at(const DrawRect& rect) const {
        return QPoint(static_cast<int>(rect.x + rect.width / 2), static_cast<int>(rect.y + rect.height / 2));
    }

    test::MixerRowTestHost host;
    std::shared_ptr<GroupStripCallbacks> callbacks;
    std::unique_ptr<GroupStripCell> cell;
    int index = 0;
    double width = 0;
};

TrackGroup stereoGroup(const std::string& name = "Band") {
    TrackGroup group;
    group.id = Uuid::random();
    group.name = name;
    group.outputLayout = GroupOutputLayout::stereo;
    group.routing.outputChannelStart = 0;
    return group;
}

TEST(GroupStripCellTest, RendersWideAndCompactStrips) {
    for (const AppTheme theme : allAppThemes) {
        const DesignTokens tokens(theme);
        for (const double width : {100.0, 70.0}) {
            TrackGroup group = stereoGroup("Drums and percussion");
            Strip strip(group, width, tokens, 3);
            strip.host.members[group.id] = 12;
            strip.host.travels[{group.id, GroupMeterChannel::left}] = 1;
            strip.host.travels[{group.id, GroupMeterChannel::right}] = 0.45;
            strip.host.clips.insert({group.id, GroupMeterChannel::left});
            group.mix.volume = 0.5;
            strip.feed(group);
            const QImage image = test::renderWidget(*strip.cell, opaque(tokens.transportBar()));
            test::saveRender(image.scaled(image.size() * 3), "group-strip-" + std::to_string(int(width)) + "-" +
                                                                  std::string(rawValue(theme)));
        }
    }
}

} // namespace
} // namespace cadenzio
