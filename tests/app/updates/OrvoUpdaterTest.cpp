/*
 * Drives OrvoUpdater through a harness that supplies the feed server, the work queue, the daily
 * timer, the update window and the installed versions, and checks what each of them sees. A test
 * publishes releases, builds the updater from the harness's configuration and starts it, which
 * launches the first check. It then waits with runUntil for a prompt or for checks to be allowed
 * again, and its answers to prompts carry the flow on to download, install and restart. Playback
 * (setBusy) and window focus decide whether a check is refused, shown at once or held as a pending
 * version. The feed and configuration therefore have to be in place before start.
 */
#include "app/updates/OrvoUpdater.hpp"
#include "app/updates/Updater.hpp"
#include "app/updates/support/UpdaterHarness.hpp"

#include "core/localization/Localization.hpp"
#include "network/http/CurlHttpClient.hpp"
#include "ui/updates/OrvoUpdateBadgeState.hpp"
#include "ui/updates/OrvoUpdatesSectionState.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace cadenzio {
namespace {

using Stage = UpdatePrompt::Stage;
using testing::UpdaterHarness;

// Both settings must be present, but isConfigured does not ask whether they can be used. A key
// that is no valid key still counts as configured; it is turned down later, when the updater
// starts.
TEST(OrvoUpdaterTest, IsConfiguredOnlyWithAKeyThatIsNotBlankAndAFeedAddress) {
    // Blanks are treated differently in the two fields: a key of only spaces and tabs counts as
    // absent, while a feed address of one space counts as present.
    const struct {
        UpdateBuildSettings build;
        bool configured;
    } cases[] = {
        {{"https://example.org/feed.xml", "a2V5"}, true},
        {{"https://example.org/feed.xml", " \ta2V5\t "}, true},
        {{" ", "a2V5"}, true}, // the feed address is taken as it stands
        {{"https://example.org/feed.xml", " \t "}, false},
        {{"https://example.org/feed.xml", ""}, false},
        {{"", "a2V5"}, false},
    };
    for (const auto& [build, configured] : cases) {
        EXPECT_EQ(OrvoUpdater::isConfigured(build), configured) << build.feedURL << "|" << build.publicKey;
    }
    // Without an argument the build's own settings are judged, so this line holds only while the
    // tests are built without a feed address and key.
    EXPECT_FALSE(OrvoUpdater::isConfigured()) << "a build without update settings";
}

TEST(OrvoUpdaterTest, WithoutFeedOrKeyThereIsNoControllerAndNothingIsChecked) {
    // The first case lacks the feed, the second has a feed but only blanks as its key; either gap
    // alone must keep the controller from being made.
    for (const auto& build : {UpdateBuildSettings{"", "a2V5"}, UpdateBuildSettings{"https://x", "  "}}) {
        UpdaterHarness harness;
        auto configuration = harness.configuration();
        // The address in the case only marks the feed as present. It is replaced by the harness
        // server's address, so that a request made by mistake would reach the server and be
        // counted.
        configuration.build.feedURL = build.feedURL.empty() ? "" : harness.server.url("/feed.xml");
        configuration.build.publicKey = build.publicKey;
        OrvoUpdater updater(configuration);
        updater.start();
        // Runs whatever start may have queued; otherwise the zero count below could just mean that
        // a check had not had its turn yet.
        harness.queue->runPending();
        EXPECT_EQ(updater.controller(), nullptr);
        EXPECT_FALSE(updater.canCheckForUpdates());
        // With no controller to pass the request to, the call has to return quietly, without a
        // prompt or a request.
        updater.checkForUpdates();
        EXPECT_TRUE(harness.window->prompts.empty());
        EXPECT_EQ(harness.server.requestCount("/feed.xml"), 0);
    }
}

// Settings that are present but unusable differ from absent ones: a controller is made, its start
// fails, and the reason goes to the log instead of a prompt.
TEST(OrvoUpdaterTest, AnUpdaterThatCannotStartIsLoggedOnceAndOffersNoCheck) {
    // An empty field means that the harness's working value is kept, so each case spoils exactly
    // one setting and the logged line can have only one cause.
    const struct {
        std::string feedURL;
        std::string key;
        std::string line;
    } cases[] = {
        {"http://127.0.0.1/feed.xml", "",
         "Cadenzio Orvo: updater did not start: The update feed address is not an HTTPS address."},
        {"", "bm90IGEga2V5",
         "Cadenzio Orvo: updater did not start: The public key for updates is not a valid Ed25519 key."},
    };
    for (const auto& [feedURL, key, line] : cases) {
        UpdaterHarness harness;
        auto configuration = harness.configuration();
        if (!feedURL.empty()) configuration.build.feedURL = feedURL;
        if (!key.empty()) configuration.build.publicKey = key;
        OrvoUpdater updater(configuration);
        updater.start();
        // The second start finds the controller of the first and leaves it alone, so the failure
        // is not logged again.
        updater.start();
        harness.queue->runPending();
        EXPECT_NE(updater.controller(), nullptr) << "the controller stays, so that start is not retried";
        // Comparing the whole list checks the wording and the count together; a second start that
        // tried again would add a second line.
        EXPECT_EQ(harness.logLines, std::vector<std::string>{line});
        EXPECT_FALSE(updater.canCheckForUpdates());
        EXPECT_EQ(harness.server.requestCount("/feed.xml"), 0);
    }
}

TEST(OrvoUpdaterTest, StartingTwiceMakesOneControllerAndChecksOnceThenTheScheduleChecksDaily) {
    UpdaterHarness harness;
    // An empty feed lets a check run to its end with nothing to offer, so no open prompt keeps
    // later checks from being allowed.
    harness.publish({});
    OrvoUpdater updater(harness.configuration());
    std::vector<OrvoUpdater::Property> changes;
    // Registered before start, since the controller's creation is the first change reported and
    // would otherwise be missed.
    updater.setOnChange([&](OrvoUpdater::Property property) { changes.push_back(property); });
    updater.start();
    UpdaterController* controller = updater.controller();
    ASSERT_NE(controller, nullptr);
    updater.start();
    EXPECT_EQ(updater.controller(), controller);
    // Checks are not allowed while one runs, so this turning true tells that the check made by
    // start has ended.
    ASSERT_TRUE(harness.runUntil([&] { return updater.canCheckForUpdates(); }));
    EXPECT_EQ(harness.server.requestCount("/feed.xml"), 1);
    // One entry in the list means that the timer was set once, although start was called twice.
    EXPECT_EQ(harness.timer->intervals, std::vector<std::chrono::seconds>{std::chrono::hours(24)});
    EXPECT_TRUE(harness.window->prompts.empty()) << "a scheduled check that finds nothing shows nothing";
    EXPECT_EQ(changes.front(), OrvoUpdater::Property::controller);

    // Firing the timer by hand stands for a day passing. The check is under way as soon as fire
    // returns, which is why the next line can already see it.
    harness.timer->fire();
    EXPECT_FALSE(updater.canCheckForUpdates()) << "no second check while one runs";
    ASSERT_TRUE(harness.runUntil([&] { return updater.canCheckForUpdates(); }));
    // One request from start and one from the timer make two; the second call of start added none.
    EXPECT_EQ(harness.server.requestCount("/feed.xml"), 2);
}

// Follows one update through the whole path: offered at start, installed on the operator's answer,
// and started by the restart answer.
TEST(OrvoUpdaterTest, ANewerVersionIsOfferedInstalledAndStartedOnRestart) {
    UpdaterHarness harness;
    auto newer = harness.release("0.48.0");
    // The shown version and the real one differ on purpose: prompts must say "0.48", while the
    // folder and the program's output must say "0.48.0".
    newer.item.displayVersion = "0.48";
    newer.item.releaseNotes = "Smoother fades.";
    // The newest release stands in the middle, so taking the first or the last item of the feed
    // would offer the wrong one.
    harness.publish({harness.release("0.46.0"), newer, harness.release("0.47.0")});
    auto configuration = harness.configuration();
    std::filesystem::path relaunched;
    // Only records the path, so that the test can see which program would be started without
    // starting it.
    configuration.relaunch = [&](const std::filesystem::path& executable) { relaunched = executable; };
    OrvoUpdater updater(configuration);

    // In front and stopped: the scheduled check at start shows the update itself.
    updater.start();
    ASSERT_TRUE(harness.runUntil([&] { return harness.window->shows(Stage::updateFound); }));
    // The whole prompt is compared, so the fields not set here must have their default values in
    // the prompt shown as well.
    UpdatePrompt offered;
    offered.stage = Stage::updateFound;
    offered.displayVersion = "0.48";
    offered.installedVersion = "0.47.0";
    offered.releaseNotes = "Smoother fades.";
    EXPECT_EQ(harness.window->prompts.back(), offered);
    // An update shown directly is never held as pending as well, and while its prompt is open no
    // other check may begin.
    EXPECT_FALSE(updater.pendingVersion());
    EXPECT_FALSE(updater.canCheckForUpdates());

    harness.window->answer(UpdateReply::install);
    EXPECT_TRUE(harness.window->shows(Stage::installing));
    // Waits only for the installing stage to end, whatever comes next; the line after it then
    // prints the prompt's message if that was a failure.
    ASSERT_TRUE(harness.runUntil([&] { return !harness.window->shows(Stage::installing); }));
    ASSERT_TRUE(harness.window->shows(Stage::installed)) << harness.window->prompts.back().message;
    EXPECT_EQ(harness.window->prompts.back().displayVersion, "0.48");
    // Installing adds a folder beside the old one and points the current version at it. The folder
    // of 0.47.0 stays, as the list of versions below shows.
    EXPECT_EQ(harness.installed.currentTarget(), "versions/0.48.0");
    EXPECT_EQ(harness.installed.runCurrent(), "0.48.0\n");
    EXPECT_EQ(harness.installed.versionEntries(), (std::vector<std::string>{"0.47.0", "0.48.0"}));

    harness.window->answer(UpdateReply::restart);
    // The path names the new version's own folder, so the restart does not depend on where the
    // current version points by then.
    EXPECT_EQ(relaunched, harness.installed.root() / "versions/0.48.0/run.sh");
    EXPECT_FALSE(harness.window->isOpen);
    EXPECT_TRUE(updater.canCheckForUpdates());
}

/// Starts the updater with its window in the background, then asks for a check
/// and, when an update is offered, installs it; the last prompt.
UpdatePrompt checkAndInstall(UpdaterHarness& harness, const UpdaterConfiguration& configuration) {
    // The updater lives only as long as this function. The harness outlives it, so the caller can
    // still look at the installed files.
    OrvoUpdater updater(configuration);
    // Out of focus, an update found by the check at start is held back instead of opening a
    // prompt. The prompts that follow then come from the operator's check, the same way for every
    // case.
    harness.window->inFocus = false;
    updater.start();
    EXPECT_TRUE(harness.runUntil([&] { return updater.canCheckForUpdates(); }));
    updater.checkForUpdates();
    // These are the stages at which the flow comes to rest. Checking and installing are left out
    // because they pass on by themselves.
    const auto settled = [&] {
        return harness.window->shows(Stage::updateFound) || harness.window->shows(Stage::failed) ||
               harness.window->shows(Stage::upToDate) || harness.window->shows(Stage::installed);
    };
    EXPECT_TRUE(harness.runUntil(settled));
    if (harness.window->shows(Stage::updateFound)) {
        // The answer moves the window on to installing at once, so updateFound no longer counts as
        // settled and the second wait really waits for the outcome.
        harness.window->answer(UpdateReply::install);
        EXPECT_TRUE(harness.runUntil(settled));
    }
    return harness.window->prompts.back();
}

// Each case spoils one thing in an otherwise good release, feed or connection, and expects the
// message that belongs to it. The installed files must be the same afterwards, whether the update
// was refused while reading the feed, during the download or after it.
TEST(OrvoUpdaterTest, TamperedUnsignedMisMeasuredOlderAndHostileUpdatesAreRefusedAndChangeNothing) {
    const testing::TestSigningKey otherKey;
    // 5 MiB are 5,242,880 bytes, above the feed's limit of 4 MiB, which is 4,194,304 bytes.
    const std::string bigFeed(std::size_t{5} << 20, ' ');
    const struct {
        std::string name;
        // Gets the configuration as well as the harness, because one case has to replace the HTTP
        // client before the updater is built.
        std::function<void(UpdaterHarness&, UpdaterConfiguration&)> setUp;
        Stage stage;
        std::string message;
    } cases[] = {
        {"tampered archive",
         [](UpdaterHarness& h, UpdaterConfiguration&) {
             auto release = h.release("0.48.0");
             // Flips a single bit in the middle. The length stays as announced, so the length
             // check passes and the signature has to catch the change.
             release.archive[release.archive.size() / 2] ^= 0x20;
             h.publish({release});
         },
         Stage::failed, "The signature of the update does not match. The update was not installed."},
        {"signed by another key",
         [&](UpdaterHarness& h, UpdaterConfiguration&) {
             auto release = h.release("0.48.0");
             // A well-formed signature over the right bytes, but made with a key other than the
             // one the configuration holds.
             release.item.signature = otherKey.sign(release.archive);
             h.publish({release});
         },
         Stage::failed, "The signature of the update does not match. The update was not installed."},
        {"no signature",
         [](UpdaterHarness& h, UpdaterConfiguration&) {
             auto release = h.release("0.48.0");
             // Published first so that the archive is on the server; the feed alone is then
             // replaced by one without the signature.
             h.publish({release});
             std::string feed = testing::feedDocument({release.item});
             const auto start = feed.find(" cadenzio:signature=");
             // Cuts the attribute from its leading space through its closing quote. With the value
             // "ab" the opening quote is at start + 20 and the closing one at start + 23, so 24
             // characters go.
             feed.erase(start, feed.find('"', feed.find('"', start) + 1) + 1 - start);
             h.server.serve("/feed.xml", feed);
         },
         Stage::failed, "Version 0.48.0 in the update feed carries no valid signature."},
        {"feed announces more bytes",
         [](UpdaterHarness& h, UpdaterConfiguration&) {
             auto release = h.release("0.48.0");
             // Only the feed's number changes. The archive and its signature still fit each other,
             // so nothing but the length can be the reason for the refusal.
             release.item.length += 10;
             h.publish({release});
         },
         Stage::failed, "The download is not as long as the update feed says."},
        {"feed announces fewer bytes",
         [](UpdaterHarness& h, UpdaterConfiguration&) {
             auto release = h.release("0.48.0");
             // The opposite direction: the server has ten bytes more than the feed announces.
             // Cutting the download off at the announced length must not pass as success.
             release.item.length -= 10;
             h.publish({release});
         },
         Stage::failed, "The download is not as long as the update feed says."},
        {"archive sent without a length, longer than announced",
         [](UpdaterHarness& h, UpdaterConfiguration&) {
             auto release = h.release("0.48.0");
             release.item.length -= 10;
             h.publish({release});
             // The last value, false, leaves out the length in the server's answer. The excess can
             // then be noticed only by counting the bytes as they arrive.
             h.server.serve("/orvo-0.48.0.tar.xz", {200, release.archive, {}, false});
         },
         Stage::failed, "The download is not as long as the update feed says."},
        {"older version only", [](UpdaterHarness& h, UpdaterConfiguration&) { h.publish({h.release("0.46.0")}); },
         Stage::upToDate, ""},
        {"same version", [](UpdaterHarness& h, UpdaterConfiguration&) { h.publish({h.release("0.47")}); },
         Stage::upToDate, ""},
        {"feed is not XML",
         [](UpdaterHarness& h, UpdaterConfiguration&) { h.server.serve("/feed.xml", "Down for maintenance"); },
         Stage::failed, "The update feed is not XML (error at byte 20)."},
        {"huge archive length",
         [](UpdaterHarness& h, UpdaterConfiguration&) {
             auto release = h.release("0.48.0");
             // 1 << 40 bytes are 1 TiB, or 1,048,576 MiB, against a limit of 1024 MiB. The archive
             // itself stays small; the number in the feed is enough for the refusal.
             release.item.length = std::uint64_t{1} << 40;
             h.publish({release});
         },
         Stage::failed, "Version 0.48.0 in the update feed is larger than 1024 MiB."},
        {"enormous release notes",
         [](UpdaterHarness& h, UpdaterConfiguration&) {
             auto release = h.release("0.48.0");
             // 1 MiB of notes is 16 times the limit of 64 KiB, yet far below the 4 MiB allowed for
             // the feed, so the limit on the notes is the one that takes effect.
             release.item.releaseNotes = std::string(std::size_t{1} << 20, 'x');
             h.publish({release});
         },
         Stage::failed, "The release notes of version 0.48.0 are longer than 64 KiB."},
        {"enormous feed", [&](UpdaterHarness& h, UpdaterConfiguration&) { h.server.serve("/feed.xml", bigFeed); },
         Stage::failed, "The update feed is larger than 4 MiB."},
        {"enormous feed sent without a length",
         [&](UpdaterHarness& h, UpdaterConfiguration&) {
             // With no length announced, the limit has to be applied to the bytes received, not to
             // a header.
             h.server.serve("/feed.xml", {200, bigFeed, {}, false});
         },
         Stage::failed, "The update feed is larger than 4 MiB."},
        {"archive redirected to plain HTTP",
         [](UpdaterHarness& h, UpdaterConfiguration&) {
             h.publish({h.release("0.48.0")});
             // The first request goes to the HTTPS server and only the redirect leads to plain
             // HTTP, so the rule has to hold for every address on the way, not just for the one in
             // the feed.
             h.server.serve("/orvo-0.48.0.tar.xz", {302, "", {{"Location", "http://127.0.0.1:9/a.tar.xz"}}, true});
         },
         Stage::failed, "The update could not be downloaded: only HTTPS addresses are allowed"},
        {"archive missing",
         [](UpdaterHarness& h, UpdaterConfiguration&) {
             auto release = h.release("0.48.0");
             h.publish({release});
             // Takes the place of the archive that publish has put there, so the feed is good and
             // only the download fails.
             h.server.serve("/orvo-0.48.0.tar.xz", {404, "gone", {}, true});
         },
         Stage::failed, "The update could not be downloaded: the server answered with status 404"},
        {"feed missing", [](UpdaterHarness&, UpdaterConfiguration&) {}, Stage::failed,
         "The update feed could not be loaded: the server answered with status 404"},
        {"server not trusted",
         [](UpdaterHarness& h, UpdaterConfiguration& configuration) {
             h.publish({h.release("0.48.0")});
             // This client is not told about the harness server's self-signed certificate, so the
             // connection fails before any feed is read.
             configuration.http = std::make_shared<CurlHttpClient>();
         },
         Stage::failed, "The update feed could not be loaded: SSL certificate problem: self-signed certificate"},
    };
    for (const auto& [name, setUp, stage, message] : cases) {
        SCOPED_TRACE(name);
        UpdaterHarness harness;
        auto configuration = harness.configuration();
        setUp(harness, configuration);
        // Taken after setUp and before the updater exists, so a difference afterwards can come
        // only from the update attempt, including files left behind by a broken-off install.
        const auto before = harness.installed.contents();
        const UpdatePrompt last = checkAndInstall(harness, configuration);
        EXPECT_EQ(last.stage, stage);
        EXPECT_EQ(last.message, message);
        EXPECT_EQ(harness.installed.contents(), before);
        EXPECT_EQ(harness.installed.versionEntries(), std::vector<std::string>{"0.47.0"});
        // Runs the current version as well, since matching file contents alone would not show that
        // it still starts.
        EXPECT_EQ(harness.installed.runCurrent(), "0.47.0\n");
    }
}

TEST(OrvoUpdaterTest, ChecksWhilePlayingOrPausedAreRefusedWithTheirOwnError) {
    UpdaterHarness harness;
    harness.publish({harness.release("0.48.0")});
    OrvoUpdater updater(harness.configuration());
    // Set before start, so that the very first check already meets the refusal.
    updater.setBusy(true);
    updater.start();
    harness.queue->runPending();
    EXPECT_EQ(harness.server.requestCount("/feed.xml"), 0) << "the check at start is refused";
    EXPECT_TRUE(harness.window->prompts.empty());

    // The result is empty when a check may run; otherwise it holds the error, with a domain and
    // code of its own besides the text for the operator.
    const auto refusal = updater.mayPerformUpdateCheck(UpdateCheckKind::background);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->domain(), "CadenzioOrvo.Updates");
    EXPECT_EQ(refusal->code(), 1);
    EXPECT_STREQ(refusal->what(), "Updates are checked only when playback is stopped.");

