/*
 * Checks the wording of the facts shown with a report and the fields of the problem and crash
 * reports made from them. Each composer is built from a function that returns the sound card, the
 * path of the log and the build details; two tests also pass a scratch folder as the root under
 * which the machine's model is looked up. Labels and log are looked up at each call, so the tests
 * change the language or the log file between calls to one composer.
 */
#include "app/model/OrvoReportComposer.hpp"

#include "core/localization/Localization.hpp"
#include "core/reports/ProblemReportSupport.hpp"
#include "support/ScratchFolder.hpp"

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

using Fact = ProblemReportFormState::Fact;

// The card the facts show as its name followed by "(2 ch)".
AudioDeviceInfo scarlett() { return AudioDeviceInfo{"alsa:USB,0", "Scarlett 2i2 USB", 2, 7, {}}; }

TEST(OrvoReportComposerTest, FactsNameTheVersionTheSystemTheMachineAndTheSoundCard) {
    testing::ScratchFolder machine;
    // Both files end in a newline that must not reach the report: the two values are expected on
    // one line, joined by a single blank.
    testing::writeFile(machine / "sys/class/dmi/id/sys_vendor", "LENOVO\n");
    testing::writeFile(machine / "sys/class/dmi/id/product_name", "20XWCTO1WW\n");
    // Captured by reference in the composers' functions, so it has to outlive them.
    std::optional<AudioDeviceInfo> device = scarlett();
    OrvoReportComposer composer(
        {[&] { return device; }, "/nonexistent/playback.log", BundleInfo{"0.61.1", "1234"}, machine.path()});
    // Describes the system the test runs on, so the expected value comes from the same helper
    // instead of fixed text.
    const std::string system = ProblemReportSupport::systemDescription();
    EXPECT_EQ(composer.reportVersion(), "0.47.0 (1234)");
    EXPECT_EQ(composer.reportAudioDevice(), "Scarlett 2i2 USB (2 ch)");
    EXPECT_EQ(composer.reportFacts(), (std::vector<Fact>{{"Version", "0.47.0 (1234)"},
                                                         {"System", system},
                                                         {"Device", "LENOVO 20XWCTO1WW"},
                                                         {"Sound card", "Scarlett 2i2 USB (2 ch)"}}));
    EXPECT_EQ(composer.problemReport("x", "", false).device, "LENOVO 20XWCTO1WW");

    // With no card the plain name is empty, while the facts keep the line and show a dash. An
    // empty build number drops the parentheses too.
    device.reset();
    OrvoReportComposer withoutBuild(
        {[&] { return device; }, "/nonexistent/playback.log", BundleInfo{"0.61.1", ""}, machine.path()});
    EXPECT_EQ(withoutBuild.reportVersion(), "0.47.0");
    EXPECT_EQ(withoutBuild.reportAudioDevice(), "");
    // The composer already exists here, so the labels must follow the language at the time of the
    // call. The values stay as they were.
    Loc::setLanguageForTesting(AppLanguage::czech);
    EXPECT_EQ(withoutBuild.reportFacts(),
              (std::vector<Fact>{
                  {"Verze", "0.47.0"}, {"Systém", system}, {"Zařízení", "LENOVO 20XWCTO1WW"}, {"Zvuková karta", "—"}}));
    // The language outlives this test, so it is put back for those that run after it.
    Loc::setLanguageForTesting(AppLanguage::english);
}

// An unknown model drops its line from the facts, unlike a missing sound card, whose line stays
// with a dash.
TEST(OrvoReportComposerTest, AMachineWithoutAModelHasNoDeviceLineAndSendsAnEmptyDevice) {
    testing::ScratchFolder bare; // a container or a board without firmware tables
    OrvoReportComposer composer({[] { return std::optional(scarlett()); }, "/nonexistent/playback.log",
                                 BundleInfo{"0.61.1", "1"}, bare.path()});
    const std::vector<Fact> facts = composer.reportFacts();
    EXPECT_EQ(facts, (std::vector<Fact>{{"Version", "0.47.0 (1)"},
                                        {"System", ProblemReportSupport::systemDescription()},
                                        {"Sound card", "Scarlett 2i2 USB (2 ch)"}}));
    // The report itself keeps its device part, empty.
    EXPECT_EQ(composer.problemReport("x", "", false).device, "");
}

