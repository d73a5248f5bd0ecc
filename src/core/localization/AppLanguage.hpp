// The languages of the user interface.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cadenzio {

class AppLanguage {
public:
    enum Value : std::uint8_t { english, czech };

    constexpr AppLanguage(Value value) : value_(value) {}

    /// Every language in the order the language picker lists them.
    static std::span<const AppLanguage> allCases();
    /// Exactly "en" or "cs"; anything else gives no value.
    static std::optional<AppLanguage> fromRawValue(std::string_view raw);
    /// Czech when the first preferred language, lower-cased, begins with "cs"; else English.
    static AppLanguage systemDefault(const std::vector<std::string>& preferred);

    /// "en" or "cs".
    std::string_view rawValue() const;
    std::string_view id() const { return rawValue(); }
    /// The language's own name, shown untranslated.
    std::string_view nativeName() const;

    constexpr operator Value() const { return value_; }

private:
    Value value_;
};

} // namespace cadenzio