    updater.checkForUpdates(); // the buttons do nothing while busy
    EXPECT_TRUE(harness.window->prompts.empty());
    // Goes past the updater's own guard, which returned silently above. The controller asks for
    // permission itself, and as the operator started this check the refusal is shown.
    updater.controller()->checkForUpdates(); // a check that reaches the updater anyway
    ASSERT_TRUE(harness.window->shows(Stage::failed));
    EXPECT_EQ(harness.window->prompts.back().message, "Updates are checked only when playback is stopped.");
    // Closes the prompt before the timer fires, so that the check below is held back by playback
    // and not by an open window.
    harness.window->answer(UpdateReply::close);
    harness.timer->fire();
    harness.queue->runPending();
    EXPECT_EQ(harness.server.requestCount("/feed.xml"), 0);

    // The text is made in the language set at the time of the call, so the same updater answers in
    // Czech without being built again.
    Loc::setLanguageForTesting(AppLanguage::czech);
    EXPECT_STREQ(updater.mayPerformUpdateCheck(UpdateCheckKind::userInitiated)->what(),
                 "Aktualizace se kontrolují, jen když je přehrávání zastavené.");
    // The language holds for the whole process; left at Czech, later tests that compare English
    // texts would fail.
    Loc::setLanguageForTesting(AppLanguage::english);

