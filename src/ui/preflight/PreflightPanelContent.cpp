/*
 * Builds everything the pre-show check panel displays, with texts, symbols and colours already
 * chosen, from the state of the check. One body is made per state: progress while running, a
 * report when finished, and otherwise the introduction. Nothing is kept between calls, so a new
 * state, theme or language needs a new call. Within a report, the counts choose the banner, and
 * each finding's severity decides which of two lists its card joins.
 */
#include "ui/preflight/PreflightPanelContent.hpp"

#include "core/localization/Localization.hpp"
#include "ui/preflight/PreflightDateText.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio {
namespace {

using Content = PreflightPanelContent;

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// a severity is added. Until it is handled, such a value would get the checkmark. severityColor
// has the same cases and must be extended with it.
PreflightSymbol severitySymbol(PreflightSeverity severity) {
    switch (severity) {
    case PreflightSeverity::problem: return PreflightSymbol::xmarkCircleFill;
    case PreflightSeverity::warning: return PreflightSymbol::exclamationmarkTriangleFill;
    case PreflightSeverity::ok: break;
    }
    return PreflightSymbol::checkmarkCircleFill;
}

RgbaColor severityColor(PreflightSeverity severity, const DesignTokens& tokens) {
    switch (severity) {
    case PreflightSeverity::problem: return tokens.danger();
    case PreflightSeverity::warning: return tokens.meterYellow();
    case PreflightSeverity::ok: break;
    }
    return tokens.meterGreen();
}

Content::FindingCard card(const PreflightFinding& finding, const DesignTokens& tokens) {
    Content::FindingCard card{finding.id,
                              severitySymbol(finding.severity),
                              severityColor(finding.severity, tokens),
                              finding.title,
                              finding.detail,
                              std::nullopt,
                              std::string()};
    // A finding that passed never offers its action.
    if (finding.action && finding.severity != PreflightSeverity::ok) {
        card.action = finding.action;
        card.actionLabel = finding.action->label();
    }
    return card;
}

// The card for the last check says that nothing has changed since, but this is not tested here.
// The caller must pass a last check only while that holds.
Content::Intro intro(const std::optional<PreflightLastCheck>& lastCheck, const DesignTokens& tokens,
                     std::string_view timeZoneID) {
    Content::Intro intro{L("Checks that the show is ready to play. Nothing in the show is changed."),
                         L("It can take a while. Do not unplug anything."), L("Check the show"), std::nullopt};
    if (lastCheck) {
        // Both counts must be zero. With 0 problems and 2 warnings the card shows the yellow
        // triangle and the counts; problems give the same yellow, not the danger colour.
        const bool clean = lastCheck->problems == 0 && lastCheck->warnings == 0;
        intro.lastCheck = Content::LastCheckCard{
            clean ? PreflightSymbol::checkmarkCircleFill : PreflightSymbol::exclamationmarkTriangleFill,
            clean ? tokens.meterGreen() : tokens.meterYellow(),
            L("Last check of this show: %@", Content::dateText(lastCheck->date, timeZoneID)),
            clean ? L("Everything was fine.")
                  : L("%ld problem(s), %ld warning(s).", lastCheck->problems, lastCheck->warnings),
            L("No change since the last check – no need to repeat it.")};
    }
    return intro;
}

Content::Progress progress(const PreflightState::Running& running) {
    // A total of 0 counts as 1, so an empty run gives a fraction of 0 and no division by zero.
    const double total = static_cast<double>(std::max<std::int64_t>(running.total, 1));
    // Keeps the bar within its ends: 3 of 12 gives 0.25, and 12 of 10 gives 1.0. The text beside
    // it shows the counts unclamped.
    const double fraction = std::clamp(static_cast<double>(running.done) / total, 0.0, 1.0);
    return {L("Checking the recordings…"), fraction, running.current,
            format("%ld / %ld", {running.done, running.total}), L("Cancel")};
}

Content::Report report(const PreflightReport& report, bool showsOK, const DesignTokens& tokens,
                       std::string_view timeZoneID) {
    const std::int64_t problems = report.problemCount();
    const std::int64_t warnings = report.warningCount();
    Content::Banner banner;
    // The worst severity picks the banner: 1 problem and 5 warnings give the danger banner with
    // the warnings on a line of their own. With warnings alone that line stays empty, because the
    // title already mentions them.
    if (problems >= 1) {
        banner = {PreflightSymbol::xmarkOctagonFill,
                  tokens.danger(),
                  L("%ld problem(s) – do not play yet", problems),
                  std::nullopt,
                  {}};
        if (warnings >= 1) banner.warningsLine = L("%ld warning(s)", warnings);
    } else if (warnings >= 1) {
        banner = {PreflightSymbol::exclamationmarkTriangleFill,
                  tokens.meterYellow(),
                  L("Ready, but check the warnings"),
                  std::nullopt,
                  {}};
    } else {
        banner = {PreflightSymbol::checkmarkSealFill,
                  tokens.meterGreen(),
                  L("Everything is ready – you can play"),
                  std::nullopt,
                  {}};
    }
    // Set after the branches because each of them replaces the whole banner, which would wipe a
    // summary written earlier.
    banner.summary = L("Checked %@ · %ld files in %ld songs · %.0f s", Content::dateText(report.date, timeZoneID),
                       report.checkedFileCount, report.songCount, report.durationSeconds);

    Content::Report content{std::move(banner),
                            {},
                            std::nullopt,
                            L("The check cannot hear the sound – listen to each group."),
                            L("Check again")};
    std::vector<Content::FindingCard> passed;
    // Splits the findings without sorting them. Passed, warning, passed, problem becomes the cards
    // warning and problem, with two entries in the passed list, each list in the report's order.
    for (const PreflightFinding& finding : report.findings)
        (finding.severity == PreflightSeverity::ok ? passed : content.cards).push_back(card(finding, tokens));
    // With no passed findings the list is absent, so no heading with a count of 0 appears.
    if (!passed.empty()) {
        // The count is taken before the vector is moved into the list.
        const auto count = static_cast<std::int64_t>(passed.size());
        content.passed = Content::PassedList{L("Everything else is fine (%ld)", count), showsOK, std::move(passed)};
    }
    return content;
}

} // namespace

PreflightPanelContent PreflightPanelContent::make(const PreflightState& state,
                                                  const std::optional<PreflightLastCheck>& lastCheck, bool showsOK,
                                                  const DesignTokens& tokens, std::string_view timeZoneID) {
    // The empty Intro only fills the body until one of the branches below replaces it.
    PreflightPanelContent content{L("Pre-show check"), L("Close"), Intro{}};
    if (const auto* running = state.as<PreflightState::Running>()) {
        content.body = progress(*running);
    } else if (const auto* finished = state.as<PreflightState::Finished>()) {
        content.body = report(finished->report, showsOK, tokens, timeZoneID);
    } else {
        // Reached for a state that is neither running nor finished. Only this body uses lastCheck,
        // and only the report uses showsOK.
        content.body = intro(lastCheck, tokens, timeZoneID);
    }
    return content;
}

std::string PreflightPanelContent::dateText(Date date, std::string_view timeZoneID) {
    // The language is read at the time of the call, so a text made earlier keeps its old language
    // until the content is made again.
    return PreflightDateText::format(date, Loc::language(), timeZoneID);
}

} // namespace cadenzio
