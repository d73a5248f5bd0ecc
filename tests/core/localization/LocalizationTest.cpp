/*
 * Checks how a key becomes shown text: lookup and formatting, the choice and storing of the
 * language, lookups from several threads, and the languages read from the environment. The
 * language is shared by the whole process, so the fixture resets it before each of its tests with
 * its own store and list of preferred languages, and detaches it from both afterwards. A test then
 * either sets a language or lets the first use choose one. The last test walks the rows of the
 * table instead of naming keys.
 */
#include "core/localization/CzechTranslations.hpp"
#include "core/localization/Localization.hpp"
#include "core/settings/SettingsStore.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

namespace cadenzio {
namespace {

class LocalizationTest : public testing::Test {
protected:
    void SetUp() override { reset({}); }
    void TearDown() override {
        // A null store and an empty list replace the fixture's own, so later tests in this process
        // do not reach what this test stored.
        LocTestAccess::reset(nullptr, [] { return std::vector<std::string>{}; });
    }

    void reset(std::vector<std::string> preferred) {
        // The list is captured by value because the callback outlives this call: it may be asked
        // only when a language is first needed.
        LocTestAccess::reset(store, [preferred] { return preferred; });
    }

    std::shared_ptr<SettingsStore> store = SettingsStore::inMemory();
};

TEST_F(LocalizationTest, LooksUpAndFormats) {
    Loc::setLanguageForTesting(AppLanguage::english);
    EXPECT_EQ(L("Group %ld", 3), "Group 3");
    // Without arguments the text is not formatted, so its directive stays; with arguments, as on
    // the next line, "%%" becomes "%".
    EXPECT_EQ(L("%ld ms"), "%ld ms");
    EXPECT_EQ(L("Audio load is fine (peak %ld %%)", 40), "Audio load is fine (peak 40 %)");

    Loc::setLanguageForTesting(AppLanguage::czech);
    EXPECT_EQ(L("Group %ld", 3), "Skupina 3");
    // A key without a row stands for itself and is still formatted; "%@" takes a text.
    EXPECT_EQ(L("Not in the table: %ld of %@", 2, "x"), "Not in the table: 2 of x");
    EXPECT_EQ(L("%.1f dB", 2.5), "2.5 dB");
    EXPECT_EQ(L("Single"), "Single");
    EXPECT_EQ(L(" Copy"), " – kopie");
}

TEST_F(LocalizationTest, FormatsWithAPointUnderACzechProcessLocale) {
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 2.5);
    // Only a process locale with a decimal comma prints 2.5 as "2,5"; under another one the checks
    // below would prove nothing.
    if (std::string(probe) != "2,5") GTEST_SKIP() << "no Czech locale installed; run scripts/setup";
    Loc::setLanguageForTesting(AppLanguage::czech);
    // The value -0.25 is exact in binary and lies halfway, so it rounds to the even digit, -0.2,
    // and keeps its point despite the locale.
    EXPECT_EQ(L("%.1f dBFS", -0.25), "-0.2 dBFS");
    EXPECT_EQ(L("%@ (%ld ch)", "Out", 2), "Out (2 kan.)");
}

TEST_F(LocalizationTest, TranslateAndTableMembership) {
    EXPECT_EQ(Loc::translate("Single", AppLanguage::czech), "Single");
    EXPECT_EQ(Loc::translate("Group %ld", AppLanguage::czech), "Skupina %ld");
    EXPECT_EQ(Loc::translate("Group %ld", AppLanguage::english), "Group %ld");
    EXPECT_TRUE(Loc::hasCzechTranslation("Single"));
    EXPECT_FALSE(Loc::hasCzechTranslation("Surely not a key of the table"));
}

TEST_F(LocalizationTest, FirstUseChoosesStoredThenSystemLanguage) {
    struct Case {
        std::optional<std::string> stored;
        std::vector<std::string> preferred;
        AppLanguage expected;
    };
    // A stored value counts only when it is exactly a known one: "CS" and "de" fall through to the
    // system's list, whose first entry decides here. That list is read more loosely, as "cs-CZ"
    // and "CS" both give Czech. With neither, English is used.
    const Case cases[] = {
        {"cs", {"en-US"}, AppLanguage::czech},
        {"en", {"cs-CZ"}, AppLanguage::english},
        {"CS", {"en-US"}, AppLanguage::english},
        {"de", {"cs-CZ"}, AppLanguage::czech},
        {std::nullopt, {"cs-CZ", "en-US"}, AppLanguage::czech},
        {std::nullopt, {"en-US", "cs-CZ"}, AppLanguage::english},
        {std::nullopt, {}, AppLanguage::english},
        {std::nullopt, {"CS"}, AppLanguage::czech},
    };
    for (const auto& c : cases) {
        // The new store must be in place before reset(), which hands over whatever `store` holds
        // at that moment; the language is then chosen inside Loc::language().
        store = SettingsStore::inMemory();
        if (c.stored) store->setString(Loc::defaultsKey, *c.stored);
        reset(c.preferred);
        EXPECT_EQ(Loc::language(), c.expected) << c.stored.value_or("(none)");
        // A language chosen from the system's list is not stored.
        EXPECT_EQ(store->string(Loc::defaultsKey), c.stored);
    }
}

TEST_F(LocalizationTest, SettingStoresTheChoiceButTestingSetterDoesNot) {
    Loc::setLanguage(AppLanguage::czech);
    // The key is spelled out here, so renaming the constant's value, which would lose the users'
    // stored choice, fails the test.
    EXPECT_EQ(store->string("Cadenzio.language"), "cs");
    Loc::setLanguageForTesting(AppLanguage::english);
    EXPECT_EQ(Loc::language(), AppLanguage::english);
    EXPECT_EQ(store->string("Cadenzio.language"), "cs");

    // The stored choice decides at the next start.
    reset({"en-US"});
    EXPECT_EQ(Loc::language(), AppLanguage::czech);
}

TEST_F(LocalizationTest, ConcurrentLookupsWhileTheLanguageChanges) {
    std::vector<std::thread> readers;
    std::atomic<bool> mixed{false};
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                const std::string text = L("Group %ld", i);
                // The language may change between two lookups but not within one: for i = 7 only
                // "Group 7" or "Skupina 7" will do.
                if (text != "Group " + std::to_string(i) && text != "Skupina " + std::to_string(i)) mixed = true;
            }
        });
    }
    for (int i = 0; i < 200; ++i) Loc::setLanguage(i % 2 ? AppLanguage::czech : AppLanguage::english);
    // The flag is read only after all readers have ended, so no late mismatch is missed.
    for (auto& reader : readers) reader.join();
    EXPECT_FALSE(mixed);
}

