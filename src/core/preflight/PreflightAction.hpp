// The fix-it that a finding of the pre-show check offers: the panel hands it
// back to its host, which shows a song or track, converts the videos, switches
// the video monitor, saves the show or opens a settings page.
#pragma once

#include "core/foundation/Uuid.hpp"
#include "core/foundation/VariantTraits.hpp"
#include "core/transport/VideoOutputRateFamily.hpp"

#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace cadenzio {

class PreflightAction {
public:
    struct ShowSong {
        Uuid songID;
        friend bool operator==(const ShowSong&, const ShowSong&) = default;
    };
    struct ShowTrack {
        Uuid songID;
        Uuid trackID;
        friend bool operator==(const ShowTrack&, const ShowTrack&) = default;
    };
    /// Convert the show's videos for monitors of this family of rates.
    struct ConvertVideos {
        VideoOutputRateFamily family = VideoOutputRateFamily::hz60;
        friend bool operator==(const ConvertVideos&, const ConvertVideos&) = default;
    };
    struct SwitchVideoMonitor {
        double refreshHz = 0;
        friend bool operator==(const SwitchVideoMonitor&, const SwitchVideoMonitor&) = default;
    };
    struct SaveShow {
        friend bool operator==(const SaveShow&, const SaveShow&) = default;
    };
    struct OpenAudioSettings {
        friend bool operator==(const OpenAudioSettings&, const OpenAudioSettings&) = default;
    };
    struct OpenGeneralSettings {
        friend bool operator==(const OpenGeneralSettings&, const OpenGeneralSettings&) = default;
    };
    struct OpenPatchOutput {
        friend bool operator==(const OpenPatchOutput&, const OpenPatchOutput&) = default;
    };
    struct OpenVideoSettings {
        friend bool operator==(const OpenVideoSettings&, const OpenVideoSettings&) = default;
    };

    /// The cases in declaration order.
    using Case = std::variant<ShowSong, ShowTrack, ConvertVideos, SwitchVideoMonitor, SaveShow, OpenAudioSettings,
                              OpenGeneralSettings, OpenPatchOutput, OpenVideoSettings>;

    /// An action of the given case, such as `PreflightAction(PreflightAction::SaveShow{})`.
    template <class C>
    requires isAlternativeOf<std::remove_cvref_t<C>, Case> PreflightAction(C&& value) : case_(std::forward<C>(value)) {}

    const Case& value() const { return case_; }
    /// The case's payload, or null when the action is of another case.
    template <class C>
    const C* as() const {
        return std::get_if<C>(&case_);
    }

    /// The text of the action's button in the current language.
    std::string label() const;

    /// Same case and equal payloads.
    friend bool operator==(const PreflightAction&, const PreflightAction&) = default;

private:
    Case case_;
};

} // namespace cadenzio
