// The pre-show check panel on screen: renders of its three states in both themes
// and languages, the colours at its geometry, and every press going to its
// callback while the panel itself changes nothing but its fold.
#include "ui/preflight/qt/PreflightPanelView.hpp"
#include "ui/preflight/PreflightPanelContent.hpp"

#include "core/preflight/PreflightShowFixture.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace cadenzio {
namespace {

using namespace testing;
using test::colorsClose;

/// 2024-03-05 14:07:00 UTC.
const Date march5 = Date::fromUnixSeconds(1709647620);

/// A report of a show with problems, warnings and findings that passed, as the checker makes it.
PreflightReport sampleReport() {
    // Starts from a show without faults and breaks it in several places, so the findings come from
    // the checker's own rules. Their texts are fixed when findings() runs, which means the
    // language has to be set before this function is called.
    PreflightShow show = cleanShow();
    show.intro().title = "Opener";
    show.addTrack(12, "Keys", TrackKind::audioStereo, "keys.wav");
    // Two different file faults: one file is missing, the other exists but cannot be read.
    show.fileStatus[fixedID(12)] = PreflightFileStatus::missing;
    show.fileStatus[mixID] = PreflightFileStatus::unreadable;
    show.environment.hasUnsavedChanges = true;
    show.band().mix.isMuted = true;
    show.environment.keepAwake = false;
    show.environment.remoteClientCount = 2;
    // The device now runs at 48000 after 44100. This change is the source of the rate-changed
    // warning, which a later test expects to have no button.
    show.environment.audioDeviceSampleRate = 48000;
    show.environment.audioSampleRateChangedFrom = 44100;
    show.environment.performance = PreflightPerformance{0.31, 0, 0.12, 256};
    // Date, file count, song count and duration are fixed values here and are not counted from the
    // show.
    return {show.findings(), march5, 12, 4, 7.6};
}

// Records what reached the panel's callbacks. Actions are kept in order, so a test can check both
// which ones were sent and when.
struct Presses {
    int starts = 0;
    int cancels = 0;
    int closes = 0;
    std::vector<PreflightAction> actions;
};

/// The panel on a window background, with room around it for its shadow.
struct Stage {
    QWidget host;
    // Not owned here: the panel is a child of host, which deletes it.
    PreflightPanelView* panel;
    Presses presses;

    explicit Stage(AppTheme theme) {
        // The panel starts at x = 40, so the extra 40 pixels lie on its left, where the shadow
        // falls on the host.
        host.resize(PreflightPanelContent::width + 40, 720);
        host.setAutoFillBackground(true);
        QPalette palette = host.palette();
        // The host takes the theme's background, so translucent edges blend with the colour they
        // would have in a window.
        palette.setColor(QPalette::Window, toQColor(DesignTokens(theme).background()));
        host.setPalette(palette);
        // The callbacks are given in the order start, cancel, action, close. They hold a pointer
        // to this Stage, so it must not move while the panel lives; its QWidget member already
        // rules out copying and moving.
        panel = new PreflightPanelView({[this] { ++presses.starts; }, [this] { ++presses.cancels; },
                                        [this](const PreflightAction& action) { presses.actions.push_back(action); },
                                        [this] { ++presses.closes; }},
                                       &host);
        panel->setGeometry(40, 0, PreflightPanelContent::width, 720);
        panel->setTokens(DesignTokens(theme));
        // Keeps the dates in the renders the same on machines in different zones.
        panel->setTimeZoneForTesting("Europe/Prague");
        host.show();
        host.activateWindow();
        // Qt activates windows asynchronously, so this waits before a test sends keys. It is an
        // EXPECT because a fatal ASSERT returns from the function, which a constructor does not
        // allow.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&host));
    }

