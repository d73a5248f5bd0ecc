/*
 * Gathers version, system, device and sound card texts from the sources it was given, both for the
 * sheet's facts and for the reports. problemReport and crashReport each prepare their own
 * description and log, then pass them to the private report, which fills in the fields common to
 * both. Nothing is cached, so each call asks the sources again.
 */
#include "app/model/OrvoReportComposer.hpp"

#include "core/localization/Localization.hpp"
#include "core/reports/ProblemReportSupport.hpp"

namespace cadenzio {

std::string OrvoReportComposer::reportAudioDevice() const {
    // Calling an empty std::function throws, so a composer without this source reports no device
    // instead.
    const std::optional<AudioDeviceInfo> device =
        sources_.selectedDevice ? sources_.selectedDevice() : std::optional<AudioDeviceInfo>();
    if (!device) return {};
    return device->name + " (" + std::to_string(device->outputChannelCount) + " ch)";
}

std::string OrvoReportComposer::reportVersion() const { return AppVersion::orvoWithBuild(sources_.bundle); }

std::string OrvoReportComposer::reportDevice() const { return ProblemReportSupport::deviceModel(sources_.systemRoot); }

std::vector<ProblemReportFormState::Fact> OrvoReportComposer::reportFacts() const {
    std::vector<ProblemReportFormState::Fact> facts{{L("Version"), reportVersion()},
                                                    {L("System"), ProblemReportSupport::systemDescription()}};
    if (std::string device = reportDevice(); !device.empty()) facts.push_back({L("Device"), std::move(device)});
    const std::string soundCard = reportAudioDevice();
    // The dash is for the sheet only; a report carries the empty text itself.
    facts.push_back({L("Sound card"), soundCard.empty() ? "—" : soundCard});
    return facts;
}

ProblemReport OrvoReportComposer::report(ProblemReport::Kind kind, std::string description, std::string contact,
                                         std::optional<std::string> log) const {
    // An empty log counts as no log, so the report has either text or nothing.
    if (log && log->empty()) log.reset();
    // Designated initializers must keep the order in which ProblemReport declares its fields.
    return ProblemReport{.kind = kind,
                         .app = std::string(appIdentifier),
                         .description = std::move(description),
                         .contact = std::move(contact),
                         .version = AppVersion::orvoMarketing,
                         .build = AppVersion::build(sources_.bundle).value_or(""),
                         .os = ProblemReportSupport::systemDescription(),
                         .device = reportDevice(),
                         .audioDevice = reportAudioDevice(),
                         .log = std::move(log)};
}

ProblemReport OrvoReportComposer::problemReport(std::string description, std::string contact, bool includeLog) const {
    std::optional<std::string> log;
    if (includeLog) log = ProblemReportSupport::tail(sources_.playbackLog, logTailBytes);
    return report(ProblemReport::Kind::report, std::move(description), std::move(contact), std::move(log));
}

ProblemReport OrvoReportComposer::crashReport(std::string_view summary, std::string_view record,
                                              std::size_t count) const {
    std::string description(summary);
    // A count of 3 adds "(3×)" on a line of its own; 0 and 1 add nothing.
    if (count >= 2) description += "\n(" + std::to_string(count) + "×)";
    std::string log(record);
    // The separator goes in even when the playback log yields no tail, so a crash report always
    // has a log.
    log += logSeparator;
    if (const auto tail = ProblemReportSupport::tail(sources_.playbackLog, logTailBytes)) log += *tail;
    return report(ProblemReport::Kind::crash, std::move(description), "", std::move(log));
}

} // namespace cadenzio
