/*
 * Decides which language the interface uses and looks texts up in it. One process-wide state,
 * guarded by a mutex, holds the current language, which stays unset until something first asks for
 * it. That first request takes a recognised stored code, else the system's preferred languages,
 * and the result is kept for later calls. Lookups themselves read only the Czech table and need no
 * lock once the language is known.
 */
#include "core/localization/Localization.hpp"

#include "core/localization/CzechTranslations.hpp"
#include "core/settings/SettingsStore.hpp"

#include <cstdlib>
#include <mutex>

namespace cadenzio {
namespace {

struct LanguageState {
    std::mutex mutex;
    std::optional<AppLanguage> current;
    /// Null means the standard settings store.
    std::shared_ptr<SettingsStore> store;
    std::function<std::vector<std::string>()> preferredLanguages;
};

LanguageState& state() {
    static LanguageState instance;
    return instance;
}

std::shared_ptr<SettingsStore> storeOf(const LanguageState& s) { return s.store ? s.store : SettingsStore::standard(); }

/// The current language; the caller holds the state's mutex.
AppLanguage currentLocked(LanguageState& s) {
    if (!s.current) {
        const auto stored = storeOf(s)->string(Loc::defaultsKey);
        // A stored code that is not recognised counts as no choice, so the system's preferences
        // decide.
        std::optional<AppLanguage> chosen = stored ? AppLanguage::fromRawValue(*stored) : std::nullopt;
        if (!chosen) {
            // The callback runs with the mutex held, so it must not call back into
            // `Loc::language()`: a `std::mutex` cannot be locked twice by one thread.
            const auto preferred = s.preferredLanguages ? s.preferredLanguages() : Loc::systemPreferredLanguages();
            chosen = AppLanguage::systemDefault(preferred);
        }
        s.current = chosen;
    }
    return *s.current;
}

/// "cs_CZ.UTF-8@euro" becomes "cs-CZ"; "C" and "POSIX" name no language.
std::optional<std::string> languageCode(std::string_view locale) {
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale.empty() || locale == "C" || locale == "POSIX") return std::nullopt;
    std::string code(locale);
    for (char& c : code)
        if (c == '_') c = '-';
    return code;
}

} // namespace

AppLanguage Loc::language() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return currentLocked(s);
}

void Loc::setLanguage(AppLanguage language) {
    auto& s = state();
    std::shared_ptr<SettingsStore> store;
    {
        std::lock_guard lock(s.mutex);
        currentLocked(s);
        s.current = language;
        store = storeOf(s);
    }
    // Written after the mutex is released, so code run by the store during the write can ask for
    // the language without a deadlock. The local shared pointer keeps the store alive meanwhile.
    store->setString(defaultsKey, std::string(language.rawValue()));
}

void Loc::setLanguageForTesting(AppLanguage language) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    currentLocked(s);
    s.current = language;
}

std::string_view Loc::translatedView(std::string_view text, AppLanguage language) {
    if (language != AppLanguage::czech) return text;
    const auto& table = CzechTranslations::table();
    auto it = table.find(text);
    // A text without a translation falls back to its English key.
    return it == table.end() ? text : it->second;
}

std::string Loc::translate(std::string_view text, std::optional<AppLanguage> language) {
    return std::string(translatedView(text, language ? *language : Loc::language()));
}

bool Loc::hasCzechTranslation(std::string_view text) { return CzechTranslations::table().contains(text); }

std::vector<std::string> Loc::systemPreferredLanguages() {
    std::vector<std::string> preferred;
    auto add = [&](std::string_view locale) {
        if (auto code = languageCode(locale)) preferred.push_back(*code);
    };
    // LANGUAGE is a priority list, honoured only when a locale is set at all.
    const char* language = std::getenv("LANGUAGE");
    const char* messages = nullptr;
    // The first variable that is set and not empty wins, so an empty LC_ALL does not hide LANG.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(name); value && *value) {
            messages = value;
            break;
        }
    }
    // LANGUAGE "cs:en" with LANG "de_DE.UTF-8" gives "cs", "en", "de-DE". With LANG "C" the list
    // is ignored and the result is empty, for which `systemDefault` gives English.
    if (language && *language && messages && languageCode(messages)) {
        std::string_view list(language);
        while (!list.empty()) {
            const auto colon = list.find(':');
            add(list.substr(0, colon));
            list = colon == std::string_view::npos ? std::string_view{} : list.substr(colon + 1);
        }
    }
    if (messages) add(messages);
    return preferred;
}

// A null store means the standard settings again, and an empty function means the environment
// variables.
void LocTestAccess::reset(std::shared_ptr<SettingsStore> store,
                          std::function<std::vector<std::string>()> preferredLanguages) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.current.reset();
    s.store = std::move(store);
    s.preferredLanguages = std::move(preferredLanguages);
}

} // namespace cadenzio
