// The model's problem reports and crash check: the check runs once at start-up
// (never under the test-host option), a crash record of this process leads to
// the question through the model's question port once the music stops, the
// sheet's facts follow the selected sound card, and a report goes to a loopback
// service without blocking, its number coming back on the main queue.
#include "app/model/OrvoModel.hpp"
#include "app/model/OrvoSettingsKeys.hpp"
#include "app/model/support/ModelRig.hpp"
#include "core/product/AppVersion.hpp"
#include "core/reports/CrashRecords.hpp"
#include "core/reports/ProblemReportSupport.hpp"
#include "support/ChildProcess.hpp"
#include "support/ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace cadenzio {
namespace {

using namespace std::chrono_literals;
namespace Keys = OrvoSettingsKeys;
using testing::LoopbackHttpServer;
using testing::ModelRig;
using Result = ProblemReport::SendResult;

/// The value of a text part of a multipart body; none when the body has no such part.
std::optional<std::string> formPart(const std::string& body, const std::string& name) {
    // The blank line belongs to the search text, so a part matches only if its headers end right
    // after the name. A file part, which goes on with a filename, is not found.
    const std::string header = "Content-Disposition: form-data; name=\"" + name + "\"\r\n\r\n";
    const std::size_t start = body.find(header);
    if (start == std::string::npos) return std::nullopt;
    const std::size_t valueStart = start + header.size();
    // The value runs up to the line break and dashes that open the next boundary: "crash\r\n--"
    // gives "crash". Without a boundary the length is larger than what is left, and substr stops
    // at the end of the body.
    return body.substr(valueStart, body.find("\r\n--", valueStart) - valueStart);
}

// None means that no check has stored its moment yet. The setting holds seconds since the
// reference date.
std::optional<Date> checkedDate(const SettingsStore& settings) {
    const auto stored = settings.number(Keys::crashCheckedAt);
    return stored ? std::optional(Date{*stored}) : std::nullopt;
}

/// The crash-record folder of this process, empty at first and removed afterwards.
class CrashRecordFolder {
public:
    CrashRecordFolder() {
        // Records left by an earlier run would be found by the model's scan and change the number
        // of questions and uploads, so the folder is emptied before use.
        std::filesystem::remove_all(CrashRecords::folder());
        std::filesystem::create_directories(CrashRecords::folder());
    }
    ~CrashRecordFolder() {
        // The error code keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(CrashRecords::folder(), ignored);
    }
    // A copy would remove the folder when it is destroyed, while the first object still relies on
    // it.
    CrashRecordFolder(const CrashRecordFolder&) = delete;
    CrashRecordFolder& operator=(const CrashRecordFolder&) = delete;

