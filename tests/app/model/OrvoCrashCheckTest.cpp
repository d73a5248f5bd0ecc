/*
 * Tests when OrvoCrashCheck finds crash records, asks about them, sends them and moves its stored
 * date on. CrashCheckRig supplies ports that work on its own members, so a test sets the rig up,
 * calls start and advances the manual scheduler, then looks at asked, sent and checkedDate.
 * Records are files in a scratch folder whose modification times are set by hand, except in one
 * test where crashed child processes write them. Scans and questions follow virtual time, so
 * advancing 400 seconds takes no real wait.
 */
#include "app/model/OrvoCrashCheck.hpp"

#include "app/model/OrvoSettingsKeys.hpp"
#include "app/model/support/ModelPorts.hpp"
#include "core/reports/ProblemReportSupport.hpp"
#include "support/ChildProcess.hpp"
#include "support/ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cmath>
#include <csignal>
#include <thread>

namespace cadenzio {
namespace {

using namespace std::chrono_literals;
namespace Keys = OrvoSettingsKeys;

constexpr const char* crashQuestion = "Cadenzio Orvo quit unexpectedly last time";

/// A crash check with fake ports on virtual time, over a crash-record folder of its own.
struct CrashCheckRig {
    // Declared first, because folder and log below are built from it.
    testing::ScratchFolder scratch;
    std::filesystem::path folder = scratch / "DiagnosticReports";
    std::filesystem::path log = scratch / "playback.log";
    std::shared_ptr<SettingsStore> settings = SettingsStore::inMemory();
    std::shared_ptr<testing::ManualScheduler> scheduler = std::make_shared<testing::ManualScheduler>();
    testing::ScriptedQuestions questions;
    bool playing = false;
    bool automatic = false;
    std::vector<ProblemReport> sent;
    std::string processName = "Orvo";
    /// Runs a scan where the check hands it; at once unless a test holds it.
    using Job = std::function<std::function<void()>()>;
    // A job does the reading and returns the step that handles the result; an empty step is
    // skipped.
    std::function<void(Job)> background = [](const Job& job) {
        if (const auto step = job()) step();
    };
    // Declared last and so destroyed first, while the members its ports refer to still exist.
    std::unique_ptr<OrvoCrashCheck> check;

    CrashCheckRig() {
        std::filesystem::create_directories(folder);
        testing::writeFile(log, "RENDER the last line\n");
    }

    void start() {
        // settings, folder and processName are copied here, so a test must change them before
        // start. The lambdas hold this, so the rig must stay where it is.
        OrvoCrashCheck::Ports ports{settings,
                                    scheduler->clock(),
                                    scheduler,
                                    [this](const OrvoQuestion& question) {
                                        // A scripted answer runs the chosen action at once;
                                        // without an index the question stays unanswered.
                                        if (const auto index = questions.present(question))
                                            question.choices[*index].action();
                                    },
                                    [this] { return playing; },
                                    [this] { return automatic; },
                                    [this] { automatic = true; },
                                    [this](ProblemReport report) { sent.push_back(std::move(report)); },
                                    folder,
                                    processName,
                                    [this](Job job) { background(std::move(job)); }};
        auto composer = std::make_shared<OrvoReportComposer>(
            OrvoReportComposer::Sources{[] { return std::optional<AudioDeviceInfo>(); }, log, BundleInfo{}});
        check = std::make_unique<OrvoCrashCheck>(std::move(ports), std::move(composer));
        check->checkForCrashes();
    }

    Date now() const { return scheduler->now(); }
    void storeCheckedDate(Date date) { settings->setNumber(Keys::crashCheckedAt, date.secondsSinceReferenceDate); }
    std::optional<Date> checkedDate() const {
        const auto stored = settings->number(Keys::crashCheckedAt);
        return stored ? std::optional(Date{*stored}) : std::nullopt;
    }

