/*
 * Takes the feed address and key from the build as they stand; trimming returns a view that lives
 * only as long as the caller's text.
 */
#include "app/updates/UpdateBuildSettings.hpp"

#include "core/product/BuildInfo.hpp"

namespace cadenzio {

UpdateBuildSettings UpdateBuildSettings::fromBuild() {
    return UpdateBuildSettings{BuildInfo::updateFeedURL, BuildInfo::updatePublicKey};
}

std::string_view UpdateBuildSettings::trimmedKey(std::string_view key) {
    constexpr std::string_view blanks = " \t";
    const std::size_t first = key.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return key.substr(first, key.find_last_not_of(blanks) - first + 1);
}

} // namespace cadenzio
