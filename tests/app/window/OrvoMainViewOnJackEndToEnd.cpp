// The main view over a real model whose engine plays on the test JACK server:
// real mouse drags on a lane's trim and fade handles change the document and
// what the engine plays, and the transport area's buttons drive the engine.
#include "app/window/MainViewTestSupport.hpp"
#include "app/window/WindowOnJack.hpp"
#include "app/window/qt/OrvoMainView.hpp"
#include "app/window/qt/OrvoTransportArea.hpp"
#include "audio/support/JackTestServer.hpp"
#include "ui/lanes/qt/LanePopover.hpp"
#include "ui/lanes/qt/OrvoLaneRow.hpp"
#include "ui/lanes/qt/OrvoLanesView.hpp"
#include "ui/lanes/qt/RulerScrubView.hpp"
#include "ui/lanes/qt/ZeloTransportHeaderView.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/support/ViewProbe.hpp"

#include <QAbstractButton>

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

using namespace std::chrono_literals;
using Control = ZeloTransportHeaderView::Control;

/// The seconds into the current song, from the start of its audio.
double songSeconds(const OrvoModel& model) {
    const TransportSnapshot& snapshot = model.snapshot();
    return snapshot.sampleRate > 0 ? static_cast<double>(snapshot.samplePosition) / snapshot.sampleRate : 0;
}

TEST(OrvoMainViewOnJackEndToEnd, TrimAndFadeDragsOnALaneReachTheDocumentAndWhatTheEnginePlays) {
    CADENZIO_REQUIRE_JACK_SERVER();
    test::WindowOnJack test({30, 30});
    OrvoModel& model = test.model();
    auto* view = new OrvoMainView(*test.changes, std::nullopt, OrvoHelpStart{}, &test.window);
    view->setGeometry(test.window.rect());
    view->show();
    QApplication::processEvents();
    OrvoLaneRow* first = view->lanes()->row(0);
    OrvoLaneRow* second = view->lanes()->row(1);
    ASSERT_TRUE(first && second);
    // The waveform area spans the song's whole 30 s.
    QWidget* area = first->ruler();
    const auto x = [&](double seconds) { return static_cast<int>(std::lround(area->width() * seconds / 30)); };

    // The trim start handle, at the start of the first song, dragged to 0:10.
    test::drag(area, QPoint(x(0) + 1, 40), QPoint(x(10), 40));
    ASSERT_TRUE(test.until([&] { return model.document().songs[0].trimStartSeconds > 0; }));
    const double trimStart = model.document().songs[0].trimStartSeconds;
    EXPECT_NEAR(trimStart, 10, 0.1);
    EXPECT_FALSE(model.document().songs[0].trimEndSeconds) << "the end is left as it was: the song's end";
    EXPECT_EQ(view->lanes()->state().inputs().lanes[0].trimStartSeconds, trimStart) << "the lane shows it";
    test::saveRender(test::renderWidget(*view, Qt::magenta), "orvo-main-view-on-jack-trimmed");

    // The fade-in handle of the second song, at its start, dragged to 0:06.
    QWidget* secondArea = second->ruler();
    test::drag(secondArea, QPoint(x(0) + 4, 6), QPoint(x(6) + 4, 6));
    ASSERT_TRUE(test.until([&] { return model.document().songs[1].fadeInSeconds > 0; }));
    EXPECT_NEAR(model.document().songs[1].fadeInSeconds, 6, 0.15);
    EXPECT_EQ(model.document().songs[1].fadeOutSeconds, 0);

    // The first song plays from its new start, at its full level.
    QTest::mouseClick(view->transportArea()->header()->button(Control::playPause), Qt::LeftButton);
    ASSERT_TRUE(test.until([&] { return model.snapshot().state == TransportState::playing; }));
    EXPECT_GE(songSeconds(model), trimStart - 0.01) << "the engine starts at the new trim";
    ASSERT_TRUE(test.until([&] { return songSeconds(model) > trimStart + 1; }));
    EXPECT_NEAR(model.outputPeaks()[0], 0.25, 0.02);

    // The second song fades in over 6 s: a second in, it is still far below its level.
    model.play(1);
    ASSERT_TRUE(test.until([&] { return model.snapshot().playlistIndex == 1 && songSeconds(model) > 1; }));
    EXPECT_LT(model.outputPeaks()[0], 0.125) << "the engine plays the new fade-in";
    ASSERT_TRUE(test.until([&] { return songSeconds(model) > 6.5; }));
    EXPECT_NEAR(model.outputPeaks()[0], 0.25, 0.02);

    // Stop in the transport area stops the engine.
    QTest::mouseClick(view->transportArea()->header()->button(Control::stop), Qt::LeftButton);
    ASSERT_TRUE(test.until([&] { return model.snapshot().state == TransportState::stopped; }));
    EXPECT_EQ(model.snapshot().playlistIndex, 1);
}

} // namespace
} // namespace cadenzio
