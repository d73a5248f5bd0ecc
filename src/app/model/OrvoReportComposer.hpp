// The reports of this edition, as its report sheet and its crash check send
// them: the facts the sheet lists, the sound-card and version texts, a problem
// report from the sheet's description, contact and log choice, and a crash
// report from a crash record with its summary.
#pragma once

#include "audio/device/AudioDeviceInfo.hpp"
#include "core/product/AppVersion.hpp"
#include "core/reports/ProblemReport.hpp"
#include "ui/reports/ProblemReportFormState.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cadenzio {

class OrvoReportComposer {
public:
    /// The identifier the report service knows this edition by.
    static constexpr std::string_view appIdentifier = "orvo-mac";
    /// How much of the end of the playback log goes with a report.
    static constexpr std::uint64_t logTailBytes = 262144;
    /// Between a crash record and the log's end in a crash report's attachment.
    static constexpr std::string_view logSeparator = "\n\n--- playback.log ---\n";

    struct Sources {
        /// The sound card in use; none when no device is selected.
        std::function<std::optional<AudioDeviceInfo>()> selectedDevice;
        std::filesystem::path playbackLog;
        BundleInfo bundle = BundleInfo::main();
        /// Where the machine's firmware tables are read below; "/" but in tests.
        std::filesystem::path systemRoot = "/";
    };

    explicit OrvoReportComposer(Sources sources) : sources_(std::move(sources)) {}

    /// "<name> (<channels> ch)"; empty without a selected device.
    std::string reportAudioDevice() const;
    /// The edition's version, with " (<build>)" when the build has a number.
    std::string reportVersion() const;
    /// The machine's model; empty when the system does not name it.
    std::string reportDevice() const;
    /// Version, System, Device and Sound card ("—" without one), labels in the interface language.
    /// Device is left out when the machine has no model to name.
    std::vector<ProblemReportFormState::Fact> reportFacts() const;

    /// A report of the operator's; the log's end only when asked for, readable and not empty.
    ProblemReport problemReport(std::string description, std::string contact, bool includeLog) const;
    /// A report of a crash: the summary, with "\n(<count>×)" when the check found
    /// more than one new record, and the record followed by the log's end.
    ProblemReport crashReport(std::string_view summary, std::string_view record, std::size_t count) const;

private:
    ProblemReport report(ProblemReport::Kind kind, std::string description, std::string contact,
                         std::optional<std::string> log) const;

    Sources sources_;
};

} // namespace cadenzio
