// The values of the pre-show check: severities, actions with their button texts,
// findings, monitors and the counts of a report.
#include "PreflightShowFixture.hpp"
#include "core/preflight/PreflightReport.hpp"
#include "core/preflight/PreflightState.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace cadenzio {
namespace {

using namespace testing;
using Action = PreflightAction;

// Exercises the value types of the pre-show check on their own: values are built in place and
// compared, and the checker itself is not run. A failure here therefore points at equality,
// ordering, label text or counting, not at the rules that produce findings. The cases mostly vary
// one thing at a time, so the failing line names the property that broke. The interface language
// is the one piece of global state involved; the label test changes it through a scope guard.
TEST(PreflightSeverity, RawValuesAndOrder) {
    // The table steps just past both ends: -1 and 3 must give no value, while 0 to 2 must survive
    // the trip from raw number to severity and back.
    for (const auto& [raw, severity] :
         std::vector<std::pair<std::int64_t, std::optional<PreflightSeverity>>>{{-1, std::nullopt},
                                                                                {0, PreflightSeverity::ok},
                                                                                {1, PreflightSeverity::warning},
                                                                                {2, PreflightSeverity::problem},
                                                                                {3, std::nullopt}}) {
        EXPECT_EQ(preflightSeverityFromRawValue(raw), severity) << raw;
        // For -1 and 3 the optional is empty, so dereferencing it for the return trip is allowed
        // only inside this check.
        if (severity) {
            EXPECT_EQ(rawValue(*severity), raw);
        }
    }
    // The input order is 2, 0, 1 in raw values, so the sort has to move elements. The expected
    // result puts the least severe first, which fixes the meaning of the less-than operator.
    std::vector<PreflightSeverity> severities{PreflightSeverity::problem, PreflightSeverity::ok,
                                              PreflightSeverity::warning};
    std::sort(severities.begin(), severities.end());
    EXPECT_EQ(severities, (std::vector<PreflightSeverity>{PreflightSeverity::ok, PreflightSeverity::warning,
                                                          PreflightSeverity::problem}));
}

TEST(PreflightAction, LabelsInBothLanguages) {
    struct Case {
        PreflightAction action;
        std::string english;
        std::string czech;
    };
    // Ids in a payload leave no trace in the label, but a rate family or monitor rate does. A rate
    // of 59.94 must read as 60 Hz, so the label shows a rounded figure and not the stored one.
    const std::vector<Case> cases{
        {Action::ShowSong{fixedID(1)}, "Show the song", "Zobrazit skladbu"},
        {Action::ShowTrack{fixedID(1), fixedID(2)}, "Show the track", "Zobrazit stopu"},
        {Action::ConvertVideos{VideoOutputRateFamily::hz50}, "Convert videos for 50 Hz", "Převést videa pro 50 Hz"},
        {Action::ConvertVideos{VideoOutputRateFamily::hz60}, "Convert videos for 60 Hz", "Převést videa pro 60 Hz"},
        {Action::SwitchVideoMonitor{59.94}, "Switch the monitor to 60 Hz", "Přepnout monitor na 60 Hz"},
        {Action::SwitchVideoMonitor{50}, "Switch the monitor to 50 Hz", "Přepnout monitor na 50 Hz"},
        {Action::SaveShow{}, "Save", "Uložit"},
        {Action::OpenPatchOutput{}, "Open Patch Output", "Otevřít Patch výstupů"},
        {Action::OpenAudioSettings{}, "Open the settings", "Otevřít nastavení"},
        {Action::OpenGeneralSettings{}, "Open the settings", "Otevřít nastavení"},
        {Action::OpenVideoSettings{}, "Open the settings", "Otevřít nastavení"},
    };
    // This loop relies on English being the current language when the test starts.
    for (const Case& c : cases) EXPECT_EQ(c.action.label(), c.english);
    // The guard needs a name: an unnamed temporary would be destroyed at once and the next loop
    // would see English again. The actions were built before the switch, so their labels must be
    // looked up on each call, not stored at construction.
    InterfaceLanguage czech(AppLanguage::czech);
    for (const Case& c : cases) EXPECT_EQ(c.action.label(), c.czech);
}

TEST(PreflightAction, EqualityGoesByCaseAndPayload) {
    // The three settings pages share their button text but are different actions.
    EXPECT_NE(PreflightAction(Action::OpenAudioSettings{}), PreflightAction(Action::OpenGeneralSettings{}));
    EXPECT_NE(PreflightAction(Action::OpenGeneralSettings{}), PreflightAction(Action::OpenVideoSettings{}));
    const PreflightAction track = Action::ShowTrack{fixedID(1), fixedID(2)};
    EXPECT_EQ(track, PreflightAction(Action::ShowTrack{fixedID(1), fixedID(2)}));
    // The same two ids in swapped places make a different action, so equality must compare the
    // fields by position.
    EXPECT_NE(track, PreflightAction(Action::ShowTrack{fixedID(2), fixedID(1)}));
    EXPECT_NE(PreflightAction(Action::SwitchVideoMonitor{50}), Action::SwitchVideoMonitor{60});
}

TEST(PreflightFinding, IdentityIsTheIdButEqualityTakesEveryField) {
    const PreflightFinding first{"audio-ok", PreflightSeverity::ok, "Sound card: A", std::nullopt, std::nullopt};
    PreflightFinding second = first;
    EXPECT_EQ(first, second);
    // Only the title changes. The id stays "audio-ok", so the finding can still be matched by id
    // while full equality reports that its content differs.
    second.title = "Sound card: B";
    EXPECT_EQ(first.id, second.id);
    EXPECT_NE(first, second);
}

TEST(PreflightVideoMonitor, ConnectedComparesItsName) {
    using Monitor = PreflightVideoMonitor;
    // A monitor with an empty name still counts as connected; the case decides before the name is
    // looked at.
    EXPECT_NE(Monitor(Monitor::Connected{""}), Monitor(Monitor::Off{}));
    EXPECT_NE(Monitor(Monitor::Connected{"A"}), Monitor(Monitor::Connected{"B"}));
    EXPECT_EQ(Monitor(Monitor::Connected{"A"}), Monitor(Monitor::Connected{"A"}));
    EXPECT_NE(Monitor(Monitor::Off{}), Monitor(Monitor::Missing{}));
}

TEST(PreflightReport, CountsProblemsAndWarningsOnly) {
    // All findings share the id "x", so the counts must go by severity and must not merge equal
    // ids.
    const auto finding = [](PreflightSeverity severity) {
        return PreflightFinding{"x", severity, "x", std::nullopt, std::nullopt};
    };
    struct Case {
        std::vector<PreflightSeverity> severities;
        std::int64_t problems;
        std::int64_t warnings;
        bool allClear;
    };
    using S = PreflightSeverity;
    // An empty report is all clear, and ok findings do not change that, but a single warning does.
    // The last row has two problems, one warning and one ok, giving 2 and 1.
    for (const Case& c : std::vector<Case>{{{}, 0, 0, true},
                                           {{S::ok, S::ok}, 0, 0, true},
                                           {{S::warning, S::ok}, 0, 1, false},
                                           {{S::problem, S::problem, S::warning, S::ok}, 2, 1, false}}) {
        // Each case needs a fresh report because the findings are appended to it.
        PreflightReport report{{}, Date{}, 0, 0, 0};
        for (const S severity : c.severities) report.findings.push_back(finding(severity));
        EXPECT_EQ(report.problemCount(), c.problems);
        EXPECT_EQ(report.warningCount(), c.warnings);
        EXPECT_EQ(report.isAllClear(), c.allClear);
    }
}

TEST(PreflightState, ComparesCaseAndPayload) {
    using State = PreflightState;
    EXPECT_EQ(State(State::Running{1, 2, "a"}), State(State::Running{1, 2, "a"}));
    // Only the last field differs, so it must take part in the comparison along with the two
    // numbers.
    EXPECT_NE(State(State::Running{1, 2, "a"}), State(State::Running{1, 2, "b"}));
    EXPECT_NE(State(State::Idle{}), State(State::Finished{}));
}

} // namespace
} // namespace cadenzio
