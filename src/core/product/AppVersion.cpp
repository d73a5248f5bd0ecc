/*
 * Builds the version texts from two strings set at build time, held as optionals so that a missing
 * value and an empty one count alike. The accessors pick between these and the compiled-in
 * fallback, and the longer texts are put together from the accessors.
 */
#include "core/product/AppVersion.hpp"

#include "core/localization/Localization.hpp"
#include "core/product/BuildInfo.hpp"
#include "core/product/BuildNumber.hpp"

namespace cadenzio {
namespace {

std::optional<std::string> nonEmpty(const char* text) {
    if (text == nullptr || *text == '\0') return std::nullopt;
    return std::string(text);
}

} // namespace

BundleInfo BundleInfo::main() {
    return BundleInfo{nonEmpty(BuildInfo::shortVersion), nonEmpty(BuildInfo::buildNumber)};
}

std::string AppVersion::current(const BundleInfo& bundle) {
    if (bundle.shortVersion && !bundle.shortVersion->empty()) return *bundle.shortVersion;
    return marketing;
}

std::optional<std::string> AppVersion::build(const BundleInfo& bundle) {
    // Tested again here because a caller may pass its own BundleInfo holding an empty string.
    if (bundle.buildNumber && !bundle.buildNumber->empty()) return bundle.buildNumber;
    return std::nullopt;
}

// Leaves the bundle's short version out; build number "412" gives "0.47.0 (412)".
std::string AppVersion::orvoWithBuild(const BundleInfo& bundle) {
    std::string version = orvoMarketing;
    if (const auto number = build(bundle)) version += " (" + *number + ")";
    return version;
}

std::string AppVersion::display(const BundleInfo& bundle) { return "v" + current(bundle); }

std::string AppVersion::detailed(const BundleInfo& bundle) {
    const auto number = build(bundle);
    if (!number) return display(bundle);
    return L("%@ (build %@)", display(bundle), *number);
}

} // namespace cadenzio
