#include "ui/showtimeline/qt/MarovendaTimelineView.hpp"

#include "ui/showtimeline/MarovendaTimelineLayout.hpp"
#include "ui/showtimeline/ShowTimelineFixtures.hpp"
#include "ui/showtimeline/qt/MarovendaRulerRow.hpp"
#include "ui/showtimeline/qt/MarovendaTrackLaneView.hpp"
#include "ui/showtimeline/qt/MarovendaTrackRow.hpp"
#include "ui/support/PixelProbes.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/support/ViewProbe.hpp"
#include "ui/timeline/qt/TrackTimelineScrollView.hpp"

#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

TEST(MarovendaTimelineViewTest, ASixtyFourTrackShowSongRendersAndScrolls) {
    for (const AppTheme theme : allAppThemes) {
        SCOPED_TRACE(std::string(rawValue(theme)));
        test::ShowSong show;
        MarovendaTimelineView view;
        view.setTokens(DesignTokens(theme));
        view.resize(1600, 900);
        view.setTimeline(show.timeline);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        const QImage top = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
        test::saveRender(top, "show-timeline-" + std::string(rawValue(theme)));

        view.trackList()->verticalScrollBar()->setValue(view.trackList()->verticalScrollBar()->maximum());
        const QImage bottom = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
        test::saveRender(bottom, "show-timeline-scrolled-" + std::string(rawValue(theme)));
    }
}

} // namespace
} // namespace cadenzio