    /// Rebuilt content is shown and laid out over a few turns of the event loop.
    void settle() {
        for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
    }
    QImage render() {
        settle();
        return host.grab().toImage();
    }
    // Settles right away, so that child() looks at the widgets of the new state.
    void show(const PreflightState& state) {
        panel->setState(state);
        settle();
    }
    /// The shown child of that name; what an earlier state showed is gone from sight.
    template <class W = QWidget>
    W* child(const char* name) const {
        // Several widgets can carry one name, for instance when those of an earlier state still
        // exist, so hidden ones are skipped. isVisibleTo() asks whether the widget would show if
        // the panel did. The result is null when nothing fits, and tests use that to prove
        // absence.
        for (W* widget : panel->findChildren<W*>(name))
            if (widget->isVisibleTo(panel)) return widget;
        return nullptr;
    }
    /// The colour of the render at a point of a panel child, given relative to it.
    QColor colourAt(const QImage& image, QWidget* widget, QPoint point) const {
        // The image is a grab of the whole host, so the point is mapped from the widget to host
        // coordinates first.
        return image.pixelColor(widget->mapTo(&host, point));
    }
};

/// `over` laid with its opacity on the opaque `under`.
QColor blended(RgbaColor over, RgbaColor under) {
    // Each channel is over * a + under * (1 - a). An opacity of 0.14 therefore takes 14 % of the
    // tint and 86 % of the surface, and the result is opaque.
    const double a = over.opacity;
    return toQColor({over.red * a + under.red * (1 - a), over.green * a + under.green * (1 - a),
                     over.blue * a + under.blue * (1 - a), 1});
}

TEST(PreflightPanelView, RendersEachStateInBothThemesAndLanguages) {
    for (const AppTheme theme : allAppThemes) {
        for (const AppLanguage language : AppLanguage::allCases()) {
            // Has to come before the report and the stage, since both take their texts from the
            // current language.
            InterfaceLanguage scope(language);
            const PreflightReport report = sampleReport(); // its texts in the language
            const std::string suffix = std::string(rawValue(theme)) + "-" + std::string(language.rawValue());
            const DesignTokens tokens(theme);
            Stage stage(theme);
            // The panel has been given no state yet and starts with the intro, so setting the last
            // check is enough for this render.
            stage.panel->setLastCheck(PreflightLastCheck{march5, 2, 0});
            QImage idle = stage.render();
            test::saveRender(idle, "preflight-idle-" + suffix);
            // Surface, accent header symbol, accent start button, leading line.
            EXPECT_TRUE(colorsClose(stage.colourAt(idle, stage.panel, {300, 100}), toQColor(tokens.surface())));
            QWidget* start = stage.child("start");
            ASSERT_NE(start, nullptr);
            // Sampled 8 pixels from the left edge, at mid-height, to read the button's fill. The
            // next check takes the panel's leftmost column, where the separator line runs.
            EXPECT_TRUE(colorsClose(stage.colourAt(idle, start, {8, start->height() / 2}), toQColor(tokens.accent())));
            EXPECT_TRUE(colorsClose(stage.colourAt(idle, stage.panel, {0, 400}),
                                    blended(tokens.separator(), tokens.surface())));

            // The name is too long on purpose: the label must shorten it to a text ending in an
            // ellipsis.
            stage.panel->setState(PreflightState::Running{
                3, 10, "Opener – a track with a very long name that cannot fit on one line of the panel"});
            QImage running = stage.render();
            EXPECT_EQ(stage.child("start"), nullptr) << "the intro is gone";
            test::saveRender(running, "preflight-running-" + suffix);
            QWidget* bar = stage.child("progress");
            ASSERT_NE(bar, nullptr);
            const int middle = bar->height() / 2;
            // At 3 of 10 the fill ends at three tenths of the width. The two samples lie 4 pixels
            // to each side of that point: accent before it, another colour after it.
            EXPECT_TRUE(colorsClose(stage.colourAt(running, bar, {bar->width() * 3 / 10 - 4, middle}),
                                    toQColor(tokens.accent())));
            EXPECT_FALSE(colorsClose(stage.colourAt(running, bar, {bar->width() * 3 / 10 + 4, middle}),
                                     toQColor(tokens.accent())));
            EXPECT_TRUE(stage.child<QLabel>("current")->text().endsWith(QString::fromUtf8("…")));
            EXPECT_EQ(stage.child<QLabel>("count")->text(), "3 / 10");

            stage.panel->setState(PreflightState::Finished{report});
            QImage finished = stage.render();
            test::saveRender(finished, "preflight-finished-" + suffix);
            QWidget* banner = stage.child("banner");
            ASSERT_NE(banner, nullptr);
            // The report contains problems, so the banner is the danger colour at 0.14 over the
            // surface. The sample near the right end reads this tint.
            EXPECT_TRUE(colorsClose(stage.colourAt(finished, banner, {banner->width() - 20, banner->height() / 2}),
                                    blended(tokens.danger().withOpacity(0.14), tokens.surface())));
            // Cards are named after the finding's id, which for file faults contains the song's
            // id. The next checks read the coloured strip at its left edge and the raised surface
            // near its right edge.
            QWidget* firstCard = stage.child(("card:files-" + introID.string()).c_str());
            ASSERT_NE(firstCard, nullptr);
            EXPECT_TRUE(colorsClose(stage.colourAt(finished, firstCard, {1, firstCard->height() / 2}),
                                    toQColor(tokens.danger()), 8));
            EXPECT_TRUE(colorsClose(stage.colourAt(finished, firstCard, {firstCard->width() - 6, 20}),
                                    toQColor(tokens.surfaceElevated())));

            // Opens the fold with a real click. The cards of passed findings can then be found,
            // but audio-ok still has no action button.
            QTest::mouseClick(stage.child<QAbstractButton>("passed"), Qt::LeftButton);
            test::saveRender(stage.render(), "preflight-finished-unfolded-" + suffix);
            EXPECT_NE(stage.child("card:awake-off"), nullptr);
            EXPECT_NE(stage.child("card:audio-ok"), nullptr);
            EXPECT_EQ(stage.child("action:audio-ok"), nullptr);

            // A second finished state follows directly on the first, so the banner has to change
            // from the danger tint to the green one.
            PreflightShow clean = cleanShow();
            stage.panel->setState(PreflightState::Finished{{clean.findings(), march5, 1, 1, 0.4}});
            QImage allClear = stage.render();
            test::saveRender(allClear, "preflight-finished-clean-" + suffix);
            QWidget* cleanBanner = stage.child("banner");
            EXPECT_TRUE(colorsClose(stage.colourAt(allClear, cleanBanner, {cleanBanner->width() - 20, 20}),
                                    blended(tokens.meterGreen().withOpacity(0.14), tokens.surface())));
        }
    }
}

TEST(PreflightPanelView, EveryPressGoesToItsCallback) {
    Stage stage(AppTheme::dark);
    // The callbacks only count and set no state, so the panel still shows its intro after both
    // clicks and the close button remains within reach.
    QTest::mouseClick(stage.child<QAbstractButton>("start"), Qt::LeftButton);
    QTest::mouseClick(stage.child<QAbstractButton>("close"), Qt::LeftButton);
    EXPECT_EQ(stage.presses.starts, 1);
    EXPECT_EQ(stage.presses.closes, 1);
    EXPECT_EQ(stage.child<QAbstractButton>("close")->toolTip(), "Close");
    // Sent while the intro is showing, where Escape must not reach the cancel callback.
    QTest::keyClick(&stage.host, Qt::Key_Escape);
    EXPECT_EQ(stage.presses.cancels, 0) << "Escape cancels only a running check";

    stage.show(PreflightState::Running{0, 0, "Opener – Mix"});
    QTest::mouseClick(stage.child<QAbstractButton>("cancel"), Qt::LeftButton);
    // During a running check Escape takes the same path as the button, which brings the count to
    // 2.
    QTest::keyClick(&stage.host, Qt::Key_Escape);
    EXPECT_EQ(stage.presses.cancels, 2);
    EXPECT_EQ(stage.child<QLabel>("count")->text(), "0 / 0");

    const PreflightReport report = sampleReport();
    stage.show(PreflightState::Finished{report});
    // The two clicks must arrive in this order and carry the finding's own action, including the
    // id of the song to show.
    QTest::mouseClick(stage.child<QAbstractButton>(("action:files-" + introID.string()).c_str()), Qt::LeftButton);
    QTest::mouseClick(stage.child<QAbstractButton>("action:unsaved"), Qt::LeftButton);
    EXPECT_EQ(stage.presses.actions,
              (std::vector<PreflightAction>{PreflightAction::ShowSong{introID}, PreflightAction::SaveShow{}}));
    // The report's repeat button has the same name and callback as the intro's start button, so
    // the count goes from 1 to 2.
    QTest::mouseClick(stage.child<QAbstractButton>("start"), Qt::LeftButton);
    EXPECT_EQ(stage.presses.starts, 2) << "Check again";
    // A warning without an action has no button.
    EXPECT_NE(stage.child("card:rate-changed"), nullptr);
    EXPECT_EQ(stage.child("action:rate-changed"), nullptr);
}

TEST(PreflightPanelView, TheFoldOutlivesStateChanges) {
    Stage stage(AppTheme::light);
    const PreflightReport report = sampleReport();
    stage.show(PreflightState::Finished{report});
    // The fold starts closed, and the cards inside it count as not visible.
    EXPECT_FALSE(stage.panel->showsOK());
    EXPECT_EQ(stage.child("card:audio-ok"), nullptr);
    QTest::mouseClick(stage.child<QAbstractButton>("passed"), Qt::LeftButton);
    EXPECT_TRUE(stage.panel->showsOK());

    // Showing progress replaces the report on screen. The fold is remembered by the panel and not
    // by the state, so the next report opens unfolded.
    stage.show(PreflightState::Running{1, 2, "x"});
    stage.show(PreflightState::Finished{report});
    EXPECT_TRUE(stage.panel->showsOK());
    EXPECT_NE(stage.child("card:audio-ok"), nullptr);
    QTest::mouseClick(stage.child<QAbstractButton>("passed"), Qt::LeftButton);
    EXPECT_FALSE(stage.panel->showsOK());
    // Folding is the panel's own affair: neither click on the fold may reach one of these
    // callbacks.
    EXPECT_EQ(stage.presses.starts + stage.presses.cancels + stage.presses.closes, 0);
}

} // namespace
} // namespace cadenzio
