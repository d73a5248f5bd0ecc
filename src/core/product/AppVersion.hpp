// The version texts shown to the operator and sent with reports.
#pragma once

#include <optional>
#include <string>

namespace cadenzio {

/// The two version keys of the installed application, as the build wrote them.
struct BundleInfo {
    std::optional<std::string> shortVersion;
    std::optional<std::string> buildNumber;

    /// The running application's own keys.
    static BundleInfo main();
};

struct AppVersion {
    /// The general version text; `current` falls back to it.
    static constexpr const char* marketing = "0.61.1";
    /// The version of this edition, shown by its window and sent in its reports.
    static constexpr const char* orvoMarketing = "0.47.0";

    /// The bundle's short version, or `marketing` when it is missing or empty.
    static std::string current(const BundleInfo& bundle = BundleInfo::main());
    /// The bundle's build number, when present and not empty.
    static std::optional<std::string> build(const BundleInfo& bundle = BundleInfo::main());
    /// "v" followed by `current`.
    static std::string display(const BundleInfo& bundle = BundleInfo::main());
    /// `orvoMarketing`, with " (<build>)" when the bundle has a build number.
    static std::string orvoWithBuild(const BundleInfo& bundle = BundleInfo::main());
    /// `display` with the build number, in the current language.
    static std::string detailed(const BundleInfo& bundle = BundleInfo::main());
};

} // namespace cadenzio
