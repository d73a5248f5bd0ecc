// What the pre-show check panel shows for each state, without widgets: the
// banner by outcome, which findings get cards and buttons, the folded list, the
// progress figures, the last-check card and the dates in both languages.
#include "ui/preflight/PreflightPanelContent.hpp"

#include "core/localization/Localization.hpp"
#include "ui/preflight/PreflightDateText.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace cadenzio {
namespace {

using Content = PreflightPanelContent;
using Severity = PreflightSeverity;

// Content is made with these tokens and the expected colours are read from them, so both sides
// must use the same theme.
const DesignTokens dark(AppTheme::dark);
/// 2024-03-05 14:07:00 UTC.
const Date march5 = Date::fromUnixSeconds(1709647620);
// Passed explicitly so that dates do not depend on the machine's zone. In March, before summer
// time, 14:07 UTC is 15:07 here.
constexpr const char* prague = "Europe/Prague";

// Switches the global language for one scope and undoes it even when an ASSERT leaves the test
// early. The destructor sets English rather than the language found before, so an inner scope
// would not bring back an outer one.
struct InterfaceLanguage {
    explicit InterfaceLanguage(AppLanguage language) { Loc::setLanguageForTesting(language); }
    ~InterfaceLanguage() { Loc::setLanguageForTesting(AppLanguage::english); }
};

// The title is built from the id, so an expected card can be written down from the id alone.
// Action and detail are absent unless given.
PreflightFinding finding(const std::string& id, Severity severity, std::optional<PreflightAction> action = {},
                         std::optional<std::string> detail = {}) {
    return {id, severity, "Title of " + id, std::move(detail), std::move(action)};
}

// Makes findings in the order problems, warnings, passed, with unique ids such as p0, w0 and o0.
// None has an action or a detail.
std::vector<PreflightFinding> findingsOf(int problems, int warnings, int oks) {
    std::vector<PreflightFinding> findings;
    for (int i = 0; i < problems; ++i) findings.push_back(finding("p" + std::to_string(i), Severity::problem));
    for (int i = 0; i < warnings; ++i) findings.push_back(finding("w" + std::to_string(i), Severity::warning));
    for (int i = 0; i < oks; ++i) findings.push_back(finding("o" + std::to_string(i), Severity::ok));
    return findings;
}

// Wraps the findings in a finished report with fixed figures: 12 files, 4 songs and 7.6 seconds,
// which the summary rounds to 8 s. std::get throws if the finished state yields another kind of
// body, so a wrong body fails the test.
Content::Report reportOf(std::vector<PreflightFinding> findings, bool showsOK = false) {
    const PreflightReport report{std::move(findings), march5, 12, 4, 7.6};
    return std::get<Content::Report>(
        Content::make(PreflightState::Finished{report}, std::nullopt, showsOK, dark, prague).body);
}

TEST(PreflightPanelContent, BannerFollowsTheOutcome) {
    // Each row gives the counts of findings and the banner expected from them.
    struct Case {
        int problems, warnings, oks;
        PreflightSymbol symbol;
        RgbaColor color;
        std::string title;
        std::optional<std::string> warningsLine;
    };
    // The worst severity decides: one problem outweighs any number of warnings, and a report
    // without findings counts as ready. The separate warnings line appears only beside problems,
    // because with warnings alone the title already speaks of them.
    const std::vector<Case> cases{
        {0, 0, 0, PreflightSymbol::checkmarkSealFill, dark.meterGreen(), "Everything is ready – you can play",
         std::nullopt},
        {0, 0, 3, PreflightSymbol::checkmarkSealFill, dark.meterGreen(), "Everything is ready – you can play",
         std::nullopt},
        {0, 2, 1, PreflightSymbol::exclamationmarkTriangleFill, dark.meterYellow(), "Ready, but check the warnings",
         std::nullopt},
        {2, 3, 0, PreflightSymbol::xmarkOctagonFill, dark.danger(), "2 problem(s) – do not play yet", "3 warning(s)"},
        {2, 0, 0, PreflightSymbol::xmarkOctagonFill, dark.danger(), "2 problem(s) – do not play yet", std::nullopt},
    };
    for (const Case& c : cases) {
        const Content::Banner banner = reportOf(findingsOf(c.problems, c.warnings, c.oks)).banner;
        EXPECT_EQ(banner.symbol, c.symbol) << c.title;
        EXPECT_EQ(banner.color, c.color) << c.title;
        EXPECT_EQ(banner.title, c.title);
        EXPECT_EQ(banner.warningsLine, c.warningsLine) << c.title;
        // The summary does not depend on the outcome. The time is 14:07 UTC shown in Prague, with
        // U+202F before PM.
        EXPECT_EQ(banner.summary, "Checked Mar 5, 2024, 3:07\u202fPM · 12 files in 4 songs · 8 s");
    }
}

TEST(PreflightPanelContent, CardsForFindingsThatNeedAttentionAndTheRestFolded) {
    const PreflightAction save = PreflightAction::SaveShow{};
    // Two findings need attention and two passed. One of each pair has an action, to show when a
    // button appears.
    const Content::Report report = reportOf(
        {finding("no-button", Severity::problem, std::nullopt, "Why"), finding("button", Severity::warning, save),
         finding("passed", Severity::ok, save), finding("passed-too", Severity::ok)});
    // Later lines index into the list, so a wrong size has to stop the test here.
    ASSERT_EQ(report.cards.size(), 2u);
    // Without an action the card has no button and its title is an empty string, while the detail
    // text is carried over unchanged.
    EXPECT_EQ(report.cards[0], (Content::FindingCard{"no-button", PreflightSymbol::xmarkCircleFill, dark.danger(),
                                                     "Title of no-button", "Why", std::nullopt, ""}));
    // The button title comes from the kind of action: SaveShow gives "Save".
    EXPECT_EQ(report.cards[1],
              (Content::FindingCard{"button", PreflightSymbol::exclamationmarkTriangleFill, dark.meterYellow(),
                                    "Title of button", std::nullopt, save, "Save"}));
    // The fold is optional and is dereferenced below. Its label counts the passed findings, two
    // here.
    ASSERT_TRUE(report.passed);
    EXPECT_EQ(report.passed->label, "Everything else is fine (2)");
    EXPECT_FALSE(report.passed->isUnfolded);
    ASSERT_EQ(report.passed->cards.size(), 2u);
    // A finding that passed offers no button, even with an action.
    EXPECT_EQ(report.passed->cards[0],
              (Content::FindingCard{"passed", PreflightSymbol::checkmarkCircleFill, dark.meterGreen(),
                                    "Title of passed", std::nullopt, std::nullopt, ""}));
    // The fold opens only through the showsOK argument. With no passed findings there is no fold
    // at all, rather than one that counts 0.
    EXPECT_TRUE(reportOf(findingsOf(0, 0, 1), true).passed->isUnfolded);
    EXPECT_FALSE(reportOf({}).passed);
    EXPECT_EQ(reportOf({}).hint, "The check cannot hear the sound – listen to each group.");
    EXPECT_EQ(reportOf({}).againTitle, "Check again");
}

TEST(PreflightPanelContent, ProgressFiguresAndCount) {
    struct Case {
        std::int64_t done, total;
        double fraction;
        std::string count;
    };
    // A check that does not know its total yet has 0 of 0 and must give a fraction of 0, not the
    // NaN of 0 / 0. Otherwise the fraction is done / total, as in 3 / 10 = 0.3.
    for (const Case& c : std::vector<Case>{{0, 0, 0, "0 / 0"}, {3, 10, 0.3, "3 / 10"}, {10, 10, 1, "10 / 10"}}) {
        const auto progress = std::get<Content::Progress>(
            Content::make(PreflightState::Running{c.done, c.total, "Intro – Mix"}, std::nullopt, false, dark).body);
        EXPECT_DOUBLE_EQ(progress.fraction, c.fraction) << c.count;
        EXPECT_EQ(progress.count, c.count);
        EXPECT_EQ(progress.current, "Intro – Mix");
        EXPECT_EQ(progress.title, "Checking the recordings…");
        EXPECT_EQ(progress.cancelTitle, "Cancel");
    }
}

TEST(PreflightPanelContent, IntroWithAndWithoutTheLastCheck) {
    // Makes the idle state's body, where only the remembered last check varies.
    const auto introOf = [](std::optional<PreflightLastCheck> last) {
        return std::get<Content::Intro>(Content::make(PreflightState::Idle{}, last, false, dark, prague).body);
    };
    const Content::Intro plain = introOf(std::nullopt);
    EXPECT_EQ(plain.startTitle, "Check the show");
    // With no check remembered the card is left out, not shown empty.
    EXPECT_FALSE(plain.lastCheck);

    // Zero problems and zero warnings replace the counts with one sentence and turn the symbol
    // green.
    const Content::Intro clean = introOf(PreflightLastCheck{march5, 0, 0});
    EXPECT_EQ(clean.lastCheck,
              (Content::LastCheckCard{PreflightSymbol::checkmarkCircleFill, dark.meterGreen(),
                                      "Last check of this show: Mar 5, 2024, 3:07\u202fPM", "Everything was fine.",
                                      "No change since the last check – no need to repeat it."}));
    // Problems in a past check get the yellow warning triangle, not the red octagon of a fresh
    // report. Once either count is above zero both are written, so "0 warning(s)" appears too.
    const Content::Intro problems = introOf(PreflightLastCheck{march5, 2, 0});
    EXPECT_EQ(problems.lastCheck->symbol, PreflightSymbol::exclamationmarkTriangleFill);
    EXPECT_EQ(problems.lastCheck->symbolColor, dark.meterYellow());
    EXPECT_EQ(problems.lastCheck->countsLine, "2 problem(s), 0 warning(s).");
}

TEST(PreflightPanelContent, CzechTextsAndDates) {
    // Needs a name: an unnamed temporary would be destroyed at the end of this line and set
    // English again before any content is made.
    InterfaceLanguage czech(AppLanguage::czech);
    const Content idle = Content::make(PreflightState::Idle{}, PreflightLastCheck{march5, 1, 2}, false, dark, prague);
    EXPECT_EQ(idle.headerTitle, "Kontrola před show");
    EXPECT_EQ(idle.closeTitle, "Zavřít");
    // Refers into idle, so idle has to stay alive while the intro is read.
    const auto& intro = std::get<Content::Intro>(idle.body);
    EXPECT_EQ(intro.description, "Zkontroluje, zda je show připravená ke hraní. V show se nic nezmění.");
    EXPECT_EQ(intro.caution, "Může to chvíli trvat. Nic neodpojujte.");
    EXPECT_EQ(intro.startTitle, "Zkontrolovat show");
    EXPECT_EQ(intro.lastCheck->dateLine, "Poslední kontrola této show: 5. 3. 2024 15:07");
    EXPECT_EQ(intro.lastCheck->countsLine, "Problémy: 1, upozornění: 2.");
    EXPECT_EQ(intro.lastCheck->noChangeLine, "Od poslední kontroly se nic nezměnilo – není třeba ji opakovat.");

    // reportOf() makes its content under the Czech scope above. Czech puts each number after a
    // label and a colon, so the wording stays the same for any count.
    const Content::Report report = reportOf(findingsOf(2, 3, 1));
    EXPECT_EQ(report.banner.title, "Problémy: 2 – zatím nehrajte");
    EXPECT_EQ(report.banner.warningsLine, "Upozornění: 3");
    EXPECT_EQ(report.banner.summary, "Zkontrolováno 5. 3. 2024 15:07 · soubory: 12, skladby: 4 · 8 s");
    EXPECT_EQ(report.passed->label, "Vše ostatní je v pořádku (1)");
    EXPECT_EQ(report.hint, "Kontrola zvuk neslyší – poslechněte si každou skupinu.");
    EXPECT_EQ(report.againTitle, "Zkontrolovat znovu");
    // These two titles contain no count, so they are compared as whole sentences.
    EXPECT_EQ(reportOf(findingsOf(0, 1, 0)).banner.title, "Připraveno, ale zkontrolujte upozornění");
    EXPECT_EQ(reportOf({}).banner.title, "Vše je připraveno – můžete hrát");

    const auto progress =
        std::get<Content::Progress>(Content::make(PreflightState::Running{1, 2, "x"}, std::nullopt, false, dark).body);
    EXPECT_EQ(progress.title, "Kontrola nahrávek…");
    EXPECT_EQ(progress.cancelTitle, "Zrušit");
}

TEST(PreflightDateText, MediumDateAndShortTimeOfEachLanguage) {
    // The language is an argument here, so the global setting plays no part and no scope is
    // needed.
    EXPECT_EQ(PreflightDateText::format(march5, AppLanguage::english, "UTC"), "Mar 5, 2024, 2:07\u202fPM");
    EXPECT_EQ(PreflightDateText::format(march5, AppLanguage::czech, "UTC"), "5. 3. 2024 14:07");
    // The instant is 09:46:40 UTC, two hours behind Prague in July. The 40 seconds are dropped,
    // not rounded up to 11:47.
    EXPECT_EQ(PreflightDateText::format(Date::fromUnixSeconds(1720000000), AppLanguage::czech, prague),
              "3. 7. 2024 11:46"); // summer time
    // Without a zone argument the text depends on where the test runs, so only its presence is
    // checked.
    EXPECT_FALSE(PreflightDateText::format(Date::now(), AppLanguage::english).empty());
    // An infinite time has no calendar date and gives an empty string instead of a made-up one.
    EXPECT_EQ(PreflightDateText::format(Date{std::numeric_limits<double>::infinity()}, AppLanguage::english), "");
}

} // namespace
} // namespace cadenzio
