#include "ui/mixer/qt/MixerStripRowView.hpp"

#include "core/levels/MeterScale.hpp"
#include "core/localization/Localization.hpp"
#include "ui/faders/qt/VolumeFaderControl.hpp"
#include "ui/knobs/qt/PanKnobControl.hpp"
#include "ui/mixer/GroupDisplayFormatting.hpp"
#include "ui/mixer/MixerStripLayout.hpp"
#include "ui/mixer/MixerRowTestHost.hpp"
#include "ui/mixer/qt/GroupStripNameField.hpp"
#include "ui/support/PixelProbes.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/support/ViewProbe.hpp"

#include <QAbstractButton>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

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
            host.travels[{group.id, GroupMeterChannel::left}] = 0.25 + 0.75 * ((i * 37) % 11) / 10.0;
            host.travels[{group.id, GroupMeterChannel::right}] = 0.2 + 0.6 * ((i * 53) % 7) / 6.0;
        }
        row = std::make_unique<MixerStripRowView>(host.options());
        row->setTokens(tokens);
        row->resize(static_cast<int>(width), static_cast<int>(MixerStripLayout::barHeight));
        row->show();
        QTest::qWait(5);
    }
    QImage render(const DesignTokens& tokens) { return test::renderWidget(*row, opaque(tokens.background())); }
    /// A point of a strip in the row's coordinates.
    QPoint inRow(int strip, DrawPoint point) const {
        return row->strip(strip)->mapTo(row.get(), QPoint(static_cast<int>(point.x), static_cast<int>(point.y)));
    }

    test::MixerRowTestHost host;
    std::unique_ptr<MixerStripRowView> row;
};

[[maybe_unused]] DrawPoint centre(const DrawRect& rect) { return {rect.x + rect.width / 2, rect.y + rect.height / 2}; }

TEST(MixerStripRowViewTest, RendersOneEightAndSixtyFourGroupsInBothThemes) {
    for (const AppTheme theme : allAppThemes) {
        const DesignTokens tokens(theme);
        for (const int count : {1, 8, 64}) {
            SCOPED_TRACE(std::string(rawValue(theme)) + " " + std::to_string(count));
            Row row(count, 1264, tokens);
            const QImage image = row.render(tokens);
            const std::string name = "mixer-row-" + std::to_string(count) + "-" + std::string(rawValue(theme));
            test::saveRender(image, name);
            if (count == 64) {
                QWidget* content = row.row->scrollArea()->widget();
                test::saveRender(test::renderWidget(*content, opaque(tokens.transportBar())), name + "-all");
            }
        }
    }
}

} // namespace
} // namespace cadenzio