    // The refusals leave nothing behind: once playback stops, the same updater checks and finds
    // the release without another start.
    updater.setBusy(false);
    updater.checkForUpdates();
    EXPECT_TRUE(harness.window->shows(Stage::checking));
    EXPECT_TRUE(harness.runUntil([&] { return harness.window->shows(Stage::updateFound); }));
}

// Permission is asked for more than once. It was given for the check, but playback begins after
// the operator's answer, so the install step has to be refused on its own.
TEST(OrvoUpdaterTest, PlaybackThatStartsBeforeTheInstallStopsItAndChangesNothing) {
    UpdaterHarness harness;
    harness.publish({harness.release("0.48.0")});
    OrvoUpdater updater(harness.configuration());
    updater.start();
    ASSERT_TRUE(harness.runUntil([&] { return harness.window->shows(Stage::updateFound); }));
    const auto before = harness.installed.contents();
    harness.window->answer(UpdateReply::install);
    updater.setBusy(true); // the download runs meanwhile; the install step asks again
    ASSERT_TRUE(harness.runUntil([&] { return harness.window->shows(Stage::failed); }));
    EXPECT_EQ(harness.window->prompts.back().message, "Updates are checked only when playback is stopped.");
    // The single request shows that the download did take place, so the refusal came between the
    // download and the install.
    EXPECT_EQ(harness.server.requestCount("/orvo-0.48.0.tar.xz"), 1);
    EXPECT_EQ(harness.installed.contents(), before);
    EXPECT_EQ(harness.installed.versionEntries(), std::vector<std::string>{"0.47.0"});
}

