// The built-in English-to-Czech text table. The rows themselves are plain data in
// CzechTranslationsData.inc, one {English, Czech} pair per line, in stored order.
#pragma once

#include <span>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace cadenzio {

using TranslationPair = std::pair<std::string_view, std::string_view>;

struct CzechTranslations {
    /// Every pair of the table in stored order.
    static std::span<const TranslationPair> pairs();
    /// English text to Czech text, built once on first use; a later pair wins over an earlier one.
    static const std::unordered_map<std::string_view, std::string_view>& table();
};

/// The same pairs under a second name, for inspection by tests.
struct CzechTranslationsTestAccess {
    static std::span<const TranslationPair> pairs() { return CzechTranslations::pairs(); }
};

} // namespace cadenzio