    /// Lets the crash helper crash as asked and files its record as one of this process.
    std::filesystem::path crash(const std::string& how) {
        testing::ScratchFolder scratch;
        testing::ChildProcess child({CADENZIO_CRASH_HELPER, scratch.path().string(), how});
        child.wait(60s);
        // The helper has to end by a signal; a normal exit would mean it did not crash as asked.
        EXPECT_NE(child.endingSignal(), 0);
        const auto written = ProblemReportSupport::crashReports(scratch.path(), "cadenzio_crash_helper", Date{});
        EXPECT_EQ(written.size(), 1u);
        // The empty path tells the caller that there is no record, and the calling test asserts on
        // it before going on.
        if (written.empty()) return {};
        const std::string name = written[0].filename().string();
        // Only the part before the first hyphen is replaced. The helper's name has underscores and
        // no hyphen, so everything after its name is kept and the record looks like one of the
        // running test process.
        const auto filed = CrashRecords::folder() / (CrashRecords::processName() + name.substr(name.find('-')));
        std::filesystem::rename(written[0], filed); // the modification date stays
        return filed;
    }
};

TEST(OrvoModelReports, StartUpChecksForCrashesOnceAndNotUnderTheTestHost) {
    for (const bool testHost : {true, false}) {
        SCOPED_TRACE(testHost ? "test host" : "application");
        ModelRig rig;
        // Set before start(), because the check belongs to the model's start-up.
        rig.environment.isTestHost = testHost;
        rig.writeLibrary({1});
        OrvoModel& model = rig.start();
        if (testHost) {
            EXPECT_FALSE(checkedDate(*rig.settings)) << "no check ran";
            EXPECT_EQ(rig.scheduler->pendingOnceCount(), 0u);
            continue;
        }
        EXPECT_EQ(checkedDate(*rig.settings), rig.scheduler->now()) << "the first check stores its moment";
        // The number is kept as a baseline: a second check that scheduled its scans again would
        // raise it.
        const std::size_t scheduled = rig.scheduler->pendingOnceCount();
        EXPECT_GE(scheduled, 5u) << "the later scans";
        model.checkForCrashes();
        EXPECT_EQ(rig.scheduler->pendingOnceCount(), scheduled) << "a second call schedules nothing";
        // Moves the rig's clock without real waiting, so the scans due by then run. With no record
        // to find, none of them may ask anything.
        rig.scheduler->advance(301);
        EXPECT_TRUE(rig.questions->asked.empty());
    }
}

TEST(OrvoModelReports, ACrashRecordAsksThroughTheModelOnceTheMusicPausesAndAlwaysSendUploadsIt) {
    // Declared first and so destroyed last: the folder remains until the model and the service are
    // gone.
    CrashRecordFolder crashes;
    const std::filesystem::path record = crashes.crash("segv");
    ASSERT_FALSE(record.empty());
    const Date written = *ProblemReportSupport::modificationDate(record);
    LoopbackHttpServer service;
    service.answerWith(200, R"({"id": 5})");

    ModelRig rig;
    // The stored moment lies 60 s before the record's date, which makes the record newer than the
    // last check and therefore one to ask about.
    rig.settings->setNumber(Keys::crashCheckedAt, written.adding(-60).secondsSinceReferenceDate);
    rig.reportEndpoint = service.url();
    // The answer is prepared before start(), as the question is answered without anyone at the
    // screen.
    rig.questions->answer = "Always send";
    rig.writeLibrary({10});
    OrvoModel& model = rig.start();
    // The record is read in the background and counts as handled once that is
    // done; no heartbeat passes meanwhile, so the question's timer starts now.
    ASSERT_TRUE(rig.serviceUntil([&] { return checkedDate(*rig.settings) == written; }));

    rig.awaitDecodes();
    model.togglePlayPause();
    rig.tick(60);
    ASSERT_EQ(model.snapshot().state, TransportState::playing);
    EXPECT_TRUE(rig.questions->asked.empty()) << "no question while music plays";

    model.togglePlayPause();
    // The pause lets the held-back question through within these heartbeats, and exactly one must
    // have been asked.
    rig.tick(30);
    ASSERT_EQ(model.snapshot().state, TransportState::paused);
    ASSERT_EQ(rig.questions->asked.size(), 1u);
    EXPECT_EQ(rig.questions->asked[0].title, "Cadenzio Orvo quit unexpectedly last time");
    EXPECT_TRUE(model.sendsCrashReportsAutomatically());
    // The choice is also written to the settings, so it lasts beyond this model.
    EXPECT_EQ(rig.settings->boolean(Keys::sendCrashReports), true);

    // The upload runs in the background, so the request has to arrive before its body can be read.
    ASSERT_TRUE(service.waitForRequests(1));
    const std::string body = service.requests()[0].body;
    EXPECT_EQ(formPart(body, "kind"), "crash");
    EXPECT_EQ(formPart(body, "description"), "SEGV_MAPERR (SIGSEGV) · cadenzio_test_write_through_null");
    // The whole text of the record must be there, followed directly by the heading of the playback
    // log.
    EXPECT_NE(body.find(testing::readFile(record) + "\n\n--- playback.log ---\n"), std::string::npos)
        << "the record goes with the report";

    // Later scans meet the same file again. Its date equals the stored moment and is no longer
    // newer, so there is neither a second question nor a second upload.
    rig.scheduler->advance(301);
    EXPECT_EQ(rig.questions->asked.size(), 1u);
    EXPECT_EQ(service.requests().size(), 1u) << "a handled record is not sent again";
}

TEST(OrvoModelReports, TheFactsNameTheSelectedSoundCardOrADash) {
    ModelRig rig;
    rig.fakeDevices.add("fake:a", 8);
    rig.fakeDevices.add("fake:b", 2);
    rig.writeLibrary({1});
    OrvoModel& model = rig.start();
    // Taken from the end of the list, because the optional device line shifts the sound card
    // between the third and the fourth place.
    const auto soundCard = [&] { return model.reportFacts().back().value; };

    // The machine's model is listed where this machine has one.
    const std::string machine = ProblemReportSupport::deviceModel();
    const std::vector<ProblemReportFormState::Fact> facts = model.reportFacts();
    ASSERT_EQ(facts.size(), machine.empty() ? 3u : 4u);
    EXPECT_EQ(facts[0].label, "Version");
    EXPECT_TRUE(facts[0].value.starts_with(AppVersion::orvoMarketing)) << facts[0].value;
    EXPECT_EQ(facts[1], (ProblemReportFormState::Fact{"System", ProblemReportSupport::systemDescription()}));
    if (!machine.empty()) {
        EXPECT_EQ(facts[2], (ProblemReportFormState::Fact{"Device", machine}));
    }
    // Nothing has been selected yet, so this is the card the model took by itself, here the first
    // one added.
    EXPECT_EQ(facts.back(), (ProblemReportFormState::Fact{"Sound card", "fake:a (8 ch)"}));

    model.selectDevice("fake:b");
    EXPECT_EQ(soundCard(), "fake:b (2 ch)");
    rig.pluggable.unplug("fake:a");
    rig.pluggable.unplug("fake:b");
    // The card playing says so when it goes; until then a reading that misses it keeps it.
    testing::FakeDeviceState& playing = rig.fakeDevices.entries[1].state;
    playing.running = false;
    playing.lost(playing.clientData);
    rig.tick();
    model.refreshDevices();
    EXPECT_EQ(soundCard(), "—");
}

TEST(OrvoModelReports, TheReportSheetFlagIsPublishedWhenItChanges) {
    ModelRig rig;
    rig.environment.isTestHost = true;
    OrvoModel& model = rig.start();
    int changes = 0;
    // The comparison adds 1 for this property and 0 for others. Setting true, true, false must
    // give 2; a count of 3 would mean that the repeated value was published as well.
    model.setOnChange(
        [&](OrvoModel::Property property) { changes += property == OrvoModel::Property::showsReportSheet; });
    EXPECT_FALSE(model.showsReportSheet());
    model.setShowsReportSheet(true);
    model.setShowsReportSheet(true);
    EXPECT_TRUE(model.showsReportSheet());
    model.setShowsReportSheet(false);
    EXPECT_EQ(changes, 2);
}

TEST(OrvoModelReports, AProblemReportIsSentWithoutBlockingAndItsResultComesBackOnTheMainQueue) {
    LoopbackHttpServer service;
    ModelRig rig;
    rig.reportEndpoint = service.url();
    rig.writeLibrary({1});
    OrvoModel& model = rig.start();

    struct Case {
        int status;
        std::string answer;
        Result result;
    };
    // One case takes the number from the answer, and the other turns the status 429 into its own
    // error whatever the body says.
    const std::vector<Case> cases{
        {200, R"({"id": 17})", Result::success(17)},
        {429, "{}", Result::failure(ProblemReport::SendError::tooManyReports())},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].status);
        service.answerWith(cases[i].status, cases[i].answer);
        // With the answer held back, reaching the next lines at all proves that
        // sendProblemReport() returned without waiting for the service.
        service.holdAnswers();
        std::optional<Result> result;
        std::thread::id ranOn;
        model.sendProblemReport("The fader jumped.", "jana@example.cz", false, [&](Result outcome) {
            result = std::move(outcome);
            ranOn = std::this_thread::get_id();
        });
        // The service keeps its requests across the cases, so the second case waits for two in
        // total and reads the one at index 1.
        ASSERT_TRUE(service.waitForRequests(i + 1)) << "the upload runs while the service holds its answer";
        EXPECT_FALSE(result);
        service.release();
        // Real time for the released answer to arrive in the background. The result must still be
        // missing, since the main queue has not been serviced in the meantime.
        std::this_thread::sleep_for(100ms);
        EXPECT_FALSE(result) << "the result waits for the main queue";
        ASSERT_TRUE(rig.serviceUntil([&] { return result.has_value(); }));
        EXPECT_EQ(*result, cases[i].result);
        // This thread services the main queue, so the callback must have run here; that is also
        // why it can write to the local variables without a lock.
        EXPECT_EQ(ranOn, std::this_thread::get_id());