// Follows an update that is found while the window is out of focus: it is held as a version for
// the badge, then shown, put off, found again, and at last cleared.
TEST(OrvoUpdaterTest, AnUpdateFoundInTheBackgroundWaitsAsPendingVersionUntilTheOperatorLooks) {
    UpdaterHarness harness;
    auto release = harness.release("0.48.0");
    release.item.displayVersion = "0.48";
    harness.publish({release});
    OrvoUpdater updater(harness.configuration());
    harness.window->inFocus = false;
    updater.start();
    ASSERT_TRUE(harness.runUntil([&] { return updater.pendingVersion().has_value(); }));
    EXPECT_EQ(updater.pendingVersion(), "0.48");
    EXPECT_TRUE(harness.window->prompts.empty());
    // A held update does not count as a running session; otherwise the badge's click could not
    // start anything.
    EXPECT_TRUE(updater.canCheckForUpdates());

    // The badge's click: the held update is shown at once, and the badge goes.
    updater.checkForUpdates();
    EXPECT_TRUE(harness.window->shows(Stage::updateFound));
    EXPECT_EQ(harness.window->prompts.back().displayVersion, "0.48");
    EXPECT_FALSE(updater.pendingVersion());
    // Still one request: the click shows the update that was already found instead of loading the
    // feed again.
    EXPECT_EQ(harness.server.requestCount("/feed.xml"), 1);
    harness.window->answer(UpdateReply::remindLater);
    EXPECT_FALSE(harness.window->isOpen);
    // Putting the update off does not bring the badge back; the version becomes pending again only
    // when a later check finds it.
    EXPECT_FALSE(updater.pendingVersion());
    EXPECT_TRUE(updater.canCheckForUpdates());

    // Found again while the window is in front and nothing plays: shown directly, no badge.
    harness.window->inFocus = true;
    harness.timer->fire();
    ASSERT_TRUE(harness.runUntil([&] { return harness.window->shows(Stage::updateFound); }));
    EXPECT_FALSE(updater.pendingVersion());
    harness.window->answer(UpdateReply::close);

    // Ending the session clears a pending version too.
    harness.window->inFocus = false;
    harness.timer->fire();
    ASSERT_TRUE(harness.runUntil([&] { return updater.pendingVersion().has_value(); }));
    // Called directly, as the end of a session would call it, while the version is still waiting
    // and no prompt has been opened.
    updater.willFinishUpdateSession();
    EXPECT_FALSE(updater.pendingVersion());
}