    /// A record of the process modified at the date.
    std::filesystem::path writeRecord(const std::string& name, Date modified, const std::string& summaryType) {
        const auto path = folder / name;
        // Two JSON lines: the first names the process, the second the exception. The summary type
        // and signal show up in descriptions such as "FIRST (SIGSEGV)".
        testing::writeFile(path, "{\"name\":\"" + processName + "\"}\n{\"exception\": {\"type\": \"" + summaryType +
                                     "\", \"signal\": \"SIGSEGV\"}}\n");
        setModified(path, modified);
        return path;
    }
    // Returns void because ASSERT_EQ needs it; a failure here therefore ends this function and not
    // the calling test.
    static void setModified(const std::filesystem::path& path, Date date) {
        const double unix = date.unixSeconds();
        // UTIME_OMIT leaves the access time alone. The date is split for the modification time:
        // 100.25 gives 100 s and 250000000 ns.
        const timespec times[2] = {{0, UTIME_OMIT},
                                   {static_cast<time_t>(unix), static_cast<long>((unix - std::floor(unix)) * 1e9)}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
};

// With no stored date, even a record one second old lies before the first check and is left out.
TEST(OrvoCrashCheckTest, TheFirstCheckStoresItsMomentAndReportsNoOlderRecord) {
    CrashCheckRig rig;
    rig.writeRecord("Orvo-old.ips", rig.now().adding(-600), "OLD");
    rig.writeRecord("Orvo-recent.ips", rig.now().adding(-1), "RECENT");
    rig.start();
    EXPECT_EQ(rig.checkedDate(), rig.now());
    EXPECT_EQ(rig.scheduler->pendingOnceCount(), OrvoCrashCheck::laterScans.size());
    rig.scheduler->advance(400);
    EXPECT_TRUE(rig.questions.asked.empty());
    EXPECT_TRUE(rig.sent.empty());
    // Now is 400 s after the start, so this is still the moment of the first check.
    EXPECT_EQ(rig.checkedDate(), rig.scheduler->now().adding(-400));
}

// Real crashes of a helper program; three pending records make one report with the count 3.
TEST(OrvoCrashCheckTest, ThreeRecordsOfCrashedProcessesSendOneReportOfTheNewest) {
    CrashCheckRig rig;
    rig.processName = "cadenzio_crash_helper";
    rig.automatic = true;
    // Real time, not the rig's: the children's records get file times from the system clock.
    rig.storeCheckedDate(Date::now().adding(-5));
    for (const char* how : {"segv", "abort", "segv"}) {
        testing::ChildProcess child({CADENZIO_CRASH_HELPER, rig.folder.string(), how});
        child.wait(60s);
        ASSERT_NE(child.endingSignal(), 0);
    }
    const auto records = ProblemReportSupport::crashReports(rig.folder, rig.processName, Date{});
    ASSERT_EQ(records.size(), 3u);
    // The list is expected oldest first, so back() is the newest, and the report and the stored
    // date are compared with it.
    const std::string newest = testing::readFile(records.back());

    rig.start();
    ASSERT_EQ(rig.sent.size(), 1u);
    const ProblemReport& report = rig.sent[0];
    EXPECT_EQ(report.kind, ProblemReport::Kind::crash);
    EXPECT_EQ(report.description, "SEGV_MAPERR (SIGSEGV) · cadenzio_test_write_through_null\n(3×)");
    EXPECT_EQ(report.log, newest + "\n\n--- playback.log ---\nRENDER the last line\n");
    EXPECT_EQ(rig.checkedDate(), ProblemReportSupport::modificationDate(records.back()));
    EXPECT_TRUE(rig.questions.asked.empty());

    rig.scheduler->advance(300);
    EXPECT_EQ(rig.sent.size(), 1u) << "handled records are not sent again";
}

TEST(OrvoCrashCheckTest, RecordsAreReadOffTheMainThreadAndHandledOnIt) {
    CrashCheckRig rig;
    rig.automatic = true;
    const Date checked = rig.now().adding(-60);
    rig.storeCheckedDate(checked);
    rig.writeRecord("Orvo-1.ips", rig.now().adding(-30), "FIRST");
    std::vector<CrashCheckRig::Job> held;
    // Holds the jobs instead of running them, so the test picks the moment and the thread.
    rig.background = [&](CrashCheckRig::Job job) { held.push_back(std::move(job)); };
    rig.start();
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(rig.scheduler->pendingOnceCount(), OrvoCrashCheck::laterScans.size()) << "the start did not wait";
    EXPECT_EQ(rig.checkedDate(), checked);

    // A later scan while the first still reads waits for it.
    rig.writeRecord("Orvo-2.ips", rig.now().adding(5), "SECOND");
    rig.scheduler->advance(15);
    EXPECT_EQ(held.size(), 1u);

    std::function<void()> step;
    // Runs the reading alone on another thread; join makes step ready before the checks go on.
    std::thread([&] { step = held[0](); }).join();
    EXPECT_TRUE(rig.sent.empty()) << "nothing is handled off the main thread";
    step();
    ASSERT_EQ(rig.sent.size(), 1u);
    // Two new records, named after the newer; the read took place after Orvo-2 was written, so the
    // first scan found both.
    EXPECT_EQ(rig.sent[0].description, "SECOND (SIGSEGV)\n(2×)");
    ASSERT_EQ(held.size(), 2u) << "the waiting scan runs now";
    // Runs reading and handling of the waiting scan in one go; both records are handled by now.
    held[1]()();
    EXPECT_EQ(rig.sent.size(), 1u);
    // Orvo-2 was dated 5 s after the start and 15 s have passed: 15 - 10 = 5.
    EXPECT_EQ(rig.checkedDate(), rig.now().adding(-10));
}

TEST(OrvoCrashCheckTest, TheQuestionWaitsWhileMusicPlays) {
    CrashCheckRig rig;
    rig.storeCheckedDate(rig.now().adding(-60));
    rig.writeRecord("Orvo-1.ips", rig.now().adding(-30), "SEGV_MAPERR");
    rig.playing = true;
    rig.questions.answer = "Send";
    rig.start();
    // The record is there from the start, yet 20 s of playback bring no question.
    rig.scheduler->advance(20);
    EXPECT_TRUE(rig.questions.asked.empty());

    rig.playing = false; // stopped or paused
    rig.scheduler->advance(1.5);
    ASSERT_EQ(rig.questions.asked.size(), 1u);
    const testing::AskedQuestion& asked = rig.questions.asked[0];
    EXPECT_EQ(asked.title, crashQuestion);
    EXPECT_EQ(asked.message,
              "Send the crash record to the developer? It helps to fix the problem. It contains the version of the "
              "app, the system, the sound card, the technical crash record and the end of the playback log, which "
              "may contain song titles – no music files or playlists.");
    EXPECT_FALSE(asked.isWarning);
    using Role = OrvoQuestion::Choice::Role;
    EXPECT_EQ(asked.choices, (std::vector<std::string>{"Send", "Always send", "Don't send"}));
    EXPECT_EQ(asked.roles, (std::vector<Role>{Role::normal, Role::normal, Role::cancel}));
    ASSERT_EQ(rig.sent.size(), 1u);
    EXPECT_EQ(rig.sent[0].description, "SEGV_MAPERR (SIGSEGV)") << "one record: no count";
    EXPECT_FALSE(rig.automatic);

    rig.scheduler->advance(300);
    EXPECT_EQ(rig.questions.asked.size(), 1u);
}

TEST(OrvoCrashCheckTest, AlwaysSendSendsThisRecordAndALaterOneWithoutAsking) {
    CrashCheckRig rig;
    rig.storeCheckedDate(rig.now().adding(-60));
    rig.writeRecord("Orvo-1.ips", rig.now().adding(-30), "FIRST");
    rig.questions.answer = "Always send";
    rig.start();
    rig.scheduler->advance(1.5);
    EXPECT_TRUE(rig.automatic);
    ASSERT_EQ(rig.sent.size(), 1u);
    EXPECT_EQ(rig.sent[0].description, "FIRST (SIGSEGV)");

    // The system writes a record a minute after the start; the scan at 90 s finds it.
    rig.scheduler->advance(60 - 1.5);
    // 1.5 + 58.5 = 60 s have passed. At 60 + 29.9 = 89.9 s nothing more is sent; 0.1 s later the
    // scan is due.
    rig.writeRecord("Orvo-2.ips", rig.now(), "SECOND");
    rig.scheduler->advance(29.9);
    EXPECT_EQ(rig.sent.size(), 1u);
    rig.scheduler->advance(0.1);
    ASSERT_EQ(rig.sent.size(), 2u);
    EXPECT_EQ(rig.sent[1].description, "SECOND (SIGSEGV)");
    EXPECT_EQ(rig.questions.asked.size(), 1u);
}

TEST(OrvoCrashCheckTest, ARecordNotSentStaysHandled) {
    CrashCheckRig rig;
    rig.storeCheckedDate(rig.now().adding(-60));
    const auto record = rig.writeRecord("Orvo-1.ips", rig.now().adding(-30), "T");
    rig.questions.answer = "Don't send";
    rig.start();
    rig.scheduler->advance(400);
    EXPECT_EQ(rig.questions.asked.size(), 1u);
    EXPECT_TRUE(rig.sent.empty());
    // Declining moves the date on to the record, so later scans pass it by and the question comes
    // once.
    EXPECT_EQ(rig.checkedDate(), ProblemReportSupport::modificationDate(record));
}

TEST(OrvoCrashCheckTest, OlderRecordsOtherProcessesAndUnreadableRecordsAreNotSent) {
    CrashCheckRig rig;
    rig.automatic = true;
    const Date checked = rig.now().adding(-60);
    rig.storeCheckedDate(checked);
    rig.writeRecord("Orvo-older.ips", checked.adding(-1), "OLDER");
    // The limit is exclusive: a record must be newer than the stored date, not equal to it.
    rig.writeRecord("Orvo-at-the-date.ips", checked, "SAME");
    // Its text names Orvo too, so here the file name sets it apart.
    rig.writeRecord("Other-1.ips", checked.adding(10), "OTHER");
    rig.start();
    EXPECT_TRUE(rig.sent.empty());
    EXPECT_EQ(rig.checkedDate(), checked);

    // A record that is not UTF-8 text counts as handled and is never sent.
    const auto broken = rig.folder / "Orvo-broken.ips";
    testing::writeFile(broken, "{\"name\":\"Orvo\"}\n{\"exception\": {\"type\": \"\xff\"}}\n");
    CrashCheckRig::setModified(broken, checked.adding(20));
    rig.scheduler->advance(15);
    EXPECT_TRUE(rig.sent.empty());
    EXPECT_EQ(rig.checkedDate(), checked.adding(20));
    EXPECT_TRUE(rig.questions.asked.empty());
}

TEST(OrvoCrashCheckTest, AStoredDateThatIsNotADateCountsAsNone) {
    CrashCheckRig rig;
    rig.settings->setString(Keys::crashCheckedAt, "yesterday");
    rig.writeRecord("Orvo-1.ips", rig.now().adding(-30), "T");
    rig.start();
    // Treated as a first check: the date becomes now, which puts the record 30 s before it out of
    // reach.
    EXPECT_EQ(rig.checkedDate(), rig.now());
    rig.scheduler->advance(400);
    EXPECT_TRUE(rig.questions.asked.empty());
}

TEST(OrvoCrashCheckTest, NothingScheduledRunsOnceTheCheckIsGone) {
    CrashCheckRig rig;
    rig.storeCheckedDate(rig.now().adding(-60));
    rig.questions.answer = "Send";
    rig.start();
    // Written after the start's scan, so only a later scan could find it; its date is past the
    // stored one.
    rig.writeRecord("Orvo-1.ips", rig.now().adding(-30), "T");
    // The scheduler outlives the check, so callbacks still queued there must do nothing.
    rig.check.reset();
    rig.scheduler->advance(400);
    EXPECT_TRUE(rig.questions.asked.empty());
    EXPECT_TRUE(rig.sent.empty());
}

TEST(OrvoCrashCheckTest, SettingsThatCannotBeWrittenKeepTheDateForTheRun) {
    CrashCheckRig rig;
    // A file stands where the settings folder should be: every write fails.
    testing::writeFile(rig.scratch / "blocked", "");
    rig.settings = SettingsStore::file(rig.scratch / "blocked" / "settings.json");
    rig.automatic = true;
    const Date start = rig.now();
    ASSERT_NO_THROW(rig.start());
    // The value is read from the same store, which must keep it although no file can be written.
    EXPECT_EQ(rig.checkedDate(), start);

    rig.writeRecord("Orvo-late.ips", start.adding(10), "LATE");
    ASSERT_NO_THROW(rig.scheduler->advance(15));
    ASSERT_EQ(rig.sent.size(), 1u);
    EXPECT_EQ(rig.checkedDate(), start.adding(10));
    rig.scheduler->advance(300);
    EXPECT_EQ(rig.sent.size(), 1u) << "the record counts as handled for the rest of the run";
}

} // namespace
} // namespace cadenzio