        const std::string body = service.requests()[i].body;
        EXPECT_EQ(formPart(body, "kind"), "report");
        EXPECT_EQ(formPart(body, "app"), "orvo-mac");
        EXPECT_EQ(formPart(body, "description"), "The fader jumped.");
        EXPECT_EQ(formPart(body, "contact"), "jana@example.cz");
        EXPECT_EQ(body.find("filename=\"cadenzio.log\""), std::string::npos) << "no log unless asked for";
    }
}

TEST(OrvoModelReports, AnUploadStillRunningEndsWithTheModelAndHandsNothingBack) {
    LoopbackHttpServer service;
    service.holdAnswers();
    ModelRig rig;
    rig.reportEndpoint = service.url();
    rig.environment.isTestHost = true;
    OrvoModel& model = rig.start();
    bool completed = false;
    model.sendProblemReport("Gone", "", false, [&](Result) { completed = true; });
    ASSERT_TRUE(service.waitForRequests(1));
    // The model is stopped while the answer is still held, so stopping cannot depend on the
    // service replying. The callback refers to a local variable and must not run for a model that
    // is gone.
    rig.stop();
    EXPECT_FALSE(completed);
    // Lets the service finish the request it was holding, after the check that nothing came back.
    service.release();
}

} // namespace
} // namespace cadenzio
