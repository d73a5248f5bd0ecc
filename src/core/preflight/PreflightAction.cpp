/*
 * Turns an action into its button text by visiting the variant it holds. The visitor has one
 * overload for each case, so a case added to the variant without a matching overload fails to
 * compile. The three settings pages share one wording, so the text alone does not tell them apart.
 */
#include "core/preflight/PreflightAction.hpp"

#include "core/localization/Localization.hpp"

namespace cadenzio {
namespace {

struct Label {
    std::string operator()(const PreflightAction::ShowSong&) const { return L("Show the song"); }
    std::string operator()(const PreflightAction::ShowTrack&) const { return L("Show the track"); }
    std::string operator()(const PreflightAction::ConvertVideos& action) const {
        return L("Convert videos for %.0f Hz", refreshHz(action.family));
    }
    std::string operator()(const PreflightAction::SwitchVideoMonitor& action) const {
        // Rounded to a whole number for display: a rate of 59.94 reads as 60.
        return L("Switch the monitor to %.0f Hz", action.refreshHz);
    }
    std::string operator()(const PreflightAction::SaveShow&) const { return L("Save"); }
    std::string operator()(const PreflightAction::OpenPatchOutput&) const { return L("Open Patch Output"); }
    std::string operator()(const PreflightAction::OpenAudioSettings&) const { return L("Open the settings"); }
    std::string operator()(const PreflightAction::OpenGeneralSettings&) const { return L("Open the settings"); }
    std::string operator()(const PreflightAction::OpenVideoSettings&) const { return L("Open the settings"); }
};

} // namespace

std::string PreflightAction::label() const { return std::visit(Label{}, case_); }

} // namespace cadenzio
