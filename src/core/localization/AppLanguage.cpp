/*
 * Converts the interface language to and from its stored code and picks a default from the
 * system's list; the name and code accessors treat whatever is not Czech as English, so a further
 * language needs its own branch there.
 */
#include "core/localization/AppLanguage.hpp"

#include <cctype>

namespace cadenzio {
namespace {

constexpr AppLanguage kAllCases[] = {AppLanguage::english, AppLanguage::czech};

} // namespace

std::span<const AppLanguage> AppLanguage::allCases() { return kAllCases; }

std::optional<AppLanguage> AppLanguage::fromRawValue(std::string_view raw) {
    if (raw == "en") return english;
    if (raw == "cs") return czech;
    return std::nullopt;
}

AppLanguage AppLanguage::systemDefault(const std::vector<std::string>& preferred) {
    if (preferred.empty()) return english;
    const std::string& first = preferred.front();
    // Only the first preference counts: "de", "cs" gives English. The casts matter because
    // `std::tolower` is undefined for negative `char` values.
    if (first.size() >= 2 && std::tolower(static_cast<unsigned char>(first[0])) == 'c' &&
        std::tolower(static_cast<unsigned char>(first[1])) == 's')
        return czech;
    return english;
}

std::string_view AppLanguage::rawValue() const { return value_ == czech ? "cs" : "en"; }

std::string_view AppLanguage::nativeName() const { return value_ == czech ? "Čeština" : "English"; }

} // namespace cadenzio