TEST(OrvoUpdaterTest, ScheduledUpdatesShowThemselvesOnlyInFrontAndWhileStopped) {
    // Needs no harness or start: the answers depend only on the busy state and on the flag for
    // focus. Of the four combinations only focused and stopped lets the update show itself.
    OrvoUpdater updater;
    const UpdateItem item;
    EXPECT_TRUE(updater.supportsGentleScheduledUpdateReminders());
    EXPECT_TRUE(updater.shouldHandleShowingScheduledUpdate(item, true));
    EXPECT_FALSE(updater.shouldHandleShowingScheduledUpdate(item, false));
    updater.setBusy(true);
    EXPECT_FALSE(updater.shouldHandleShowingScheduledUpdate(item, true));
    EXPECT_FALSE(updater.shouldHandleShowingScheduledUpdate(item, false));
}

TEST(OrvoUpdaterTest, ASkippedVersionIsNotOfferedByTheScheduleButStillByTheOperatorsCheck) {
    UpdaterHarness harness;
    harness.publish({harness.release("0.48.0")});
    OrvoUpdater updater(harness.configuration());
    updater.start();
    ASSERT_TRUE(harness.runUntil([&] { return harness.window->shows(Stage::updateFound); }));
    harness.window->answer(UpdateReply::skipVersion);
    // The skip is kept in the settings as a version, so it applies to that release and not to
    // later ones.
    EXPECT_EQ(harness.settings->string(Updater::skippedVersionKey), "0.48.0");

    // The prompts shown so far are kept in the list, so an unchanged count proves that the
    // scheduled check opened nothing.
    const std::size_t shown = harness.window->prompts.size();
    harness.timer->fire();
    // Both conditions are needed: the request is counted while the updater may still be working on
    // the answer, and only the second one tells that the check has ended.
    ASSERT_TRUE(harness.runUntil(
        [&] { return harness.server.requestCount("/feed.xml") == 2 && updater.canCheckForUpdates(); }));
    EXPECT_EQ(harness.window->prompts.size(), shown);
    EXPECT_FALSE(updater.pendingVersion());

    // A newer release than the skipped one is offered again.
    harness.publish({harness.release("0.48.0"), harness.release("0.48.1")});
    // 0.48.1 is above the skipped 0.48.0, so the schedule offers it even though the skip is still
    // stored.
    harness.timer->fire();
    ASSERT_TRUE(harness.runUntil([&] { return harness.window->shows(Stage::updateFound); }));
    EXPECT_EQ(harness.window->prompts.back().displayVersion, "0.48.1");
    harness.window->answer(UpdateReply::remindLater);

    // Takes 0.48.1 out of the feed again, so the offer below can only be the skipped version,
    // shown because the operator asked.
    harness.publish({harness.release("0.48.0")});
    updater.checkForUpdates();
    ASSERT_TRUE(harness.runUntil([&] { return harness.window->shows(Stage::updateFound); }));
    EXPECT_EQ(harness.window->prompts.back().displayVersion, "0.48.0");
}