TEST(AppLanguage, CasesAndRawValues) {
    ASSERT_EQ(AppLanguage::allCases().size(), 2u);
    EXPECT_EQ(AppLanguage::allCases()[0], AppLanguage::english);
    EXPECT_EQ(AppLanguage::allCases()[1].nativeName(), "Čeština");
    EXPECT_EQ(AppLanguage(AppLanguage::english).id(), "en");
    EXPECT_EQ(AppLanguage::fromRawValue("cs"), AppLanguage::czech);
    EXPECT_FALSE(AppLanguage::fromRawValue("CS"));
    EXPECT_FALSE(AppLanguage::fromRawValue("cs-CZ"));
}

TEST(SystemPreferredLanguages, ReadsTheLocaleEnvironment) {
    // Runs in a child-free way by saving and restoring the variables it changes.
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    };
    std::vector<Saved> saved;
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // The value is copied because the pointer from getenv may not survive the changes below;
        // nullopt keeps "unset" apart from "empty".
        saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        ::unsetenv(name);
    }
    ::setenv("LANG", "cs_CZ.UTF-8", 1);
    ::setenv("LANGUAGE", "sk:en_GB", 1);
    // The entries of LANGUAGE come first, in their order, then LANG without its encoding;
    // underscores become hyphens.
    EXPECT_EQ(Loc::systemPreferredLanguages(), (std::vector<std::string>{"sk", "en-GB", "cs-CZ"}));
    ::setenv("LC_ALL", "C", 1);
    // LC_ALL set to "C" leaves no language, although LANGUAGE and LANG are still set.
    EXPECT_TRUE(Loc::systemPreferredLanguages().empty());
    // The checks above are EXPECT, not ASSERT, so a failed one still reaches this restoring loop.
    for (const auto& s : saved) {
        if (s.value)
            ::setenv(s.name, s.value->c_str(), 1);
        else
            ::unsetenv(s.name);
    }
}

} // namespace
} // namespace cadenzio

namespace cadenzio {
namespace {

TEST(LocalizationTable, EveryKeyGivesItsCzechTextAndItselfInEnglish) {
    for (const auto& [english, czech] : CzechTranslationsTestAccess::pairs()) {
        EXPECT_EQ(Loc::translate(english, AppLanguage::czech), czech) << english;
        EXPECT_EQ(Loc::translate(english, AppLanguage::english), english);
        EXPECT_TRUE(Loc::hasCzechTranslation(english)) << english;
    }
}

} // namespace
} // namespace cadenzio
