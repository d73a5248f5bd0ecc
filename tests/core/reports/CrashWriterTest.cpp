/*
 * Checks the record that a crashing process leaves on disk. The crash happens in a separate helper
 * program, because the signal would end the test itself; the parent then reads the ending signal
 * and the folder. Each record is also passed to ProblemReportSupport, so the writer and the code
 * that finds and summarises records are held to the same format. The second test fills the folder
 * with records of the same names to see that none is overwritten.
 */
#include "core/reports/CrashWriter.hpp"

#include "core/reports/ProblemReportSupport.hpp"
#include "support/ChildProcess.hpp"
#include "support/ScratchFolder.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <csignal>
#include <ctime>
#include <regex>

namespace cadenzio {
namespace {

using namespace std::chrono_literals;

// Begins the record's file name and stands in its header, and crashReports searches by it.
constexpr const char* helperName = "cadenzio_crash_helper";

/// Runs the helper program, which crashes as `how` says, and returns the signal that ended it.
int crashHelper(const std::filesystem::path& folder, const char* how) {
    testing::ChildProcess child({CADENZIO_CRASH_HELPER, folder.string(), how});
    EXPECT_TRUE(child.started());
    child.wait(60s);
    return child.endingSignal();
}

std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
    // A directory is listed in no fixed order; set_difference below needs both of its lists
    // sorted.
    std::sort(files.begin(), files.end());
    return files;
}

/// The header line and the body of a record, each parsed on its own.
struct Record {
    nlohmann::json header;
    nlohmann::json body;
};

Record parsedRecord(const std::string& text) {
    // The first line feed ends the header. parse throws on malformed text, so a damaged record
    // fails the test here.
    const auto lineEnd = text.find('\n');
    return {nlohmann::json::parse(text.substr(0, lineEnd)), nlohmann::json::parse(text.substr(lineEnd + 1))};
}

// Reads only the first thread listed and skips frames without a symbol. The body must have that
// thread and its frames, because [] on a constant JSON value does not cope with a missing key.
std::vector<std::string> symbols(const nlohmann::json& body) {
    std::vector<std::string> names;
    for (const auto& frame : body["threads"][0]["frames"])
        if (frame.contains("symbol")) names.push_back(frame["symbol"]);
    return names;
}

/// Whether `names` holds `expected` in this order, with anything between them.
bool inOrder(const std::vector<std::string>& names, const std::vector<std::string>& expected) {
    auto at = names.begin();
    for (const std::string& name : expected) {
        at = std::find(at, names.end(), name);
        if (at == names.end()) return false;
        // Steps past the match, so a name expected twice needs two separate frames, as the
        // overflow case asks of its recursive function.
        ++at;
    }
    return true;
}

TEST(CrashWriterTest, ACrashingProcessLeavesARecordThatDiscoveryFindsAndSummarises) {
    struct Case {
        const char* how;
        int signal;
        std::string summary;
        std::vector<std::string> frames;
        std::string threadName;
    };
    // A summary that ends in the separator is compared as a beginning, because the frames on top
    // of abort belong to the C library; the others are compared as an ending, which leaves the
    // overflow's type open. Linux keeps 15 characters of a thread name, so "cadenzio_crash_helper"
    // appears as "cadenzio_crash_".
    const std::vector<Case> cases{
        {"segv",
         SIGSEGV,
         "SEGV_MAPERR (SIGSEGV) · cadenzio_test_write_through_null",
         {"cadenzio_test_write_through_null", "main"},
         "cadenzio_crash_"},
        {"abort", SIGABRT, "SI_TKILL (SIGABRT) · ", {"abort", "cadenzio_test_abort", "main"}, "cadenzio_crash_"},
        // The handler runs on its own stack, so an overflow of the thread's stack is recorded too.
        {"overflow",
         SIGSEGV,
         " (SIGSEGV) · cadenzio_test_recurse",
         {"cadenzio_test_recurse", "cadenzio_test_recurse"},
         "cadenzio_crash_"},
        {"thread",
         SIGSEGV,
         "SEGV_MAPERR (SIGSEGV) · cadenzio_test_write_through_null",
         {"cadenzio_test_write_through_null"},
         "worker"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.how);
        testing::ScratchFolder scratch;
        // The writer makes the folder, for its owner alone.
        const std::filesystem::path folder = scratch / "state" / "DiagnosticReports";
        // Taken before the helper starts and set back by one, so that the record does not fall
        // before the limit given to crashReports.
        const Date before = Date::now().adding(-1);

        EXPECT_EQ(crashHelper(folder, testCase.how), testCase.signal) << "ended by the signal's default action";

        const auto files = filesIn(folder);
        ASSERT_EQ(files.size(), 1u);
        EXPECT_TRUE(std::regex_match(files[0].filename().string(),
                                     std::regex(std::string(helperName) + R"(-\d{4}-\d\d-\d\d-\d{6}\.ips)")))
            << files[0];
        struct stat status {};
        ASSERT_EQ(::stat(files[0].c_str(), &status), 0);
        // The mask drops the file type bits. The owner may read and write the file, and needs the
        // execute bit as well to enter the folder.
        EXPECT_EQ(status.st_mode & 0777, 0600u);
        ASSERT_EQ(::stat(folder.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0700u);

        EXPECT_EQ(ProblemReportSupport::crashReports(folder, helperName, before), files);
        const std::string text = testing::readFile(files[0]);
        const std::string summary = ProblemReportSupport::crashSummary(text);
        if (testCase.summary.ends_with(" · "))
            EXPECT_TRUE(summary.starts_with(testCase.summary)) << summary;
        else
            EXPECT_TRUE(summary.ends_with(testCase.summary)) << summary;

        const Record record = parsedRecord(text);
        EXPECT_EQ(record.header["name"], helperName);
        EXPECT_EQ(record.header["app_version"], "1.2.3");
        EXPECT_EQ(record.header["os_version"], ProblemReportSupport::systemDescription());
        // The name carries the header's UTC time: "2026-03-01 20:15:07.25 +0000" gives "2026-03-01-201507".
        std::string stamp = record.header["timestamp"].get<std::string>().substr(0, 19);
        // Removes colons only from index 10 on, behind the date, so the blank at index 10 keeps
        // its place for the next line to replace.
        stamp.erase(std::remove(stamp.begin() + 10, stamp.end(), ':'), stamp.end());
        stamp[10] = '-';
        EXPECT_EQ(files[0].filename().string(), std::string(helperName) + "-" + stamp + ".ips");

        // sigabbrev_np gives the name without its prefix, such as "SEGV".
        EXPECT_EQ(record.body["exception"]["signal"], "SIG" + std::string(::sigabbrev_np(testCase.signal)));
        EXPECT_EQ(record.body["termination"]["code"], testCase.signal);
        EXPECT_EQ(record.body["threads"][0]["name"], testCase.threadName);
        EXPECT_TRUE(inOrder(symbols(record.body), testCase.frames)) << record.body["threads"][0]["frames"].dump(1);
        for (const auto& frame : record.body["threads"][0]["frames"])
            if (frame.contains("imageIndex")) {
                // A frame may lack an image, but an index that is present must point into the list
                // of used images.
                EXPECT_LT(frame["imageIndex"], record.body["usedImages"].size());
            }
    }
}

TEST(CrashWriterTest, ARecordOfTheSameSecondDoesNotReplaceAnother) {
    testing::ScratchFolder folder;
    // Records named for every second around the crash are there already.
    std::vector<std::filesystem::path> earlier;
    const std::time_t now = std::time(nullptr);
    // Thirteen names, from two seconds before now to ten after, so the crash meets a taken name as
    // long as the helper crashes within that span.
    for (std::time_t second = now - 2; second <= now + 10; ++second) {
        std::tm utc{};
        ::gmtime_r(&second, &utc);
        char name[64];
        // UTC, as in the writer's own names; local time would leave the real name free and the
        // test without a clash.
        std::strftime(name, sizeof name, "cadenzio_crash_helper-%Y-%m-%d-%H%M%S.ips", &utc);
        testing::writeFile(folder / name, "earlier");
        earlier.push_back(folder / name);
    }

    EXPECT_EQ(crashHelper(folder.path(), "segv"), SIGSEGV);

    for (const auto& file : earlier) EXPECT_EQ(testing::readFile(file), "earlier") << file;
    const auto files = filesIn(folder.path());
    ASSERT_EQ(files.size(), earlier.size() + 1);
    std::vector<std::filesystem::path> added;
    // `earlier` is sorted already, because the digits in its names have fixed widths and the times
    // rise.
    std::set_difference(files.begin(), files.end(), earlier.begin(), earlier.end(), std::back_inserter(added));
    ASSERT_EQ(added.size(), 1u);
    // The free name is found by adding "-1" before the extension.
    EXPECT_TRUE(std::regex_match(added[0].filename().string(),
                                 std::regex(R"(cadenzio_crash_helper-\d{4}-\d\d-\d\d-\d{6}-1\.ips)")))
        << added[0];
    EXPECT_EQ(ProblemReportSupport::crashSummary(testing::readFile(added[0])),
              "SEGV_MAPERR (SIGSEGV) · cadenzio_test_write_through_null");
}

} // namespace
} // namespace cadenzio
