/*
 * Exposes one compiled-in array of text pairs in two forms, as the ordered rows and as a hash map
 * for lookups by English text.
 */
#include "core/localization/CzechTranslations.hpp"

#include <array>

namespace cadenzio {
namespace {

constexpr TranslationPair kPairs[] = {
#include "core/localization/CzechTranslationsData.inc"
};

} // namespace

std::span<const TranslationPair> CzechTranslations::pairs() { return kPairs; }

const std::unordered_map<std::string_view, std::string_view>& CzechTranslations::table() {
    // Initialised once even with concurrent first callers, and never freed, so the returned
    // reference stays valid through program exit.
    static const auto* const table = [] {
        auto* built = new std::unordered_map<std::string_view, std::string_view>();
        built->reserve(std::size(kPairs));
        for (const auto& [english, czech] : kPairs) (*built)[english] = czech;
        return built;
    }();
    return *table;
}

} // namespace cadenzio