TEST(OrvoReportComposerTest, AProblemReportCarriesTheLogsEndOnlyWhenAskedForAndThere) {
    testing::ScratchFolder folder;
    const auto log = folder / "playback.log";
    // Longer than the part that is sent.
    std::string lines;
    // Stops at the first line that reaches 300000 bytes, so at least 37856 bytes lie before the
    // 262144 that are sent. The cut counts bytes and may fall inside a line.
    for (int line = 0; lines.size() < 300000; ++line)
        lines += "2025-01-01T10:00:00Z RENDER line " + std::to_string(line) + "\n";
    testing::writeFile(log, lines);
    OrvoReportComposer composer({[] { return std::optional(scarlett()); }, log, BundleInfo{"0.61.1", "77"}});

    const ProblemReport report = composer.problemReport("It stopped.", "jana@example.cz", true);
    EXPECT_EQ(report, (ProblemReport{.kind = ProblemReport::Kind::report,
                                     .app = "orvo-mac",
                                     .description = "It stopped.",
                                     .contact = "jana@example.cz",
                                     .version = "0.47.0",
                                     .build = "77",
                                     .os = ProblemReportSupport::systemDescription(),
                                     .device = ProblemReportSupport::deviceModel(),
                                     .audioDevice = "Scarlett 2i2 USB (2 ch)",
                                     .log = lines.substr(lines.size() - 262144)}));
    // Not asked for means no value at all, which is distinct from an empty text.
    EXPECT_EQ(composer.problemReport("x", "", false).log, std::nullopt);

    // The same composer is used while the file changes, so the log must be read anew for each
    // report.
    testing::writeFile(log, "");
    EXPECT_EQ(composer.problemReport("x", "", true).log, std::nullopt) << "an empty log is no log";
    std::filesystem::remove(log);
    EXPECT_EQ(composer.problemReport("x", "", true).log, std::nullopt) << "a missing log is no log";
}

TEST(OrvoReportComposerTest, ACrashReportCarriesTheCountTheRecordAndTheLogsEnd) {
    testing::ScratchFolder folder;
    const auto log = folder / "playback.log";
    testing::writeFile(log, "LOAD song 1\n");
    OrvoReportComposer composer({[] { return std::optional<AudioDeviceInfo>(); }, log, BundleInfo{"0.61.1", ""}});
    const std::string record = "{\"name\":\"Orvo\"}\n{\"exception\":{}}\n";

    const ProblemReport one = composer.crashReport("SEGV_MAPERR (SIGSEGV) · main", record, 1);
    EXPECT_EQ(one.kind, ProblemReport::Kind::crash);
    EXPECT_EQ(one.description, "SEGV_MAPERR (SIGSEGV) · main");
    EXPECT_EQ(one.contact, "");
    EXPECT_EQ(one.audioDevice, "");
    // The record comes first and keeps its own final newline, so two blank lines stand before the
    // log's heading.
    EXPECT_EQ(one.log, record + "\n\n--- playback.log ---\nLOAD song 1\n");
    // The count is added on a line of its own from two crashes on; a single crash leaves the
    // description as given.
    EXPECT_EQ(composer.crashReport("Crash", record, 2).description, "Crash\n(2×)");

    std::filesystem::remove(log);
    // Without a log file the heading still ends the text, since the record has to be sent either
    // way.
    EXPECT_EQ(composer.crashReport("Crash", record, 3).log, record + "\n\n--- playback.log ---\n");
}

} // namespace
} // namespace cadenzio
