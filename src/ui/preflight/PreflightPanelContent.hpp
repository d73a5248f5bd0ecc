// What the pre-show check panel shows, without the widgets: for the state of a
// run, the intro with its optional last-check card, the progress, or the report
// with its summary banner, one card per finding that needs attention and the
// folded list of findings that passed; every text in the interface language,
// every colour a token of the theme. The panel widget lays these out and paints
// them; it decides nothing itself.
#pragma once

#include "core/preflight/PreflightAction.hpp"
#include "core/preflight/PreflightState.hpp"
#include "ui/preflight/PreflightLastCheck.hpp"
#include "ui/preflight/PreflightSymbol.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace cadenzio {

struct PreflightPanelContent {
    /// The panel's fixed width in points.
    static constexpr int width = 440;

    struct LastCheckCard {
        PreflightSymbol symbol;
        RgbaColor symbolColor;
        std::string dateLine;
        std::string countsLine;
        std::string noChangeLine;
        bool operator==(const LastCheckCard&) const = default;
    };
    /// The idle state: what the check does and the button that starts it.
    struct Intro {
        std::string description;
        std::string caution;
        std::string startTitle;
        std::optional<LastCheckCard> lastCheck;
        bool operator==(const Intro&) const = default;
    };
    /// A running check.
    struct Progress {
        std::string title;
        /// Files read over the files to read (a total below 1 counts as 1), within 0 ... 1.
        double fraction = 0;
        std::string current;
        /// "3 / 10": the raw counts.
        std::string count;
        std::string cancelTitle;
        bool operator==(const Progress&) const = default;
    };
    struct Banner {
        PreflightSymbol symbol;
        RgbaColor color;
        std::string title;
        /// Only with both problems and warnings.
        std::optional<std::string> warningsLine;
        std::string summary;
        bool operator==(const Banner&) const = default;
    };
    struct FindingCard {
        std::string id;
        PreflightSymbol symbol;
        RgbaColor color;
        std::string title;
        std::optional<std::string> detail;
        /// The button, for a finding that is not `ok` and has an action.
        std::optional<PreflightAction> action;
        std::string actionLabel;
        bool operator==(const FindingCard&) const = default;
    };
    /// The findings that passed, under one line that folds them.
    struct PassedList {
        std::string label;
        bool isUnfolded = false;
        std::vector<FindingCard> cards;
        bool operator==(const PassedList&) const = default;
    };
    /// A finished check.
    struct Report {
        Banner banner;
        std::vector<FindingCard> cards;
        std::optional<PassedList> passed;
        std::string hint;
        std::string againTitle;
        bool operator==(const Report&) const = default;
    };

    std::string headerTitle;
    std::string closeTitle;
    std::variant<Intro, Progress, Report> body;

    /// The content for a state. `showsOK` unfolds the findings that passed;
    /// `timeZoneID` is for tests (empty: the user's zone).
    static PreflightPanelContent make(const PreflightState& state, const std::optional<PreflightLastCheck>& lastCheck,
                                      bool showsOK, const DesignTokens& tokens, std::string_view timeZoneID = {});

    /// A date as the panel shows it, in the interface language.
    static std::string dateText(Date date, std::string_view timeZoneID = {});
};

} // namespace cadenzio
