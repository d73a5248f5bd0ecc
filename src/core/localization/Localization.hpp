// The text lookup every user-visible text passes through: `L("English text", args…)`
// gives the text in the current language (English, or Czech from the built-in
// table) with the arguments formatted in without any locale. `Loc` holds the
// current language, chosen on first use from the stored choice or the system's
// preferred languages, and stores the user's choice under "Cadenzio.language".
#pragma once

#include "core/localization/AppLanguage.hpp"
#include "core/text/Format.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cadenzio {

class SettingsStore;

class Loc {
public:
    static constexpr std::string_view defaultsKey = "Cadenzio.language";

    /// The current language, chosen on first access.
    static AppLanguage language();
    /// Makes the language current and stores it (also when it does not change).
    static void setLanguage(AppLanguage language);
    /// Makes the language current without storing it.
    static void setLanguageForTesting(AppLanguage language);

    /// The text in the given (or current) language, unformatted.
    static std::string translate(std::string_view text, std::optional<AppLanguage> language = std::nullopt);
    /// Same, without a copy: a view of the table's text or of `text` itself, which
    /// must outlive the result.
    static std::string_view translatedView(std::string_view text, AppLanguage language);
    static bool hasCzechTranslation(std::string_view text);

    /// The system's preferred languages, most preferred first ("cs-CZ", "en-US"),
    /// from LANGUAGE, LC_ALL, LC_MESSAGES and LANG.
    static std::vector<std::string> systemPreferredLanguages();
};

/// Puts the language state back to "not chosen yet" with the given settings and
/// preferred-language source, so that tests can run the first-use choice again.
struct LocTestAccess {
    static void reset(std::shared_ptr<SettingsStore> store,
                      std::function<std::vector<std::string>()> preferredLanguages);
};

/// The text in the current language, formatted with the arguments when there are any.
template <class... Args>
std::string L(std::string_view text, Args&&... args) {
    const std::string_view translated = Loc::translatedView(text, Loc::language());
    if constexpr (sizeof...(Args) == 0) {
        return std::string(translated);
    } else {
        const FormatArg arguments[] = {FormatArg(std::forward<Args>(args))...};
        return formatArgs(translated, arguments, sizeof...(Args));
    }
}

} // namespace cadenzio