/// What the settings' section and the top bar's badge are given by the window.
OrvoUpdatesSectionState sectionOf(const OrvoUpdater& updater) {
    // A copy of the updater's state at this moment. It does not follow later changes, so the tests
    // call this again after every step.
    OrvoUpdatesSectionState state;
    state.hasController = updater.controller() != nullptr;
    state.canCheckForUpdates = updater.canCheckForUpdates();
    state.isBusy = updater.isBusy();
    return state;
}

// The badge needs no word on the controller: without a pending version it is not visible, and
// without a controller none is ever found.
OrvoUpdateBadgeState badgeOf(const OrvoUpdater& updater) {
    OrvoUpdateBadgeState state;
    state.pendingVersion = updater.pendingVersion();
    state.isBusy = updater.isBusy();
    return state;
}

TEST(OrvoUpdaterTest, TheSectionAndTheBadgeFollowTheDriver) {
    {
        // This harness lives in a block of its own, so it is gone before the second one is set up.
        UpdaterHarness harness;
        auto configuration = harness.configuration();
        configuration.build.publicKey = " ";
        OrvoUpdater updater(configuration);
        updater.start();
        EXPECT_EQ(sectionOf(updater).caption(), "Updates are off in this build.");
        EXPECT_FALSE(sectionOf(updater).buttonEnabled());
        EXPECT_FALSE(badgeOf(updater).isVisible());
    }
    UpdaterHarness harness;
    auto release = harness.release("0.48.0");
    release.item.displayVersion = "0.48";
    harness.publish({release});
    OrvoUpdater updater(harness.configuration());
    harness.window->inFocus = false;
    updater.start();
    // Checked before anything waits on the queue, while the check begun by start is still open.
    EXPECT_FALSE(sectionOf(updater).buttonEnabled()) << "the check at start is running";
    ASSERT_TRUE(harness.runUntil([&] { return updater.pendingVersion().has_value(); }));
    EXPECT_TRUE(sectionOf(updater).buttonEnabled());
    EXPECT_EQ(sectionOf(updater).caption(), "Cadenzio Orvo looks for a new version at start and once a day. "
                                            "Nothing is installed while music plays.");
    EXPECT_TRUE(badgeOf(updater).isVisible());
    EXPECT_EQ(badgeOf(updater).title(), "Update 0.48");
    EXPECT_TRUE(badgeOf(updater).isEnabled());

    // Playback turns off both the button and the badge and gives them the same explanation, the
    // caption in one and the tool tip in the other.
    updater.setBusy(true); // playing or paused
    EXPECT_FALSE(sectionOf(updater).buttonEnabled());
    EXPECT_EQ(sectionOf(updater).caption(), "Updates are checked only when playback is stopped.");
    EXPECT_FALSE(badgeOf(updater).isEnabled());
    EXPECT_EQ(badgeOf(updater).toolTip(), "Updates are checked only when playback is stopped.");

    updater.setBusy(false);
    updater.checkForUpdates(); // the badge's click
    // Opening the window uses up the pending version, so the badge goes at once, before the
    // operator has answered.
    EXPECT_FALSE(badgeOf(updater).isVisible());
    EXPECT_FALSE(sectionOf(updater).buttonEnabled()) << "while the update window is open";
    harness.window->answer(UpdateReply::remindLater);
    EXPECT_TRUE(sectionOf(updater).buttonEnabled());
    EXPECT_FALSE(badgeOf(updater).isVisible());
}

} // namespace
} // namespace cadenzio
